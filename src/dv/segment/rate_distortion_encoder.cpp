/*
 * Encodes a segment by pricing it at ever coarser levels until it fits the budget, then searching
 * for a level for each block and turning those levels into one QNO per macroblock and one class
 * per block. Big-amplitude blocks of a macroblock are searched as a single item. The costs pass
 * from CollectBitCosts through AssignQNOAndClass into the macroblocks, which must be filled before
 * the quantiser stages the streams and these are distributed. The start level is shared state that
 * carries over from one segment to the next, so the order in which segments are encoded affects
 * the result.
 */
#include "dv/segment/assignments.h"
#include "dv/segment/distribution.h"
#include "dv/segment/segment_pricer.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

/// How much more an error counts in a big-amplitude block, whose step is twice as large at every level.
constexpr int kBigAmplitudeWeight = 4;

// One test of the combined bits stands for a test per block: classes 1 and 2 give 3, which is
// still a class, while a 4 anywhere leaves a value of at least 4.
bool HasValidBlocks(const TransformedSegment& source, int blocks) {
    unsigned modes = 0;
    unsigned classes = 0;
    for (int i = 0; i < blocks; ++i) {
        modes |= source.modes[i];
        classes |= source.classes[i];
    }
    return IsDctMode(modes) && IsClass(classes);
}

Assignment Uniform(int qno, int blockClass) {
    Assignment assignment{static_cast<uint8_t>(qno), {}};
    assignment.classAtLevel.fill(blockClass);
    return assignment;
}

/// `levels` and `bigAmplitudes` begin at the macroblock's first block.
int AssignBySpread(const int* levels, uint32_t bigAmplitudes, int blocks, Assignment& assignment) {
    int qmin = levels[0];
    int qmax = levels[0];
    for (int b = 1; b < blocks; ++b) {
        qmin = std::min(qmin, levels[b]);
        qmax = std::max(qmax, levels[b]);
    }
    // The caller only shifts the mask, so the bits of later macroblocks are still above this one's
    // and would pass for big blocks here.
    bigAmplitudes &= (1u << blocks) - 1;
    if (!bigAmplitudes) return assignQNOAndClassSmallAmpOverQuant(qmin, qmax, assignment);

    int bmax = 0;
    // Multiplying by the mask bit leaves ordinary blocks out: levels 2, 5 and 3 with the first and
    // third block big give bmax 3, though qmax is 5.
    for (int b = 0; b < blocks; ++b) bmax = std::max<int>(bmax, levels[b] * (bigAmplitudes >> b & 1));
    return assignQNOAndClassBigAmpOverQuant(qmin, qmax, bmax, assignment);
}

}  // namespace

int DVVideoSegment_Intel::RateDistortEncoding(uint8_t* segment, const TransformedSegment& source, int budget,
                                              int segmentIndex) {
    if (!segment) return kDVAllocationFailed;
    if (!HasValidBlocks(source, Layout().Blocks())) return kDVInvalidParameter;
    // Must precede the pricing, which begins at StartLevel().
    m_startLevel = segmentIndex == 0 ? NominalLevel() : StartLevel();

    const LevelCosts costs = CollectBitCosts(source, budget);
    if (costs.fit == kFitsAtNominalLevel) ++m_stats.segmentsUnderBudget;
    // The error is held back so that the start level adapts to these costs for the next segment
    // even when the search fails.
    const int searchError = AssignQNOAndClass(costs, source.bigAmplitudeMask, budget);
    if (GetBitRate() == DV_Bitrate::k50Mbps) AdaptStartLevel(costs, budget);
    if (searchError) return searchError;

    // The quantiser adds these offsets to the classes just assigned, so leftovers would shift
    // them.
    m_classOffsets.fill(0);
    if (const int error = VideoSegmentQuantizeDCT_MMX(source)) return error;
    return DistributeBitStreams(segment);
}

// Stops at the first level that fits, so the last one priced is the only one within the budget.
// Totals of 2600, 2200 and 1900 against a budget of 2000 give three levels, kFitsAfterSearch and
// 2600 as bitsAtStartLevel.
LevelCosts DVVideoSegment_Intel::CollectBitCosts(const TransformedSegment& source, int budget) const {
    const SegmentPricer pricer(source, Layout());
    LevelCosts costs;
    costs.fit = kFitsAtNoLevel;
    for (int level = StartLevel(); level < kLevelCount && costs.levels < kMaxPricedLevels; ++level) {
        PerMacroblock<int> qnos;
        qnos.fill(kLevelQno[level]);
        // The count goes up within the call, so it is 1 after the first pricing; both tests below
        // depend on that.
        const int total = pricer.Price(qnos, costs.bits[costs.levels++]);
        if (costs.levels == 1) costs.bitsAtStartLevel = total;
        if (total <= budget) {
            costs.fit = costs.levels == 1 && level == NominalLevel() ? kFitsAtNominalLevel : kFitsAfterSearch;
            break;
        }
    }
    return costs;
}

int DVVideoSegment_Intel::OptCollectBitCosts(const PerMacroblock<int>& qnos, const TransformedSegment& source,
                                             PerBlock<int>& bits) const {
    return SegmentPricer(source, Layout()).Price(qnos, bits);
}

// Only a fit after search needs one. In the two remaining cases makeAssignments takes a uniform
// assignment and the empty qhats have no influence on QNO or class.
int DVVideoSegment_Intel::AssignQNOAndClass(const LevelCosts& costs, uint32_t bigAmplitudeMask, int budget) {
    if (costs.fit == kNotPriced) return kDVInvalidBitCosts;
    if (costs.fit != kFitsAfterSearch) return makeAssignments({}, bigAmplitudeMask, costs.fit);
    const SearchItems items = groupBitCosts(costs, bigAmplitudeMask);
    return makeAssignments(remapGroupedQHats(performRDOptGroupedDVMEX(items, budget), items), bigAmplitudeMask,
                           costs.fit);
}

// Merges the big blocks of a macroblock into one item and gives every other block its own. If
// blocks 0 and 2 of the first four are big, they share item 0 with weight 8, while blocks 1 and 3
// become items 1 and 2 with weight 1.
SearchItems DVVideoSegment_Intel::groupBitCosts(const LevelCosts& costs, uint32_t bigAmplitudeMask) const {
    const int blocks = Layout().blocksPerMacroblock;
    SearchItems items{};
    items.levels = costs.levels;
    for (int first = 0; first < Layout().Blocks(); first += blocks) {
        const uint32_t big = bigAmplitudeMask >> first & ((1u << blocks) - 1);
        const int group = big ? items.count++ : 0;
        for (int b = 0; b < blocks; ++b) {
            const bool isBig = big >> b & 1;
            // The item is read before the count moves on, so an ordinary block takes the next free
            // number. The group's number was reserved before the loop.
            const int item = isBig ? group : items.count;
            items.count += !isBig;
            items.itemOfBlock[first + b] = item;
            items.weights[item] += isBig ? kBigAmplitudeWeight : 1;
        }
    }
    for (int level = 0; level < costs.levels; ++level) {
        for (int i = 0; i < Layout().Blocks(); ++i) items.bits[level][items.itemOfBlock[i]] += costs.bits[level][i];
    }
    return items;
}

PerBlock<int> DVVideoSegment_Intel::remapGroupedQHats(const PerBlock<int>& qhatOfItem, const SearchItems& items) const {
    PerBlock<int> qhats{};
    for (int i = 0; i < Layout().Blocks(); ++i) qhats[i] = qhatOfItem[items.itemOfBlock[i]];
    return qhats;
}

int DVVideoSegment_Intel::makeAssignments(const PerBlock<int>& qhats, uint32_t bigAmplitudeMask, SegmentFit fit) {
    const int blocks = Layout().blocksPerMacroblock;
    PerBlock<int> levels;
    // A qhat counts from the start level: with a start level of 2, qhat 1 means level 3.
    std::ranges::transform(qhats, levels.begin(), [start = StartLevel()](int qhat) { return start + qhat; });
    // When no level fits, this is the coarsest QNO of the table with the big-amplitude class
    // everywhere. After a search it is merely storage that AssignBySpread receives for each
    // macroblock.
    Assignment assignment = fit == kFitsAtNominalLevel ? Uniform(kLevelQno[NominalLevel()], kOrdinaryClass)
                                                       : Uniform(kLevelQno.back(), kBigAmplitudeClass);

    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        const int* ownLevels = &levels[m * blocks];
        const uint32_t big = bigAmplitudeMask >> m * blocks;
        if (fit == kFitsAfterSearch) {
            if (const int error = AssignBySpread(ownLevels, big, blocks, assignment)) return error;
        }
        DVMacroBlock& macroblock = m_macroBlocks[m];
        macroblock.sta = 0;
        macroblock.qno = assignment.qno;
        for (int b = 0; b < blocks; ++b) {
            // Levels past the table share its last entry. The next line then raises a big block to
            // at least kBigAmplitudeClass, whatever its level gave.
            const int ordinary = assignment.classAtLevel[std::min<unsigned>(ownLevels[b], kLevelCount - 1)];
            macroblock.blockClass[b] = std::max<int>(ordinary, kBigAmplitudeClass * (big >> b & 1));
        }
    }
    return kDVSuccess;
}

/// Busy pictures would be priced at fine levels that none of their blocks can afford. The gap between the two
/// thresholds keeps the level from hunting.
void DVVideoSegment_Intel::AdaptStartLevel(const LevelCosts& costs, int budget) {
    constexpr int kCoarsestStartLevel = 3;
    constexpr double kRaiseAbove = 2;
    constexpr double kLowerUpTo = 1.95;
    // With a budget of 1000, 2001 bits raise the level, 1950 lower it and 1980 leave it alone. It
    // is not lowered after a segment that fitted nowhere, which a finer start could not help.
    if (costs.bitsAtStartLevel > kRaiseAbove * budget && m_startLevel < kCoarsestStartLevel) {
        ++m_startLevel;
    } else if (costs.bitsAtStartLevel <= kLowerUpTo * budget && m_startLevel > 0 && costs.fit != kFitsAtNoLevel) {
        --m_startLevel;
    }
}

int DVVideoSegment_Intel::VideoSegmentQuantizeDCT_MMX(const TransformedSegment& source) {
    const int blocks = Layout().blocksPerMacroblock;
    int i = 0;
    for (DVMacroBlock& macroblock : m_macroBlocks) {
        for (int b = 0; b < blocks; ++b, ++i) {
            // Changes the recorded class in place, so a second call with the same offsets would
            // add them twice. The check below comes after the sum because an offset can push a
            // class out of range.
            macroblock.blockClass[b] += m_classOffsets[i];
            const BlockCoding coding{macroblock.qno, source.modes[i], macroblock.blockClass[b]};
            if (!IsDctMode(coding.mode) || !IsClass(coding.blockClass) || !IsQno(coding.qno))
                return kDVInvalidParameter;
            m_streams.bits[i] = StageBlock(source.Block(i), coding, m_streams.Block(i));
        }
    }
    return kDVSuccess;
}

int DVVideoSegment_Intel::DistributeBitStreams(uint8_t* segment) const {
    return DistributeStreams(m_streams, m_macroBlocks, Layout(), StreamPadding::kZeros, segment);
}

}  // namespace quarn
