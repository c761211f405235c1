// Signed 2.14 components from levels with eight fraction bits: 16..235 becomes 0..16384, and chroma 16..240 becomes
// -8192..8192.
#pragma once

#include <cstdint>

namespace quarn {

inline constexpr int Y_S214_Mul_Const = 1197;
inline constexpr int Y_S214_Add_Const = 4900743;

/// For luma, and for R, G and B.
constexpr int16_t FixedOfLuma(uint16_t level) {
    return static_cast<int16_t>((level * Y_S214_Mul_Const - Y_S214_Add_Const) >> 12);
}

/// Chroma: (level * (C_S214_Mul_Const_1 + C_S214_Mul_Const_2) - C_S214_Add_Const) >> 17.
inline constexpr int C_S214_Mul_Const_1 = 32767;
inline constexpr int C_S214_Mul_Const_2 = 4682;
inline constexpr int C_S214_Add_Const = 1227067392;

inline constexpr int16_t kOne2_14 = 0x4000;

}  // namespace quarn
