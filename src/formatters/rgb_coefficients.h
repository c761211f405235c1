// The matrices from YCbCr to studio-range RGB: the published chroma gains times 219/224, with 14 fraction bits. Luma
// passes with a gain of 1, and the green terms are subtracted.
#pragma once

#include <array>

#include "formatters/color_conversion.h"

namespace quarn {

inline constexpr int16_t RedCoeffs601 = 22458;
inline constexpr ChromaWeights GreenCoeffs601 = {5512, 11439};
inline constexpr int16_t BlueCoeffs601 = 28384;
inline constexpr int16_t RedCoeffs709 = 25226;
inline constexpr ChromaWeights GreenCoeffs709 = {3001, 7499};
inline constexpr int16_t BlueCoeffs709 = 29724;

struct RgbCoefficients {
    int16_t crToRed;
    ChromaWeights green;
    int16_t cbToBlue;
};

constexpr RgbCoefficients RgbCoefficientsFor(bool rec601) {
    return rec601 ? RgbCoefficients{RedCoeffs601, GreenCoeffs601, BlueCoeffs601}
                  : RgbCoefficients{RedCoeffs709, GreenCoeffs709, BlueCoeffs709};
}

/// A matrix of the mixed-planar writers, with 16 fraction bits. Luma passes with a gain of 1 here too.
struct MixedPlanarMatrix {
    int32_t crToRed, cbToGreen, crToGreen, cbToBlue;
};

inline constexpr MixedPlanarMatrix kWideChroma601 = {104597, 25675, 53279, 132201};

/// By matrix index, which up to 7 is the matrix code of MPEG-2. The chroma gains are the published ones times 255/224,
/// but for those of 1 and 8.
inline constexpr std::array<MixedPlanarMatrix, 9> YUVToRGBCoefficientMatrix = {{
    {117504, 13954, 34903, 138453},  // Rec.709
    {100904, 12004, 29996, 118896},  // Rec.709 times 219/224
    kWideChroma601,
    kWideChroma601,
    {104448, 24759, 53109, 132798},  // FCC
    kWideChroma601,
    kWideChroma601,
    {117579, 16907, 35559, 136230},  // SMPTE 240M
    {89832, 22048, 45756, 113536},   // Rec.601 times 219/224
}};

}  // namespace quarn
