// Conversion between Rec.601 and Rec.709 YCbCr. A converter's colour space is the one that it converts to; with any
// other it only clamps. Outputs may be the inputs, and nothing beyond the frame width is read or written.
#pragma once

#include "formatters/output_request.h"

namespace quarn {

struct ChromaWeights {
    int16_t cb = 0;
    int16_t cr = 0;
};

// What centred chroma takes from luma, in units of 2^-17, and adds to chroma, in units of 2^-18, on the way to
// Rec.709. On the way to Rec.601 the signs are the opposite.
inline constexpr ChromaWeights mmx_Y_ConvCoeff_709 = {15145, 27255};
inline constexpr ChromaWeights mmx_Cb_ConvCoeff_709 = {4886, 30046};
inline constexpr ChromaWeights mmx_Cr_ConvCoeff_709 = {19674, 6639};
inline constexpr ChromaWeights mmx_Y_ConvCoeff_601 = {13017, 25126};
inline constexpr ChromaWeights mmx_Cb_ConvCoeff_601 = {2660, 29007};
inline constexpr ChromaWeights mmx_Cr_ConvCoeff_601 = {18993, 4352};

class BaseColorConversion : public Formatter {
public:
    /// The portable macroblock writers leave the colours as they are.
    virtual void PerformColorConversion(const uint16_t* /*src*/, uint16_t* /*dst*/, uint16_t /*mbCount*/,
                                        const OutPutFormattingStruct*) const {}

    /// One row of 4:2:2 planes, of which the low twelve bits count. Returns 1 for a null pointer, else 0.
    int PerformPlanarColorConversion_10Bit(const uint16_t* yIn, const uint16_t* cbIn, const uint16_t* crIn,
                                           uint16_t* yOut, uint16_t* cbOut, uint16_t* crOut) const;
};

/// With a null pointer an operation does nothing.
class OptColorConversion : public Formatter {
public:
    /// Macroblocks with 4:2:2 chroma. The results have ten bits, at the scale of the sample buffer.
    void PerformColorConversion(const uint16_t* src, uint16_t* dst, uint16_t mbCount,
                                const OutPutFormattingStruct* request) const;

    void PerformPlanarColorConversion_10Bit(const uint16_t* yIn, const uint16_t* cbIn, const uint16_t* crIn,
                                            uint16_t* yOut, uint16_t* cbOut, uint16_t* crOut) const;
    void PerformPlanarColorConversion_8Bit(const uint8_t* yIn, const uint8_t* cbIn, const uint8_t* crIn, uint8_t* yOut,
                                           uint8_t* cbOut, uint8_t* crOut) const;
};

}  // namespace quarn
