/*
 * Checks the bit helpers of the segment coder, with expected results written as bytes or as
 * strings of 0 and 1 from the naive coder. Bits count from the top of each byte throughout. The
 * copy test tries every small alignment on random data, while the others use a few chosen cases.
 */
#include <gmock/gmock.h>

#include "dv/segment/bit_array.h"
#include "dv/segment/bit_copy.h"
#include "dv/segment/naive_coder.h"

namespace quarn {
namespace {

using testing::ElementsAre;

TEST(BitArray, WrapsMemoryButCopiesOwnTheirBits) {
    uint8_t memory[10] = {0, 0x03};
    BitArray wrapped(memory, sizeof memory);
    // Any value but 0 sets the bit. Bit 0 is the top of the first byte, giving 0x80, and bit 15
    // the lowest of the second, turning 0x03 into 0x02.
    EXPECT_TRUE(wrapped.SetBit(2, 0) && wrapped.ClearBit(15));
    EXPECT_FALSE(wrapped.SetBit(1, 80) || wrapped.SetBit(1, -1));
    EXPECT_THAT(memory, ElementsAre(0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0));

    const BitArray copy(wrapped);
    BitArray shorter(9);
    // Assignment keeps the target's size: of bits 0 and 14, only bit 0 fits into nine.
    shorter = wrapped;
    wrapped.ClearBits();
    EXPECT_THAT(memory, testing::Each(0));
    EXPECT_EQ(std::pair(copy.GetTotalNumBits(), copy.GetNumActiveBits()), std::pair(80, 2));
    EXPECT_EQ(std::pair(shorter.GetTotalNumBits(), shorter.GetNumActiveBits()), std::pair(9, 1));
}

TEST(CopyBits, MovesExactlyThoseBitsBetweenBuffersThatEndWithThem) {
    std::mt19937 random(4);
    const auto bytesFor = [&](int bits) {
        std::vector<uint8_t> bytes((bits + 7) / 8);
        for (uint8_t& byte : bytes) byte = random();
        return bytes;
    };
    // CopyBits_New takes no source position and starts at bit 64, so it stands in for that last
    // value.
    for (int from = 56; from <= 64; ++from) {
        for (int to = 0; to < 10; ++to) {
            for (int count = 0; count < 42; ++count) {
                // Both buffers end in the byte of their last bit, so reading or writing a further
                // byte would leave the vector.
                const std::vector<uint8_t> source = bytesFor(from + count);
                std::vector<uint8_t> actual = bytesFor(to + count);
                std::vector<uint8_t> expected = actual;
                naive::WriteBits(expected.data(), to, naive::BitsOf(source.data(), from, count));
                ASSERT_EQ(from == 64 ? CopyBits_New(source.data(), actual.data(), to, count)
                                     : CopyBits(source.data(), from, actual.data(), to, count),
                          1);
                ASSERT_EQ(actual, expected) << from << ' ' << to << ' ' << count;
            }
        }
    }
}

TEST(AddEOB, ClosesTheStreamWhileThereIsRoomToSpare) {
    struct Case {
        int count, limit, base, result, countAfter;
        const char* bits;
    };
    // The code 0110 goes in at count - base, and the new count is relative to base: 16 - 12 puts
    // it at bit 4 and gives 8. It must end below the limit, so 6 + 4 fits under 11 but not 10. A
    // lack of room also returns 0, and only the unchanged count tells.
    for (const Case& c : {Case{6, 11, 0, 0, 10, "1111110110000000"}, Case{16, 99, 12, 0, 8, "1111011011111111"},
                          Case{6, 10, 0, 0, 6, "1111111111111111"}, Case{6, 99, -1, -24, 6, "1111111111111111"}}) {
        uint8_t bytes[] = {0xFF, 0xFF};
        int count = c.count;
        EXPECT_EQ(AddEOB(bytes, &count, c.limit, c.base), c.result);
        EXPECT_EQ(count, c.countAfter);
        EXPECT_EQ(naive::BitsOf(bytes, 0, 16), c.bits);
        EXPECT_EQ(AddEOB(nullptr, &count, 99, 0), -24);
        EXPECT_EQ(AddEOB(bytes, nullptr, 99, 0), -24);
    }
}

}  // namespace
}  // namespace quarn
