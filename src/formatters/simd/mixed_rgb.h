// The SSE2 writers of RGB from mixed planes, which take their matrix by the formatter's index. A chroma level c counts
// as 257 c - 32768, whose zero lies at 127.5: grey comes out slightly tinted.
#pragma once

#include "formatters/simd/half_range.h"
#include "formatters/simd/mixed_run.h"
#include "formatters/simd/rgb_sinks.h"

namespace quarn::output {

inline constexpr int kMixedMatrixBits = 13;

/// The indexed matrices, cut to the fraction bits that fit a lane.
inline constexpr auto YUVToRGBCoefficientMatrix_splat = [] {
    const auto cut = [](int32_t gain) { return static_cast<int16_t>(gain >> (16 - kMixedMatrixBits)); };
    std::array<RgbCoefficients, YUVToRGBCoefficientMatrix.size()> table{};
    std::ranges::transform(YUVToRGBCoefficientMatrix, table.begin(), [cut](const auto& k) {
        return RgbCoefficients{cut(k.crToRed), {cut(k.cbToGreen), cut(k.crToGreen)}, cut(k.cbToBlue)};
    });
    return table;
}();

class MixedRgbMatrix {
public:
    /// `lumaGain` takes a level to sixteen bits.
    MixedRgbMatrix(const RgbCoefficients& k, int lumaGain)
        : m_red(Words::Pairs(0, k.crToRed)),
          m_green(Words::Pairs(k.green.cb, k.green.cr)),
          m_blue(Words::Pairs(k.cbToBlue, 0)),
          m_lumaGain(lumaGain) {}

    /// Unsigned, rounded and clamped. An odd pixel takes the mean of the chroma terms of its pair and of the lane of
    /// `nextCb` and `nextCr` beside it.
    std::array<Rgb, 2> Levels(const LevelRun& run, Words nextCb, Words nextCr) const {
        const auto centred = [](Words cb, Words cr) {
            const auto widen = [](Words levels) { return Lowered(levels << 8 | levels); };
            return std::array{InterleaveLow(widen(cb), widen(cr)), InterleaveHigh(widen(cb), widen(cr))};
        };
        const auto own = centred(run.cb, run.cr);
        const auto next = centred(nextCb, nextCr);
        return {Eight(run.left * m_lumaGain, own[0], next[0]), Eight(run.right * m_lumaGain, own[1], next[1])};
    }

private:
    Rgb Eight(Words luma, Words pairs, Words nextPairs) const {
        const Longs rounding(LoweredRounding(kMixedMatrixBits));
        const Longs first = (As<Longs>(InterleaveLow(luma, Words::Zero())) << kMixedMatrixBits) + rounding;
        const Longs last = (As<Longs>(InterleaveHigh(luma, Words::Zero())) << kMixedMatrixBits) + rounding;
        const auto component = [&](Words weights, auto apply) {
            const Longs even = MultiplyAdd(pairs, weights);
            const Longs odd = (even + MultiplyAdd(nextPairs, weights) + Longs(1)) >> 1;
            return RaisedPack(apply(first, InterleaveLow(even, odd)) >> kMixedMatrixBits,
                              apply(last, InterleaveHigh(even, odd)) >> kMixedMatrixBits);
        };
        return {component(m_red, std::plus{}), component(m_green, std::minus{}), component(m_blue, std::plus{})};
    }

    Words m_red, m_green, m_blue;  ///< Weights of (Cb, Cr).
    Words m_lumaGain;
};

/// A pixel format as these writers treat it.
template <class Encoding>
struct MixedRgb : Encoding {
    static constexpr int kLumaGain = 256;
    static constexpr bool kAnyOtherChromaIs420 = std::is_same_v<Encoding, Rgb8>;
    static constexpr FormatterResult kOtherChromaFormat = kFormatterOk;
};

/// The level v becomes 257 v before the matrix, not after it.
template <>
struct MixedRgb<RgbShort> : UnwidenedRgbShort {
    static constexpr int kLumaGain = 257;
    static constexpr bool kAnyOtherChromaIs420 = false;
    static constexpr FormatterResult kOtherChromaFormat = kFormatterBadPlanarChroma;
};

/// Chroma is interpolated along the whole row, whose last pixel keeps that of its pair.
template <class Sink>
[[gnu::flatten]] void WriteMixedRgbRow(const MixedRgbMatrix matrix, auto order, const MixedRow row, int pixels) {
    for (int x = 0; x < pixels; x += kRunPixels) {
        const LevelRun run = LoadRun(row, x);
        const LevelRun next =
            x + kRunPixels < pixels ? LoadRun(row, x + 2) : LevelRun{{}, {}, NextLanes(run.cb), NextLanes(run.cr)};
        Sink::Put(order, row.dst + x * Sink::kPixelBytes, matrix.Levels(run, next.cb, next.cr));
    }
}

/// Every order but B G R A gives A R G B.
template <class Encoding>
FormatterResult WriteMixedRgb(const FormatterInfo_t& info, const MixedCall& call) {
    using enum DF_ColorComponentOrder_t;
    using Format = MixedRgb<Encoding>;
    if (!IsMixedChroma(info.chroma) && !Format::kAnyOtherChromaIs420) return Format::kOtherChromaFormat;
    if (info.matrixIndex >= YUVToRGBCoefficientMatrix_splat.size()) return kFormatterNotSupported;

    const MixedRgbMatrix matrix(YUVToRGBCoefficientMatrix_splat[info.matrixIndex], Format::kLumaGain);
    WithOrder<RgbSink<Format>>(info.componentOrder == kBgra ? kBgra : kArgb, [&](auto order) {
        MixedRows(info, call, MixedPixels(info)).ForEach([&](const MixedRow& row) {
            WriteMixedRgbRow<RgbSink<Format>>(matrix, order, row, MixedPixels(info));
        });
    });
    return kFormatterOk;
}

}  // namespace quarn::output
