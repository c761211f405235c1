// What the kernels that touch RGB pixels themselves need beyond the formatters' constants.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/rgb_coefficients.h"
#include "formatters/rgb_to_ycbcr.h"

namespace quarn::kernels {

/// Rec.601, with one bit more than the input formatters' matrix.
inline constexpr int kFromRgbBits = 15;
inline constexpr RgbWeights YCoeffs{9798, 19235, 3735};
inline constexpr RgbWeights CbCoeffs{-5655, -11103, 16758};
inline constexpr RgbWeights CrCoeffs{16758, -14033, -2725};

/// The fraction bits of the RgbCoefficients.
inline constexpr int kToRgbBits = 14;

constexpr int AlphaPositionOf(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kArgb ? 0 : 3;
}

}  // namespace quarn::kernels
