/*
 * Checks the small helpers around a frame: clearing an area without touching its surroundings, the
 * calls that end a frame, and the copying of a test block.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "dv/kernels/kernel_bench.h"

namespace quarn {
namespace {

TEST(FrameRoutines, ClearExactlyTheArea) {
    const std::array<uint8_t, kSegmentBytes> segment{};
    for (ClearKernel* clear :
         {ClearDctArea_IntelSSE_Intrinsics, ClearDctArea_AMD_MMX_Ext_Intrinsics, ClearDctArea_NonAsm}) {
        GuardedBuffer area(3840);
        clear(area.data(), area.size(), segment.data());
        IDCT_FrameDone_IntelSSE_Intrinsics();
        IDCT_FrameDone_NonAsm();
        EXPECT_EQ(std::ranges::count(area.Span(), 0), 3840);
        EXPECT_TRUE(area.GuardsIntact());
    }
}

TEST(FrameRoutines, ExtractATestBlock) {
    std::array<uint8_t, 128> ramp;
    std::iota(ramp.begin(), ramp.end(), 0);
    std::array<uint8_t, 128> copied{};
    std::array<uint8_t, 128> compacted = ramp;
    IDCT_ExtractTestBlock_IntelSSE_Intrinsics(ramp.data(), copied.data());
    // The scalar version works within its destination and is given no source here. It gathers the
    // even bytes in the first half, so byte 5 becomes 10, and leaves the second half alone.
    IDCT_ExtractTestBlock_NonAsm(nullptr, compacted.data());
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(copied[i], i < 64 ? i : 0);
        EXPECT_EQ(compacted[i], i < 64 ? 2 * i : i);
    }
}

}  // namespace
}  // namespace quarn
