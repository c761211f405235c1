#include "dv/segment/selectors.h"

#include <initializer_list>
#include <span>

#include "dv/format/dv_error.h"

namespace quarn {
namespace {

/// How many of the rising bounds the value has reached.
int Band(uint32_t value, std::initializer_list<uint32_t> bounds) {
    return std::ranges::upper_bound(bounds, value) - bounds.begin();
}

/// The least and the greatest of some levels.
struct Spread {
    int low = INT32_MAX;
    int high = INT32_MIN;
    int count = 0;

    void Add(int level) {
        low = std::min(low, level);
        high = std::max(high, level);
        ++count;
    }
};

/// The QNO of a macroblock, and the class of a block by its rank there; higher ranks count as the last.
struct ClassLadder {
    int qno;
    std::array<int, 6> classes;

    int ClassOf(int rank) const { return classes[std::clamp<int>(rank, 0, classes.size() - 1)]; }
};

Selection MarkingOverflows(const TransformedSegment& source, const SegmentLayout& layout) {
    return {.bigAmplitudeMask = OverflowMask(source, layout)};
}

bool IsBig(const Selection& selection, int block) { return selection.bigAmplitudeMask >> block & 1; }

void SetClass(Selection& selection, int block, int blockClass) {
    selection.classes[block] = IsBig(selection, block) ? kBigAmplitudeClass : blockClass;
    selection.bigAmplitudeMask |= uint32_t{blockClass == kBigAmplitudeClass} << block;
}

int CountEnergiesBelow(uint32_t bound, const TransformedSegment& source, const SegmentLayout& layout) {
    return std::ranges::count_if(std::span(source.energies).first(layout.Blocks()),
                                 [bound](uint32_t energy) { return energy < bound; });
}

// By amplitudes

/// Flat blocks leave their bits to the others.
int LevelOffset(int flatBlocks, int blocksPerMacroblock) {
    if (flatBlocks >= 4 * blocksPerMacroblock) return -5;
    if (flatBlocks >= 3 * blocksPerMacroblock) return -3;
    return flatBlocks >= 5 * blocksPerMacroblock / 2 ? -2 : 0;
}

int AmplitudeLevel(const AreaMaxima& maxima, DV_Bitrate rate) {
    const int band = Band(maxima[3], {4, 8, 16});
    const int level = band == 0 ? 0 : band == 1 && maxima[2] < 4 ? 1 : band + 1;
    return rate == DV_Bitrate::k50Mbps ? level : level + 2;
}

/// A block's rank is its level less the lowest.
ClassLadder LadderFor(Spread levels) {
    const int width = levels.high - levels.low;
    const auto either = [](bool first, ClassLadder a, ClassLadder b) { return first ? a : b; };
    switch (levels.low) {
        case 0:
            if (width >= 4) return {9, {0, 0, 1, 1, 2, 3}};
            return either(width == 2, {10, {0, 0, 2, 2, 2, 2}}, {11, {0, 1, 1, 2, 1, 1}});
        case 1: return {8, {0, 0, 1, 1, 0, 3}};
        case 2: return either(width == 2 || width >= 5, {6, {0, 0, 1, 2, 2, 3}}, {7, {0, 1, 1, 2, 3, 3}});
        case 3: return either(width == 2 || width == 5, {4, {0, 0, 1, 2, 2, 3}}, {5, {0, 1, 1, 2, 3, 3}});
        case 4: return either(width == 2, {5, {0, 0, 2, 2, 2, 2}}, {3, {0, 1, 2, 2, 2, 3}});
        case 5: return either(width == 2, {3, {1, 1, 2, 2, 2, 2}}, {1, {0, 1, 1, 2, 2, 2}});
        default: return either(width == 2, {1, {1, 1, 2, 2, 2, 2}}, {2, {1, 2, 2, 2, 2, 2}});
    }
}

// The draft

/// Below this energy a block shows its errors.
constexpr uint32_t kQuietEnergy = 4096;

struct DraftGuess {
    float qno;
    bool dense;

    /// The level that a quiet block can bear; 0 for the others.
    int LevelOf(uint32_t energy) const {
        if (energy == 0 || energy >= kQuietEnergy) return 0;
        return 3 + Band(energy, {64, 256, 512, 1024}) + (dense ? 2 : 0);
    }
};

DraftGuess GuessFor(const TransformedSegment& source, const SegmentLayout& layout) {
    constexpr float kQnoPerActivity = 0.0662f;
    constexpr float kQnoWithoutActivity = -112.9f;
    constexpr float kDenseBelowQno = -3.5f;
    constexpr uint32_t kDenseFromEnergy = 614126;

    uint32_t energy = 0;
    int64_t activity = 0;
    for (int i = 0; i < layout.Blocks(); ++i) {
        energy += source.energies[i];
        activity += source.counts[i].activity;
    }
    const float qno = static_cast<float>(activity) * kQnoPerActivity + kQnoWithoutActivity;
    return {qno, qno < kDenseBelowQno && energy >= kDenseFromEnergy};
}

void DraftBusyBlock(uint32_t energy, const DraftGuess& guess, int block, Selection& selection) {
    const int blockClass = Band(energy, {10000, 30000, 300000});
    if (guess.dense && blockClass <= 1) {
        selection.classes[block] = 1;
    } else {
        SetClass(selection, block, guess.dense ? kBigAmplitudeClass : blockClass);
    }
}

/// The finest QNO at which class 2 has this level. Classes 1 and 0 are then two and three levels finer.
int QnoWithTopLevel(int level) {
    int qno = kQnoCount - 1;
    while (ShiftRowOf(qno, kOrdinaryClass) < level) --qno;
    return qno;
}

/// What the three ordinary classes can cover.
constexpr int kWidestSpread = 3;

int QuietClass(int level, Spread levels) {
    if (levels.high == levels.low || level == levels.high) return 2;
    return levels.high - levels.low == kWidestSpread && level == levels.low ? 0 : 1;
}

int ClassByHeadroom(float headroom) { return headroom < 0 ? 3 : headroom < 1 ? 2 : headroom < 2 ? 1 : 0; }

}  // namespace

uint32_t OverflowMask(const TransformedSegment& source, const SegmentLayout& layout) {
    uint32_t mask = 0;
    for (int i = 0; i < layout.Blocks(); ++i) mask |= uint32_t{source.counts[i].overflows != 0} << i;
    return mask;
}

int SelectQNOAndClass(const TransformedSegment& source, DV_Bitrate rate, const PerBlock<AreaMaxima>& maxima,
                      Selection& selection) {
    const SegmentLayout& layout = LayoutOf(rate);
    const int count = layout.blocksPerMacroblock;
    const int offset = LevelOffset(CountEnergiesBelow(1, source, layout), count);
    selection = MarkingOverflows(source, layout);

    PerBlock<int> levels{};
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        Spread ordinary;
        Spread all;
        bool anyBig = false;
        for (int i = m * count; i < (m + 1) * count; ++i) {
            anyBig |= IsBig(selection, i);
            if (source.energies[i] == 0) continue;
            levels[i] = std::max(AmplitudeLevel(maxima[i], rate) + offset, 0);
            all.Add(levels[i]);
            if (!IsBig(selection, i)) ordinary.Add(levels[i]);
        }
        if (anyBig && all.count == 0) return kDVInvalidRateControl;

        const Spread spread = ordinary.count ? ordinary : all.count ? all : Spread{0, 0};
        const ClassLadder ladder = LadderFor(spread);
        selection.qnos[m] = ladder.qno;
        for (int i = m * count; i < (m + 1) * count; ++i)
            SetClass(selection, i, ladder.ClassOf(levels[i] - spread.low));
    }
    return kDVSuccess;
}

Selection HighQualitySelectQNOAndClass(const TransformedSegment& source, const SegmentLayout& layout) {
    constexpr uint32_t kStillEnergy = 38;
    constexpr int kManyStillBlocks = 15;
    constexpr ClassLadder kFinest{15, {}};
    // A block's rank is its activity, and the busiest block picks the ladder.
    constexpr ClassLadder kLadders[] = {{15, {2}},          {14, {0, 2}},          {12, {0, 0, 2}},
                                        {10, {0, 0, 1, 2}}, {11, {0, 1, 1, 2, 3}}, {9, {0, 0, 1, 1, 2, 3}}};
    const auto activityOf = [&](int block) { return Band(source.energies[block], {64, 166, 275, 550, 1060}); };

    const int count = layout.blocksPerMacroblock;
    const bool still = CountEnergiesBelow(kStillEnergy, source, layout) >= kManyStillBlocks;
    Selection selection = MarkingOverflows(source, layout);
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        Spread activities;
        for (int i = m * count; i < (m + 1) * count; ++i) activities.Add(activityOf(i));
        const ClassLadder& ladder = still ? kFinest : kLadders[activities.high];
        selection.qnos[m] = ladder.qno;
        for (int i = m * count; i < (m + 1) * count; ++i) SetClass(selection, i, ladder.ClassOf(activityOf(i)));
    }
    return selection;
}

Selection DraftSelectQNOAndClass(const TransformedSegment& source, const SegmentLayout& layout) {
    const int count = layout.blocksPerMacroblock;
    const DraftGuess guess = GuessFor(source, layout);
    Selection selection = MarkingOverflows(source, layout);

    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        Spread quiet;
        for (int i = m * count; i < (m + 1) * count; ++i) {
            if (const int level = guess.LevelOf(source.energies[i])) quiet.Add(std::min(level, kShiftRowCount - 1));
        }
        if (quiet.count < 2) {
            selection.qnos[m] = static_cast<int>(std::clamp<float>(guess.qno, 0, kQnoCount - 1));
            for (int i = m * count; i < (m + 1) * count; ++i) DraftBusyBlock(source.energies[i], guess, i, selection);
            continue;
        }

        quiet.high = std::min(quiet.high, quiet.low + kWidestSpread);
        selection.qnos[m] = QnoWithTopLevel(quiet.high);
        for (int i = m * count; i < (m + 1) * count; ++i) {
            const uint32_t energy = source.energies[i];
            SetClass(selection, i,
                     energy < kQuietEnergy ? QuietClass(guess.LevelOf(energy), quiet)
                                           : ClassByHeadroom(guess.qno - selection.qnos[m]));
        }
    }
    return selection;
}

}  // namespace quarn
