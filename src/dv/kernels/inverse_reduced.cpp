// The vector kernels that hand half- and quarter-size macroblocks to a formatter.
#include "dv/kernels/half_size_macroblock.h"

namespace quarn::kernels {
namespace {

/// For a four-point pass across, which needs horizontal frequency 2 divided by the root of two.
alignas(16) constexpr std::array<BlockTable, 2> IDCT_Weights_LumaHR = [] {
    // Indexed by vertical frequency. These replace the full-size weights of horizontal frequency
    // 2, because Idct4 is used here without the scaling that an eight-point pass would give it.
    constexpr Eight<int16_t> kFrequency2 = {8867, 12785, 13573, 13933, 10134, 14745, 16384, 17393};
    auto weights = IDCT_Weights;
    for (int v = 0; v < 8; ++v) {
        weights[kDct88][8 * 2 + v] = kFrequency2[v];
        // Rows 2k and 2k + 1 of a 2-4-8 block are the sum and the difference of the fields at the
        // same frequency, so they share a weight: v = 5 takes entry 4, which is 10134.
        weights[kDct248][8 * 2 + v] = kFrequency2[v & ~1];
    }
    return weights;
}();

// Starts from the full-size rounding and replaces only what differs. The coarse choice touches the
// even half of the 8-8 pass down, so 2-4-8 blocks come out the same with either choice.
constexpr InverseRounding ReducedRounding(HalfSizeRounding choice) {
    InverseRounding rounding = kFullSizeRounding;
    rounding.across88 = {kFine4, kCoarse4, kDown, kDownTo4, kDownTo4, kDownTo2, kDownTo2};
    rounding.downSum = kMedium4;
    if (choice == HalfSizeRounding::kCoarse) rounding.down88.even = kCoarse4;
    return rounding;
}

// The ways to get the columns of a reduced block: a four-point transform of the lowest four
// frequencies, the even columns of the eight-point transform, or its full eight columns.
enum class Columns { kLowFrequencies, kEverySecond, kAll };

template <InverseRounding kRounding, Columns kColumns, DctMode kMode>
[[gnu::always_inline]] inline WordBlock ReduceAcross(const int16_t* columns) {
    if constexpr (kColumns == Columns::kLowFrequencies) {
        const WordBlock x = WeightedColumns(columns, IDCT_Weights_LumaHR[kMode]);
        const Four<Words> c = Idct4<(kMode == kDct88 ? kMedium4 : kFine4), Words>({x[0], x[1], x[2], x[3]});
        // Transpose needs eight rows, so the four columns are given twice. Afterwards the high
        // lanes of a line merely repeat its low ones.
        return {c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]};
    } else {
        const WordBlock c = InverseAcross<kRounding, kMode>(WeightedColumns(columns, IDCT_Weights[kMode]));
        return kColumns == Columns::kAll ? c : WordBlock{c[0], c[2], c[4], c[6], c[0], c[2], c[4], c[6]};
    }
}

// Width is reduced before the transpose, but height only after the full pass down, by keeping the
// lines of one field. Nothing is averaged between lines.
template <InverseRounding kRounding, Columns kColumns, DctMode kMode>
void ReduceBlock(const int16_t* columns, bool oddLines, HalfSizeBlock& block) {
    const WordBlock across = ReduceAcross<kRounding, kColumns, kMode>(columns);
    const WordBlock lines = InverseDown<kRounding, kMode>(Transpose(across), Words(kRoundingMidGrey));
    for (int i = 0; i < 4; ++i) {
        const Words line = oddLines ? lines[2 * i + 1] : lines[2 * i];
        block[i] = Clamp(line >> kFractionBits, Words::Zero(), Words(255));
    }
}

template <HalfSizeRounding kChoice, Columns kColumns>
void ReduceBlock(const int16_t* columns, DctMode mode, bool oddLines, HalfSizeBlock& block) {
    // Rounding, columns and mode become template arguments here, so the mode is branched on once
    // per block and not inside the passes.
    constexpr InverseRounding kRounding = ReducedRounding(kChoice);
    if (mode == kDct88) {
        ReduceBlock<kRounding, kColumns, kDct88>(columns, oddLines, block);
    } else {
        ReduceBlock<kRounding, kColumns, kDct248>(columns, oddLines, block);
    }
}

/// Lanes 0, 2, 4 and 6 of levels, in the low half.
Words EvenColumns(Words levels) {
    // The mask clears the odd lanes, leaving 32-bit values that Pack narrows unchanged, since
    // levels are at most 255. Lanes 10, 11, 20, 21, 30, 31, 40, 41 become 10, 20, 30, 40, and the
    // high half repeats them.
    const Longs even = As<Longs>(levels) & Longs(0xFFFF);
    return Pack(even, even);
}

/// The means of the 2 x 2 groups: first down, then across, each rounding up.
Words QuarterSizeLuma(const HalfSizeBlock& lines) {
    const Words down = Average(LowHalves(lines[0], lines[2]), LowHalves(lines[1], lines[3]));
    // The shift brings each odd column beside the even one before it. As both steps round up, 10
    // and 11 above 10 and 10 give 10 and 11, then 11, although the exact mean is 10.25.
    return EvenColumns(Average(down, As<Words>(As<Longs>(down) >> 16)));
}

}  // namespace

template <HalfSizeRounding kRounding>
void DecodeToHalfSize(const CodedMacroblock& macroblock, const DecodePreload& decode, HalfSizeMacroblock& blocks) {
    const bool oddLines = decode.fieldOrder == DF_BufferFieldOrder_t::kUpperOnly;
    alignas(16) BlockTable scratch;
    for (int b = 0; b < decode.blocks; ++b) {
        const int16_t* columns = ColumnsOf(macroblock, b, scratch);
        const DctMode mode = macroblock.Mode(b);
        if (b < decode.LumaBlocks()) {
            ReduceBlock<kRounding, Columns::kLowFrequencies>(columns, mode, oddLines, blocks[b]);
        } else if (decode.sampling == DV_ColorSpace::k411) {
            // These blocks keep eight columns and use fine rounding whatever kRounding says,
            // because the coarse choice is meant for four-column blocks.
            ReduceBlock<HalfSizeRounding::kFine, Columns::kAll>(columns, mode, oddLines, blocks[b]);
        } else {
            ReduceBlock<kRounding, Columns::kEverySecond>(columns, mode, oddLines, blocks[b]);
        }
    }
}

// The template's body is visible only here, so users elsewhere need this instantiation to link.
// The coarse one is instantiated by its use below.
template void DecodeToHalfSize<HalfSizeRounding::kFine>(const CodedMacroblock&, const DecodePreload&,
                                                        HalfSizeMacroblock&);

}  // namespace quarn::kernels

namespace quarn {

using namespace kernels;

// A slot gets 4 x 4 samples; the right half of a 4:1:1 chroma block goes to a second one.
int IDCT_HalfRes_IntelSSE2_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                      const MacroblockAddress& address, CDCTOutputFormatter& formatter) {
    const DecodePreload& decode = preload.decode;
    HalfSizeMacroblock blocks;
    DecodeToHalfSize<HalfSizeRounding::kCoarse>(macroblock, decode, blocks);

    // Counts slots, not blocks: with four luma and two 4:1:1 chroma blocks, luma fills slots 0 to
    // 3, the first chroma block 4 and 5, and the second 6 and 7.
    int slots = 0;
    // The levels are already rounded and clamped, so the shift only restores the fixed-point
    // format of the slots, with an empty fraction.
    const auto fillSlot = [&](Words upper, Words lower) {
        int16_t* slot = preload.Slot(slots++);
        (upper << kFractionBits).Store(slot);
        (lower << kFractionBits).Store(slot + 8);
    };
    for (int b = 0; b < decode.blocks; ++b) {
        const HalfSizeBlock& lines = blocks[b];
        fillSlot(LowHalves(lines[0], lines[1]), LowHalves(lines[2], lines[3]));
        if (b >= decode.LumaBlocks() && decode.sampling == DV_ColorSpace::k411) {
            fillSlot(HighHalves(lines[0], lines[1]), HighHalves(lines[2], lines[3]));
        }
    }
    return WriteMacroblock(preload, address, formatter);
}

// A slot gets 2 x 2 samples; the right half of a 4:1:1 chroma block, or the lower half of a 4:2:0 one, goes to a
// second.
int IDCT_QuarterRes_IntelSSE_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                        const MacroblockAddress& address, CDCTOutputFormatter& formatter) {
    const DecodePreload& decode = preload.decode;
    HalfSizeMacroblock blocks;
    DecodeToHalfSize<HalfSizeRounding::kFine>(macroblock, decode, blocks);

    int slots = 0;
    const auto fillSlot = [&](Words levels) { (levels << kFractionBits).StoreLow(preload.Slot(slots++)); };
    for (int b = 0; b < decode.blocks; ++b) {
        const HalfSizeBlock& lines = blocks[b];
        if (b < decode.LumaBlocks()) {
            // Only luma is averaged. Chroma below simply drops the odd columns.
            fillSlot(QuarterSizeLuma(lines));
        } else if (decode.sampling == DV_ColorSpace::k420) {
            // The four lines are kept, two to a slot, because 4:2:0 chroma already has half the
            // height of luma.
            fillSlot(EvenColumns(LowHalves(lines[0], lines[1])));
            fillSlot(EvenColumns(LowHalves(lines[2], lines[3])));
        } else {
            fillSlot(EvenColumns(LowHalves(lines[0], lines[2])));
            if (decode.sampling == DV_ColorSpace::k411) fillSlot(EvenColumns(HighHalves(lines[0], lines[2])));
        }
    }
    return WriteMacroblock(preload, address, formatter);
}

}  // namespace quarn
