#include "xplat/simd/linear_map.h"

#include <gtest/gtest.h>

#include <bit>

namespace quarn {
namespace {

template <int kGain, int kBias, int kLowest>
void ExpectExact() {
    constexpr LinearMap kMap(kGain, kBias, kLowest);
    for (int x = kLowest; x <= kLowest + 49152; ++x) {
        const auto lanes = std::bit_cast<std::array<int16_t, 8>>(kMap(Words(x)));
        ASSERT_EQ(lanes[x & 7], static_cast<int16_t>((int64_t{x} * kGain + kBias) >> 16)) << kGain << " at " << x;
    }
}

TEST(LinearMap, IsExactOverItsWholeRange) {
    ExpectExact<4, -4, 0>();  // The longest lead.
    ExpectExact<38304, -78411904, 0>();
    ExpectExact<65532, 2105344, -16384>();
}

}  // namespace
}  // namespace quarn
