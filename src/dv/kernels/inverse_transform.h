// The inverse DCT of one block: the weights, the flows, and the roundings that make up each kernel.
#pragma once

#include "dv/kernels/butterflies.h"
#include "dv/kernels/kernels.h"

namespace quarn::kernels {

/// Decoded samples are 8-bit levels with six fraction bits.
inline constexpr int kFractionBits = kDecodedFractionBits;
inline constexpr int kMidGrey = 128 << kFractionBits;
/// With this level shift, dropping the fraction rounds to the nearest level.
inline constexpr int kRoundingMidGrey = kMidGrey + (1 << kFractionBits) / 2;

/// By DctMode, in CoefficientOrder::kColumns, with 14 fraction bits.
alignas(16) inline constexpr std::array<BlockTable, 2> IDCT_Weights = [] {
    // clang-format off
    const auto byRows = WeightsOfBothModes({
        16384, 11812, 12540, 12873,  9362, 13623, 15137, 16069,
        11812, 17032, 18081, 18562, 13500, 19643, 21826, 23170,
        12540, 18081, 19195, 19705, 14331, 20853, 23170, 24598,
        12873, 18562, 19705, 20228, 14712, 21407, 23786, 25251,
         9362, 13500, 14331, 14712, 10700, 15569, 17299, 18365,
        13623, 19643, 20853, 21407, 15569, 22654, 25172, 26722,
        15137, 21826, 23170, 23786, 17299, 25172, 27969, 29692,
        16069, 23170, 24598, 25251, 18365, 26722, 29692, 31521}, 8192);
    // clang-format on
    return std::array{Transposed(byRows[kDct88]), Transposed(byRows[kDct248])};
}();

/// The first stage leaves x[2] as it is: its factor is in the weights, or applied by Idct8.
template <Rounding4 kRounding, class T>
[[gnu::always_inline]] inline Four<T> Idct4(const Four<T>& x) {
    const T outer = x[0] + x[2];
    const T inner = x[0] - x[2];
    const T odd = Scale<splatW_C_1_4_N15, kRounding.c4>(x[3] + x[1]);
    const T outerOdd = Scale<splatW_C_1_8_N15, kRounding.c2>(x[1] + odd);
    const T innerOdd = Scale<splatW_C_3_8_N14, kRounding.c6>(x[1] - odd);
    return {outer + outerOdd, inner + innerOdd, inner - innerOdd, outer - outerOdd};
}

template <Rounding8 kRounding, class T>
[[gnu::always_inline]] inline Eight<T> Idct8(const Eight<T>& x) {
    const Four<T> e = Idct4<kRounding.even, T>({x[0], x[2], x[4], x[6]});
    const T middle = Scale<splatW_C_1_4_N15, kRounding.c4>(x[5] + x[3]);
    const Four<T> z = Idct4<kRounding.odd, T>({x[1], x[3] + x[1], middle, x[7] + x[5]});
    const Four<T> o = {Scale<splatW_C_1_16_N14, kRounding.c1>(z[0]), Scale<splatW_C_3_16_N14, kRounding.c3>(z[1]),
                       Scale<splatW_C_5_16_N14, kRounding.c5>(z[2]), Scale<splatW_C_7_16_N13, kRounding.c7>(z[3])};
    return {e[0] + o[0], e[1] + o[1], e[2] + o[2], e[3] + o[3], e[3] - o[3], e[2] - o[2], e[1] - o[1], e[0] - o[0]};
}

/// Every rounding of one inverse transform.
struct InverseRounding {
    Rounding8 across88, across248, down88;
    Rounding4 downSum, downDifference;
};

inline constexpr Rounding4 kFine4{kDown, kDown, kDownTo2};
inline constexpr Rounding4 kMedium4{kDown, kDownTo2, kDownTo2};
inline constexpr Rounding4 kCoarse4{kDownTo2, kDownTo2, kDownTo2};

inline constexpr InverseRounding kFullSizeRounding{
    .across88 = {kFine4, {kDownTo2, kDown, kDownTo2}, kDown, kDown, kDown, kDownTo2, kDownTo2},
    .across248 = {kFine4, kFine4, kDown, kDownTo2, kDownTo2, kDownTo2, kDownTo2},
    .down88 = {kMedium4, kCoarse4, kDown, kDownTo4, kDownTo4, kDownTo4, kDownTo4},
    .downSum = kFine4,
    .downDifference = kMedium4,
};

/// From horizontal frequencies to columns.
template <InverseRounding kRounding, DctMode kMode, class T>
[[gnu::always_inline]] inline Eight<T> InverseAcross(const Eight<T>& x) {
    return Idct8<(kMode == kDct88 ? kRounding.across88 : kRounding.across248)>(x);
}

/// From vertical frequencies to lines. What is added to the lowest frequency reaches every line.
template <InverseRounding kRounding, DctMode kMode, class T>
[[gnu::always_inline]] inline Eight<T> InverseDown(Eight<T> x, T levelShift) {
    x[0] = x[0] + levelShift;
    if constexpr (kMode == kDct88) {
        return Idct8<kRounding.down88>(x);
    } else {
        const Four<T> s = Idct4<kRounding.downSum, T>({x[0], x[2], x[4], x[6]});
        const Four<T> d = Idct4<kRounding.downDifference, T>({x[1], x[3], x[5], x[7]});
        return {s[0] + d[0], s[0] - d[0], s[1] + d[1], s[1] - d[1], s[2] + d[2], s[2] - d[2], s[3] + d[3], s[3] - d[3]};
    }
}

/// One vector for each horizontal frequency, with the vertical frequencies in its lanes.
[[gnu::always_inline]] inline WordBlock WeightedColumns(const int16_t* columns, const BlockTable& weights) {
    WordBlock block = LoadBlock(columns);
    for (int h = 0; h < 8; ++h) block[h] = MulHigh(block[h], Words::Load(&weights[8 * h])) << 1;
    return block;
}

/// Block b in CoefficientOrder::kColumns: where it lies, or else reordered into the scratch.
inline const int16_t* ColumnsOf(const CodedMacroblock& macroblock, int b, BlockTable& scratch) {
    if (macroblock.order == CoefficientOrder::kColumns) return macroblock.Block(b);
    if (macroblock.Mode(b) == kDct88) {
        Reorder<Transposed(kScanPosition[kDct88])>(macroblock.Block(b), scratch.data());
    } else {
        Reorder<Transposed(kScanPosition[kDct248])>(macroblock.Block(b), scratch.data());
    }
    return scratch.data();
}

/// At 25 Mb/s the blocks from this one on are chroma, and each has two slots, so that the formatter can expand it.
inline constexpr int kFirstSubsampledBlock = 4;

constexpr int SlotOfBlock(int b) { return b <= kFirstSubsampledBlock ? b : b + 1; }

/// Has the formatter write the sample buffer.
inline int WriteMacroblock(KernelPreload& preload, const MacroblockAddress& address, CDCTOutputFormatter& formatter) {
    OutPutFormattingStruct request = OutputRequestFor(address, preload.decode.sampling);
    return formatter.ExtractInterleavedDataFromMBData(preload.MacroblockData(), address.pixels, 0, 1, &request);
}

}  // namespace quarn::kernels
