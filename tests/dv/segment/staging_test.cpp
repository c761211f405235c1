// The operations on single blocks, and the statistics that are made of them.
#include <gmock/gmock.h>

#include "dv/segment/measured_segment.h"
#include "dv/segment/thresholding.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using Fast = DVVideoSegment_IntelSSE2;

constexpr DV_Bitrate k25 = DV_Bitrate::k25Mbps;
// With quantizer number 15 and class 0 the levels equal the coefficients, so expected codes can be
// read straight off a block.
constexpr BlockCoding kFinest{15, kDct88, 0};
constexpr Selection kAllFinest{.qnos = {15, 15, 15, 15, 15}};

std::string Staged(const DVVideoSegment& coder, int block) {
    return naive::BitsOf(coder.Streams().Block(block), 0, coder.Streams().bits[block]);
}

// The model for the statistics. Bits leave out the 12-bit header but include the end code, so an
// empty block counts 4. The nonzero count is taken before quantizing, and dropped sums the
// magnitudes that quantize to zero; DC enters neither.
BlockStats NaiveStats(const int16_t* block, BlockCoding coding) {
    BlockStats stats{static_cast<int>(naive::BlockStream(block, coding.qno, coding.mode, coding.blockClass).size()) -
                     12};
    for (int p = 1; p < 64; ++p) {
        stats.nonzero += block[p] != 0;
        // The magnitude is shifted, not the signed value: -5 >> 1 would give -3 where the level is
        // 2.
        if (std::abs(block[p]) >> naive::Shift(coding.qno, coding.blockClass, p) == 0)
            stats.dropped += std::abs(block[p]);
    }
    return stats;
}

TEST(Staging, AllTheTwinsWriteAndMeasureAsTheNaiveModel) {
    std::mt19937 random(11);
    DVVideoSegment plain(k25);
    Fast fast(k25);
    for (const double scale : {0.5, 3.0, 20.0, 150.0}) {
        const TransformedSegment source = MeasuredSegment(random, k25, scale);
        for (int i = 0; i < 30; ++i) {
            const int16_t* block = source.Block(i);
            // A block marked as overflowing must get class 3, whose extra halving brings its
            // values back into the range of the codes.
            const BlockCoding coding{int(random() % 16), source.modes[i], source.counts[i].overflows ? 3 : i % 4};
            const BlockStats want = NaiveStats(block, coding);
            const auto check = [&](DVVideoSegment& coder, int result) {
                EXPECT_EQ(result, kDVSuccess);
                EXPECT_EQ(Staged(coder, i), naive::BlockStream(block, coding.qno, coding.mode, coding.blockClass));
                // Overwrites what was just checked, so the next form cannot pass on bits that an
                // earlier one left in the same place.
                std::fill_n(coder.GetPointerToScratchArray(i / 6, i % 6), 200, 0xFF);
            };

            for (DVVideoSegment* coder : {&plain, static_cast<DVVideoSegment*>(&fast)}) {
                BlockStats stats[2];
                check(*coder, coder->QuantizeDCTEncodedAndReturnEncodeStats(i, coding, block, stats[0]));
                EXPECT_EQ(coder->QuantizeDCTAndReturnEncodeStats(block, coding, stats[1]), kDVSuccess);
                // One result comes from the form that also stages the block and one from the form
                // that only counts; they must agree.
                EXPECT_THAT(stats, testing::Each(FieldsAre(want.bits, want.nonzero, want.dropped)));
            }
            int number = 0;
            check(plain, plain.QuantizeDCT(i, coding, block, number));
            EXPECT_EQ(number, want.bits);
            check(fast, fast.QuantizeDCT_MMX(i, coding, block, number));
            // This form reports 63 here and not the number of bits, so its output cannot stand in
            // for that of QuantizeDCT.
            EXPECT_EQ(number, 63);

            StagedBlock staged;
            std::array<uint16_t, 64> magnitudes;
            check(fast, fast.QuantizeDCT(i, coding, block, false, staged));
            check(plain, plain.QuantizeDCTAndReturnQuantArray(i, coding, block, number, magnitudes));
            EXPECT_EQ(magnitudes[7], std::abs(block[7]) >> naive::Shift(coding.qno, coding.blockClass, 7));
            // The staged block keeps DC itself at index 0, while the other entries are quantized
            // magnitudes.
            magnitudes[0] = block[0];
            EXPECT_THAT(staged, FieldsAre(want.bits, testing::_, magnitudes));
            // With the flag set, the block is counted as its end code alone, which is 4 bits.
            EXPECT_EQ(fast.QuantizeDCT(i, coding, block, true, staged), kDVSuccess);
            EXPECT_THAT(staged, FieldsAre(4, 0, testing::_));
        }
    }
}

// A run and magnitude without a code of their own are split into several codes, and each rule
// decides differently when to do so. For run 13 with magnitude 1 the shortest way takes 10 bits,
// while the eager rule pays 13 for an escaped run and 3 for the value, 16 in all.
TEST(Staging, TheRulesSplitAndPriceAtTheirOwnRuns) {
    const struct {
        int run, magnitude, shortest, estimate, eager, cautious;
    } cases[] = {{12, 1, 10, 10, 10, 10}, {13, 1, 10, 10, 16, 10}, {14, 1, 10, 16, 16, 16}, {2, 8, 13, 18, 18, 19},
                 {2, 18, 21, 21, 21, 21}, {0, 20, 10, 10, 10, 10}, {20, 25, 29, 29, 29, 29}};
    DVVideoSegment coder(k25);
    // QuantizeDCTDataAndEncode takes no coding as an argument but follows the recorded selection,
    // so this has to come first.
    coder.Record(kAllFinest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        EXPECT_EQ(PairBits(c.run, c.magnitude), c.shortest);
        EXPECT_EQ(PairBits(c.run, c.magnitude, SplitRule::kEstimate), c.estimate);
        EXPECT_EQ(PairBits(c.run, c.magnitude, SplitRule::kEager), c.eager);
        EXPECT_EQ(PairBits(c.run, c.magnitude, SplitRule::kCautious), c.cautious);
        BlockCoefficients block{};
        block[c.run + 1] = c.magnitude;
        EXPECT_EQ(coder.QuantizeDCTDataAndEncode(0, 0, block.data(), kDct88), kDVSuccess);
        // The 16 are the 12-bit header and the 4-bit end code; the pair itself is coded by the
        // eager rule.
        EXPECT_EQ(coder.Streams().bits[0], 16 + c.eager);
    }
}

TEST(Staging, FollowsTheRecordsAndDropsBelowTheThreshold) {
    Fast coder(k25);
    DVVideoSegment& plain = coder;
    // Macroblock 1 has quantizer number 15, and its block 1 is number 1 * 6 + 1 = 7, the one with
    // class 3.
    coder.Record({.qnos = {0, 15}, .classes = {0, 0, 0, 0, 0, 0, 0, 3}});
    BlockCoefficients block = {-1, -9, 5, -6};
    // DC -1 is nine ones, and the 2-4-8 mode bit and class 3 add three more.
    const std::string header = "111111111111";
    // Threshold 6 removes the 5 and keeps the -6, as it looks at values before quantizing. Class 3
    // then halves -9 to -4 and -6 to -3, and the gap left by the 5 becomes a run of 1.
    const std::string codes = naive::Pair(0, -4) + naive::Pair(1, -3);
    const int bits = codes.size();

    EXPECT_EQ(plain.QuantizeRateShapedDCT(1, 1, block.data(), kDct248, 6, bits), kDVSuccess);
    EXPECT_EQ(Staged(coder, 7), header + codes + "0110");
    // The last argument is the announced length of the codes without header and end code. The base
    // form wants it exact; the fast one accepts codes that turn out shorter, as with threshold 7
    // below, but not longer ones.
    EXPECT_EQ(plain.QuantizeRateShapedDCT(1, 1, block.data(), kDct248, 6, bits + 1), -29);
    EXPECT_EQ(coder.QuantizeRateShapedDCT(1, 1, block.data(), kDct248, 6, bits - 1), -29);
    EXPECT_EQ(coder.QuantizeRateShapedDCT(1, 1, block.data(), kDct248, 7, bits), kDVSuccess);
    EXPECT_EQ(Staged(coder, 7), header + naive::Pair(0, -4) + "0110");

    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(1, 1, block.data(), kDct248), kDVSuccess);
    // This form quantizes in the caller's array: the halves are cut towards zero and DC stays as
    // it was.
    EXPECT_EQ(block, (BlockCoefficients{-1, -4, 2, -3}));
}

TEST(Staging, RefusesWhatItCannotCode) {
    DVVideoSegment plain(k25);
    Fast fast(k25);
    alignas(16) BlockCoefficients block = {0, 256};
    BlockStats stats;
    int number = 0;
    // Nothing is recorded yet, and the forms report that with different numbers.
    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(0, 0, block.data(), 0), -26);
    EXPECT_EQ(plain.QuantizeRateShapedDCT(0, 0, block.data(), 0, 0, 16), -26);
    EXPECT_EQ(fast.QuantizeRateShapedDCT(0, 0, block.data(), 0, 0, 16), -23);
    plain.Record(kAllFinest);
    fast.Record(kAllFinest);

    // An escape has 8 bits for the amplitude, so 256 cannot be coded without a coarser step.
    EXPECT_EQ(plain.QuantizeDCT(0, kFinest, block.data(), number), -29);
    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(0, 0, block.data(), 0), -29);
    // Counting is less strict than staging: it accepts the 256 that was refused above, but not
    // 513.
    EXPECT_EQ(plain.QuantizeDCTAndReturnEncodeStats(block.data(), kFinest, stats), 0);
    block[1] = 513;
    EXPECT_EQ(plain.QuantizeDCTAndReturnEncodeStats(block.data(), kFinest, stats), -29);
    // One coefficient further on, the pointer is no longer on a 16-byte boundary.
    EXPECT_EQ(fast.QuantizeDCTAndReturnEncodeStats(block.data() + 1, kFinest, stats), -24);
    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(0, 6, block.data(), 0), -24);
    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(0, 0, block.data(), 2), -24);
    EXPECT_EQ(plain.QuantizeRateShapedDCT(0, 0, block.data(), 2, 0, 16), -31);
    EXPECT_EQ(fast.QuantizeDCT_MMX(0, {15, 2, 0}, block.data(), number), -24);

    TransformedSegment source;
    EXPECT_EQ(fast.VideoSegmentQuantizeDCT_MMX(source), 0);
    source.modes[0] = 2;
    EXPECT_EQ(fast.VideoSegmentQuantizeDCT_MMX(source), -31);

    // 54 escapes and the end-of-block code fill the 880 bits.
    block.fill(100);
    // 12 + 54 * 16 + 4 = 880, so nine of the 63 coefficients find no room. QuantizeDCT still
    // reports success, whereas QuantizeDCTDataAndEncode returns -29 for the same block.
    EXPECT_EQ(plain.QuantizeDCT(0, kFinest, block.data(), number), 0);
    EXPECT_EQ(plain.QuantizeRateShapedDCT(0, 0, block.data(), 0, 0, 63 * 16), -24);
    EXPECT_EQ(plain.QuantizeDCTDataAndEncode(0, 0, block.data(), 0), -29);
    // The tail is the last four bits of an escaped 100 with its sign, 1000, and the end code, so
    // even a block that overflowed is closed.
    EXPECT_THAT(Staged(plain, 0), testing::AllOf(testing::SizeIs(880), testing::EndsWith("10000110")));
    DestRegister writer;
    // No code is longer than 16 bits; a request for 17 is refused before anything is written.
    EXPECT_EQ(InjectCodeStream(writer, {0, 17}), -24);
    EXPECT_EQ(writer.Size(), 0);
}

TEST(Thresholding, DropsFromHalfAStepOnAndWeighsErrorsThatTheBlockCannotHide) {
    const BlockCoefficients block = {0, 3, -5, 20};
    const BlockOptions options = DropOptions(block.data(), QuantizerOf(kFinest), 64);
    EXPECT_EQ(options.count, 9);
    EXPECT_THAT(options.at[1], FieldsAre(4 + 5 + 6 + 10, 0));
    // Without the 3, the -5 follows a run of 1 and costs 9 bits. The error is the square, 3 * 3 =
    // 9.
    EXPECT_THAT(options.at[2], FieldsAre(4 + 9 + 10, 9));
    // Dropping more does not always save bits: the run of 2 before the 20 has to be split into 11
    // + 10 bits, so this row costs 25 where the one before costs 23. The error 9 + 25 = 34 is
    // weighted by 65.
    EXPECT_THAT(options.at[3], FieldsAre(4 + 11 + 10, 34 * 65));

    const int stepOfEight = QuantizerOf(0, kDct88, 2);
    EXPECT_EQ(DropOptions(block.data(), stepOfEight, 64).count, 6);
    EXPECT_EQ(DropThresholdOf(1, stepOfEight), 8);
    EXPECT_EQ(DropOptions(block.data(), stepOfEight, 0).count, 1);
}

TEST(Thresholding, ThinsFromTheTailTowardsTheLowFrequencies) {
    BlockCoefficients block{};
    // Seven AC values are nonzero, which is the divisor of every loss below. The 1 at 22 and the
    // -3 at 6 survive in all six rows.
    for (const auto& [p, value] : {std::pair{47, 9}, {46, -4}, {21, -4}, {20, -2}, {5, -2}, {6, -3}, {22, 1}, {0, -1}})
        block[p] = value;
    const BlockOptions options = ThinningOptions(block.data(), QuantizerOf(kFinest));
    EXPECT_EQ(options.count, 6);

    BlockCoefficients expected = block;
    int option = 0;
    int lost = 0;
    // Each row zeroes one more position and keeps the earlier ones at zero. Position 63 is empty
    // already, so row 0 is the untouched block; row 1 loses the 9 and costs 9 * 64 / 7 = 82.
    for (const int p : {63, 47, 46, 21, 20, 5}) {
        lost += std::abs(std::exchange(expected[p], 0));
        EXPECT_EQ(Thinned(block.data(), option), expected);
        EXPECT_THAT(options.at[option++], FieldsAre(NaiveStats(expected.data(), kFinest).bits, lost * 64 / 7));
    }
}

TEST(Statistics, AreasEndWhereTheScanSaysAndSplitTheirRows) {
    TransformedSegment source;
    // With magnitude equal to position, the largest value of an area names its last position.
    for (int p = 0; p < 64; ++p) source.Block(29)[p] = p % 2 ? -p : p;
    PerBlock<AreaSplitMagnitudes> split;
    EXPECT_THAT(Fast(k25).StoreAbsDCTCoeffsAndFindAreaAmpMaxes(source, split)[29], ElementsAre(5, 20, 42, 63));
    std::array<int16_t, 8> lanes;
    split[29][4].Store(lanes.data());
    // Positions 16 to 23 share a row, but an area ends at 20. The lanes that belong to the other
    // area are zero, so a maximum or a sum over the entry needs no mask.
    EXPECT_THAT(lanes, ElementsAre(0, 0, 0, 0, 0, 21, 22, 23));
}

TEST(Statistics, GiveEveryCostlyBlockTheClassesFromItsOwnOn) {
    std::mt19937 random(12);
    for (const DV_Bitrate rate : kBothRates) {
        const int blocks = BlocksPerMacroblock(rate);
        const TransformedSegment source = MeasuredSegment(random, rate, 12);
        Selection selection{.qnos = {3, 6, 9, 12, 15}};
        for (int i = 0; i < 30; ++i) selection.classes[i] = random() % 4;
        Fast coder(rate);
        coder.Record(selection);

        PerBlock<AreaSplitMagnitudes> split;
        SegmentStatistics statistics;
        PerBlock<BlockOptions> table{};
        coder.StoreAbsDCTCoeffsAndFindAreaAmpMaxes(source, split);
        const int total = coder.OptQuantizeDCTAndReturnEncodeStats(selection, source, statistics);
        const int fewest = coder.EncodeStatsAtHighestClassUsingAbsDCTCoeffs(split, source.modes, statistics, table);
        ASSERT_EQ(coder.UpdateEncodeStatsUsingAbsDCTCoeffs(split, source.modes, statistics, table), 0);

        int costlyBits = 0;
        int costly = 0;
        for (int i = 0; i < 5 * blocks; ++i) {
            BlockCoding coding{selection.qnos[i / blocks], source.modes[i], selection.classes[i]};
            // An area of 112 or 80 bits less the 12-bit header leaves 100 or 68; the last two
            // blocks of a macroblock have the small areas.
            const bool isCostly = NaiveStats(source.Block(i), coding).bits > (i % blocks < blocks - 2 ? 100 : 68);
            // A block of class 1 gets three columns, for classes 1, 2 and 3; a cheap block gets
            // none.
            ASSERT_EQ(table[i].count, isCostly ? 4 - coding.blockClass : 0);
            costly += isCostly;
            // Rows of cheap blocks add nothing here, which lets the sum with cheapBits be checked
            // against the total.
            costlyBits += table[i].at[0].bits;
            for (int column = 0; column < table[i].count; ++column, ++coding.blockClass) {
                const BlockStats want = NaiveStats(source.Block(i), coding);
                // A costly block has more than its end code, so nonzero cannot be 0 in this
                // division.
                EXPECT_THAT(table[i].at[column], FieldsAre(want.bits, want.dropped * 64 / want.nonzero));
            }
        }
        EXPECT_GT(costly, 3);
        EXPECT_EQ(statistics.costlyBlocks, costly);
        EXPECT_EQ(statistics.cheapBits + costlyBits, total);

        Choice choice;
        // A budget one bit below the least possible is no error: the choice falls back to the
        // least.
        EXPECT_EQ(OptRDBlended_New(fewest - 1, table, choice), kDVSuccess);
        EXPECT_EQ(choice.bits, fewest);
    }
}

}  // namespace
}  // namespace quarn
