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

/// Some widths d from a macroblock's lowest level L to its highest, as a set: bit d is set for each.
constexpr uint32_t Widths(std::initializer_list<int> widths) {
    uint32_t set = 0;
    for (const int width : widths) set |= 1u << width;
    return set;
}
constexpr uint32_t WidthsFrom(int least) { return ~0u << least; }
constexpr uint32_t kAnyWidth = ~0u;

/// The QNO of a macroblock, and the class of a block by its rank, its level less L. A rank below 0 counts as 0 (a block
/// without energy is at level 0) and one above 5 as 5.
struct ClassLadder {
    int qno;
    std::array<int, 6> classes;

    int ClassOf(int rank) const { return classes[std::clamp<int>(rank, 0, classes.size() - 1)]; }
};

struct LadderRow {
    int lowest;
    uint32_t widths;
    ClassLadder ladder;
};

/// By L and d, the first row that covers them: the QNO, then the class at each rank; 3 marks the block.
// clang-format off
constexpr LadderRow kLadders[] = {
    // L   d                              QNO   0  1  2  3  4  5
    {  0,  WidthsFrom(4),                { 9,  {0, 0, 1, 1, 2, 3}}},
    {  0,  Widths({2}),                  {10,  {0, 0, 2, 2, 2, 2}}},
    {  0,  Widths({0, 1, 3}),            {11,  {0, 1, 1, 2, 1, 1}}},
    {  1,  kAnyWidth,                    { 8,  {0, 0, 1, 1, 0, 3}}},
    {  2,  Widths({0, 1, 3, 4}),         { 7,  {0, 1, 1, 2, 3, 3}}},
    {  2,  Widths({2}) | WidthsFrom(5),  { 6,  {0, 0, 1, 2, 2, 3}}},
    {  3,  ~Widths({2, 5}),              { 5,  {0, 1, 1, 2, 3, 3}}},
    {  3,  Widths({2, 5}),               { 4,  {0, 0, 1, 2, 2, 3}}},
    {  4,  Widths({2}),                  { 5,  {0, 0, 2, 2, 2, 2}}},
    {  4,  ~Widths({2}),                 { 3,  {0, 1, 2, 2, 2, 3}}},
    {  5,  Widths({2}),                  { 3,  {1, 1, 2, 2, 2, 2}}},
    {  5,  ~Widths({2}),                 { 1,  {0, 1, 1, 2, 2, 2}}},
    {  6,  Widths({2}),                  { 1,  {1, 1, 2, 2, 2, 2}}},
    {  6,  ~Widths({2}),                 { 2,  {1, 2, 2, 2, 2, 2}}},
};
// clang-format on

/// None when no row covers the levels.
const ClassLadder* LadderFor(Spread levels) {
    const int width = levels.high - levels.low;
    const auto row = std::ranges::find_if(
        kLadders, [&](const LadderRow& r) { return r.lowest == levels.low && (r.widths >> width & 1); });
    return row == std::end(kLadders) ? nullptr : &row->ladder;
}

// By energies

/// -1 for no energy, else how many of these bounds the energy reaches.
int ActivityOf(uint32_t energy) { return energy == 0 ? -1 : Band(energy, {64, 166, 275, 550, 1060, 1951}); }

/// The QNO of a macroblock, and the class of a block by its activity.
struct ActivityRow {
    static constexpr int kLeastActivity = -1;

    int qno;
    std::array<int, 8> classes;

    int ClassOf(int activity) const { return classes[activity - kLeastActivity]; }
};

constexpr int x = 0;  // No block is busier than the busiest.

/// By the activity A of a macroblock's busiest block: the QNO, then the class at each activity; 3 marks the block.
// clang-format off
constexpr ActivityRow kActivityRows[] = {
    // QNO  -1  0  1  2  3  4  5  6        A
    {  15,  {2, 2, x, x, x, x, x, x}},  // 0, also when no block has energy
    {  14,  {0, 0, 2, x, x, x, x, x}},  // 1
    {  12,  {0, 0, 0, 2, x, x, x, x}},  // 2
    {  10,  {0, 0, 0, 1, 2, x, x, x}},  // 3
    {  11,  {0, 0, 1, 1, 2, 3, x, x}},  // 4
    {   9,  {0, 0, 0, 1, 1, 2, 3, x}},  // 5
    {   9,  {0, 0, 0, 1, 1, 2, 3, 3}},  // 6
};
// clang-format on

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
            // The offset for flat blocks can take a level below 0, where no ladder starts, and would refuse a mostly
            // flat segment. Held at 0, every level lies in 0..6, which the ladders cover at every width, so the check
            // for a missing ladder below is never met.
            levels[i] = std::max(AmplitudeLevel(maxima[i], rate) + offset, 0);
            all.Add(levels[i]);
            if (!IsBig(selection, i)) ordinary.Add(levels[i]);
        }
        if (anyBig && all.count == 0) return kDVInvalidRateControl;

        const Spread spread = ordinary.count ? ordinary : all.count ? all : Spread{0, 0};
        const ClassLadder* ladder = LadderFor(spread);
        if (!ladder) return kDVInvalidRateControl;
        selection.qnos[m] = ladder->qno;
        for (int i = m * count; i < (m + 1) * count; ++i)
            SetClass(selection, i, ladder->ClassOf(levels[i] - spread.low));
    }
    return kDVSuccess;
}

Selection HighQualitySelectQNOAndClass(const TransformedSegment& source, const SegmentLayout& layout) {
    constexpr uint32_t kStillEnergy = 38;
    constexpr int kManyStillBlocks = 15;
    constexpr int kStillQno = 15;

    const int count = layout.blocksPerMacroblock;
    Selection selection = MarkingOverflows(source, layout);
    if (CountEnergiesBelow(kStillEnergy, source, layout) >= kManyStillBlocks) {
        selection.qnos.fill(kStillQno);
        for (int i = 0; i < layout.Blocks(); ++i) SetClass(selection, i, 0);
        return selection;
    }
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        int busiest = 0;
        for (int i = m * count; i < (m + 1) * count; ++i) busiest = std::max(busiest, ActivityOf(source.energies[i]));
        const ActivityRow& row = kActivityRows[busiest];
        selection.qnos[m] = row.qno;
        for (int i = m * count; i < (m + 1) * count; ++i)
            SetClass(selection, i, row.ClassOf(ActivityOf(source.energies[i])));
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
