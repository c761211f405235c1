// How QNOs, classes and levels are chosen, on cases small enough to work by hand.
#include <gmock/gmock.h>

#include "dv/segment/measured_segment.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FieldsAre;
using Six = std::array<int, 6>;

/// The first macroblock's blocks, and what they should get.
struct SelectorCase {
    Six values;
    int qno;
    Six classes;
};

void ExpectFirstMacroblock(const Selection& selection, const SelectorCase& expected) {
    SCOPED_TRACE(testing::PrintToString(expected.values));
    EXPECT_EQ(selection.qnos[0], expected.qno);
    EXPECT_THAT(std::span(selection.classes).first(6), ElementsAreArray(expected.classes));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(selection.bigAmplitudeMask >> i & 1, expected.classes[i] == 3);
}

TransformedSegment WithEnergies(const Six& first, int others) {
    TransformedSegment source;
    source.energies.fill(others);
    std::ranges::copy(first, source.energies.begin());
    return source;
}

TEST(Selectors, HighQualityGoesByTheBusiestBlockUnlessHalfTheSegmentIsStill) {
    const SelectorCase cases[] = {{{0, 1, 63, 63, 63, 63}, 15, {2, 2, 2, 2, 2, 2}},
                                  {{0, 63, 64, 165, 0, 0}, 14, {0, 0, 2, 2, 0, 0}},
                                  {{165, 166, 274, 0, 0, 0}, 12, {0, 2, 2, 0, 0, 0}},
                                  {{165, 274, 275, 549, 0, 0}, 10, {0, 1, 2, 2, 0, 0}},
                                  {{63, 64, 274, 549, 550, 1059}, 11, {0, 1, 1, 2, 3, 3}},
                                  {{165, 166, 549, 1059, 1060, 9999}, 9, {0, 1, 1, 2, 3, 3}},
                                  {{0, 165, 275, 1059, 1060, 1950}, 9, {0, 0, 1, 2, 3, 3}}};
    for (const SelectorCase& c : cases)
        ExpectFirstMacroblock(HighQualitySelectQNOAndClass(WithEnergies(c.values, 38), kLayout25Mbps), c);

    TransformedSegment still = WithEnergies(cases[5].values, 37);
    still.counts[1].overflows = 1;
    ExpectFirstMacroblock(HighQualitySelectQNOAndClass(still, kLayout25Mbps), {{}, 15, {0, 3, 0, 0, 0, 0}});
}

TEST(Selectors, TheDraftGoesByItsQuietBlocksOrByTheActivity) {
    constexpr int kQno10 = 1860;
    const std::tuple<int, int, SelectorCase> cases[] = {
        {kQno10, 0, {{100, 9999, 10000, 29999, 30000, 300000}, 10, {0, 0, 1, 1, 2, 3}}},
        {9999, 0, {{}, 15, {}}},
        {0, 30000, {{100, 29999, 30000, 0, 0, 0}, 0, {1, 1, 3, 1, 1, 1}}},
        {kQno10, 0, {{1, 63, 0, 4096, 4096, 4096}, 11, {2, 2, 2, 3, 3, 3}}},
        {kQno10, 0, {{63, 64, 0, 4096, 4096, 4096}, 9, {1, 2, 1, 1, 1, 1}}},
        {kQno10, 0, {{63, 255, 511, 1023, 4095, 4096}, 5, {0, 1, 1, 2, 1, 0}}},
        {0, 30000, {{63, 511, 0, 4096, 4096, 4096}, 3, {1, 2, 1, 3, 3, 3}}}};
    for (const auto& [activity, others, c] : cases) {
        TransformedSegment source = WithEnergies(c.values, others);
        source.counts[29].activity = activity;
        ExpectFirstMacroblock(DraftSelectQNOAndClass(source, kLayout25Mbps), c);
    }
}

TEST(Selectors, AmplitudesChooseFinerLevelsAmongFlatBlocksButNoneBelowZero) {
    // The values are the peaks of the last area; the one before it peaks at 4 in the second block only.
    const std::pair<int, SelectorCase> cases[] = {
        {0, {{3, 7, 7, 15, 16, 0}, 7, {0, 1, 1, 2, 3, 0}}},  {0, {{3, 7, 7, 3, 3, 3}, 6, {0, 1, 0, 0, 0, 0}}},
        {0, {{4, 4, 8, 8, 8, 8}, 4, {0, 0, 1, 1, 1, 1}}},    {0, {{8, 4, 16, 8, 8, 8}, 5, {0, 0, 2, 0, 0, 0}}},
        {0, {{8, 8, 16, 8, 8, 8}, 1, {0, 0, 1, 0, 0, 0}}},   {0, {{16, 16, 16, 16, 16, 16}, 2, {1, 1, 1, 1, 1, 1}}},
        {15, {{3, 7, 7, 15, 16, 0}, 9, {0, 1, 0, 1, 2, 0}}}, {18, {{8, 7, 8, 15, 16, 8}, 8, {0, 0, 0, 0, 1, 0}}},
        {24, {{3, 7, 7, 15, 16, 0}, 11, {0, 0, 0, 0, 1, 0}}}};
    Selection selection;
    for (const auto& [flatBlocks, c] : cases) {
        TransformedSegment source;
        std::fill_n(source.energies.begin(), 30 - flatBlocks, 1);
        PerBlock<AreaMaxima> maxima{};
        for (int i = 0; i < 6; ++i) maxima[i] = {0, 0, i == 1 ? 4 : 3, c.values[i]};
        ASSERT_EQ(SelectQNOAndClass(source, DV_Bitrate::k25Mbps, maxima, selection), kDVSuccess);
        ExpectFirstMacroblock(selection, c);
    }
    TransformedSegment overflowWithoutEnergy;
    overflowWithoutEnergy.counts[0].overflows = 1;
    EXPECT_EQ(SelectQNOAndClass(overflowWithoutEnergy, DV_Bitrate::k50Mbps, {}, selection), -30);
}

/// The steps from one option to the next cost 2 and 20, and 5 and 50, of distortion for each bit saved.
const std::vector<BlockOptions> kTwoBlocks = {{{{{100, 0}, {80, 40}, {60, 440}}}, 3},
                                              {{{{100, 0}, {80, 100}, {60, 1100}}}, 3}};

TEST(Lagrangian, TakesTheCheapestStepsThatMeetTheBudget) {
    const std::array<int, 3> cases[] = {{200, 0, 0}, {199, 1, 0}, {179, 1, 1}, {159, 2, 1}, {119, 2, 2}};
    for (const auto& [budget, first, second] : cases) {
        SCOPED_TRACE(budget);
        Choice choices[2];
        EXPECT_EQ(OptRDThreshold(budget, kTwoBlocks, choices[0]), kDVSuccess);
        EXPECT_EQ(ChooseBestQLevel(budget, kTwoBlocks, choices[1]), budget < 120 ? -30 : 0);
        const PerBlock<int> options = {first, second};
        EXPECT_THAT(choices[0], FieldsAre(options, 200 - 20 * (first + second)));
        if (budget >= 120) {
            EXPECT_EQ(choices[1].options, options);
        }
    }
    Choice choice;
    EXPECT_EQ(OptRDBlended(-1, kTwoBlocks, choice), kDVSuccess);
    EXPECT_EQ(choice.bits, 200);
    EXPECT_EQ(OptRDBlended(10, {}, choice), -30);

    int level = 0;
    EXPECT_EQ(MinLagrangian(20, kTwoBlocks[0], level), kDVSuccess);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(MinLagrangian(1e9f, kTwoBlocks[0], level), -30);
}

TEST(QnoSearch, BreaksTiesTowardsTheHigherQnoAndTheCoarserLevel) {
    LevelTable table;
    const auto choose = [&](std::initializer_list<int> freeOfFirst, int freeOfSecond, int lowestQno) {
        for (BlockOptions& block : table.blocks) block.at.fill({1, 10});
        for (const int level : freeOfFirst) table.blocks[0].at[level].distortion = 0;
        table.blocks[1].at[freeOfSecond].distortion = 0;
        MacroblockChoice choice;
        EXPECT_EQ(table.MinLagrangianMacroOverQNO(0, 2, 1, lowestQno, nullptr, choice), kDVSuccess);
        return std::array{choice.qno, choice.classes[0], choice.levels[0]};
    };
    EXPECT_THAT(choose({0, 2}, 2, 0), ElementsAre(13, 2, 2));
    EXPECT_THAT(choose({0}, 2, 0), ElementsAre(13, 0, 0));
    EXPECT_THAT(choose({7}, 5, 0), ElementsAre(3, 2, 7));
    EXPECT_THAT(choose({7}, 5, 4), ElementsAre(7, 2, 5));
    table.bigAmplitudeMask = 1;
    EXPECT_THAT(choose({0}, 4, 0), ElementsAre(9, 3, 3));

    MacroblockChoice choice;
    table.blocks[0].at[8].bits = -1;
    EXPECT_EQ(table.MinLagrangianMacroOverQNO(0, 2, 1, 0, nullptr, choice), -30);
}

TEST(QnoSearch, MeasuresEveryLevelOrEveryOtherOneNearTheLikelyLevel) {
    TransformedSegment source;
    for (int i = 0; i < 30; ++i) std::fill_n(source.Block(i) + 1, 20, -7);
    DVVideoSegment_IntelSSE2 coder(DV_Bitrate::k25Mbps);
    const auto& levels = coder.Levels().blocks[29].at;
    const auto unmeasured = FieldsAre(10000, 1e8f);

    coder.ComputeBitCostsAndError(source);
    EXPECT_THAT(levels, ElementsAre(FieldsAre(144, 0), FieldsAre(144, 0), FieldsAre(144, 0), FieldsAre(114, 15),
                                    FieldsAre(104, 20), FieldsAre(74, 140), FieldsAre(64, 180), FieldsAre(19, 780),
                                    FieldsAre(4, 980)));
    EXPECT_EQ(coder.ChooseBestQNO(30 * 104, nullptr), kDVSuccess);
    EXPECT_THAT(coder.MacroBlocks(), Each(FieldsAre(Each(2), 0, 9, 6)));

    // 110 bits a block suggest level 4.
    EXPECT_EQ(coder.LimitQLevelRanges(source, 2680), kDVSuccess);
    EXPECT_THAT(levels, ElementsAre(unmeasured, unmeasured, FieldsAre(144, 0), FieldsAre(124, 10), FieldsAre(104, 20),
                                    FieldsAre(84, 100), FieldsAre(64, 180), unmeasured, unmeasured));
    EXPECT_EQ(coder.ChooseBestQNO(2680, nullptr), -30);

    source.Block(3)[63] = -256;
    EXPECT_EQ(coder.DVVideoSegment::EstBitsAndDis_ChooseQNO(source, 100000), kDVSuccess);
    EXPECT_THAT(levels[3], FieldsAre(110, 15));
    EXPECT_THAT(coder.MacroBlocks()[0], FieldsAre(ElementsAre(0, 0, 0, 3, 0, 0), 0, 15, 6));
}

TEST(QnoSearch, EachLevelHasAQnoThatReachesIt) {
    int qno = 0;
    int blockClass = 0;
    for (const bool big : {false, true}) {
        for (int level = 0; level < 9; ++level) {
            ASSERT_EQ(GenQNOAndClass(level, big, qno, blockClass), kDVSuccess);
            EXPECT_EQ(blockClass, big ? 3 : 2);
            EXPECT_EQ(ShiftRowOf(qno, blockClass), level);
        }
    }
    EXPECT_EQ(GenQNOAndClass(9, false, qno, blockClass), -24);
    EXPECT_EQ(blockClass, 2);
}

}  // namespace
}  // namespace quarn
