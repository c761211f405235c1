// The tables through which the scalar kernels clamp levels.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarn {

inline constexpr int kClipTableReach = 1024;
using ClipTable = std::array<uint8_t, 2 * kClipTableReach>;

constexpr ClipTable MakeClipTable(int low, int high) {
    ClipTable table{};
    for (int i = 0; i < 2 * kClipTableReach; ++i) table[i] = std::clamp(i - kClipTableReach, low, high);
    return table;
}

inline constexpr ClipTable sClipToUChar = MakeClipTable(0, 255);
inline constexpr ClipTable sClipTo1_254 = MakeClipTable(1, 254);
inline constexpr ClipTable sClipTo0_254 = MakeClipTable(0, 254);

// To be indexed from -kClipTableReach to kClipTableReach - 1.
inline constexpr const uint8_t* gClipToUChar = &sClipToUChar[kClipTableReach];
inline constexpr const uint8_t* gClipTo1_254 = &sClipTo1_254[kClipTableReach];
inline constexpr const uint8_t* gClipTo0_254 = &sClipTo0_254[kClipTableReach];

/// Takes any value: a damaged block can decode far beyond the table.
constexpr uint8_t Clip(const uint8_t* table, int value) {
    return table[std::clamp(value, -kClipTableReach, kClipTableReach - 1)];
}

}  // namespace quarn
