/*
 * Prices the blocks of a segment by level and then trades bits against distortion one macroblock
 * at a time. MeasureAll or MeasureLikely must run first: they fill the table and the mask of big
 * amplitudes that Search reads. Search bisects lambda, and at each trial has every macroblock pick
 * its QNO, from which the classes and levels follow. The ranges that MeasureLikely returns belong
 * with its table and must be handed to Search, which otherwise meets unmeasured levels and fails.
 */
#include "dv/segment/qno_search.h"

#include <numeric>

#include "dv/format/dv_error.h"

namespace quarn {
namespace {

/// The level at which every block is priced to guess its range.
constexpr int kProbeLevel = 3;

/// Busy segments need coarse levels; within one, the busier blocks get the finer ones.
struct LevelGuess {
    // Levels per bit that a block's probe lies above the average; negative, so that more bits give
    // a finer level.
    double levelDeviationFactor;
    // Levels per bit of the average probe.
    double levelAverageFactor;
    int levelsAbove;
};
constexpr LevelGuess kGuess25Mbps{-0.0046, 0.0367, 2};
constexpr LevelGuess kGuess50Mbps{-0.0043, 0.017, 3};
constexpr int kLevelsBelow = 2;

using LevelPrices = std::array<float, kShiftRowCount>;

/// Of classes 0 to 2: ties go to the coarser level, and a level to the lowest class that has it.
int CheapestClass(const LevelPrices& prices, int qno) {
    int best = 0;
    for (int blockClass = 1; blockClass < kBigAmplitudeClass; ++blockClass) {
        const int level = ShiftRowOf(qno, blockClass);
        const int bestLevel = ShiftRowOf(qno, best);
        // Two classes on one level have equal prices, so <= alone would pass the level on to the
        // higher class. At QNO 15 all three reach row 0, and class 0 keeps it.
        if (level != bestLevel && prices[level] <= prices[bestLevel]) best = blockClass;
    }
    return best;
}

int CheapestQno(std::span<const LevelPrices> blocks, int lowestQno) {
    float least = 1e17f;
    int best = 0;
    for (int qno = kQnoCount - 1; qno >= std::max(lowestQno, 0); --qno) {
        float sum = 0;
        for (const LevelPrices& prices : blocks) sum += prices[ShiftRowOf(qno, CheapestClass(prices, qno))];
        // The scan runs downwards, so a lower QNO has to be strictly cheaper to win.
        if (sum >= least) continue;
        least = sum;
        best = qno;
    }
    return best;
}

/// Below this QNO not even class 0 is fine enough for one of the blocks.
int StartQno(const LevelRanges* ranges, int first, int count) {
    // The table inverts ShiftRowOf for class 0 and must change with it. The block with the
    // smallest upper level decides: for uppers of 6, 4 and 7 the start is QNO 2, where class 0
    // reads kLadder[8] = 4.
    constexpr int kWithoutRanges = 2;
    constexpr std::array<int, kShiftRowCount> kByUpperLevel = {9, 8, 6, 4, 2, 0, 0, 0, 0};
    return ranges ? kByUpperLevel[std::ranges::min(std::span(ranges->upper).subspan(first, count))] : kWithoutRanges;
}

float FinalLambda(Bracket ends, float budget) {
    // Ends with equal bits leave nothing to bisect, so no trial has set this lambda; 1 takes the
    // place of the huge marker.
    if (ends.over.bits == ends.fit.bits && ends.fitLambda == kUntriedLambda) ends.fitLambda = 1;
    const bool untried = ends.fitLambda == kUntriedLambda;
    const bool fits = ends.fit.bits <= budget;
    if (fits && ends.over.bits > budget) return untried ? (ends.fitLambda + ends.overLambda) / 2 : ends.fitLambda;
    // Both ends are on one side of the budget: take the nearer.
    const bool overIsNearer = fits ? ends.over.bits > ends.fit.bits : ends.over.bits < ends.fit.bits;
    // With a budget of 1000, ends of 900 and 700 bits give the over end, and ends of 1500 and 1200
    // the fit end, unless its lambda is still the marker.
    return overIsNearer || untried ? ends.overLambda : ends.fitLambda;
}

}  // namespace

// AtLevel reads this mask to choose the quantiser, so it must be complete before any block is
// measured.
void LevelTable::FindBigAmplitudes(const TransformedSegment& source, const SegmentLayout& layout) {
    bigAmplitudeMask = 0;
    for (int i = 0; i < layout.Blocks(); ++i)
        bigAmplitudeMask |= uint32_t{std::ranges::max(AreaMaximaOf(source.Block(i))) > kMaxPlainAmplitude} << i;
}

// The level is the row within one of four groups: level 4 of an 8-8 block with a big amplitude is
// quantiser 3 * 9 + 4 = 31.
QuantizedBlock LevelTable::AtLevel(const TransformedSegment& source, int block, int level) const {
    return {source.Block(block), QuantizerOfRow(level, source.modes[block], bigAmplitudeMask >> block & 1)};
}

void LevelTable::MeasureAll(const TransformedSegment& source, const SegmentLayout& layout, SplitRule rule,
                            int extraBits) {
    FindBigAmplitudes(source, layout);
    // Add appends, so the counts must start from 0 for an option's index to be its level.
    blocks = {};
    for (int i = 0; i < layout.Blocks(); ++i) {
        for (int level = 0; level < kShiftRowCount; ++level) {
            const QuantizedBlock quantized = AtLevel(source, i, level);
            blocks[i].Add(quantized.CodeBits(rule) + extraBits, quantized.SquaredError());
        }
    }
}

LevelRanges LevelTable::MeasureLikely(const TransformedSegment& source, DV_Bitrate rate, SplitRule rule) {
    const SegmentLayout& layout = LayoutOf(rate);
    FindBigAmplitudes(source, layout);
    PerBlock<int> probes{};
    for (int i = 0; i < layout.Blocks(); ++i) probes[i] = AtLevel(source, i, kProbeLevel).CodeBits(rule);
    // Entries past the last block are 0 and do not disturb the sum.
    const float average = static_cast<float>(std::reduce(probes.begin(), probes.end())) / layout.Blocks();

    const LevelGuess& guess = rate == DV_Bitrate::k50Mbps ? kGuess50Mbps : kGuess25Mbps;
    const double ofAverageBlock = average * guess.levelAverageFactor + 0.5;
    LevelRanges ranges;
    blocks = {};
    for (int i = 0; i < layout.Blocks(); ++i) {
        // At 25 Mbps with an average of 100 bits, a block of 300 gets 200 * -0.0046 + 3.67 + 0.5 =
        // 3.25, so centre 3 and levels 1 to 5. The 0.5 makes the cast round to nearest.
        const int estimate = static_cast<int>((probes[i] - average) * guess.levelDeviationFactor + ofAverageBlock);
        const int centre = std::clamp(estimate, 0, kCoarsestLevel);
        ranges.lower[i] = std::max(centre - kLevelsBelow, 0);
        ranges.upper[i] = std::min(centre + guess.levelsAbove, kCoarsestLevel);
        MeasureRange(source, i, ranges.lower[i], ranges.upper[i], rule);
    }
    return ranges;
}

void LevelTable::MeasureRange(const TransformedSegment& source, int block, int lower, int upper, SplitRule rule) {
    auto& levels = blocks[block].at;
    // All levels count as present, so that the index stays the level; those outside the range keep
    // the kUnmeasured price.
    blocks[block].count = kShiftRowCount;
    levels.fill(kUnmeasured);

    // A level is charged no error for the tail that a finer one has already lost.
    int last = kCoefficientsPerBlock - 1;
    // Levels that are interpolated below are measured here as well, because their last position
    // still limits the error charged to the levels after them.
    for (int level = lower; level <= upper; ++level) {
        const QuantizedBlock quantized = AtLevel(source, block, level);
        levels[level] = {static_cast<float>(quantized.CodeBits(rule) + kEndOfBlockCode.length),
                         quantized.SquaredError(last)};
        // The probe level does not move the limit, so level 4 is still charged for what level 3
        // drops.
        if (level != kProbeLevel) last = quantized.Last();
    }
    // The step of two leaves both neighbours as measured. In a range of 1 to 5, levels 2 and 4 are
    // replaced; in 0 to 3, just level 1. Bits of 121 and 100 give 110.
    for (int level = lower + 1; level < upper; level += 2) {
        RateAndDistortion sum = levels[level - 1];
        sum += levels[level + 1];
        levels[level] = {std::trunc(sum.bits / 2), sum.distortion / 2};
    }
}

int LevelTable::MinLagrangianMacroOverQNO(int first, int count, float lambda, int lowestQno, const LevelRanges* ranges,
                                          MacroblockChoice& choice) const {
    constexpr int kDistortionBeyondRange = 16384;
    std::array<LevelPrices, kMaxBlocksPerMacroblock> prices{};
    for (int b = 0; b < count; ++b) {
        for (int level = 0; level < kShiftRowCount; ++level) {
            RateAndDistortion point = blocks[first + b].at[level];
            // Only this copy is changed: the price rises with the level, while choice.sum is later
            // added up from the table itself.
            if (ranges && level > ranges->upper[first + b]) {
                point.distortion = kDistortionBeyondRange + level;
            } else if (point.bits < 0 || point.distortion < 0) {
                return kDVInvalidRateControl;
            }
            prices[b][level] = point.Cost(lambda);
        }
    }

    choice = {};
    // The QNO is priced with classes 0 to 2 for every block; a block with a big amplitude then
    // takes class 3 at that QNO, whatever it costs.
    choice.qno = CheapestQno(std::span(prices).first(count), lowestQno);
    for (int b = 0; b < count; ++b) {
        const bool big = bigAmplitudeMask >> (first + b) & 1;
        choice.classes[b] = big ? kBigAmplitudeClass : CheapestClass(prices[b], choice.qno);
        choice.levels[b] = ShiftRowOf(choice.qno, choice.classes[b]);
        choice.sum += blocks[first + b].at[choice.levels[b]];
    }
    return kDVSuccess;
}

int LevelTable::Search(int budget, const SegmentLayout& layout, const LevelRanges* ranges,
                       PerMacroblock<MacroblockChoice>& choices) const {
    Bracket ends;
    for (int i = 0; i < layout.Blocks(); ++i) {
        const RateAndDistortion finest = blocks[i].at[ranges ? ranges->lower[i] : 0];
        const RateAndDistortion coarsest = blocks[i].at[ranges ? ranges->upper[i] : kCoarsestLevel];
        if (finest.bits == kUnmeasured.bits || coarsest.bits == kUnmeasured.bits) return kDVInvalidRateControl;
        ends.over += finest;
        ends.fit += coarsest;
    }
    // This makes the first slope steeper: with 5000 and 3000 bits and a distortion of 40000 at the
    // coarse end, the first lambda is 40000 / 2000 = 20.
    if (ranges) ends.over.distortion = 0;

    int error = kDVSuccess;
    // After an error the loop no longer runs, so later trials return zero sums and the first error
    // is the one returned.
    const auto evaluate = [&](float lambda) {
        const int count = layout.blocksPerMacroblock;
        RateAndDistortion sum;
        for (int m = 0; m < kMacroblocksPerSegment && !error; ++m) {
            error = MinLagrangianMacroOverQNO(m * count, count, lambda, StartQno(ranges, m * count, count), ranges,
                                              choices[m]);
            sum += choices[m].sum;
        }
        return sum;
    };
    ends.Bisect(budget, evaluate);
    // Fills choices for the final lambda. Success does not mean that their sum is within the
    // budget.
    evaluate(FinalLambda(ends, budget));
    return error;
}

// Inverts ShiftRowOf: level 4 with a big amplitude gives QNO 7, where class 3 reads kLadder[8] =
// 4. A level out of range leaves qno as it was.
int GenQNOAndClass(int level, bool bigAmplitude, int& qno, int& blockClass) {
    constexpr std::array<int, kShiftRowCount> kOrdinaryQno = {15, 14, 13, 11, 9, 7, 5, 3, 1};
    constexpr std::array<int, kShiftRowCount> kBigAmplitudeQno = {15, 13, 11, 9, 7, 5, 3, 1, 0};
    blockClass = bigAmplitude ? kBigAmplitudeClass : kOrdinaryClass;
    if (level < 0 || level > kCoarsestLevel) return kDVInvalidParameter;
    qno = (bigAmplitude ? kBigAmplitudeQno : kOrdinaryQno)[level];
    return kDVSuccess;
}

}  // namespace quarn
