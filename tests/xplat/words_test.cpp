/*
 * Transposes an 8x8 block numbered 0 to 63 and checks each position.
 */
#include "xplat/simd/words.h"

#include <gtest/gtest.h>

#include <numeric>

namespace quarn {
namespace {

TEST(Words, TransposeSwapsRowsAndColumns) {
    std::array<int16_t, 64> samples;
    std::iota(samples.begin(), samples.end(), 0);
    WordBlock block;
    for (int row = 0; row < 8; ++row) block[row] = Words::Load(&samples[8 * row]);

    block = Transpose(block);

    for (int row = 0; row < 8; ++row) block[row].Store(&samples[8 * row]);
    // Index 10 is row 1, column 2, and must hold 2 * 8 + 1 = 17.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(samples[i], i % 8 * 8 + i / 8);
}

}  // namespace
}  // namespace quarn
