/*
 * Checks the forward kernels, which turn the samples of a segment into weighted coefficients and
 * also record each block's energy, transform mode and overflows. Hard blocks are compared with a
 * transform in doubles and with statistics recomputed in plain integers; a few others have known
 * answers. The bench presents the same block everywhere, so one block's result can speak for the
 * segment. The last tests follow how the kernels ask the formatter for macroblocks and when they
 * stop.
 */
#include <gmock/gmock.h>

#include "dv/kernels/exact_transforms.h"

namespace quarn {
namespace {

using testing::Each;

TEST(ForwardKernels, AreWithinOneOfTheStandardInBothModes) {
    KernelBench bench(k525_422);
    for (ForwardKernel* kernel : {FDCT_IntelSSE2, FDCT_NonAsm}) {
        for (const Block& levels : HardBlocks()) {
            for (const DctMode mode : {kDct88, kDct248}) {
                const Block coefficients = bench.EncodeInMode(kernel, levels, mode);
                const ExactBlock exact = ExactForward(levels, mode);
                ASSERT_EQ(bench.segment.modes[0], mode);
                for (int s = 0; s < 64; ++s) {
                    ASSERT_NEAR(coefficients[s], exact[s], 1) << mode << ' ' << s << testing::PrintToString(levels);
                }
            }
        }
    }
}

TEST(ForwardKernels, MeasureAndClassifyEveryBlock) {
    // The second argument of `term` is 1 on even lines and -1 on odd ones, so multiplying by it
    // yields the difference between the fields.
    const auto sumOf = [](const Block& block, auto term) {
        int64_t sum = 0;
        for (int i = 0; i < 64; ++i) sum += term(block[i], i / 8 % 2 ? -1 : 1);
        return sum;
    };
    KernelBench bench(k525_422);
    for (const Block& levels : HardBlocks()) {
        const int64_t sum = sumOf(levels, [](int level, int) { return level; });
        const int64_t difference = sumOf(levels, std::multiplies());
        const int64_t energy = sumOf(levels, [](int level, int) { return level * level; }) - sum * sum / 64;
        for (ForwardKernel* kernel : {FDCT_IntelSSE2, FDCT_NonAsm}) {
            bench.segment = {};
            const Block c = bench.Encode(kernel, levels);
            // Counting starts after the DC coefficient, which doesn't take part in overflows.
            const auto overflows = std::count_if(c.begin() + 1, c.end(), [](int ac) { return std::abs(ac) > 255; });
            ASSERT_EQ(bench.segment.energies[19], energy);
            // Field mode wins when the difference between the fields holds at least a twentieth of
            // the energy. A flat block would pass as 0 <= 0, so it is excluded by hand and stays
            // in frame mode.
            ASSERT_EQ(bench.segment.modes[19], energy != 0 && energy <= 20 * (difference * difference / 64));
            ASSERT_EQ(bench.segment.counts[19].overflows, overflows);
            if (kernel == FDCT_NonAsm) continue;
            ASSERT_EQ(bench.segment.classes[19], overflows ? 3 : 2);
            // A 4:2:2 segment has five macroblocks of four blocks, hence 20 bits, and block 19 is
            // the last.
            ASSERT_EQ(bench.segment.bigAmplitudeMask, overflows ? 0xFFFFFU : 0U);
        }
    }
}

TEST(ForwardKernels, GiveTheKnownCoefficients) {
    const auto sparse = [](std::initializer_list<std::pair<int, int16_t>> values) {
        Block block{};
        for (const auto& [position, value] : values) block[position] = value;
        return block;
    };
    const auto everywhere = [](int, int) { return true; };
    KernelBench bench;
    EXPECT_EQ(bench.Encode(FDCT_IntelSSE2, TwoLevelBlock(0, 254, everywhere)), sparse({{0, 252}}));
    EXPECT_EQ(bench.Encode(FDCT_IntelSSE2, TwoLevelBlock(0, 1, everywhere)), sparse({{0, -254}}));
    // Even lines lie 72 above 128 and odd ones 72 below, so the DC is 0 and the field difference
    // is 64 * 72 / 8, halved by its weight to 288.
    EXPECT_EQ(bench.Encode(FDCT_IntelSSE2, TwoLevelBlock(200, 56, [](int, int y) { return y % 2; })),
              sparse({{1, 288}}));
    // The mean of 127.5 is half a level under 128, which gives a DC of -0.5 * 8 / 4 = -1.
    EXPECT_EQ(bench.Encode(FDCT_IntelSSE2, TwoLevelBlock(254, 1, [](int x, int) { return x / 4; })),
              sparse({{0, -1}, {1, 450}, {6, -145}, {15, 91}, {28, -66}}));
    EXPECT_EQ(bench.segment.bigAmplitudeMask, 0x3FFFFFFFU);
}

TEST(ForwardKernels, ATieBetweenTheEnergiesGoesToTheFields) {
    // Fields 2 apart give 64 between them; the two pairs add 2 (24^2 + 4^2 + 4^2) = 19 * 64.
    Block levels = TwoLevelBlock(100, 102, [](int, int y) { return y % 2; });
    const int deviations[] = {24, -24, 4, -4, 4, -4};
    for (int x = 0; x < 6; ++x) levels[x] += deviations[x];
    KernelBench bench;
    bench.Encode(FDCT_IntelSSE2, levels);
    EXPECT_THAT(bench.segment.energies, Each(20 * 64));
    EXPECT_THAT(bench.segment.modes, Each(kDct248));

    // This adds 2 to the energy and nothing to the field difference, so 1282 exceeds the limit of
    // 20 * 64 = 1280.
    ++levels[6];
    --levels[7];
    bench.Encode(FDCT_IntelSSE2, levels);
    EXPECT_THAT(bench.segment.modes, Each(kDct88));
}

TEST(ForwardKernels, AskForEachMacroblockUntilTheFormatterFails) {
    for (ForwardKernel* kernel : {FDCT_IntelSSE2, FDCT_IntelSSE_Intrinsics, FDCT_NonAsm}) {
        KernelBench bench(k525_411, {.type = DF_ComponentType_t::kUShort2_14});
        bench.Encode(kernel, {});
        EXPECT_EQ(bench.result, kFormatterOk);
        ASSERT_EQ(bench.reader.sources.size(), 5U);
        // The fifth origin is (128, 64); a deep pixel takes 4 bytes and a packed row 2880.
        EXPECT_EQ(bench.reader.sources[4], bench.buffer.data() + 64 * 2880 + 128 * 4);

        bench.reader.result = kFormatterBadFieldOrder;
        bench.Encode(kernel, {});
        EXPECT_EQ(bench.result, kFormatterBadFieldOrder);
        // The sources pile up over both runs: five from the first, then the one request that
        // failed.
        EXPECT_EQ(bench.reader.sources.size(), 6U);
    }
}

TEST(ForwardKernels, ASingleMacroblockStillHasItsModeDecided) {
    const Block combed = TwoLevelBlock(200, 56, [](int, int y) { return y % 2; });
    for (ForwardKernel* kernel : {FDCT_IntelSSE2, FDCT_IntelSSE, FDCT_NonAsm}) {
        KernelBench bench;
        // The SSE kernels read a single macroblock straight from the picture and never call the
        // reader, while the scalar one calls it once. Both places therefore hold the same block.
        std::memcpy(bench.buffer.data(), combed.data(), sizeof combed);
        bench.reader.block = combed;
        bench.segment.modes.fill(-1);
        kernel({KernelBench::kOrigins.data(), &bench.reader, true}, bench.preload, bench.segment);
        EXPECT_EQ(bench.reader.sources.size(), kernel == FDCT_NonAsm ? 1U : 0U);
        EXPECT_EQ(bench.Coefficients(0)[1], 288);
        EXPECT_EQ(bench.segment.modes[0], kDct248);
        // Block 6 would be the first of a second macroblock, so its mark must survive.
        EXPECT_EQ(bench.segment.modes[6], -1);
    }
}

}  // namespace
}  // namespace quarn
