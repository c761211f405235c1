/*
 * Tests tagged blocks, whose header leads a release back to the allocator that supplied them, and
 * the aligned buffer, which a failed resize must leave empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/guarded_buffer.h"
#include "xplat/ulv/memory/buffer.h"

namespace ulv::memory {
namespace {

bool IsAligned(const void* address) { return reinterpret_cast<uintptr_t>(address) % 16 == 0; }

TEST(TaggedBlock, HoldsAlignedDataAndIsFoundAgainFromAnyStart) {
    constexpr size_t kDataBytes = 100;
    for (size_t start = 0; start < 16; ++start) {
        SCOPED_TRACE(start);
        quarn::GuardedBuffer block(BlockBytes(kDataBytes).value_or(0), start);
        unsigned char* data = TagBlock(block.data(), kHostTag);
        std::fill_n(data, kDataBytes, 0);
        // The data starts 17 to 32 bytes in, wherever a 16-byte boundary falls. For start 5 that
        // is 27, and the byte before the data holds 27 - 17 = 10.
        EXPECT_EQ(data, block.data() + 32 - start);
        EXPECT_EQ(data[-1], 15 - start);
        EXPECT_EQ(BlockOf(data), block.data());
        EXPECT_EQ(std::string(block.data(), block.data() + 4), "ZEF ");
        EXPECT_TRUE(block.GuardsIntact());
    }
}

TEST(TaggedBlock, ReturnsToTheSourceThatItsTagNames) {
    // The sanitizers see a leak or a mismatched release.
    unsigned char* data = ulv_malloc(5);
    EXPECT_EQ(TagOf(BlockOf(data)), kMallocTag);
    ulv_free(data);
    ulv_free(TagBlock(new unsigned char[64], kArrayNewTag));
    ulv_free(nullptr);
    EXPECT_EQ(impl::ulv_malloc_zef_impl(64, kAlign16), nullptr);

    quarn::GuardedBuffer foreign(64);
    // The release runs in a child process, so the parent's buffer is untouched.
    EXPECT_DEATH(ulv_free(TagBlock(foreign.data(), kHostTag)), "This should never happen");
}

TEST(AlignedBuffer, ResizesAndIsEmptyAfterASizeThatWraps) {
    buffer<unsigned char, mlc_allocator<kAlign16>> bytes;
    for (size_t size : {1, 1000, 17}) {
        ASSERT_TRUE(bytes.resize(size));
        EXPECT_EQ(bytes.size(), size);
        EXPECT_TRUE(IsAligned(bytes.align_buf()));
        std::fill_n(bytes.align_buf(), size, 0xFF);
    }
    // Adding 32 to this size gives exactly zero.
    EXPECT_FALSE(bytes.resize(SIZE_MAX - 31));
    EXPECT_EQ(bytes.size(), 0u);
    // Doubled to bytes, this count wraps to 2.
    EXPECT_FALSE(buffer<int16_t>().resize(SIZE_MAX / 2 + 2));
}

}  // namespace
}  // namespace ulv::memory
