// The horizontal filters between the 4:2:2 chroma of host pictures and the 4:1:1 chroma on tape. Samples beyond either
// end of a row count as the one at that end.
#pragma once

#include <cstdint>

#include "dv/format/dv_format.h"
#include "dv/format/picture.h"

namespace quarn {

inline constexpr int kPacked422RowBytes = 2 * kPictureWidth;

// The in-place filters take 8-bit 4:2:2 rows whose length is a multiple of 32 bytes, at most a DV row. `firstChroma` is
// the byte of Cb in a pixel pair, 0 or 1. The _Baseline forms give the same bytes.

/// Low-passes the chroma of the even pixel pairs, which is all that 4:1:1 keeps.
void Downsampling_7_Tap_ChromaFilter(const PictureGeometry& picture, int rowBytes, int firstChroma);
void Downsampling_7_Tap_ChromaFilter_Baseline(const PictureGeometry& picture, int rowBytes, int firstChroma);

/// Rebuilds the chroma of every pixel pair from that of the even ones.
void Upsampling_15_Tap_ChromaFilter(const PictureGeometry& picture, int rowBytes, int firstChroma);
void Upsampling_15_Tap_ChromaFilter_Baseline(const PictureGeometry& picture, int rowBytes, int firstChroma);

/// From a plane of width / 4 samples a row to one of width / 2, for a picture at most as wide as DV's.
void Upsampling_Planar_15_Tap_ChromaFilter(const uint8_t* source, uint8_t* destination, int lines, int width);

}  // namespace quarn
