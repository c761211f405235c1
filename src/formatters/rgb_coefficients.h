// The matrices from YCbCr to studio-range RGB: the published chroma gains times 219/224, with 14 fraction bits. Luma
// passes with a gain of 1, and the green terms are subtracted.
#pragma once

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

}  // namespace quarn
