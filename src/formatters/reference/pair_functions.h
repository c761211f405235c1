// One pair of pixels from the samples of a macroblock, for callers that walk the picture themselves.
#pragma once

#include <cstdint>

#include "zef/data_format_types.h"

namespace quarn {

/// Stores four high bytes and a byte of remainders, which is also the result. `slots` has the positions of the first
/// luma, Cb, the second luma and Cr.
int YUVtoYUV10_2_8(uint8_t* high, uint8_t* remainders, const uint16_t* slots, const uint16_t* y, const uint16_t* cb,
                   const uint16_t* cr);

/// The same for samples that have their ten bits at the top of the word.
int YUVtoYUV10_2_8_16Bit(uint8_t* high, uint8_t* remainders, const uint16_t* slots, const uint16_t* y,
                         const uint16_t* cb, const uint16_t* cr);

// These store two pixels. `slots` has the positions of alpha, R, G and B in a pixel, and the chroma of the next pair
// is `chromaStep` samples on.

void YUVtoRGB8(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
               uint8_t chromaStep, _zefBool rec601);
void YUVtoRGB_SHORT(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                    uint8_t chromaStep, _zefBool rec601);
void YUVtoRGB_USHORT_10_6(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                          uint8_t chromaStep, _zefBool rec601);
void YUVtoRGBA_USHORT_S214(void* dst, const uint16_t* slots, const uint16_t* y, const uint16_t* cb, const uint16_t* cr,
                           uint8_t chromaStep, _zefBool rec601);

}  // namespace quarn
