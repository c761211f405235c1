// The reference coder's block operations: each is the one stager, with its own limits and its own report.
#include "dv/segment/distribution.h"
#include "dv/segment/video_segment.h"

namespace quarn {

int DVVideoSegment::Stage(int block, BlockCoding coding, int dc, const QuantizedBlock& quantized,
                          StagingOptions options) {
    // Upholds the limit that StageQuantized demands of its caller. The block's former stream is
    // untouched in this case, whereas codes that do not fit leave a shortened one behind together
    // with the error.
    if (quantized.Largest() > kMaxAmplitude) return kDVInvalidQuantization;
    const uint32_t header = BlockHeader(dc, coding.mode, coding.blockClass);
    return StageQuantized(quantized, header, options, m_streams, block) ? kDVSuccess : kDVInvalidParameter;
}

int DVVideoSegment::QuantizeDCTAndReturnQuantArray(int block, BlockCoding coding, const int16_t* coefficients,
                                                   int& bits, std::array<uint16_t, kCoefficientsPerBlock>& magnitudes) {
    // The coding is checked first because QuantizerOf needs a valid one. Both outputs are written
    // only after staging has succeeded.
    if (const int error = CheckCoding(coding)) return error;
    const QuantizedBlock quantized(coefficients, QuantizerOf(coding));
    if (const int error = Stage(block, coding, coefficients[0], quantized)) return error;
    bits = StagedBits(block);
    magnitudes = quantized.Magnitudes();
    return kDVSuccess;
}

int DVVideoSegment::QuantizeDCT(int block, BlockCoding coding, const int16_t* coefficients, int& bits) {
    std::array<uint16_t, kCoefficientsPerBlock> magnitudes;
    return QuantizeDCTAndReturnQuantArray(block, coding, coefficients, bits, magnitudes);
}

int DVVideoSegment::QuantizeDCTEncodedAndReturnEncodeStats(int block, BlockCoding coding, const int16_t* coefficients,
                                                           BlockStats& stats) {
    if (const int error = CheckCoding(coding)) return error;
    const QuantizedBlock quantized(coefficients, QuantizerOf(coding));
    // Set before staging, so the caller has the statistics even if the stream is refused.
    stats = quantized.Stats();
    return Stage(block, coding, coefficients[0], quantized);
}

// Measures without staging, so different classes can be tried while the block's stream stays as it
// is. The statistics are filled in even when the result is an error: 512 is still accepted as the
// largest magnitude, 513 is not.
int DVVideoSegment::QuantizeDCTAndReturnEncodeStats(const int16_t* coefficients, BlockCoding coding,
                                                    BlockStats& stats) const {
    constexpr int kLargestMeasured = 512;
    if (const int error = CheckCoding(coding)) return error;
    const QuantizedBlock quantized(coefficients, QuantizerOf(coding));
    stats = quantized.Stats();
    return quantized.Largest() > kLargestMeasured ? kDVInvalidQuantization : kDVSuccess;
}

// Besides staging the block, this hands back its quantised values in the caller's array. Callers
// that still need the originals go through Restage.
int DVVideoSegment::QuantizeDCTDataAndEncode(int macroblock, int block, int16_t* coefficients, int mode) {
    if (!HasBlock(macroblock, block) || !coefficients) return kDVInvalidParameter;
    const int index = BlockIndex(macroblock, block);
    const BlockCoding coding = CodingOf(index, mode);
    if (const int error = CheckCoding(coding)) return error == kDVInvalidDctMode ? kDVInvalidParameter : error;

    const QuantizedBlock quantized(coefficients, QuantizerOf(coding));
    const int error = Stage(index, coding, coefficients[0], quantized, {SplitRule::kEager, kCappedStreamBits});
    // The quantised block takes its signs from this same array, so staging has to be over, and
    // each value is read before its own place is overwritten: -37 with magnitude 4 becomes -4. The
    // DC stays, and the values are written even if staging failed.
    for (int p = 1; p < kCoefficientsPerBlock; ++p) coefficients[p] = quantized.Value(p);
    return error ? kDVInvalidQuantization : kDVSuccess;
}

// Works on a copy because the call below overwrites its input. With six blocks per macroblock,
// block 9 is block 3 of macroblock 1.
int DVVideoSegment::Restage(int block, const int16_t* coefficients, int mode) {
    const int count = Layout().blocksPerMacroblock;
    BlockCoefficients copy;
    std::copy_n(coefficients, copy.size(), copy.begin());
    return QuantizeDCTDataAndEncode(block / count, block % count, copy.data(), mode);
}

int DVVideoSegment::QuantizeRateShapedDCT(int macroblock, int block, const int16_t* coefficients, int mode,
                                          int dropBelow, int expectedCodeBits) {
    if (!HasBlock(macroblock, block)) return kDVInvalidParameter;
    const int index = BlockIndex(macroblock, block);
    const BlockCoding coding = CodingOf(index, mode);
    if (const int error = CheckCoding(coding)) return error;

    const QuantizedBlock quantized(coefficients, QuantizerOf(coding), dropBelow);
    // The caller's count must match exactly, without header and end-of-block code and with the
    // shortest split. A mismatch returns before anything is staged, so the former stream remains.
    if (quantized.CodeBits() != expectedCodeBits) return kDVInvalidQuantization;
    return Stage(index, coding, coefficients[0], quantized, {.capacity = kCappedStreamBits});
}

int DVVideoSegment::DistributeBitStreams(uint8_t* segment) const {
    return DistributeStreams(m_streams, m_macroBlocks, Layout(), StreamPadding::kNone, segment);
}

}  // namespace quarn
