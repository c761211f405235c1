// The orthonormal DCT in doubles, straight from its definition: the oracle for every fixed-point transform.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace quarn {

/// Row by row: samples at 8 * y + x, coefficients at 8 * vertical + horizontal frequency.
using ExactBlock = std::array<double, 64>;

/// A basis function of the `size`-point DCT. A position may lie between two samples.
inline double DctBasis(int frequency, double position, int size = 8) {
    return std::sqrt((frequency == 0 ? 1.0 : 2.0) / size) *
           std::cos((2 * position + 1) * frequency * std::numbers::pi / (2 * size));
}

/// weight(to, from) applied along the rows, then along the columns.
template <class Weight>
ExactBlock ApplySeparably(ExactBlock block, Weight weight) {
    for (int pass = 0; pass < 2; ++pass) {
        ExactBlock transposed{};
        for (int to = 0; to < 8; ++to) {
            for (int from = 0; from < 8; ++from) {
                const double factor = weight(to, from);
                for (int line = 0; line < 8; ++line) transposed[8 * to + line] += factor * block[8 * line + from];
            }
        }
        block = transposed;
    }
    return block;
}

inline ExactBlock ExactDct(const ExactBlock& samples) {
    return ApplySeparably(samples, [](int frequency, int position) { return DctBasis(frequency, position); });
}

inline ExactBlock ExactIdct(const ExactBlock& coefficients) {
    return ApplySeparably(coefficients, [](int position, int frequency) { return DctBasis(frequency, position); });
}

}  // namespace quarn
