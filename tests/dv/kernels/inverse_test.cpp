/*
 * Checks the inverse kernels, which turn coded macroblocks into samples in 64ths, keep them in the
 * slots of the preload and hand them to a formatter. Accuracy is measured against a transform in
 * doubles, and the kernels are then compared with each other, since they differ in rounding,
 * clamping and the order in which they store chroma. Others cover coefficient order, reduced sizes
 * and the kernel that writes straight into planes.
 */
#include <gmock/gmock.h>

#include "dv/kernels/clip_tables.h"
#include "dv/kernels/exact_transforms.h"

namespace quarn {
namespace {

using testing::Each;
using enum DF_Resolution_t;
using enum DF_BufferFieldOrder_t;

// One bit for each of the six blocks, so `mode * kAll248` puts all of them in the same mode.
constexpr uint32_t kAll248 = 0x3F;

int FoldedIndex(int sample) {
    const int y = sample / 8;
    return 32 * (sample % 8 / 4) + 4 * (y < 4 ? 2 * y : 2 * (7 - y) + 1) + sample % 4;
}

TEST(InverseKernels, MatchTheStandardOnTheHardestBlocks) {
    KernelBench bench;
    for (const Block& levels : HardBlocks()) {
        for (const DctMode mode : {kDct88, kDct248}) {
            const Block coded = CodedExactly(levels, mode);
            ExactBlock exact = ExactInverse(coded, mode);
            // The kernels clamp what they store, so the exact levels must be clamped before they
            // are compared.
            for (double& level : exact) level = std::clamp(level, 0.0, 255.0);
            for (InverseKernel* kernel :
                 {IDCT_FullRes_IntelSSE_Intrinsics, IDCT_FullRes_RGB_IntelSSE_Intrinsics, IDCT_NonAsm}) {
                bench.Decode(kernel, {coded}, mode * kAll248);
                const Block decoded = bench.Slot(3);
                for (int i = 0; i < 64; ++i) {
                    ASSERT_NEAR(decoded[i] / 64.0, exact[i], 1.5) << mode << ' ' << i << testing::PrintToString(levels);
                    ASSERT_NEAR(decoded[i] / 64.0, levels[i], 5);
                }
            }
        }
    }
}

TEST(InverseKernels, AgreeOnEachBlockAndDifferInHowTheyStoreIt) {
    constexpr uint32_t kModes = 0b100110;
    const std::vector<Block> blocks = RandomMacroblock(kModes, 1);
    KernelBench plain;
    KernelBench bench;
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        // In this layout the sixth block goes to slot 6 and slot 5 is never written.
        const int slot = b == 5 ? 6 : b;
        // Decoding the block alone puts it in every slot, so slot 0 shows its samples unfolded and
        // at full precision.
        plain.Decode(IDCT_FullRes_RGB_IntelSSE_Intrinsics, {blocks[b]}, (kModes >> b & 1) * kAll248);
        const Block fine = plain.Slot(0);
        const auto samplesOf = [&](InverseKernel* kernel) {
            bench.Decode(kernel, blocks, kModes);
            EXPECT_THAT(bench.Slot(5), Each(KernelBench::kUnwritten));
            return bench.Slot(slot);
        };
        const Block rgb = samplesOf(IDCT_FullRes_RGB_IntelSSE_Intrinsics);
        const Block ycbcr = samplesOf(IDCT_FullRes_IntelSSE_Intrinsics);
        const Block scalar = samplesOf(IDCT_NonAsm);
        for (int i = 0; i < 64; ++i) {
            // Samples at the ends of the range are left out, as the kernels may clamp them
            // differently.
            if (fine[i] == 0 || fine[i] > 254 * 64) continue;
            const int at = b < 4 ? i : FoldedIndex(i);
            EXPECT_EQ(rgb[at], fine[i]);
            // Luma is rounded to whole levels, whereas chroma only gets the half added and keeps
            // its fraction: 100 becomes 128 as luma and 132 as chroma.
            EXPECT_EQ(ycbcr[at], (fine[i] + 32) & (b < 4 ? ~63 : ~0));
            EXPECT_NEAR(scalar[i], ycbcr[at], 64);
        }
    }
}

TEST(InverseKernels, TakeBothCoefficientOrdersAndReturnTheFormattersResult) {
    const std::vector<Block> blocks = RandomMacroblock(0b010101, 2);
    for (InverseKernel* kernel :
         {IDCT_FullRes_IntelSSE_Intrinsics, IDCT_FullRes_RGB_IntelSSE_Intrinsics, IDCT_HalfRes_IntelSSE2_Intrinsics,
          IDCT_QuarterRes_IntelSSE_Intrinsics, IDCT_NonAsm}) {
        KernelBench bench(k525_422);
        bench.Decode(kernel, blocks, 0b010101);
        const auto fromScanOrder = bench.preload.samples;
        EXPECT_THAT(bench.Slot(4), Each(KernelBench::kUnwritten));

        // The bench now lays out the same coefficients by columns, so the samples must come out
        // identical.
        bench.order = CoefficientOrder::kColumns;
        bench.writer.result = kFormatterNoMemory;
        bench.Decode(kernel, blocks, 0b010101, {16, 8});
        EXPECT_EQ(bench.preload.samples, fromScanOrder);
        EXPECT_EQ(bench.result, kFormatterNoMemory);
        EXPECT_THAT(bench.writer.destinations,
                    testing::ElementsAre(bench.buffer.data(), bench.buffer.data() + 8 * 1440 + 32));
    }
}

TEST(InverseKernels, SomeStopAt254WhenThereIsAGap) {
    const std::pair<InverseKernel*, int> cases[] = {{IDCT_FullRes_IntelSSE_Intrinsics, 254},
                                                    {IDCT_NonAsm, 254},
                                                    {IDCT_FullRes_RGB_IntelSSE_Intrinsics, 255},
                                                    {IDCT_HalfRes_IntelSSE2_Intrinsics, 255}};
    KernelBench gapped(k525_411, {.fields = kSeparateUpperFirst}, 0, 100);
    KernelBench interleaved(k525_411, {}, 0, 100);
    for (const auto& [kernel, limit] : cases) {
        // A DC of 32000 stands for 500, which is 500 * 4 / 8 + 128 = 378 as a level and so is sure
        // to be clamped.
        gapped.Decode(kernel, {{32000}}, 0);
        interleaved.Decode(kernel, {{32000}}, 0);
        EXPECT_EQ(gapped.Slot(0)[0], 64 * limit);
        EXPECT_EQ(interleaved.Slot(0)[0], 64 * 255);
    }
}

TEST(InverseKernels, TheScalarOneClampsTheLargestCoefficientsRightly) {
    KernelBench bench;
    for (int sample = 0; sample < 2 * 64; ++sample) {
        const auto mode = DctMode(sample / 64);
        Block coded;
        // Each coefficient is as large as it can be, with the sign that makes all of them add up
        // at one sample.
        for (int s = 0; s < 64; ++s) coded[s] = Basis(mode, kScanPlace[mode][s], sample % 64) > 0 ? 32767 : -32768;
        bench.Decode(IDCT_NonAsm, {coded}, mode * kAll248);
        const ExactBlock exact = ExactInverse(coded, mode);
        for (int i = 0; i < 64; ++i) ASSERT_NEAR(bench.Slot(0)[i] / 64.0, std::clamp(exact[i], 0.0, 255.0), 2);
    }
    EXPECT_EQ(gClipTo1_254[-1024], 1);
    EXPECT_EQ(gClipTo1_254[1023], 254);
}

TEST(PlanarKernel, PutsEachBlockInItsPlaceAndWritesNothingElse) {
    const std::vector<Block> blocks = RandomMacroblock(0b011010, 3);
    // The first macroblock is 32 by 8 pixels and the second, at the right edge, 16 by 16. Both end
    // at the last line, so an overrun would reach the next plane.
    for (const macroBlockOffsets origin : {macroBlockOffsets{672, 472, 0}, macroBlockOffsets{704, 464, 1}}) {
        KernelBench bench(k525_411, {.fields = kSeparateLowerFirst}, 0, origin.special * 100);
        bench.Decode(IDCT_FullRes_IntelSSE_Intrinsics, blocks, 0b011010);
        // The planes follow one another: luma 720 wide, then two of chroma, each 192 wide. Bytes
        // outside the macroblock must keep the guard value.
        std::vector<uint8_t> expected((720 + 2 * 192) * 480, GuardedBuffer::kGuard);
        const int width = origin.special ? 16 : 32;
        for (int i = 0; i < 256; ++i) {
            const int x = i % width;
            const int y = i / width;
            expected[(origin.y + y) * 720 + origin.x + x] = bench.Slot(x / 8 + y / 8 * 2)[y % 8 * 8 + x % 8] / 64;
            // One chroma sample spans four pixels. In the 16 by 16 shape the lower eight lines
            // come from the right half of the block, so pixel (6, 9) uses sample 8 + 4 + 1 = 13.
            const int chroma = FoldedIndex(y % 8 * 8 + y / 8 * 4 + x / 4);
            const int cb = 720 * 480 + (origin.y + y) * 192 + (origin.x + x) / 4;
            expected[cb] = bench.Slot(6)[chroma] / 64;
            expected[cb + 192 * 480] = bench.Slot(4)[chroma] / 64;
        }

        GuardedBuffer planes(expected.size());
        IDCT_FullRes_IntelSSE_Intrinsics_WithFilter(bench.Coded(blocks, 0b011010), bench.preload, origin,
                                                    {planes.data(), 720, 480});
        EXPECT_TRUE(std::ranges::equal(planes.Span(), expected));
        EXPECT_TRUE(planes.GuardsIntact());
    }
}

TEST(InverseKernels, TheScalarOneReducesByLeavingSamplesOut) {
    struct Case {
        DVFormat format;
        DF_Resolution_t resolution;
        DF_BufferFieldOrder_t fields;
        int slot, firstLine, lineStep, columnStep;
    };
    const Case cases[] = {
        {k525_411, kHalf, kUpperOnly, 1, 1, 2, 2},    {k525_411, kHalf, kLowerOnly, 6, 0, 2, 1},
        {k525_411, kQuarter, kUpperOnly, 4, 1, 4, 2}, {k625_420, kHalf, kUpperOnly, 6, 1, 2, 2},
        {k625_420, kQuarter, kLowerOnly, 4, 0, 2, 4}, {k525_422, kQuarter, kLowerOnly, 3, 0, 4, 4},
    };
    const std::vector<Block> blocks = RandomMacroblock(0, 4);
    for (const Case& c : cases) {
        KernelBench full(c.format);
        KernelBench reduced(c.format, {.resolution = c.resolution, .fields = c.fields});
        full.Decode(IDCT_NonAsm, blocks, 0);
        reduced.Decode(IDCT_NonAsm, blocks, 0);
        Block expected;
        expected.fill(KernelBench::kUnwritten);
        for (int y = c.firstLine, i = 0; y < 8; y += c.lineStep) {
            for (int x = 0; x < 8; x += c.columnStep) expected[i++] = full.Slot(c.slot)[8 * y + x];
        }
        EXPECT_EQ(reduced.Slot(c.slot), expected) << &c - cases;
    }
}

}  // namespace
}  // namespace quarn
