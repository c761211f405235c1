// The 2.14 mappings on eight unsigned levels with eight fraction bits, exact within 16-bit lanes.
#pragma once

#include "formatters/fixed_2_14.h"
#include "xplat/simd/words.h"

namespace quarn::output {

/// For luma and for R, G and B. The lowest bit of a level takes no part.
inline Words LumaTo2_14(Words levels) {
    // With h = level / 2 the result is floor((h * gain - bias) / 2048). Adding `lead` to h turns the bias into a whole
    // number of output steps, which leaves a single high product.
    constexpr int kBias = (Y_S214_Add_Const + 1) / 2;
    constexpr int kLead = [] {
        int lead = 0;
        while ((lead * Y_S214_Mul_Const + kBias) % 2048 != 0) ++lead;
        return lead;
    }();
    return MulHighUnsigned(ShiftRightUnsigned(levels, 1) + Words(kLead), Words(Y_S214_Mul_Const * 32)) -
           Words((kLead * Y_S214_Mul_Const + kBias) / 2048);
}

inline Words ChromaTo2_14(Words levels) {
    // The 32-bit difference is taken half by half; flipping the top bits makes the comparison unsigned.
    const Words gain(C_S214_Mul_Const_1 + C_S214_Mul_Const_2);
    const Words borrow = ((levels * gain) ^ Words(0x8000)) < Words(C_S214_Add_Const ^ 0x8000);
    return (MulHighUnsigned(levels, gain) - Words(C_S214_Add_Const >> 16) + borrow) >> 1;
}

}  // namespace quarn::output
