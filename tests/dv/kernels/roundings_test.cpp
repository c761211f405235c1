// Each kernel's rounding is part of its output: files and pictures must come out the same from one release to the next.
#include <gtest/gtest.h>

#include "dv/kernels/kernel_bench.h"

namespace quarn {
namespace {

constexpr int kRounds = 500;

// Takes the hash so far, so one value can run over many blocks and depends on their order. The
// cast keeps a negative sample to 16 bits; without it, sign extension would flip the upper half
// too. Adding the high half carries its changes back down to the low bits.
uint32_t Hash(std::span<const int16_t> values, uint32_t hash) {
    for (const int16_t value : values) hash = (hash ^ static_cast<uint16_t>(value)) * 16777619U + (hash >> 16);
    return hash;
}

// Gives the kernel for one macroblock the signature of a ForwardKernel, so it fits the table
// below. The source is unused and the address empty.
int OneMacroblock(const SegmentSource& /*source*/, KernelPreload& preload, TransformedSegment& segment) {
    FDCT_IntelSSE2_Intrinsics({}, preload, segment);
    return kFormatterOk;
}

TEST(KernelRoundings, ForwardKernelsKeepTheirBits) {
    // The first two kernels share a hash: they must agree to the bit, not just closely.
    const std::pair<ForwardKernel*, uint32_t> cases[] = {{FDCT_IntelSSE2, 0xE6A0F7CA},
                                                         {FDCT_IntelSSE_Intrinsics, 0xE6A0F7CA},
                                                         {OneMacroblock, 0x0E25B8EA},
                                                         {FDCT_NonAsm, 0x3480F827}};
    for (const auto& [kernel, expected] : cases) {
        KernelBench bench(k525_422);
        uint32_t hash = 0;
        for (int seed = 0; seed < kRounds; ++seed) {
            hash = Hash(bench.EncodeInMode(kernel, RandomBlock(0, 255, seed), DctMode(seed % 2)), hash);
        }
        EXPECT_EQ(hash, expected);
    }
}

TEST(KernelRoundings, InverseKernelsKeepTheirBits) {
    const std::pair<InverseKernel*, uint32_t> cases[] = {{IDCT_FullRes_IntelSSE_Intrinsics, 0x5E3B13A5},
                                                         {IDCT_FullRes_RGB_IntelSSE_Intrinsics, 0x1C00B144},
                                                         {IDCT_HalfRes_IntelSSE2_Intrinsics, 0x1FB94574},
                                                         {IDCT_QuarterRes_IntelSSE_Intrinsics, 0xC6EB83FE},
                                                         {IDCT_NonAsm, 0x925AB7C5}};
    for (const auto& [kernel, expected] : cases) {
        // One hash runs through all three formats, so a mismatch names neither the format nor the
        // seed.
        uint32_t hash = 0;
        for (const DVFormat format : {k525_411, k625_420, k525_422}) {
            KernelBench bench(format);
            for (int seed = 0; seed < kRounds; ++seed) {
                // The seed doubles as the mode bits, so 500 rounds meet all 64 settings of the low
                // six.
                bench.Decode(kernel, {RandomBlock(-2000, 2000, seed), RandomBlock(-500, 500, seed)}, seed);
                // Takes in every sample of the preload, also those the kernel did not write.
                hash = Hash(bench.preload.samples, hash);
            }
        }
        EXPECT_EQ(hash, expected);
    }
}

}  // namespace
}  // namespace quarn
