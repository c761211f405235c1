// An 8 x 8 block and the three orders that its coefficients come in: raster, zig-zag scan, and transform order, which
// is raster order with the six index bits reversed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quarn::transforms {

inline constexpr int kBlockValues = 64;
using Block = std::array<int16_t, kBlockValues>;
using Permutation = std::array<uint8_t, kBlockValues>;

inline constexpr uint8_t kSkippedBlock = 0;
inline constexpr uint8_t kLumaBlock = 1;

/// The scan position of each raster position, as in ITU-T T.81.
inline constexpr Permutation ZigZagOrder88 = [] {
    Permutation order{};
    uint8_t next = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        for (int step = std::max(0, diagonal - 7); step <= std::min(diagonal, 7); ++step) {
            const int row = diagonal % 2 ? step : diagonal - step;
            order[8 * row + diagonal - row] = next++;
        }
    }
    return order;
}();

/// Between raster and transform order, in either direction.
inline constexpr Permutation BitReversal = [] {
    Permutation order{};
    for (int i = 0; i < kBlockValues; ++i) {
        for (int bit = 0; bit < 6; ++bit) order[i] |= (i >> bit & 1) << (5 - bit);
    }
    return order;
}();

inline Block BlockAt(const int16_t* blocks, size_t index) {
    Block block;
    std::copy_n(blocks + index * kBlockValues, kBlockValues, block.begin());
    return block;
}

inline Block Gather(const Block& block, const Permutation& from) {
    Block result;
    for (int i = 0; i < kBlockValues; ++i) result[i] = block[from[i]];
    return result;
}

inline Block Scatter(const Block& block, const Permutation& to) {
    Block result;
    for (int i = 0; i < kBlockValues; ++i) result[to[i]] = block[i];
    return result;
}

/// Wraps at 16 bits.
inline Block ShiftedLeft(Block block, int bits) {
    for (int16_t& value : block) value = static_cast<int16_t>(value << bits);
    return block;
}

}  // namespace quarn::transforms
