// Segments as the encoders that work from counts and energies want them.
#pragma once

#include <algorithm>
#include <numeric>
#include <span>

#include "dv/segment/naive_coder.h"

namespace quarn {

inline constexpr DV_Bitrate kBothRates[] = {DV_Bitrate::k25Mbps, DV_Bitrate::k50Mbps};

inline void Measure(TransformedSegment& source) {
    for (int i = 0; i < kMaxBlocksPerSegment; ++i) {
        const std::span<const int16_t> ac(source.Block(i) + 1, 63);
        source.energies[i] = std::inner_product(ac.begin(), ac.end(), ac.begin(), 0);
        source.counts[i].overflows = std::ranges::count_if(ac, [](int value) { return std::abs(value) > 255; });
    }
}

/// Within the range that a picture can give.
inline TransformedSegment MeasuredSegment(std::mt19937& random, DV_Bitrate rate, double scale) {
    TransformedSegment source = naive::RandomSegment(random, rate, scale);
    for (int16_t& value : source.coefficients) value = std::clamp<int>(value, -511, 511);
    Measure(source);
    return source;
}

}  // namespace quarn
