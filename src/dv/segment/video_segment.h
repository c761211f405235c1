// The segment coder: what the frame codec asks of it, and the state that all its variants share.
#pragma once

#include <cstdio>
#include <memory>

#include "dv/format/dv_error.h"
#include "dv/format/scans.h"
#include "dv/segment/block_coder.h"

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
                                        bool fullDecode) = 0;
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
    virtual int RateDistortEncoding(uint8_t* segment, const TransformedSegment& source, int budget,
                                    int segmentIndex) = 0;

    void ResetEncodingStats() { m_stats = {}; }
    const EncodingStats& Stats() const { return m_stats; }

    // What the last encode left behind, and what the next step of one starts from.

    PerMacroblock<DVMacroBlock>& MacroBlocks() { return m_macroBlocks; }
    const BlockStreams& Streams() const { return m_streams; }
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
    void CloseDumpFiles();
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

    static std::unique_ptr<DVCodeTree> s_dvCodeTree;
    static bool s_bSymbolTablesInit;

    PerMacroblock<DVMacroBlock> m_macroBlocks;
    BlockStreams m_streams;
    EncodingStats m_stats;
    std::array<File, 7> m_dumpFiles;

private:
    static File fOutputFile;

    DV_Bitrate m_bitRate = DV_Bitrate::kNone;
};

}  // namespace quarn
