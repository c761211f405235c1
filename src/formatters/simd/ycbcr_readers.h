// The SSE2 readers of 4:2:2 YCbCr.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/simd/simd_reader.h"
#include "xplat/simd/floats.h"

namespace quarn::reading {

/// Splits the 32 bytes of a span into its components, each multiplied by a power of two.
class ByteSplitter {
public:
    // Luma is in the even bytes if a pair's first luma is at position 0, otherwise in the odd
    // ones. Nothing else of the order is used, so Cb must come before Cr.
    ByteSplitter(DF_ColorComponentOrder_t order, int shift)
        : m_lumaFirst(PairPositionsOf(order).y0 == 0), m_shift(shift) {}

    SimdSpan operator()(const uint8_t* pixels) const {
        const Words left = Words::Load(pixels);
        const Words right = Words::Load(pixels + sizeof(Words));
        // The even byte is the low half of a little-endian word, so a mask and a shift part luma
        // from chroma. With bytes Y, Cb, Y, Cr the odd ones pack to Cb, Cr, Cb, Cr, and Split
        // parts those the same way. The lanes hold 0 to 255, so the pack loses nothing.
        const SimdSpan span = m_lumaFirst ? Split(Even(left), Even(right), Pack(Odd(left), Odd(right)))
                                          : Split(Odd(left), Odd(right), Pack(Even(left), Even(right)));
        if (m_shift == 0) return span;
        return {span.left << m_shift, span.right << m_shift, span.cb << m_shift, span.cr << m_shift};
    }

private:
    static Words Even(Words bytes) { return bytes & Words(0xFF); }
    static Words Odd(Words bytes) { return ShiftRightUnsigned(bytes, 8); }
    static SimdSpan Split(Words left, Words right, Bytes chroma) {
        return {left, right, Even(As<Words>(chroma)), Odd(As<Words>(chroma))};
    }

    bool m_lumaFirst;
    int m_shift;
};

class YCbCr8Reader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules{
        .type = DF_ComponentType_t::kUChar, .trim = Trim::kLinePairs, .spacing = Spacing::kWholeBuffers};

    // With setup.bits at 10 the shift is 2, and a byte of 235 becomes 940.
    explicit YCbCr8Reader(const ReaderSetup& setup) : m_split(setup.info.componentOrder, setup.bits - 8) {}

    SimdSpan Read(const SourceSpan& source) const { return m_split(source.pixels); }

private:
    ByteSplitter m_split;
};

class TwoPlaneReader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules{.type = DF_ComponentType_t::k10Bit2_8,
                                        .trim = Trim::kWhole411,
                                        .spacing = Spacing::kDoubled25Mbps,
                                        .planesCheckReady = false};

    explicit TwoPlaneReader(const ReaderSetup& setup) : m_split(setup.info.componentOrder, 2), m_narrow(setup.bits) {
        const PairPositions at = PairPositionsOf(setup.info.componentOrder);
        // The remainder at position p fills bits 2p and 2p + 1 of its byte. The factor moves it to
        // bits 14 and 15, and higher bits fall out of the lane. For position 1 the factor is 4096:
        // a byte of 8 gives 32768, and the shift by 14 in Read makes that 2.
        const auto raise = [](int position) { return static_cast<int16_t>(1 << (14 - 2 * position)); };
        m_raiseLuma = Words::Pairs(raise(at.y0), raise(at.y1));
        m_raiseCb = Words(raise(at.cb));
        m_raiseCr = Words(raise(at.cr));
    }

    SimdSpan Read(const SourceSpan& source) const {
        // The splitter's shift by 2 leaves the two low bits clear, so adding a remainder cannot
        // carry: a byte of 200 with remainder 2 gives 802.
        const SimdSpan high = m_split(source.pixels);
        // One byte serves two pixels. It is doubled below to line up with two luma lanes, but used
        // once for each Cb, Cr pair.
        const Words low = WidenLow(Bytes::LoadLow(source.remainders));
        const auto topBits = [](Words raised) { return ShiftRightUnsigned(raised, 14); };
        return m_narrow(SimdSpan{high.left + topBits(InterleaveLow(low, low) * m_raiseLuma),
                                 high.right + topBits(InterleaveHigh(low, low) * m_raiseLuma),
                                 high.cb + topBits(low * m_raiseCb), high.cr + topBits(low * m_raiseCr)});
    }

private:
    ByteSplitter m_split;
    FromTenBits m_narrow;
    Words m_raiseLuma, m_raiseCb, m_raiseCr;  ///< Factors that bring a sample's remainder to the top of its lane.
};

/// Splits the 32 signed words of a span into its components.
class WordSplitter {
public:
    explicit WordSplitter(DF_ColorComponentOrder_t order)
        : m_luma(PairPositionsOf(order).y0), m_chroma(PairPositionsOf(order).cb) {}

    /// `quarter(i)` gives the words of pixels 4i to 4i + 3.
    template <class Quarter>
    SimdSpan operator()(Quarter quarter) const {
        const Words words[] = {quarter(0), quarter(1), quarter(2), quarter(3)};
        // This pick leaves Cb and Cr alternating over two vectors, eight pairs in all, and a
        // second pick parts them.
        const Words left = m_chroma(words[0], words[1]);
        const Words right = m_chroma(words[2], words[3]);
        return {m_luma(words[0], words[1]), m_luma(words[2], words[3]), LanePicker(0)(left, right),
                LanePicker(1)(left, right)};
    }

private:
    LanePicker m_luma, m_chroma;
};

/// Reads 16-bit components; `Format::TenBits` scales a row of them.
template <class Format>
class YCbCr16Reader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules{.type = Format::kType};

    explicit YCbCr16Reader(const ReaderSetup& setup) : m_split(setup.info.componentOrder), m_narrow(setup.bits) {}

    SimdSpan Read(const SourceSpan& source) const {
        const SimdSpan span = m_split([&](int i) { return Words::Load(source.pixels + i * sizeof(Words)); });
        return m_narrow(SimdSpan{Format::TenBits(span.left, kLumaScale), Format::TenBits(span.right, kLumaScale),
                                 Format::TenBits(span.cb, kChromaScale), Format::TenBits(span.cr, kChromaScale)});
    }

private:
    WordSplitter m_split;
    FromTenBits m_narrow;
};

struct YCbCr10_6 {
    static constexpr auto kType = DF_ComponentType_t::kUShort10_6;
    // The shift must be unsigned: 0x8000 gives 512, where a signed shift would give -512.
    static Words TenBits(Words x, LevelScale /*scale*/) { return ShiftRightUnsigned(x, 6); }
};

struct YCbCr2_14 {
    static constexpr auto kType = DF_ComponentType_t::kUShort2_14;
    static Words TenBits(Words x, LevelScale scale) { return TenBitsOfLowered(LoweredLevelsOfFixed(x, scale)); }
};

class YCbCrFloatReader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules{.type = DF_ComponentType_t::kFloat, .macroblocksCheckReady = false};

    explicit YCbCrFloatReader(const ReaderSetup& setup) : m_split(setup.info.componentOrder), m_narrow(setup.bits) {
        const bool lumaFirst = PairPositionsOf(setup.info.componentOrder).y0 == 0;
        // Luma and chroma alternate float by float, so gain and offset are laid out in the same
        // order, and one multiplication and addition scale both before the split.
        const LevelScale even = lumaFirst ? kLumaScale : kChromaScale;
        const LevelScale odd = lumaFirst ? kChromaScale : kLumaScale;
        m_gain = Floats::Pairs(even.FloatGain(), odd.FloatGain());
        m_offset = Floats::Pairs(even.FloatOffset(), odd.FloatOffset());
    }

    SimdSpan Read(const SourceSpan& source) const {
        const auto pair = [&](int i) {
            const Floats levels = Floats::Load(source.pixels + i * sizeof(Floats)) * m_gain + m_offset;
            // The levels have eight fraction bits, so the shift leaves ten-bit samples: 60160,
            // which is 235 * 256, becomes 940. It must come before the pack, because SSE2 packs
            // 32-bit lanes with signed saturation and would cut levels above 32767.
            return Truncate(Clamp(levels, Floats(0), Floats(kMaxLevel))) >> 6;
        };
        // A quarter is four pixels, or eight floats, so quarter 3 is packed from pairs 6 and 7.
        return m_narrow(m_split([&](int i) { return Pack(pair(2 * i), pair(2 * i + 1)); }));
    }

private:
    WordSplitter m_split;
    FromTenBits m_narrow;
    Floats m_gain, m_offset;
};

}  // namespace quarn::reading
