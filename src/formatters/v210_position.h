// Where V210 keeps a sample. A row is the stream Cb Y Cr Y ... of 10-bit fields, three to a little-endian word, so
// that six pixels fill a group of four words. The length of a row is V210RowBytes in zef/pixel_layout.h.
#pragma once

#include <cstdint>

#include "formatters/formatter.h"

namespace quarn::v210 {

inline constexpr int kFieldBits = 10;
inline constexpr uint32_t kFieldMask = (1U << kFieldBits) - 1;
inline constexpr int kFieldsPerWord = 3;
inline constexpr int kWordBytes = 4;
inline constexpr int kGroupPixels = 6;
inline constexpr int kGroupBytes = 16;

/// The fields of its first word that lie before a run. A value that names no phase counts as kBit0.
constexpr int FieldsBefore(V210_BROKEN_LONG phase) {
    return phase == V210_BROKEN_LONG::kBit10 ? 1 : phase == V210_BROKEN_LONG::kBit20 ? 2 : 0;
}

/// The place of a pixel's first field.
struct Position {
    int byteOffset = 0;  ///< Of the word.
    V210_BROKEN_LONG phase{};
};

/// Of the pixel `x` places after one that starts at the given phase of word 0; by default, of pixel x of a row.
constexpr Position PositionOf(int x, V210_BROKEN_LONG origin = V210_BROKEN_LONG::kBit0) {
    const int field = FieldsBefore(origin) + 2 * x;
    return {field / kFieldsPerWord * kWordBytes, static_cast<V210_BROKEN_LONG>(field % kFieldsPerWord * kFieldBits)};
}

}  // namespace quarn::v210
