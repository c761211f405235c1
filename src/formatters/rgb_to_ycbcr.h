// The matrices from studio-range RGB to studio-range YCbCr.
#pragma once

#include <cstdint>

namespace quarn {

inline constexpr int kRgbWeightBits = 14;

struct RgbWeights {
    int16_t r, g, b;
};

/// The luma weights sum to one and those of each chroma row to zero; chroma has the gain 224 / 219.
struct RgbToYCbCrMatrix {
    RgbWeights y, cb, cr;
};

inline constexpr RgbToYCbCrMatrix kRgbToYCbCr601{{4899, 9617, 1868}, {-2828, -5551, 8379}, {8379, -7016, -1363}};
inline constexpr RgbToYCbCrMatrix kRgbToYCbCr709{{3483, 11718, 1183}, {-1920, -6459, 8379}, {8379, -7611, -768}};

constexpr const RgbToYCbCrMatrix& RgbToYCbCr(bool rec601) { return rec601 ? kRgbToYCbCr601 : kRgbToYCbCr709; }

}  // namespace quarn
