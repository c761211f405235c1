// Packs runs of pixels into V210 words with SSE2. A field takes bits 13..4 of a sample, without rounding or clamping.
//
// Runs and words do not end together, so the fields are first laid out in memory as the stream Cb Y Cr Y ..., from
// which a second pass can pick any three.
#pragma once

#include "formatters/simd/yuv_sinks.h"
#include "formatters/v210/v210_layout.h"

namespace quarn::output {

inline constexpr int kRunFields = 2 * kRunPixels;
inline constexpr int kStagingMargin = 8;  ///< Fields of room for the packing to read into.

inline void StageV210Fields(const PixelRun& run, uint16_t* fields) {
    for (const Words eight : Stream(OrderTag<DF_ColorComponentOrder_t::kCbYCrY>{}, run)) {
        ShiftRightUnsigned(eight << 2, 6).Store(fields);
        fields += 8;
    }
}

/// Packs ten-bit fields from the start of a word on. It may read one field on either side; a last word that they do not
/// fill keeps its other bits.
void PackV210Fields(std::span<const uint16_t> fields, uint8_t* dst);

/// Writes the first `pixels` of a row in whole runs, `runAt(x)` giving the one at pixel x, and zeros up to `rowBytes`.
void WriteV210Row(auto runAt, int pixels, int rowBytes, uint8_t* dst) {
    constexpr int kChunkPixels = 16 * 48;
    alignas(16) std::array<uint16_t, kStagingMargin + 2 * kChunkPixels + 1> staged;
    uint16_t* fields = &staged[kStagingMargin];
    fields[-1] = 0;
    const int wholeWordBytes = v210::PositionOf(pixels).byteOffset;
    std::memset(dst + wholeWordBytes, 0, rowBytes - wholeWordBytes);
    for (int start = 0; start < pixels; start += kChunkPixels) {
        const int count = std::min(pixels - start, kChunkPixels);
        for (int x = 0; x < count; x += kRunPixels) StageV210Fields(runAt(start + x), &fields[2 * x]);
        fields[2 * count] = 0;
        PackV210Fields(std::span(fields, 2 * count), dst + v210::PositionOf(start).byteOffset);
    }
}

/// A full-size macroblock with 4:2:2 chroma, whose first pixel lies at the given phase of the word at `dst`.
void WriteV210Macroblock(const int16_t* samples, const MacroblockWalk& walk, uint8_t* dst, V210_BROKEN_LONG phase);

}  // namespace quarn::output
