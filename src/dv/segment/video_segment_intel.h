// The optimised segment coder, which the codec uses: a table-driven decoder, and an encoder that prices the segment at
// a few levels of quantisation and then searches for the best level of each block.
#pragma once

#include "dv/segment/block_statistics.h"
#include "dv/segment/level_search.h"
#include "dv/segment/video_segment.h"

namespace quarn {

enum SegmentFit : int {
    kNotPriced = -2,
    kFitsAtNoLevel = -1,
    kFitsAfterSearch = 0,
    kFitsAtNominalLevel = 1,
};

/// The bits of every block at each level from the start level on, up to the first at which the segment fits.
struct LevelCosts {
    SegmentFit fit = kNotPriced;
    int levels = 0;
    int bitsAtStartLevel = 0;
    ByLevelAndItem<int> bits;
};

struct StagedBlock {
    int acBits = 0;
    int lastPosition = 0;
    std::array<uint16_t, kCoefficientsPerBlock> quantized{};  ///< The DC as it is, then the magnitudes.
};

class DVVideoSegment_Intel : public DVVideoSegment {
public:
    using DVVideoSegment::DVVideoSegment;

    int ExtractAndDecodeSegment(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                bool fullDecode) override;
    int DecodeForInverse(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                         CoefficientOrder* order) override;
    int RateDistortEncoding(uint8_t* segment, const TransformedSegment& source, int budget, int segmentIndex) override;

    // The steps of RateDistortEncoding, in their order. A q-hat is a level less the start level.

    /// The finest level that is priced. It carries over from one segment of a frame to the next.
    int StartLevel() const { return m_startLevel == kNoLevel ? NominalLevel() : m_startLevel; }

    LevelCosts CollectBitCosts(const TransformedSegment& source, int budget) const;
    /// One column of costs, at any QNOs. Returns its sum.
    int OptCollectBitCosts(const PerMacroblock<int>& qnos, const TransformedSegment& source, PerBlock<int>& bits) const;

    /// Searches, and leaves the outcome in the macroblock records.
    int AssignQNOAndClass(const LevelCosts& costs, uint32_t bigAmplitudeMask, int budget);
    /// Class 3 leaves the big-amplitude blocks of a macroblock no way to differ, so they become one item.
    SearchItems groupBitCosts(const LevelCosts& costs, uint32_t bigAmplitudeMask) const;
    PerBlock<int> remapGroupedQHats(const PerBlock<int>& qhatOfItem, const SearchItems& items) const;
    int makeAssignments(const PerBlock<int>& qhats, uint32_t bigAmplitudeMask, SegmentFit fit);

    /// Stages every block as the macroblock records say, its class raised by its class offset.
    int VideoSegmentQuantizeDCT_MMX(const TransformedSegment& source);
    int DistributeBitStreams(uint8_t* segment) const;

    PerBlock<int>& ClassOffsets() { return m_classOffsets; }

    // The other encoders and their steps

    int DraftEncode(uint8_t* segment, const TransformedSegment& source, int budget) override;
    int HighQualityEncodeOptThreshold(uint8_t* segment, const TransformedSegment& source, int budget) override;
    /// Does not search: a segment over the budget is dumped and coded as it is, which needs the dump files.
    int HighQualityEncodeOptQNO(uint8_t* segment, const TransformedSegment& source, int budget) override;
    /// As the macroblock records say. Prints the bits.
    int EncodeSegment(uint8_t* segment, const TransformedSegment& source);
    int LimitQLevelRanges(const TransformedSegment& source, int budget);
    static int EstBitsAndDis_ChooseQNO(const TransformedSegment&, int) { return kDVSuccess; }

    int QuantizeDCT(int block, BlockCoding coding, const int16_t* coefficients, bool emptyBlock, StagedBlock& staged);
    int QuantizeRateShapedDCT(int macroblock, int block, const int16_t* coefficients, int mode, int dropBelow,
                              int codeBitLimit);
    /// Both want the block aligned to 16 bytes.
    int QuantizeDCTEncodedAndReturnEncodeStats(int block, BlockCoding coding, const int16_t* coefficients,
                                               BlockStats& stats) override;
    int QuantizeDCTAndReturnEncodeStats(const int16_t* coefficients, BlockCoding coding,
                                        BlockStats& stats) const override;

    // The statistics for a choice of classes by OptRDBlended_New, in their order. None writes a stream.

    PerBlock<AreaMaxima> StoreAbsDCTCoeffsAndFindAreaAmpMaxes(const TransformedSegment& source,
                                                              PerBlock<AreaSplitMagnitudes>& magnitudes) const;
    /// Returns the bits of all blocks, or an error.
    int OptQuantizeDCTAndReturnEncodeStats(const Selection& selection, const TransformedSegment& source,
                                           SegmentStatistics& statistics) const;
    /// Enters each costly block's last option, class 3. Returns their bits, or an error.
    int EncodeStatsAtHighestClassUsingAbsDCTCoeffs(const PerBlock<AreaSplitMagnitudes>& magnitudes,
                                                   const PerBlock<int>& modes, const SegmentStatistics& statistics,
                                                   PerBlock<BlockOptions>& table) const;
    /// Enters its first option, and those between.
    int UpdateEncodeStatsUsingAbsDCTCoeffs(const PerBlock<AreaSplitMagnitudes>& magnitudes, const PerBlock<int>& modes,
                                           const SegmentStatistics& statistics, PerBlock<BlockOptions>& table) const;
    int EncodeStatsUsingAbsDCTCoeffs(const AreaSplitMagnitudes& magnitudes, BlockCoding coding,
                                     BlockStats& stats) const;

private:
    static constexpr int kNoLevel = -1;

    int NominalLevel() const { return GetBitRate() == DV_Bitrate::k50Mbps ? 0 : 1; }
    int StageAsRecorded(const TransformedSegment& source);
    void AdaptStartLevel(const LevelCosts& costs, int budget);

    int m_startLevel = kNoLevel;
    PerBlock<int> m_classOffsets{};
};

class DVVideoSegment_IntelSSE2 : public DVVideoSegment_Intel {
public:
    using DVVideoSegment_Intel::DVVideoSegment_Intel;

    /// Stages one block as the rate-distortion encoder would. The last position is always given as 63.
    int QuantizeDCT_MMX(int block, BlockCoding coding, const int16_t* coefficients, int& lastPosition);
    /// Tells a bad mode from other faults.
    int VideoSegmentQuantizeDCT_MMX(const TransformedSegment& source);
};

}  // namespace quarn
