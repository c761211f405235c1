// What the kernels that touch host pixels themselves know about them: the order of their components, and the Rec.601
// matrix for RGB that spans the same levels as luma.
#pragma once

#include "zef/data_format_types.h"

namespace quarn::kernels {

/// Places among the four components of a 4:2:2 pixel pair. The second luma sample lies two after the first.
struct PairOrder {
    int y, cb, cr;
};

constexpr PairOrder PairOrderOf(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kCbYCrY ? PairOrder{1, 0, 2} : PairOrder{0, 1, 3};
}

/// Places among the four components of an RGB pixel.
struct RgbOrder {
    int r, g, b, alpha;
};

constexpr RgbOrder RgbOrderOf(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kArgb ? RgbOrder{1, 2, 3, 0} : RgbOrder{2, 1, 0, 3};
}

struct RgbWeights {
    int r, g, b;
};

inline constexpr int kFromRgbBits = 15;
inline constexpr RgbWeights YCoeffs{9798, 19235, 3735};
inline constexpr RgbWeights CbCoeffs{-5655, -11103, 16758};
inline constexpr RgbWeights CrCoeffs{16758, -14033, -2725};

/// Blue and red are luma plus their term, green is luma less both of its terms.
inline constexpr int kToRgbBits = 14;
inline constexpr int kCbToBlue = 28384;
inline constexpr int kCrToRed = 22458;
inline constexpr int kCbToGreen = 5512;
inline constexpr int kCrToGreen = 11439;

/// (level * kLevelTo2_14 - kBlackTo2_14) >> kTo2_14Bits maps 16..235 to 0..1.
inline constexpr int kTo2_14Bits = 12;
inline constexpr int kLevelTo2_14 = 256 * 1197;
inline constexpr int kBlackTo2_14 = 4900743;

}  // namespace quarn::kernels
