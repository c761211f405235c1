// The pieces with which 16-bit RGB is made from 8-bit planes. Here a level v is 257 v before the matrix, not after it.
#pragma once

#include "xplat/simd/words.h"

namespace quarn {

/// Converts sixteen pixels, the odd ones with the mean of their neighbours' chroma terms. Luma and the results are
/// unsigned and at full scale. Chroma comes as levels less 128, since 257 times that does not fit a lane.
void Convert_YCbCr_to_RGB_for_full_res_SHORT(const Words& lumaLeft, const Words& lumaRight, bool rec601,
                                             const Words& cb, const Words& cr, Words& redLeft, Words& redRight,
                                             Words& greenLeft, Words& greenRight, Words& blueLeft, Words& blueRight);

/// Sixteen pixels; both halves take the same alpha.
namespace sse2 {
void StoreShortARGB(void* dst, const Words& redLeft, const Words& greenLeft, const Words& blueLeft,
                    const Words& redRight, const Words& greenRight, const Words& blueRight, const Words& alpha);
void StoreShortBGRA(void* dst, const Words& redLeft, const Words& greenLeft, const Words& blueLeft,
                    const Words& redRight, const Words& greenRight, const Words& blueRight, const Words& alpha);
}  // namespace sse2

/// One pixel, which is always opaque.
namespace baseline {
void StoreShortARGB(void* dst, int16_t red, int16_t green, int16_t blue, int16_t alpha);
void StoreShortBGRA(void* dst, int16_t red, int16_t green, int16_t blue, int16_t alpha);
}  // namespace baseline

}  // namespace quarn
