// The reference coder's draft and high-quality encoders, and the searches over QNOs that they and their callers use.
#include "dv/segment/thresholding.h"
#include "dv/segment/video_segment.h"

namespace quarn {
namespace {

/// The coarsest level that leaves a block some of its finest detail.
int UpperLevel(const AreaMaxima& maxima, uint32_t energy) {
    constexpr uint32_t kMaskingEnergy = 320000;
    constexpr std::array kBounds = {4, 6, 8, 12, 16};
    // The first bound above the maximum of the last area gives the level: a maximum of 3 gives 1,
    // 6 gives 3, and 16 or more gives 6. Enough energy gives 6 whatever the maximum.
    const auto reached = energy >= kMaskingEnergy ? kBounds.end() : std::ranges::upper_bound(kBounds, maxima.back());
    return 1 + (reached - kBounds.begin());
}

}  // namespace

PerBlock<AreaMaxima> DVVideoSegment::FindAreaAmplitudeMaxes(const TransformedSegment& source) const {
    PerBlock<AreaMaxima> maxima{};
    for (int i = 0; i < Layout().Blocks(); ++i) maxima[i] = AreaMaximaOf(source.Block(i));
    return maxima;
}

// Stages nothing. It must run before staging, which takes its QNOs and classes from what is
// recorded here.
void DVVideoSegment::Record(const Selection& selection) {
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        m_macroBlocks[m].sta = 0;
        m_macroBlocks[m].qno = selection.qnos[m];
    }
    for (int i = 0; i < Layout().Blocks(); ++i) ClassOf(i) = selection.classes[i];
    m_levels.bigAmplitudeMask = selection.bigAmplitudeMask;
}

int DVVideoSegment::StageSelection(const Selection& selection, const TransformedSegment& source) {
    Record(selection);
    return ForEachBlock([&](int i) {
        int bits = 0;
        return QuantizeDCT(i, CodingOf(i, source.modes[i]), source.Block(i), bits);
    });
}

// Means something only once each block of this segment has been staged; until then older counts
// are summed as well.
int DVVideoSegment::StagedBits() const {
    int bits = 0;
    for (int i = 0; i < Layout().Blocks(); ++i) bits += StagedBits(i);
    return bits;
}

// An exact fit counts as under budget here, while CountDraft puts it in neither counter.
bool DVVideoSegment::CountFirstAttempt(int budget) {
    const bool fits = StagedBits() <= budget;
    ++m_stats.segmentsEncoded;
    m_stats.segmentsUnderBudget += fits;
    return fits;
}

void DVVideoSegment::CountDraft(int budget) {
    ++m_stats.segmentsEncoded;
    m_stats.segmentsOverBudget += StagedBits() > budget;
    m_stats.segmentsUnderBudget += StagedBits() < budget;
}

// There is no second attempt: the total only goes into the counters, and the streams are
// distributed whatever it is.
int DVVideoSegment::DraftEncode(uint8_t* segment, const TransformedSegment& source, int budget) {
    if (const int error = StageSelection(DraftSelectQNOAndClass(source, Layout()), source)) return error;
    CountDraft(budget);
    return DistributeBitStreams(segment);
}

// Takes the QNOs and classes as they stand in the macroblocks, so they must have been chosen
// beforehand, for example by ChooseBestQNO.
int DVVideoSegment::QuantizeAndEncodeSegment(uint8_t* segment, const TransformedSegment& source) {
    const int error = ForEachCodableBlock(source, [&](int i) { return Restage(i, source.Block(i), source.modes[i]); });
    return error ? error : DistributeBitStreams(segment);
}

PerBlock<BlockOptions> DVVideoSegment::DropOptionsOfBlocks(const TransformedSegment& source) const {
    PerBlock<BlockOptions> options{};
    for (int i = 0; i < Layout().Blocks(); ++i)
        options[i] = DropOptions(source.Block(i), QuantizerOf(CodingOf(i, source.modes[i])), source.energies[i]);
    return options;
}

// Expects the segment to be staged with its present QNOs and classes, and changes neither; bits
// are saved by zeroing small coefficients. Success does not promise a fit: a choice that is still
// over budget is only counted.
int DVVideoSegment::DropToBudget(const TransformedSegment& source, const PerBlock<BlockOptions>& options, int budget,
                                 StagingOptions staging) {
    Choice choice;
    if (const int error = OptRDThreshold(budget, options, choice)) return error;
    const auto restage = [&](int i) -> int {
        // Option 0 keeps the staged stream unless that is longer than the capacity allows. With a
        // limit of 880 bits, a stream of 900 is staged anew under that limit.
        if (choice.options[i] == 0 && m_streams.bits[i] <= staging.capacity) return kDVSuccess;
        const BlockCoding coding = CodingOf(i, source.modes[i]);
        const int quantizer = QuantizerOf(coding);
        // Starts from the source again, so the threshold applies to the original coefficients and
        // not to values that were quantised before.
        const QuantizedBlock quantized(source.Block(i), quantizer, DropThresholdOf(choice.options[i], quantizer));
        return Stage(i, coding, source.Block(i)[0], quantized, staging);
    };
    if (const int error = ForEachBlock(restage)) return error;
    m_stats.segmentsOverBudget += choice.bits > budget;
    return kDVSuccess;
}

int DVVideoSegment::HighQualityEncodeOptThreshold(uint8_t* segment, const TransformedSegment& source, int budget) {
    if (const int error = StageSelection(HighQualitySelectQNOAndClass(source, Layout()), source)) return error;
    if (CountFirstAttempt(budget)) return DistributeBitStreams(segment);

    // The drop options are worked out for the codings that StageSelection recorded, so they cannot
    // be prepared any earlier.
    const int error = DropToBudget(source, DropOptionsOfBlocks(source), budget, {.capacity = kCappedStreamBits});
    return error ? error : DistributeBitStreams(segment);
}

int DVVideoSegment::HighQualityEncodeOptQNO(uint8_t* segment, const TransformedSegment& source, int budget) {
    Selection selection;
    if (const int error = SelectQNOAndClass(source, GetBitRate(), FindAreaAmplitudeMaxes(source), selection))
        return error;
    if (const int error = StageSelection(selection, source)) return error;
    if (CountFirstAttempt(budget)) return DistributeBitStreams(segment);

    // Replaces the guessed QNOs and classes, which makes the streams of the first attempt stale;
    // the next call therefore stages the blocks anew.
    if (const int error = EstBitsAndDis_ChooseQNO(source, budget)) return error;
    return QuantizeAndEncodeSegment(segment, source);
}

// Works on estimates and stages nothing. The upper level of a block limits how coarse the search
// may go for it.
int DVVideoSegment::EstBitsAndDis_ChooseQNO(const TransformedSegment& source, int budget) {
    m_levels.MeasureAll(source, Layout(), SplitRule::kEstimate, 0);
    LevelRanges ranges;
    for (int i = 0; i < Layout().Blocks(); ++i)
        ranges.upper[i] = UpperLevel(AreaMaximaOf(source.Block(i)), source.energies[i]);
    return ChooseBestQNO(budget, &ranges);
}

int DVVideoSegment::LimitQLevelRange(const TransformedSegment& source, int budget) {
    const LevelRanges ranges = m_levels.MeasureLikely(source, GetBitRate(), SplitRule::kEstimate);
    return ChooseBestQNO(budget, &ranges);
}

void DVVideoSegment::ComputeBitCostsAndError(const TransformedSegment& source) {
    m_levels.MeasureAll(source, Layout(), SplitRule::kEager, kEndOfBlockCode.length);
}

// Searches what m_levels measured last, so a measurement of the same segment has to come first.
int DVVideoSegment::ChooseBestQNO(int budget, const LevelRanges* ranges) {
    PerMacroblock<MacroblockChoice> choices;
    if (const int error = m_levels.Search(budget, Layout(), ranges, choices)) return error;

    RateAndDistortion total;
    // The macroblocks are written only after the search has succeeded; on an error they keep their
    // former QNOs and classes.
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        m_macroBlocks[m].sta = 0;
        m_macroBlocks[m].qno = choices[m].qno;
        m_macroBlocks[m].blockClass = choices[m].classes;
        total += choices[m].sum;
    }
    if (FILE* file = m_dumpFiles[kTotalBitsDump].get()) std::fprintf(file, "%d\n", static_cast<int>(total.bits));
    return kDVSuccess;
}

}  // namespace quarn
