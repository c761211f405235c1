// Lee's fast inverse DCT. Every inverse class runs this one flow; they differ in the row type and in the factors.
#pragma once

#include "transforms/factor.h"
#include "transforms/rows.h"

namespace quarn::transforms {

/// The multiplications of the 4-point flow.
struct FourPointFactors {
    Factor sum = kLee1Over4;
    Factor outer = kLee1Over8;
    Factor inner = kLee3Over8;
};

/// The 8-point flow is a 4-point flow over the even frequencies and another over sums of neighbouring odd ones.
struct EightPointFactors {
    FourPointFactors even{};
    FourPointFactors odd{};
    Factor oddMiddle = kLee1Over4;
    std::array<Factor, 4> steps = {kLee1Over16, kLee3Over16, kLee5Over16, kLee7Over16};
};

/// Frequencies 0 and 2 arrive times 1 / sqrt(2). Named values are held as Kept, which may be narrower than Row.
template <class Row, class Kept = Row>
[[gnu::always_inline]] inline Rows4<Row> LeeInverse4(const Kept& f0, const Kept& f1, const Kept& f2, const Kept& f3,
                                                     const FourPointFactors& factors) {
    const Kept first = f0 + f2, second = f0 - f2;
    const Kept sum = (f1 + f3) * factors.sum;
    const Kept outer = (f1 + sum) * factors.outer, inner = (f1 - sum) * factors.inner;
    return {first + outer, second + inner, second - inner, first - outer};
}

/// From rows of frequencies 0, 4, 2, 6, 1, 5, 3, 7 to rows of positions. The first two arrive times 1 / sqrt(2).
template <class Row, class Kept = Row>
Rows<Row> LeeInverse8(const Rows<Row>& x, const EightPointFactors& factors) {
    const Kept f0 = x[0], f4 = x[1], f2 = x[2], f6 = x[3], f1 = x[4], f5 = x[5], f3 = x[6], f7 = x[7];
    const Rows4<Row> even = LeeInverse4<Row, Kept>(f0, f2, f4, f6, factors.even);
    const Rows4<Row> odd = LeeInverse4<Row, Kept>(f1, f1 + f3, (f3 + f5) * factors.oddMiddle, f5 + f7, factors.odd);
    Rows<Row> y;
    for (int n = 0; n < 4; ++n) {
        const Kept level = even[n], step = odd[n] * factors.steps[n];
        y[n] = level + step;
        y[7 - n] = level - step;
    }
    return y;
}

/// Weights that supply the 1 / sqrt(2) of frequencies 0 and 4 in both directions, by how often a coefficient needs it.
struct InputWeights {
    int16_t twice, once, never;

    /// For a row of a block in transform order.
    constexpr Lanes OfRow(int row) const {
        const int16_t first = row < 2 ? twice : once, rest = row < 2 ? once : never;
        return {first, first, rest, rest, rest, rest, rest, rest};
    }
};

/// With 15 fraction bits.
inline constexpr InputWeights kInputWeights{16384, 23168, 32767};

}  // namespace quarn::transforms
