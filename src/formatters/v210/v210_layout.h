// Where V210 keeps a sample. A row is the stream Cb Y Cr Y ... of 10-bit fields, three to a little-endian word, so
// that six pixels fill a group of four words. The length of a row is V210RowBytes in zef/pixel_layout.h.
#pragma once

#include <cstdint>
#include <span>

#include "formatters/formatter.h"

namespace quarn {
namespace v210 {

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

constexpr uint32_t PackWord(uint32_t first, uint32_t second, uint32_t third) {
    return (first & kFieldMask) | (second & kFieldMask) << kFieldBits | (third & kFieldMask) << 2 * kFieldBits;
}

/// Reads consecutive fields, and only the words that hold them.
void Unpack(const uint8_t* src, V210_BROKEN_LONG phase, std::span<uint16_t> fields);

/// Writes the low ten bits of each value into consecutive fields. A first or last word that is shared with a
/// neighbouring run keeps that run's fields. Bits 31:30 are cleared by the run that writes a word's third field.
void Pack(std::span<const uint16_t> fields, uint8_t* dst, V210_BROKEN_LONG phase);

}  // namespace v210

/// Unpacks `count` pixels (whole pairs only) into three planes: each field is rounded to `bits` bits, clamped, and
/// lowered by `offset`. Returns the phase of the pixel after them.
V210_BROKEN_LONG Extract_From_V210(const void* src, V210_BROKEN_LONG phase, int16_t* y, int16_t* cb, int16_t* cr,
                                   unsigned count, uint16_t offset, uint8_t bits, uint16_t lumaMin, uint16_t lumaMax,
                                   uint16_t chromaMin, uint16_t chromaMax);

}  // namespace quarn
