// The matrix from YCbCr to RGB, and the sinks of the four-component RGB pixel formats.
#pragma once

#include "formatters/rgb_coefficients.h"
#include "formatters/simd/half_range.h"
#include "formatters/simd/levels_2_14.h"
#include "formatters/simd/sink.h"
#include "xplat/simd/linear_map.h"

namespace quarn::output {

inline constexpr std::array kAlphaRgbOrders = {DF_ColorComponentOrder_t::kBgra, DF_ColorComponentOrder_t::kArgb};

/// Eight pixels.
struct Rgb {
    Words r, g, b;
};

/// Eight pixels with chroma of their own: luma with six fraction bits, and chroma with seven, centred on zero.
struct YCbCr {
    Words y, cb, cr;
};
using YCbCrRun = std::array<YCbCr, 2>;

/// How far that chroma goes on either side of zero.
inline constexpr int kChromaReach = 128 << 7;

/// Gives each odd pixel the exact mean of its pair's chroma and of the lane of `next` beside it.
inline YCbCrRun Interpolate(const PixelRun& run, Words nextCb, Words nextCr) {
    const auto spread = [](Words own, Words next) {
        const Words centred = own - Words(kChromaReach);
        const Words even = centred + own;
        const Words odd = centred + next;
        return std::array{InterleaveLow(even, odd), InterleaveHigh(even, odd)};
    };
    const auto cb = spread(run.cb, nextCb);
    const auto cr = spread(run.cr, nextCr);
    return {YCbCr{run.left, cb[0], cr[0]}, YCbCr{run.right, cb[1], cr[1]}};
}

/// The last pixel of the run keeps the chroma of its pair.
inline YCbCrRun Interpolate(const PixelRun& run) { return Interpolate(run, NextLanes(run.cb), NextLanes(run.cr)); }

/// From YCbCr to RGB, rounded in three ways. Its sums are exact, with 22 fraction bits.
class RgbMatrix {
public:
    consteval explicit RgbMatrix(const RgbCoefficients& weights)
        : m_weights(weights),
          m_redTerm(2 * weights.crToRed, kBothRoundings, -kChromaReach),
          m_blueTerm(2 * weights.cbToBlue, kBothRoundings, -kChromaReach) {}

    /// Unsigned levels with eight fraction bits, rounded and clamped, from which 16-bit components are made.
    Rgb Levels(const YCbCr& pixels) const {
        const Rgb lowered = Sums<14, LoweredRounding(14)>(pixels);
        return {Raised(lowered.r), Raised(lowered.g), Raised(lowered.b)};
    }

    /// Those levels rounded again, to whole ones, but not clamped: bytes are clamped as they are packed. The high word
    /// of each term is enough for that.
    Rgb RoundedLevels(const YCbCr& pixels) const {
        const auto green = [this](Words chroma) {
            const Words weights = Words::Pairs(-2 * m_weights.green.cb, -2 * m_weights.green.cr);
            return (MultiplyAdd(chroma, weights) + Longs(kBothRoundings)) >> 16;
        };
        const Words greenTerm =
            Pack(green(InterleaveLow(pixels.cb, pixels.cr)), green(InterleaveHigh(pixels.cb, pixels.cr)));
        return {(pixels.y + m_redTerm(pixels.cr)) >> 6, (pixels.y + greenTerm) >> 6,
                (pixels.y + m_blueTerm(pixels.cb)) >> 6};
    }

    /// Whole levels rounded only once, and clamped, as the tail of a planar row takes them.
    Rgb WholeLevels(const YCbCr& pixels) const {
        const auto clamp = [](Words levels) { return Clamp(levels, Words::Zero(), Words(255)); };
        const Rgb levels = Sums<22, 1 << 21>(pixels);
        return {clamp(levels.r), clamp(levels.g), clamp(levels.b)};
    }

private:
    static constexpr int kHalfOfFinestStep = 1 << 13;
    static constexpr int kBothRoundings = kHalfOfFinestStep + (1 << 21);

    /// The sums plus `kBias`, shifted right by `kShift`. Luma is the high word of a sum, so the two words of the bias
    /// come in without an addition of their own.
    template <int kShift, int32_t kBias>
    Rgb Sums(const YCbCr& pixels) const {
        const Words luma = pixels.y + Words(kBias >> 16);
        const Words lowBias(kBias & 0xFFFF);
        const Longs lumaFirst = As<Longs>(InterleaveLow(lowBias, luma));
        const Longs lumaLast = As<Longs>(InterleaveHigh(lowBias, luma));
        const Words chromaFirst = InterleaveLow(pixels.cb << 1, pixels.cr << 1);
        const Words chromaLast = InterleaveHigh(pixels.cb << 1, pixels.cr << 1);
        const auto component = [&](int16_t cbWeight, int16_t crWeight) {
            const Words weights = Words::Pairs(cbWeight, crWeight);
            return Pack((lumaFirst + MultiplyAdd(chromaFirst, weights)) >> kShift,
                        (lumaLast + MultiplyAdd(chromaLast, weights)) >> kShift);
        };
        return {component(0, m_weights.crToRed), component(-m_weights.green.cb, -m_weights.green.cr),
                component(m_weights.cbToBlue, 0)};
    }

    RgbCoefficients m_weights;
    LinearMap m_redTerm, m_blueTerm;
};

inline constexpr RgbMatrix kRgbMatrix601(RgbCoefficientsFor(true));
inline constexpr RgbMatrix kRgbMatrix709(RgbCoefficientsFor(false));
inline const RgbMatrix& RgbMatrixFor(bool rec601) { return rec601 ? kRgbMatrix601 : kRgbMatrix709; }

/// The pixels at the tail of a planar row are rounded to whole levels, here times 256. The odd ones have the chroma in
/// the low halves of `oddCb` and `oddCr`.
inline std::array<Rgb, 2> TailLevels(const RgbMatrix& matrix, const ByteRun& run, Bytes oddCb, Bytes oddCr) {
    const Bytes cb = InterleaveLow(run.cb, oddCb);
    const Bytes cr = InterleaveLow(run.cr, oddCr);
    const auto convert = [&](auto widen) {
        const auto centred = [&](Bytes chroma) { return (widen(chroma) - Words(128)) << 7; };
        const Rgb whole = matrix.WholeLevels({widen(run.luma) << 6, centred(cb), centred(cr)});
        return Rgb{whole.r << 8, whole.g << 8, whole.b << 8};
    };
    return {convert(WidenLow), convert(WidenHigh)};
}

/// The components of eight pixels in the host's order.
template <DF_ColorComponentOrder_t kOrder>
std::array<Words, 4> InOrder(OrderTag<kOrder>, const Rgb& colour, Words alpha) {
    if constexpr (kOrder == DF_ColorComponentOrder_t::kArgb) return {alpha, colour.r, colour.g, colour.b};
    return {colour.b, colour.g, colour.r, alpha};
}

/// Stores eight pixels of four bytes, clamped to 0..255.
inline void StoreBytePixels(uint8_t* dst, const std::array<Words, 4>& components) {
    const auto pixels = PackInterleaved(components);
    pixels[0].Store(dst);
    pixels[1].Store(dst + 16);
}

/// Stores eight pixels of four 16-bit words.
inline void StoreWordPixels(uint8_t* dst, const std::array<Words, 4>& components) {
    const auto storeFour = [](uint8_t* to, Words front, Words back) {
        InterleaveLow(As<Longs>(front), As<Longs>(back)).Store(to);
        InterleaveHigh(As<Longs>(front), As<Longs>(back)).Store(to + 16);
    };
    storeFour(dst, InterleaveLow(components[0], components[1]), InterleaveLow(components[2], components[3]));
    storeFour(dst + 32, InterleaveHigh(components[0], components[1]), InterleaveHigh(components[2], components[3]));
}

/// An encoding makes components from unsigned levels with eight fraction bits.
template <class Encoding>
class RgbSink {
public:
    static constexpr int kPixelBytes = 4 * sizeof(typename Encoding::Component);
    static constexpr auto kOrders = kAlphaRgbOrders;

    explicit RgbSink(bool rec601) : m_matrix(RgbMatrixFor(rec601)) {}

    void Put(auto order, uint8_t* dst, const PixelRun& run) const { Put(order, dst, Interpolate(run)); }

    void Put(auto order, uint8_t* dst, const YCbCrRun& run) const {
        PutEight(order, dst, run[0]);
        PutEight(order, dst + 8 * kPixelBytes, run[1]);
    }

    /// For sixteen pixels that are RGB levels already.
    static void Put(auto order, uint8_t* dst, const std::array<Rgb, 2>& levels) {
        PutLevels(order, dst, levels[0]);
        PutLevels(order, dst + 8 * kPixelBytes, levels[1]);
    }

private:
    static constexpr bool kBytes = kPixelBytes == 4;

    void PutEight(auto order, uint8_t* dst, const YCbCr& pixels) const {
        if constexpr (kBytes) {
            PutComponents(order, dst, m_matrix.RoundedLevels(pixels));
        } else {
            PutLevels(order, dst, m_matrix.Levels(pixels));
        }
    }

    static void PutLevels(auto order, uint8_t* dst, const Rgb& levels) {
        PutComponents(order, dst,
                      {Encoding::FromLevels(levels.r), Encoding::FromLevels(levels.g), Encoding::FromLevels(levels.b)});
    }

    static void PutComponents(auto order, uint8_t* dst, const Rgb& colour) {
        (kBytes ? StoreBytePixels : StoreWordPixels)(dst, InOrder(order, colour, Words(Encoding::kOpaque)));
    }

    RgbMatrix m_matrix;
};

struct Rgb8 {
    using Component = uint8_t;
    static constexpr auto kType = DF_ComponentType_t::kUChar;
    static constexpr Component kOpaque = 0xFF;
    static Words FromLevels(Words levels) { return ShiftRightUnsigned(AddSaturatedUnsigned(levels, Words(128)), 8); }
};

/// Unsigned in spite of the type's name: the level v becomes 257 v.
struct RgbShort {
    using Component = uint16_t;
    static constexpr auto kType = DF_ComponentType_t::kShort;
    static constexpr Component kOpaque = 0xFFFF;
    static Words FromLevels(Words levels) { return AddSaturatedUnsigned(levels, ShiftRightUnsigned(levels, 8)); }
};

/// The same for levels that are to stay at the scale that the matrix gives them.
struct UnwidenedRgbShort : RgbShort {
    static Words FromLevels(Words levels) { return levels; }
};

/// 16-bit components that keep their ten high bits.
struct Rgb10_6 {
    using Component = uint16_t;
    static constexpr auto kType = DF_ComponentType_t::kUShort10_6;
    static constexpr Component kOpaque = 0xFFFF;
    static Words FromLevels(Words levels) { return levels & Words(0xFFC0); }
};

struct Rgb2_14 {
    using Component = int16_t;
    static constexpr auto kType = DF_ComponentType_t::kUShort2_14;
    static constexpr Component kOpaque = kOne2_14;
    static Words FromLevels(Words levels) { return LumaTo2_14(levels); }
};

}  // namespace quarn::output
