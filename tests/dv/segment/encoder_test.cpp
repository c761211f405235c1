#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "dv/segment/assignments.h"
#include "dv/segment/distribution.h"
#include "dv/segment/naive_coder.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using testing::Each;

constexpr DV_Bitrate k25 = DV_Bitrate::k25Mbps;
constexpr DV_Bitrate k50 = DV_Bitrate::k50Mbps;

TEST(SegmentEncoder, WritesTheBytesOfTheNaiveModel) {
    std::mt19937 random(1);
    DVVideoSegment_IntelSSE2 coder(DV_Bitrate::kNone);
    for (const DV_Bitrate rate : {k25, k50}) {
        coder.SetBitRate(rate);
        coder.ResetEncodingStats();
        naive::Encoder model{rate};
        std::multiset<int> fits;
        std::set<int> startLevels;
        std::set<bool> dropped;
        for (int i = 0; i < 500; ++i) {
            SCOPED_TRACE(i);
            const double scale = std::pow(2.0, 5 + 5 * std::sin(i / 7.0));
            const TransformedSegment source = naive::RandomSegment(random, rate, scale);
            naive::Segment expected;
            for (uint8_t& byte : expected) byte = random();
            naive::Segment actual = expected;

            model.Encode(expected, source, SegmentBudgetBits(rate), i % 100);
            ASSERT_EQ(coder.RateDistortEncoding(actual.data(), source, SegmentBudgetBits(rate), i % 100), kDVSuccess);
            ASSERT_EQ(actual, expected);
            ASSERT_EQ(coder.StartLevel(), model.startLevel);
            fits.insert(model.fit);
            startLevels.insert(model.startLevel);
            dropped.insert(model.droppedBits);
        }
        EXPECT_EQ(coder.Stats().segmentsUnderBudget, fits.count(1));
        EXPECT_THAT(fits, testing::IsSupersetOf({-1, 0, 1}));
        EXPECT_EQ(startLevels.size(), rate == k50 ? 4 : 1);
        EXPECT_EQ(dropped.size(), 2);
    }
}

TEST(SegmentEncoder, StagesAndPricesExtremeBlocksAtEveryQuantizer) {
    TransformedSegment source;
    std::fill_n(source.Block(1), 64, INT16_MIN);
    std::fill_n(source.Block(2), 64, INT16_MAX);
    source.Block(3)[63] = -300;
    for (int p = 0; p < 64; p += 8) source.Block(4)[p] = 255;
    for (int p = 0; p < 64; ++p) source.Block(5)[p] = 32 - p;
    source.modes[5] = kDct248;

    const DVVideoSegment_IntelSSE2 coder(k25);
    for (int qno = 0; qno < 16; ++qno) {
        for (int blockClass = 0; blockClass < 4; ++blockClass) {
            source.classes.fill(blockClass);
            PerBlock<int> prices;
            coder.OptCollectBitCosts({qno, 0, 0, 0, 0}, source, prices);
            for (int i = 0; i < 6; ++i) {
                std::string expected = naive::BlockStream(source.Block(i), qno, source.modes[i], blockClass);
                std::vector<uint8_t> stream(BlockStreams::kBytesPerBlock, 0xFF);
                ASSERT_EQ(StageBlock(source.Block(i), {qno, source.modes[i], blockClass}, stream.data()),
                          expected.size());
                ASSERT_EQ(prices[i], expected.size() - 12);
                while (expected.size() < 64 || expected.size() % 8) expected += '0';
                ASSERT_EQ(naive::BitsOf(stream.data(), 0, expected.size()), expected);
            }
        }
    }
}

TEST(SegmentEncoder, RefusesBadInputAndWritesNothing) {
    DVVideoSegment_IntelSSE2 coder(k25);
    TransformedSegment source;
    naive::Segment segment{};
    EXPECT_EQ(coder.RateDistortEncoding(nullptr, source, 2680, 0), -2);
    EXPECT_EQ(coder.DistributeBitStreams(nullptr), -23);
    EXPECT_EQ(coder.DistributeBitStreams(segment.data()), -30);
    EXPECT_EQ(coder.VideoSegmentQuantizeDCT_MMX(source), -24) << "no QNO has been chosen";
    EXPECT_EQ(coder.AssignQNOAndClass({}, 0, 2680), -19);
    for (int* field : {&source.modes[29], &source.classes[29]}) {
        *field = 4;
        EXPECT_EQ(coder.RateDistortEncoding(segment.data(), source, 2680, 0), -24);
        *field = 0;
    }
    EXPECT_THAT(segment, Each(0));
}

TEST(SegmentEncoder, AddsTheClassOffsetsOnlyWhenStagedByItself) {
    DVVideoSegment_IntelSSE2 coder(k50);
    TransformedSegment source;
    naive::Segment segment{};
    coder.ClassOffsets().fill(1);
    ASSERT_EQ(coder.RateDistortEncoding(segment.data(), source, 2640, 7), kDVSuccess);
    EXPECT_EQ(coder.MacroBlocks()[1].qno, 15) << "a first segment starts at the nominal level, whatever its index";
    EXPECT_EQ(naive::BitsOf(coder.GetPointerToScratchArray(1, 1), 0, 16), "0000000000100110");

    coder.ClassOffsets()[5] = 1;
    ASSERT_EQ(coder.VideoSegmentQuantizeDCT_MMX(source), kDVSuccess);
    EXPECT_EQ(coder.MacroBlocks()[1].blockClass[1], 3);
    EXPECT_EQ(naive::BitsOf(coder.GetPointerToScratchArray(1, 1), 0, 16), "0000000000110110");

    segment.fill(0xFF);
    ASSERT_EQ(
        DistributeStreams(coder.Streams(), coder.MacroBlocks(), coder.Layout(), StreamPadding::kNone, segment.data()),
        0);
    EXPECT_EQ(naive::BitsOf(&segment[80 + 32], 0, 20), "00000000001101101111");
}

TEST(Assignments, NameTheLevelThatIsOutOfPlace) {
    Assignment assignment;
    EXPECT_EQ(assignQNOAndClassSmallAmpOverQuant(5, 5, assignment), -15);
    EXPECT_EQ(assignQNOAndClassSmallAmpOverQuant(2, 1, assignment), -14);
    EXPECT_EQ(assignQNOAndClassSmallAmpOverQuant(3, 5, assignment), -14);
    EXPECT_EQ(assignQNOAndClassBigAmpOverQuant(0, 4, 2, assignment), -14);
    EXPECT_EQ(assignQNOAndClassBigAmpOverQuant(1, 3, 4, assignment), -16);
    EXPECT_EQ(assignQNOAndClassBigAmpOverQuant(2, 4, 1, assignment), -16);
}

TEST(Assignments, MatchTheNaiveRulesAtEverySpread) {
    for (int qmin = 0; qmin < kLevelCount; ++qmin) {
        for (int qmax = qmin; qmax < kLevelCount; ++qmax) {
            for (int bmax = -1; bmax <= qmax; ++bmax) {
                if (bmax >= 0 && (bmax < qmin || qmax - qmin == 4)) continue;
                SCOPED_TRACE(testing::Message() << qmin << ' ' << qmax << ' ' << bmax);
                Assignment actual;
                ASSERT_EQ(bmax < 0 ? assignQNOAndClassSmallAmpOverQuant(qmin, qmax, actual)
                                   : assignQNOAndClassBigAmpOverQuant(qmin, qmax, bmax, actual),
                          0);
                const naive::Rule& expected = naive::RuleFor(qmin, qmax, bmax);
                EXPECT_EQ(actual.qno, expected.qno);
                for (int level = qmin; level <= qmax; ++level)
                    EXPECT_EQ(actual.classAtLevel[level], expected.classes[level] - '0');
            }
        }
    }
}

TEST(LambdaSearch, GivesUpAfterFifteenStepsAndStepsBackIfStillOverBudget) {
    for (const bool lastFits : {false, true}) {
        std::vector<double> tried;
        const double lambda = SearchLambda(1000, [&](double at) -> RatePoint {
            tried.push_back(at);
            const int step = tried.size();
            if (step == 2) return {0, 100000};
            return {lastFits && step == 17 ? 500 : 2000 - step, 0};
        });
        ASSERT_EQ(tried.size(), 17);
        EXPECT_EQ(lambda, tried[lastFits ? 16 : 15]);
    }
}

}  // namespace
}  // namespace quarn
