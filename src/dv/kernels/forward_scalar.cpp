// The scalar forward kernel: the same flows, a line at a time and with rounded products.
#include "dv/kernels/forward_transform.h"

namespace quarn {
namespace {

using namespace kernels;

constexpr Rounding4 kVertical4{kPlusHalf, kPlusOne, kPlusOne};
constexpr Rounding8 kVertical88{kVertical4,   kVertical4,   kPlusHalf,   kPlusQuarter,
                                kPlusQuarter, kPlusQuarter, kPlusQuarter};

/// Half of the transform of one field: a bit more than the vector kernels have room for.
Four<int> FieldDct(const Four<int>& x) {
    // The halving is spread out: both sums and the outer difference are shifted, while the inner
    // difference takes it through its halved multiplier.
    return FinishDct4<kPlusHalf>((x[0] + x[3]) >> 1, (x[1] + x[2]) >> 1,
                                 Scale<splatW_C_1_8_N15, kPlusHalf>((x[0] - x[3] + 1) >> 1),
                                 Scale<(splatW_C_3_8_N14 >> 1), kPlusHalf>(x[1] - x[2]));
}

void TransformBlock(const int16_t* block, ptrdiff_t rowStep, DctMode mode, int16_t* coefficients) {
    // Indexed by horizontal frequency first, so that the pass down gets its eight inputs as one
    // array. The whole block is read before a coefficient is written.
    Eight<Eight<int>> columns;
    for (int y = 0; y < 8; ++y) {
        Eight<int> line;
        std::copy_n(block + y * rowStep, 8, line.begin());
        line = ForwardAcross<kNearest8>(line);
        for (int h = 0; h < 8; ++h) columns[h][y] = line[h];
    }

    // FieldDct leaves a 2-4-8 block twice as large as the quarter scale of the vector kernels, so
    // the weighting takes the extra bit back.
    const int shift = mode == kDct88 ? kWeightBits : kWeightBits + 1;
    for (int h = 0; h < 8; ++h) {
        const Eight<int> column =
            mode == kDct88 ? ForwardDown88<kVertical88>(columns[h]) : ForwardDown248(columns[h], FieldDct);
        for (int v = 0; v < 8; ++v) {
            const int place = 8 * v + h;
            const int64_t weighted = int64_t{column[v]} * FDCT_Weights[mode][place];
            // Rounds to nearest with halves going up: at a shift of 19 it adds 262144, so a
            // product of 262144 gives 1 and one of -262144 gives 0.
            coefficients[kScanPosition[mode][place]] = static_cast<int16_t>((weighted + (1 << shift) / 2) >> shift);
        }
    }
}

void EncodeBlock(int16_t* samples, const EncodePreload& encode, TransformedSegment& segment, int index) {
    DctMode mode = encode.defaultMode;
    // Energy is measured only where the mode is open; otherwise the segment's entry stays as it
    // was. Lines alternating between 100 and 110 give 1600 for both energies, and 1600 <= 20 *
    // 1600 selects 2-4-8.
    if (mode == kDct88 && !encode.forcedMode) {
        const BlockEnergy energy = MeasureEnergy<0>(samples);
        segment.energies[index] = energy.ac;
        if (energy.FavoursFields()) mode = kDct248;
    }
    // This must follow the measurement, which expects whole levels. The slot is scaled in place.
    for (int i = 0; i < kSlotSamples; ++i) samples[i] <<= kGuardBits;
    (mode == kDct88 ? FDCT_8_8_NonAsm : FDCT_2_4_8_NonAsm)(samples, 8, segment.Block(index));
    segment.modes[index] = mode;
    segment.counts[index].overflows = CountOverflows(segment.Block(index));
}

}  // namespace

void FDCT_8_8_NonAsm(const int16_t* block, ptrdiff_t rowStep, int16_t* coefficients) {
    TransformBlock(block, rowStep, kDct88, coefficients);
}

void FDCT_2_4_8_NonAsm(const int16_t* block, ptrdiff_t rowStep, int16_t* coefficients) {
    TransformBlock(block, rowStep, kDct248, coefficients);
}

int FDCT_NonAsm(const SegmentSource& source, KernelPreload& preload, TransformedSegment& segment) {
    const EncodePreload& encode = preload.encode;
    return ForEachMacroblock(source, encode, [&](MacroblockAddress address, int first) -> int {
        // The address is a copy, so this redirects one macroblock only.
        if (encode.directSamples) address.pixels = AddressOf(encode.picture, {}).pixels;
        if (const int read = ReadMacroblock(preload, address, *source.formatter); read != kFormatterOk) return read;
        for (int b = 0; b < encode.blocks; ++b) EncodeBlock(preload.Slot(b), encode, segment, first + b);
        return kFormatterOk;
    });
}

}  // namespace quarn
