// The forward DCT of one block: the choice of mode, the weights and the flows.
#pragma once

#include <algorithm>

#include "dv/kernels/butterflies.h"
#include "dv/kernels/kernels.h"

namespace quarn::kernels {

/// The transform works on 8-bit levels with four fraction bits.
inline constexpr int kGuardBits = 4;

/// By DctMode and place, with kWeightBits fraction bits.
inline constexpr int kWeightBits = 19;
// clang-format off
alignas(16) inline constexpr std::array<BlockTable, 2> FDCT_Weights = WeightsOfBothModes({
     4096, 11363, 10703, 10426, 7168,  9852,  8867,  8352,
    11363, 15760, 14846, 14462, 9942, 13666, 12299, 11585,
    10703, 14846, 13985, 13623, 9365, 12873, 11585, 10913,
    10426, 14462, 13623, 13270, 9123, 12540, 11285, 10631,
     7168,  9942,  9365,  9123, 6272,  8621,  7759,  7308,
     9852, 13666, 12873, 12540, 8621, 11849, 10664, 10045,
     8867, 12299, 11585, 11285, 7759, 10664,  9598,  9041,
     8352, 11585, 10913, 10631, 7308, 10045,  9041,  8516}, 8192);
// clang-format on

/// In squared levels.
struct BlockEnergy {
    int ac;
    int betweenFields;  ///< The part of it that lies in the difference between the means of the two fields.

    bool FavoursFields() const { return (ac != 0) & (ac <= 20 * int64_t{betweenFields}); }
};

/// The samples are levels with kSampleBits fraction bits.
template <int kSampleBits>
[[gnu::always_inline]] inline BlockEnergy MeasureEnergy(const int16_t* samples) {
    const WordBlock lines = LoadBlock(samples);
    Longs squares = MultiplyAdd(lines[0], lines[0]);
    for (int y = 1; y < 8; ++y) squares = squares + MultiplyAdd(lines[y], lines[y]);
    const Longs even = MultiplyAdd(lines[0] + lines[2] + lines[4] + lines[6], Words(1));
    const Longs odd = MultiplyAdd(lines[1] + lines[3] + lines[5] + lines[7], Words(1));

    const Longs fields = InterleaveLow(even, odd) + InterleaveHigh(even, odd);
    squares = InterleaveLow(squares, squares) + InterleaveHigh(squares, squares);
    Four<int32_t> totals;
    (LowHalves(fields, squares) + HighHalves(fields, squares)).Store(totals.data());

    const auto energyOfMean = [](int64_t sum) { return sum * sum >> (6 + 2 * kSampleBits); };
    return {static_cast<int>((totals[2] >> 2 * kSampleBits) - energyOfMean(totals[0] + totals[1])),
            static_cast<int>(energyOfMean(totals[0] - totals[1]))};
}

/// The second stage of a four-point transform, from the sums and the scaled differences of mirrored inputs. Frequency
/// 2 is left unscaled: its factor is in the weights, or applied by Dct8.
template <Rounding kRounding, class T>
[[gnu::always_inline]] inline Four<T> FinishDct4(T outerSum, T innerSum, T outerDifference, T innerDifference) {
    const T highest = Scale<splatW_C_1_4_N15, kRounding>(outerDifference - innerDifference);
    return {outerSum + innerSum, outerDifference + innerDifference + highest, outerSum - innerSum, highest};
}

template <Rounding4 kRounding, class T>
[[gnu::always_inline]] inline Four<T> Dct4(const Four<T>& x) {
    return FinishDct4<kRounding.c4>(x[0] + x[3], x[1] + x[2], Scale<splatW_C_1_8_N15, kRounding.c2>(x[0] - x[3]),
                                    Scale<splatW_C_3_8_N14, kRounding.c6>(x[1] - x[2]));
}

/// Scale(a - b), where the difference may need 17 bits.
template <Multiplier kBy, Rounding kRounding>
[[gnu::always_inline]] inline Words ScaleWideDifference(Words a, Words b) {
    static_assert(kRounding == kDownTo2);
    const Words factors = Words::Pairs(kBy.value, -kBy.value);
    const auto halfOf = [factors](Words pairs) { return MultiplyAdd(pairs, factors) >> (kBy.fractionBits + 1); };
    return Pack(halfOf(InterleaveLow(a, b)), halfOf(InterleaveHigh(a, b))) << 1;
}

template <Multiplier kBy, Rounding kRounding>
int ScaleWideDifference(int a, int b) {
    return Scale<kBy, kRounding>(a - b);
}

/// The results are divided by 2 to the power of kShift. A pass that needs that is also short of room in its odd half.
template <Rounding8 kRounding, int kShift, class T>
[[gnu::always_inline]] inline Eight<T> Dct8(const Eight<T>& x) {
    Four<T> sums;
    for (int i = 0; i < 4; ++i) sums[i] = (x[i] + x[7 - i]) >> kShift;
    const Four<T> o = {Scale<(splatW_C_1_16_N14 >> kShift), kRounding.c1>(x[0] - x[7]),
                       Scale<(splatW_C_3_16_N14 >> kShift), kRounding.c3>(x[1] - x[6]),
                       Scale<(splatW_C_5_16_N14 >> kShift), kRounding.c5>(x[2] - x[5]),
                       Scale<(splatW_C_7_16_N13 >> kShift), kRounding.c7>(x[3] - x[4])};
    const Four<T> e = Dct4<kRounding.even>(sums);
    const Four<T> z = Dct4<kRounding.odd>(o);
    const T middle = kShift == 0 ? Scale<splatW_C_1_4_N15, kRounding.c4>(z[2])
                                 : ScaleWideDifference<splatW_C_1_4_N15, kRounding.c4>(o[0] + o[3], o[1] + o[2]);
    return {e[0], z[0] + z[1], e[1], z[1] + middle, e[2], middle + z[3], e[3], z[3]};
}

/// From columns to horizontal frequencies, about mid-grey.
template <Rounding8 kRounding, class T>
[[gnu::always_inline]] inline Eight<T> ForwardAcross(const Eight<T>& columns) {
    Eight<T> frequencies = Dct8<kRounding, 0>(columns);
    frequencies[0] = frequencies[0] - T(8 * 128 << kGuardBits);
    return frequencies;
}

/// From lines to the vertical frequencies of an 8-8 block.
template <Rounding8 kRounding, class T>
[[gnu::always_inline]] inline Eight<T> ForwardDown88(const Eight<T>& lines) {
    return Dct8<kRounding, 2>(lines);
}

/// From lines to the rows of a 2-4-8 block, given the four-point transform of one field.
template <class T, class FieldDct>
[[gnu::always_inline]] inline Eight<T> ForwardDown248(const Eight<T>& lines, FieldDct fieldDct) {
    const Four<T> a = fieldDct({lines[0], lines[2], lines[4], lines[6]});
    const Four<T> b = fieldDct({lines[1], lines[3], lines[5], lines[7]});
    return {a[0] + b[0], a[0] - b[0], a[1] + b[1], a[1] - b[1], a[2] + b[2], a[2] - b[2], a[3] + b[3], a[3] - b[3]};
}

/// The block may be in any order that has the DC first.
inline int CountOverflows(const int16_t* coefficients) {
    const auto overflows = [](int value) { return value > kMaxPlainAmplitude || value < -kMaxPlainAmplitude; };
    return static_cast<int>(std::count_if(coefficients + 1, coefficients + kCoefficientsPerBlock, overflows));
}

/// Has the formatter fill the sample buffer with whole levels.
inline int ReadMacroblock(KernelPreload& preload, const MacroblockAddress& address, CDCTInputFormatter& formatter) {
    InPutFormattingStruct request = InputRequestFor(address);
    return formatter.ExtractMBDataFromInterleavedData(address.pixels, preload.MacroblockData(), 0, 1, &request);
}

/// Calls transform(address, index of the first block) for each macroblock, until one fails.
template <class Transform>
int ForEachMacroblock(const SegmentSource& source, const EncodePreload& encode, Transform transform) {
    const int count = source.singleMacroblock ? 1 : kMacroblocksPerSegment;
    for (int m = 0; m < count; ++m) {
        const int result = transform(AddressOf(encode.picture, source.macroblocks[m]), m * encode.blocks);
        if (result != kFormatterOk) return result;
    }
    return kFormatterOk;
}

}  // namespace quarn::kernels
