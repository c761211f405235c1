/*
 * Measures the bits and the distortion of a segment's blocks at given quantisers, and tabulates
 * what coarser classes would give the costly ones. OptQuantizeDCTAndReturnEncodeStats comes first:
 * its statistics tell how many classes each block may take. From these, one method fills the last
 * column of the option table and another the columns before it, both working on magnitudes that
 * were stored once. Each measurement ends in QuantizeDCTAndReturnEncodeStats, which checks the
 * coding and the alignment.
 */
#include "dv/segment/block_statistics.h"

#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using LaneMask = std::array<uint16_t, 8>;

// Sets the lanes of a row whose scan positions belong to the area. Row 2, for example, covers
// positions 16 to 23, and a lane is 0xFFFF only if its position lies between the start of the area
// and that of the next.
constexpr LaneMask LanesOf(int row, int area) {
    LaneMask mask{};
    for (int lane = 0, p = 8 * row; lane < 8; ++lane, ++p)
        mask[lane] = p >= kDctAreaStart[area] && p < kDctAreaStart[area + 1] ? 0xFFFF : 0;
    return mask;
}

constexpr LaneMask permVec_Mask_1 = LanesOf(0, 0), permVec_Mask_2 = LanesOf(0, 1);
constexpr LaneMask permVec_Mask_3 = LanesOf(2, 1), permVec_Mask_4 = LanesOf(2, 2);
constexpr LaneMask permVec_Mask_5 = LanesOf(5, 2), permVec_Mask_6 = LanesOf(5, 3);
// Row 1 lies wholly within area 1, so every lane is set, and the mask serves the other undivided
// rows too.
constexpr LaneMask kAllLanes = LanesOf(1, 1);

struct Group {
    alignas(16) LaneMask lanes;
    int row;
};

// Rows 0, 2 and 5 straddle two areas and come twice, which makes 8 + 3 = 11 groups. The two masks
// of such a row share no lane.
constexpr Group kGroups[kAreaSplitGroups] = {{permVec_Mask_1, 0}, {permVec_Mask_2, 0}, {kAllLanes, 1},
                                             {permVec_Mask_3, 2}, {permVec_Mask_4, 2}, {kAllLanes, 3},
                                             {kAllLanes, 4},      {permVec_Mask_5, 5}, {permVec_Mask_6, 5},
                                             {kAllLanes, 6},      {kAllLanes, 7}};

/// The optimised coder takes no block that it could not load a row at a time.
bool Accepts(const int16_t* coefficients, BlockCoding coding) {
    return reinterpret_cast<uintptr_t>(coefficients) % alignof(Words) == 0 && CheckCoding(coding) == kDVSuccess;
}

RateAndDistortion PointOf(const BlockStats& stats) {
    return {static_cast<float>(stats.bits), static_cast<float>(stats.Distortion())};
}

}  // namespace

int DVVideoSegment_Intel::QuantizeDCTAndReturnEncodeStats(const int16_t* coefficients, BlockCoding coding,
                                                          BlockStats& stats) const {
    // Refused input leaves `stats` as it was.
    if (!Accepts(coefficients, coding)) return kDVInvalidParameter;
    stats = QuantizedBlock(coefficients, QuantizerOf(coding)).Stats();
    return kDVSuccess;
}

int DVVideoSegment_Intel::QuantizeDCTEncodedAndReturnEncodeStats(int block, BlockCoding coding,
                                                                 const int16_t* coefficients, BlockStats& stats) {
    if (const int error = QuantizeDCTAndReturnEncodeStats(coefficients, coding, stats)) return error;
    // The stream is written only after the coding has passed the check above. The length kept here
    // includes the header, which IsCostly has to add to `stats.bits`.
    m_streams.bits[block] = StageBlock(coefficients, coding, m_streams.Block(block));
    return kDVSuccess;
}

PerBlock<AreaMaxima> DVVideoSegment_Intel::StoreAbsDCTCoeffsAndFindAreaAmpMaxes(
    const TransformedSegment& source, PerBlock<AreaSplitMagnitudes>& magnitudes) const {
    for (int i = 0; i < Layout().Blocks(); ++i) {
        for (int g = 0; g < kAreaSplitGroups; ++g) {
            const Words row = Words::Load(source.Block(i) + 8 * kGroups[g].row);
            magnitudes[i][g] = Max(row, Words::Zero() - row) & Words::Load(kGroups[g].lanes.data());
        }
    }
    return FindAreaAmplitudeMaxes(source);
}

int DVVideoSegment_Intel::EncodeStatsUsingAbsDCTCoeffs(const AreaSplitMagnitudes& magnitudes, BlockCoding coding,
                                                       BlockStats& stats) const {
    // Must start as zeros, since the groups are merged with OR: the two halves of a straddling row
    // have zeros in each other's lanes, so together they restore it. The alignment is one that
    // Accepts asks for. Magnitudes will do for the bit count, as a code's length does not depend
    // on its sign.
    alignas(16) BlockCoefficients merged{};
    for (int g = 0; g < kAreaSplitGroups; ++g) {
        int16_t* row = &merged[8 * kGroups[g].row];
        (Words::Load(row) | magnitudes[g]).Store(row);
    }
    return QuantizeDCTAndReturnEncodeStats(merged.data(), coding, stats);
}

int DVVideoSegment_Intel::OptQuantizeDCTAndReturnEncodeStats(const Selection& selection,
                                                             const TransformedSegment& source,
                                                             SegmentStatistics& statistics) const {
    // Clearing first leaves cheap blocks with a count of 0 candidate classes, which the table
    // methods rely on.
    statistics = {};
    int total = 0;
    for (int i = 0; i < Layout().Blocks(); ++i) {
        const BlockCoding coding{selection.qnos[i / Layout().blocksPerMacroblock], source.modes[i],
                                 selection.classes[i]};
        BlockStats& stats = statistics.blocks[i];
        if (const int error = QuantizeDCTAndReturnEncodeStats(source.Block(i), coding, stats)) return error;
        total += stats.bits;

        if (IsCostly(stats.bits, i, Layout())) {
            const bool big = m_levels.bigAmplitudeMask >> i & 1;
            // A block of class 1 gets 4 - 1 = 3 candidates: classes 1, 2 and 3. One with a big
            // amplitude gets a single candidate.
            statistics.candidateClasses[i] = big ? 1 : kClassCount - CodingOf(i, coding.mode).blockClass;
            ++statistics.costlyBlocks;
        } else {
            statistics.cheapBits += stats.bits;
        }
    }
    return total;
}

int DVVideoSegment_Intel::EncodeStatsAtHighestClassUsingAbsDCTCoeffs(const PerBlock<AreaSplitMagnitudes>& magnitudes,
                                                                     const PerBlock<int>& modes,
                                                                     const SegmentStatistics& statistics,
                                                                     PerBlock<BlockOptions>& table) const {
    int total = 0;
    for (int i = 0; i < Layout().Blocks(); ++i) {
        table[i].count = statistics.candidateClasses[i];
        // A cheap block has no options, and without this the column index below would be -1.
        if (table[i].count == 0) continue;
        BlockCoding coding = CodingOf(i, modes[i]);
        coding.blockClass = kBigAmplitudeClass;
        BlockStats stats;
        if (const int error = EncodeStatsUsingAbsDCTCoeffs(magnitudes[i], coding, stats)) return error;
        table[i].at[table[i].count - 1] = PointOf(stats);
        total += stats.bits;
    }
    return total;
}

int DVVideoSegment_Intel::UpdateEncodeStatsUsingAbsDCTCoeffs(const PerBlock<AreaSplitMagnitudes>& magnitudes,
                                                             const PerBlock<int>& modes,
                                                             const SegmentStatistics& statistics,
                                                             PerBlock<BlockOptions>& table) const {
    return ForEachBlock([&](int i) -> int {
        BlockOptions& options = table[i];
        options.count = statistics.candidateClasses[i];
        // The first column is the block's own class, already measured, so nothing is quantised
        // again for it.
        options.at[0] = options.count ? PointOf(statistics.blocks[i]) : RateAndDistortion{};
        BlockCoding coding = CodingOf(i, modes[i]);
        // Stops short of the last column, which EncodeStatsAtHighestClassUsingAbsDCTCoeffs fills.
        // With 3 candidates from class 1 on, only column 1 is measured here, at class 2; with 1 or
        // 2 candidates the loop does not run.
        for (int column = 1; column < options.count - 1; ++column) {
            ++coding.blockClass;
            BlockStats stats;
            if (const int error = EncodeStatsUsingAbsDCTCoeffs(magnitudes[i], coding, stats)) return error;
            options.at[column] = PointOf(stats);
        }
        return kDVSuccess;
    });
}

}  // namespace quarn
