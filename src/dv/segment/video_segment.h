// The segment coder: what the frame codec asks of it, and the state that all its variants share. The class itself is
// the reference coder, in plain arithmetic, which goes with the scalar kernels.
#pragma once

#include <cstdio>
#include <memory>

#include "dv/format/dv_error.h"
#include "dv/format/scans.h"
#include "dv/segment/qno_search.h"
#include "dv/segment/selectors.h"

namespace quarn {

class DVCodeTree;

struct EncodingStats {
    int segmentsEncoded = 0;
    int segmentsOverBudget = 0;
    int segmentsUnderBudget = 0;
};

/// One block, as the statistics see it.
struct DCTData {
    std::array<int, kCoefficientsPerBlock> coefficients{};
    int mean = 0;
    int peak = 0;
    int zeroRunBitCost = 0;

    int GetMeanValue() const { return mean; }
    int GetPeakValue() const { return peak; }
    void SetZeroRunBitCost(int cost) { zeroRunBitCost = cost; }
};

/// Operations return a DVError. A segment is kSegmentBytes of a frame.
class DVVideoSegment {
public:
    /// For start-up and shut-down, on one thread. The coding tables themselves are constants.
    static int OneTimeInitialization();
    static void FinalCleanup();
    static void InitializeDCTData() {}

    explicit DVVideoSegment(DV_Bitrate rate) { SetBitRate(rate); }
    virtual ~DVVideoSegment() = default;

    void SetBitRate(DV_Bitrate rate);
    DV_Bitrate GetBitRate() const { return m_bitRate; }
    const SegmentLayout& Layout() const { return LayoutOf(m_bitRate); }

    /// Decodes into blocks that the caller has cleared: dequantised, times 64, in scan order. Bit i of the mask is the
    /// DctMode of block i. Without `fullDecode` a coder may leave out the bits that overflow a block's own area.
    virtual int ExtractAndDecodeSegment(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                        bool fullDecode);
    int ExtractAndDecodeSegment25(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                  bool fullDecode) {
        return ExtractAndDecodeSegment(segment, coefficients, dctModeMask, fullDecode);
    }
    int ExtractAndDecodeSegment50(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                  bool fullDecode) {
        return ExtractAndDecodeSegment(segment, coefficients, dctModeMask, fullDecode);
    }

    /// A full decode in whichever order saves the inverse kernels most work; `order` receives it.
    virtual int DecodeForInverse(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                 CoefficientOrder* order) {
        *order = CoefficientOrder::kScan;
        return ExtractAndDecodeSegment(segment, coefficients, dctModeMask, true);
    }

    /// `budget` is SegmentBudgetBits; `segmentIndex` counts from 0 in every frame. Bits of the segment that are not
    /// needed keep their values.
    virtual int RateDistortEncoding(uint8_t* segment, const TransformedSegment& source, int budget, int segmentIndex);

    // The other encoders. All drop the bits that find no room.

    /// The reference coder's RateDistortEncoding. It chooses by the shortest codes but writes by SplitRule::kEager, so
    /// a full segment can end a few codes over the budget.
    int RateAdjustEncoding(uint8_t* segment, const TransformedSegment& source, int budget);
    /// The same, but noisy blocks first try to do without their noise.
    int BlendedEncoding(uint8_t* segment, const TransformedSegment& source, int budget);
    /// One guess and no search; the budget only decides how the segment is counted.
    virtual int DraftEncode(uint8_t* segment, const TransformedSegment& source, int budget);
    /// Keeps fine quantisers, and meets the budget by dropping small coefficients.
    virtual int HighQualityEncodeOptThreshold(uint8_t* segment, const TransformedSegment& source, int budget);
    /// Searches over the QNOs, but never below the one that a macroblock's quietest block can bear. Busy blocks beside
    /// quiet ones can thus leave a segment far over the budget.
    virtual int HighQualityEncodeOptQNO(uint8_t* segment, const TransformedSegment& source, int budget);
    /// With the QNOs and the classes of the macroblock records.
    int QuantizeAndEncodeSegment(uint8_t* segment, const TransformedSegment& source);

    // Choosing QNOs and classes; the choice goes into the macroblock records. The modes must be valid.

    PerBlock<AreaMaxima> FindAreaAmplitudeMaxes(const TransformedSegment& source) const;
    void Record(const Selection& selection);
    /// Measures the levels that each block is likely to take, and searches among them.
    int LimitQLevelRange(const TransformedSegment& source, int budget);
    /// Measures all levels, and searches up to the coarsest that each block's detail allows.
    int EstBitsAndDis_ChooseQNO(const TransformedSegment& source, int budget);
    /// The two halves apart: measuring all levels, and the search, within ranges or without.
    void ComputeBitCostsAndError(const TransformedSegment& source);
    int ChooseBestQNO(int budget, const LevelRanges* ranges);

    // Staging single blocks. Their `bits` take in the end-of-block code, their "code bits" do not.

    int QuantizeDCT(int block, BlockCoding coding, const int16_t* coefficients, int& bits);
    int QuantizeDCTAndReturnQuantArray(int block, BlockCoding coding, const int16_t* coefficients, int& bits,
                                       std::array<uint16_t, kCoefficientsPerBlock>& magnitudes);
    virtual int QuantizeDCTEncodedAndReturnEncodeStats(int block, BlockCoding coding, const int16_t* coefficients,
                                                       BlockStats& stats);
    /// Only measures.
    virtual int QuantizeDCTAndReturnEncodeStats(const int16_t* coefficients, BlockCoding coding,
                                                BlockStats& stats) const;
    /// These two follow the macroblock records, and stop at kCappedStreamBits. The first quantises in place.
    int QuantizeDCTDataAndEncode(int macroblock, int block, int16_t* coefficients, int mode);
    int QuantizeRateShapedDCT(int macroblock, int block, const int16_t* coefficients, int mode, int dropBelow,
                              int expectedCodeBits);
    int DistributeBitStreams(uint8_t* segment) const;

    void ResetEncodingStats() { m_stats = {}; }
    const EncodingStats& Stats() const { return m_stats; }

    // What the last encode left behind, and what the next step of one starts from.

    PerMacroblock<DVMacroBlock>& MacroBlocks() { return m_macroBlocks; }
    const BlockStreams& Streams() const { return m_streams; }
    const LevelTable& Levels() const { return m_levels; }
    uint8_t* GetPointerToScratchArray(int macroblock, int block) {
        return m_streams.Block(BlockIndex(macroblock, block));
    }
    void ClearScratchArea() { m_streams.bytes.fill(0); }
    const int16_t* GetPointerToDCTArray(const TransformedSegment& source, int macroblock, int block) const {
        return source.Block(BlockIndex(macroblock, block));
    }

    // Debugging

    /// Prints to standard output and to a results file; a message is cut at 511 characters.
    [[gnu::format(printf, 1, 2)]] static void DebugOutput(const char* format, ...);
    void DisplayEncodingStats() const;

    /// Both append to a file in the working directory, and return the result of closing it.
    int DumpVideoSegStats(const PerBlock<int>& values, const PerBlock<AreaMaxima>& maxima) const;
    int DumpQNOAndQLevel(bool beforeShaping, const PerBlock<int>& classOffsets) const;
    /// A line of nine values for each block. No encoder collects the first table, which is all zeros.
    void DumpQuantStats(FILE* quantStats, FILE* levelBits) const;

    enum DumpFile {
        kBlockBitsDump,
        kCoefficientsDump,
        kTotalBitsDump,
        kQnosDump,
        kDequantizedDump,
        kCodeCostsDump,
        kMagnitudesDump,
        kDumpFileCount,
    };
    /// The coder closes the file.
    void AdoptDumpFile(DumpFile which, FILE* file) { m_dumpFiles[which].reset(file); }
    void CloseDumpFiles();

    /// These four follow the macroblock records, and work only while kDequantizedDump is open.
    int DumpDeQuantData(int macroblock, int block, const int16_t* coefficients, int mode) const;
    int DumpSegment(const TransformedSegment& source) const;
    /// Clears the negative coefficients that are less than two quantiser steps.
    int ThresholdData(int macroblock, int block, int16_t* coefficients, int mode) const;
    int ThresholdSegment(TransformedSegment& source) const;

    /// No build opens dump files or runs these checks.
    static void SetAndOpenDumpFiles(const char*) {}
    static void TestLUT() {}
    static void DisplayEncodingStream(int, int, int, int, int) {}

protected:
    struct CloseFile {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<FILE, CloseFile>;

    int BlockIndex(int macroblock, int block) const { return macroblock * Layout().blocksPerMacroblock + block; }

    bool HasBlock(int macroblock, int block) const {
        return macroblock >= 0 && macroblock < kMacroblocksPerSegment && block >= 0 &&
               block < Layout().blocksPerMacroblock;
    }
    /// As the macroblock records say.
    BlockCoding CodingOf(int block, int mode) const {
        const DVMacroBlock& macroblock = m_macroBlocks[block / Layout().blocksPerMacroblock];
        return {macroblock.qno, mode, macroblock.blockClass[block % Layout().blocksPerMacroblock]};
    }

    /// Stops at the first error of step(block).
    template <class Step>
    int ForEachBlock(Step step) const {
        for (int i = 0; i < Layout().Blocks(); ++i) {
            if (const int error = step(i)) return error;
        }
        return kDVSuccess;
    }

    /// kDVInvalidQuantization for a magnitude that has no code, kDVInvalidParameter for a stream that was cut.
    int Stage(int block, BlockCoding coding, int dc, const QuantizedBlock& quantized, StagingOptions options = {});
    int StagedBits(int block) const { return m_streams.bits[block] - kBlockHeaderBits; }
    int StagedBits() const;
    /// Both count the segment as it is staged. The first tells whether it fits.
    bool CountFirstAttempt(int budget);
    void CountDraft(int budget);
    PerBlock<BlockOptions> DropOptionsOfBlocks(const TransformedSegment& source) const;
    /// Chooses among those options, and stages again the blocks that change.
    int DropToBudget(const TransformedSegment& source, const PerBlock<BlockOptions>& options, int budget,
                     StagingOptions staging);

    static std::unique_ptr<DVCodeTree> s_dvCodeTree;
    static bool s_bSymbolTablesInit;

    PerMacroblock<DVMacroBlock> m_macroBlocks;
    BlockStreams m_streams;
    EncodingStats m_stats;
    LevelTable m_levels;
    std::array<File, kDumpFileCount> m_dumpFiles;

private:
    class RateAdjuster;

    template <class Step>
    int ForEachCodableBlock(const TransformedSegment& source, Step step) const {
        if (!s_bSymbolTablesInit) return kDVNotInitialized;
        return ForEachBlock([&](int i) { return IsDctMode(source.modes[i]) ? step(i) : kDVInvalidDctMode; });
    }

    int& ClassOf(int block) {
        return m_macroBlocks[block / Layout().blocksPerMacroblock].blockClass[block % Layout().blocksPerMacroblock];
    }
    int StageSelection(const Selection& selection, const TransformedSegment& source);
    /// QuantizeDCTDataAndEncode on a copy.
    int Restage(int block, const int16_t* coefficients, int mode);
    int CheckDumpedBlock(int macroblock, int block, int mode) const;

    static File fOutputFile;

    DV_Bitrate m_bitRate = DV_Bitrate::kNone;
};

}  // namespace quarn
