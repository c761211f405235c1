// Rows of macroblocks that hold R, G and B, and the matrix that makes 4:2:2 YCbCr of them.
#pragma once

#include "formatters/simd/rgb_sinks.h"
#include "formatters/simd/yuv_sinks.h"

namespace quarn::output {

using RgbRun = std::array<Rgb, 2>;

/// The row's samples, with six fraction bits. A reduced row fills only the start of the run.
RgbRun LoadRgb(const Formatter& formatter, const int16_t* samples, const WalkRow& row, int pixels = kRunPixels);

/// Unsigned levels with eight fraction bits, from the low fourteen bits of each sample. A pair takes the chroma of its
/// even pixel.
PixelRun YCbCrLevels(const RgbRun& samples, bool rec601, LevelRange range);

/// The same cut to six fraction bits, as the sinks of macroblocks take them.
inline PixelRun YCbCrSamples(const RgbRun& samples, bool rec601) {
    return Mapped(YCbCrLevels(samples, rec601, kLegalLevels),
                  [](Words levels) { return ShiftRightUnsigned(levels, 2); });
}

}  // namespace quarn::output
