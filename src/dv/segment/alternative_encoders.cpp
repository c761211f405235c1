// The optimised coder's other encoders. They choose as the reference coder does, but take a block without energy for
// empty, and pad their streams as the rate-distortion encoder does.
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

void PrintLine(FILE* file, std::span<const int> values) {
    if (!file) return;
    for (const int value : values) std::fprintf(file, "%d ", value);
    std::fputc('\n', file);
}

}  // namespace

// Quantizes one block and stages its code, then reports bits, last position and magnitudes in
// staged. A coding that CheckCoding rejects comes back as kDVInvalidParameter, whatever the exact
// error, and staged is not written on failure.
int DVVideoSegment_Intel::QuantizeDCT(int block, BlockCoding coding, const int16_t* coefficients, bool emptyBlock,
                                      StagedBlock& staged) {
    if (CheckCoding(coding)) return kDVInvalidParameter;
    // A threshold of INT32_MAX drops whatever levels are left in an empty block; 0 keeps them.
    const QuantizedBlock quantized(coefficients, QuantizerOf(coding), emptyBlock ? INT32_MAX : 0);
    if (const int error = Stage(block, coding, coefficients[0], quantized)) return error;
    // Has to follow Stage, since the bit count is that of the block just staged.
    staged = {StagedBits(block), quantized.Last(), quantized.Magnitudes()};
    staged.quantized[0] = coefficients[0];
    return kDVSuccess;
}

int DVVideoSegment_Intel::QuantizeRateShapedDCT(int macroblock, int block, const int16_t* coefficients, int mode,
                                                int dropBelow, int codeBitLimit) {
    if (!HasBlock(macroblock, block)) return kDVInvalidParameter;
    const int index = BlockIndex(macroblock, block);
    const BlockCoding coding = CodingOf(index, mode);
    // An invalid mode becomes kDVInvalidParameter and any other coding error kDVInvalidPointer.
    if (const int error = CheckCoding(coding))
        return error == kDVInvalidDctMode ? kDVInvalidParameter : kDVInvalidPointer;

    const QuantizedBlock quantized(coefficients, QuantizerOf(coding), dropBelow);
    // Tested before Stage, so a block over the limit is not staged; one of exactly codeBitLimit
    // bits passes.
    if (quantized.CodeBits() > codeBitLimit) return kDVInvalidQuantization;
    return Stage(index, coding, coefficients[0], quantized);
}

// Modes and energies come from the source, but the QNO and classes are those last recorded, so a
// caller with a new selection must call Record first.
int DVVideoSegment_Intel::StageAsRecorded(const TransformedSegment& source) {
    return ForEachBlock([&](int i) {
        StagedBlock staged;
        return QuantizeDCT(i, CodingOf(i, source.modes[i]), source.Block(i), source.energies[i] == 0, staged);
    });
}

// Makes no selection of its own: it codes with what was recorded before, and prints the total of
// staged bits to stdout before distributing them.
int DVVideoSegment_Intel::EncodeSegment(uint8_t* segment, const TransformedSegment& source) {
    if (const int error = StageAsRecorded(source)) return error;
    std::printf("%d\n", StagedBits());
    return DistributeBitStreams(segment);
}

int DVVideoSegment_Intel::DraftEncode(uint8_t* segment, const TransformedSegment& source, int budget) {
    Record(DraftSelectQNOAndClass(source, Layout()));
    if (const int error = StageAsRecorded(source)) return error;
    // The result is not tested here: the segment is distributed whether or not the draft met the
    // budget.
    CountDraft(budget);
    return DistributeBitStreams(segment);
}

int DVVideoSegment_Intel::HighQualityEncodeOptQNO(uint8_t* segment, const TransformedSegment& source, int budget) {
    const Selection selection = HighQualitySelectQNOAndClass(source, Layout());
    Record(selection);
    if (const int error = StageAsRecorded(source)) return error;
    // True ends the work with the first attempt; otherwise the dumps are written and EncodeSegment
    // stages the segment once more.
    if (CountFirstAttempt(budget)) return DistributeBitStreams(segment);

    PrintLine(m_dumpFiles[kBlockBitsDump].get(), std::span(m_streams.bits).first(Layout().Blocks()));
    if (FILE* file = m_dumpFiles[kCoefficientsDump].get())
        std::fwrite(source.Block(0), sizeof(BlockCoefficients), Layout().Blocks(), file);
    if (FILE* file = m_dumpFiles[kTotalBitsDump].get()) std::fprintf(file, "%d ", StagedBits());
    PrintLine(m_dumpFiles[kQnosDump].get(), selection.qnos);
    // Ends without a newline; EncodeSegment later prints its own total and closes the line.
    std::printf("%d ", StagedBits());
    if (const int error = DumpSegment(source)) return error;
    return EncodeSegment(segment, source);
}

int DVVideoSegment_Intel::HighQualityEncodeOptThreshold(uint8_t* segment, const TransformedSegment& source,
                                                        int budget) {
    Record(HighQualitySelectQNOAndClass(source, Layout()));
    if (const int error = StageAsRecorded(source)) return error;
    if (CountFirstAttempt(budget)) return DistributeBitStreams(segment);

    PerBlock<BlockOptions> options = DropOptionsOfBlocks(source);
    for (int i = 0; i < Layout().Blocks(); ++i) {
        // Truncation makes distortions that differ only in the fraction equal: 7.9 and 7.2 both
        // become 7.
        for (RateAndDistortion& option : options[i].at) option.distortion = std::trunc(option.distortion);
        // For a block without energy the first option is priced at just the end-of-block code.
        if (source.energies[i] == 0) options[i].at[0] = {.bits = kEndOfBlockCode.length};
    }
    const int error = DropToBudget(source, options, budget, {});
    return error ? error : DistributeBitStreams(segment);
}

int DVVideoSegment_Intel::LimitQLevelRanges(const TransformedSegment& source, int budget) {
    const LevelRanges ranges = m_levels.MeasureLikely(source, GetBitRate(), SplitRule::kCautious);
    return ChooseBestQNO(budget, &ranges);
}

int DVVideoSegment_IntelSSE2::QuantizeDCT_MMX(int block, BlockCoding coding, const int16_t* coefficients,
                                              int& lastPosition) {
    if (CheckCoding(coding)) return kDVInvalidParameter;
    m_streams.bits[block] = StageBlock(coefficients, coding, m_streams.Block(block));
    // This is not measured: it is the last index of the block, so treat it as an upper bound.
    lastPosition = kCoefficientsPerBlock - 1;
    return kDVSuccess;
}

// After a failure the codings are checked again to find its cause: kDVInvalidDctMode is passed on,
// and anything else becomes kDVInvalidParameter, even if the second check finds no error.
int DVVideoSegment_IntelSSE2::VideoSegmentQuantizeDCT_MMX(const TransformedSegment& source) {
    if (DVVideoSegment_Intel::VideoSegmentQuantizeDCT_MMX(source) == kDVSuccess) return kDVSuccess;
    const int error = ForEachBlock([&](int i) { return CheckCoding(CodingOf(i, source.modes[i])); });
    return error == kDVInvalidDctMode ? error : kDVInvalidParameter;
}

}  // namespace quarn
