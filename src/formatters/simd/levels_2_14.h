// The 2.14 mappings on eight unsigned levels with eight fraction bits, exact within 16-bit lanes.
#pragma once

#include "formatters/fixed_2_14.h"
#include "xplat/simd/linear_map.h"

namespace quarn::output {

/// For luma and for R, G and B. The lowest bit of a level takes no part.
inline Words LumaTo2_14(Words levels) {
    constexpr LinearMap kOfHalfLevels(Y_S214_Mul_Const * 32, -(Y_S214_Add_Const + 1) / 2 * 32);
    return kOfHalfLevels(ShiftRightUnsigned(levels, 1));
}

inline Words ChromaTo2_14(Words levels) {
    // The 32-bit difference is taken half by half; flipping the top bits makes the comparison unsigned.
    const Words gain(C_S214_Mul_Const_1 + C_S214_Mul_Const_2);
    const Words borrow = ((levels * gain) ^ Words(0x8000)) < Words(C_S214_Add_Const ^ 0x8000);
    return (MulHighUnsigned(levels, gain) - Words(C_S214_Add_Const >> 16) + borrow) >> 1;
}

}  // namespace quarn::output
