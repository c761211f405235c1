// The sinks of the 4:2:2 YCbCr pixel formats.
#pragma once

#include "formatters/simd/levels_2_14.h"
#include "formatters/simd/sink.h"
#include "formatters/video_levels.h"
#include "xplat/simd/floats.h"
#include "zef/pixel_layout.h"

namespace quarn::output {

inline constexpr std::array kYuvOrders = {DF_ColorComponentOrder_t::kCbYCrY, DF_ColorComponentOrder_t::kYCbYCr};

/// Merges luma with as many lanes of Cb, Cr pairs into two vectors of the host's stream.
template <DF_ColorComponentOrder_t kOrder, class V>
std::array<V, 2> Stream(OrderTag<kOrder>, V luma, V chroma) {
    if constexpr (kOrder == DF_ColorComponentOrder_t::kCbYCrY) std::swap(luma, chroma);
    return {InterleaveLow(luma, chroma), InterleaveHigh(luma, chroma)};
}

/// The 32 components of a run in the host's order.
std::array<Words, 4> Stream(auto order, const PixelRun& run) {
    const auto left = Stream(order, run.left, InterleaveLow(run.cb, run.cr));
    const auto right = Stream(order, run.right, InterleaveHigh(run.cb, run.cr));
    return {left[0], left[1], right[0], right[1]};
}

/// Bytes, rounded and limited to 1..254.
struct Yuv8Sink {
    static constexpr int kPixelBytes = 2;
    static constexpr auto kOrders = kYuvOrders;

    static Bytes Legal(Bytes levels) { return Max(Min(levels, Bytes(kMaxLegalLevel)), Bytes(kMinLegalLevel)); }

    void Put(auto order, uint8_t* dst, const PixelRun& run) const {
        const auto round = [](Words samples) { return AddSaturated(samples, Words(32)) >> 6; };
        const Bytes chroma = Pack(round(run.cb), round(run.cr));
        PutLevels(order, dst, Pack(round(run.left), round(run.right)),
                  InterleaveLow(chroma, HighHalves(chroma, chroma)));
    }

    void Put(auto order, uint8_t* dst, const ByteRun& run) const {
        PutLevels(order, dst, run.luma, InterleaveLow(run.cb, run.cr));
    }

    /// With the chroma as Cb, Cr pairs.
    static void PutLevels(auto order, uint8_t* dst, Bytes luma, Bytes chroma) {
        const auto stream = Stream(order, Legal(luma), Legal(chroma));
        stream[0].Store(dst);
        stream[1].Store(dst + 16);
    }
};

/// Ten bits, cut off and limited to 4..1019: the high eight in one plane, and in another a byte for each pair of pixels
/// with its four remainders, the first component's lowest.
struct TwoPlaneSink {
    static constexpr auto kOrders = kYuvOrders;

    template <DF_ColorComponentOrder_t kOrder>
    void Put(OrderTag<kOrder> order, uint8_t* eightBit, uint8_t* twoBit, const PixelRun& run) const {
        const auto legal = [](Words samples) { return Clamp(samples, Words(4 * 16), Words(1019 * 16)); };
        const PixelRun ten = {legal(run.left), legal(run.right), legal(run.cb), legal(run.cr)};

        const Bytes chroma = Pack(ten.cb >> 6, ten.cr >> 6);
        const auto stream =
            Stream(order, Pack(ten.left >> 6, ten.right >> 6), InterleaveLow(chroma, HighHalves(chroma, chroma)));
        stream[0].Store(eightBit);
        stream[1].Store(eightBit + 16);

        // Luma and chroma each hold a pair's remainders four bits apart, starting at bit 4.
        const Words mask(0x30);
        const Words spread = Words::Pairs(1, 16);
        const Words lumaBits = Pack(MultiplyAdd(ten.left & mask, spread), MultiplyAdd(ten.right & mask, spread));
        const Words chromaBits = (ten.cb & mask) | (ten.cr & mask) << 4;
        const Words remainders = kOrder == DF_ColorComponentOrder_t::kCbYCrY ? chromaBits >> 4 | lumaBits >> 2
                                                                             : lumaBits >> 4 | chromaBits >> 2;
        Pack(remainders, remainders).StoreLow(twoBit);
    }
};

/// Limits on levels with eight fraction bits.
struct LevelRange {
    uint16_t low;
    uint16_t high;
};
inline constexpr LevelRange kAnyLevel = {0, 0xFFFF};
/// Everything that does not begin with the bytes 0 and 255.
inline constexpr LevelRange kLegalLevels = {0x0100, 0xFEFF};
inline constexpr LevelRange kLegalWholeLevels = {0x0100, 0xFE00};

/// Components wider than a byte. An encoding turns unsigned levels with eight fraction bits into lanes, and stores
/// them.
template <class Encoding>
class WideYuvSink {
public:
    static constexpr int kPixelBytes = 2 * sizeof(typename Encoding::Component);
    static constexpr auto kOrders = kYuvOrders;

    explicit WideYuvSink(LevelRange range = Encoding::kRange) : m_lowSample(range.low / 4), m_highLevel(range.high) {}

    void Put(auto order, uint8_t* dst, const PixelRun& run) const {
        PutLevels(order, dst, {Levels(run.left), Levels(run.right), Levels(run.cb), Levels(run.cr)});
    }

    /// For a run that holds unsigned levels with eight fraction bits, which are not limited.
    static void PutLevels(auto order, uint8_t* dst, const PixelRun& levels) {
        const PixelRun lanes = {Encoding::Luma(levels.left), Encoding::Luma(levels.right), Encoding::Chroma(levels.cb),
                                Encoding::Chroma(levels.cr)};
        for (const Words eight : Stream(order, lanes)) {
            Encoding::Store(order, dst, eight);
            dst += 4 * kPixelBytes;
        }
    }

private:
    Words Levels(Words samples) const { return MinUnsigned(Max(samples, m_lowSample) << 2, m_highLevel); }

    Words m_lowSample;
    Words m_highLevel;
};

struct Yuv10_6 {
    using Component = uint16_t;
    static constexpr auto kType = DF_ComponentType_t::kUShort10_6;
    static constexpr LevelRange kRange = kLegalLevels;
    static Words Luma(Words levels) { return levels; }
    static Words Chroma(Words levels) { return levels; }
    static void Store(auto /*order*/, uint8_t* dst, Words lanes) { lanes.Store(dst); }
};

struct Yuv2_14 : Yuv10_6 {
    using Component = int16_t;
    static constexpr auto kType = DF_ComponentType_t::kUShort2_14;
    static Words Luma(Words levels) { return LumaTo2_14(levels); }
    static Words Chroma(Words levels) { return ChromaTo2_14(levels); }
};

/// Luma 16..235 becomes 0..1, and chroma 16..240 becomes -0.5..0.5.
struct YuvFloat : Yuv10_6 {
    using Component = float;
    static constexpr auto kType = DF_ComponentType_t::kFloat;
    static constexpr LevelRange kRange = kAnyLevel;

    template <DF_ColorComponentOrder_t kOrder>
    static void Store(OrderTag<kOrder>, uint8_t* dst, Words lanes) {
        constexpr bool kLumaFirst = kOrder == DF_ColorComponentOrder_t::kYCbYCr;
        constexpr reading::LevelScale kEven = kLumaFirst ? reading::kLumaScale : reading::kChromaScale;
        constexpr reading::LevelScale kOdd = kLumaFirst ? reading::kChromaScale : reading::kLumaScale;
        const Floats offset = Floats::Pairs(-256 * kEven.zero, -256 * kOdd.zero);
        const Floats gain = Floats::Pairs(1 / kEven.FloatGain(), 1 / kOdd.FloatGain());
        const auto convert = [&](Words four) { return (Floats(As<Longs>(four)) + offset) * gain; };
        convert(InterleaveLow(lanes, Words::Zero())).Store(dst);
        convert(InterleaveHigh(lanes, Words::Zero())).Store(dst + 16);
    }
};

}  // namespace quarn::output
