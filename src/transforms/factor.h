// Fixed-point multipliers, and those of Lee's fast DCT. Where a product drops its low bits shows in the last place of
// a result, so a factor carries its rounding with it.
#pragma once

#include "xplat/simd/words.h"

namespace quarn::transforms {

/// Multiplying x gives (((x >> before) * value + bias) >> shift) << after.
struct Factor {
    int value;
    int shift;
    int bias = 0;
    int before = 0;
    int after = 0;

    constexpr Factor Rounded() const { return {value, shift, 1 << (shift - 1), before, after}; }
    /// Rounded, and without the lowest bit of the operand.
    constexpr Factor OfHalf() const { return Factor{.value = value, .shift = shift - 1, .before = 1}.Rounded(); }
    /// Rounded down to a multiple of 2^bits.
    constexpr Factor Truncated(int bits) const { return {.value = value, .shift = shift + bits, .after = bits}; }
};

/// kLeeKOverN is 1 / (2 cos(K pi / N)).
inline constexpr Factor kLee1Over4 = Factor{23170, 15}.Rounded();
inline constexpr Factor kLee1Over8 = Factor{17734, 15}.Rounded();
inline constexpr Factor kLee3Over8 = Factor{21407, 14}.Rounded();
inline constexpr Factor kLee1Over16 = Factor{16705, 15}.Rounded();
inline constexpr Factor kLee3Over16 = Factor{19705, 15}.Rounded();
inline constexpr Factor kLee5Over16 = Factor{29490, 15}.Rounded();
inline constexpr Factor kLee7Over16 = Factor{20995, 13}.Rounded();
inline constexpr Factor kCoarseLee1Over16 = Factor{8352, 14}.Rounded();
inline constexpr Factor kCoarseLee3Over16 = Factor{9852, 14}.Rounded();
inline constexpr Factor kCoarseLee5Over16 = Factor{14745, 14}.Rounded();

template <class Row>
[[gnu::always_inline]] inline Row operator*(const Row& x, Factor factor) {
    return MulShift(x >> factor.before, Row(factor.value), factor.bias, factor.shift) << factor.after;
}

/// Saturates. The bias rides in the multiply-add, so it must fit a word.
[[gnu::always_inline]] inline Words operator*(Words x, Factor factor) {
    const Words operand = x >> factor.before, one(1), pairs = Words::Pairs(factor.value, factor.bias);
    return Pack(MultiplyAdd(InterleaveLow(operand, one), pairs) >> factor.shift,
                MultiplyAdd(InterleaveHigh(operand, one), pairs) >> factor.shift)
           << factor.after;
}

}  // namespace quarn::transforms
