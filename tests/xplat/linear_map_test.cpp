/*
 * Checks the SIMD map against plain 64-bit arithmetic at 49153 consecutive inputs for each gain
 * and bias.
 */
#include "xplat/simd/linear_map.h"

#include <gtest/gtest.h>

#include <bit>

namespace quarn {
namespace {

void ExpectExact(LinearMap map, int64_t gain, int bias, int lowest) {
    for (int x = lowest; x <= lowest + 49152; ++x) {
        const auto lanes = std::bit_cast<std::array<int16_t, 8>>(map(Words(x)));
        // The checked lane moves with x, so eight inputs in a row cover all eight lanes.
        ASSERT_EQ(lanes[x & 7], static_cast<int16_t>((x * gain + bias) >> 16)) << gain << " at " << x;
    }
}

TEST(LinearMap, IsExactOverItsWholeRange) {
    ExpectExact(LinearMap(4, -4), 4, -4, 0);  // The longest lead.
    ExpectExact(LinearMap(38304, -78411904), 38304, -78411904, 0);
    ExpectExact(LinearMap(65532, 2105344, -16384), 65532, 2105344, -16384);
}

}  // namespace
}  // namespace quarn
