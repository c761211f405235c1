// Packs runs of 10-bit fields into V210 words, and unpacks them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formatters/v210_position.h"

namespace quarn {
namespace v210 {

constexpr uint32_t PackWord(uint32_t first, uint32_t second, uint32_t third) {
    return (first & kFieldMask) | (second & kFieldMask) << kFieldBits | (third & kFieldMask) << 2 * kFieldBits;
}

/// Writes the low ten bits of each value into consecutive fields. A first or last word that is shared with a
/// neighbouring run keeps that run's fields. Bits 31:30 are cleared by the run that writes a word's third field.
void Pack(std::span<const uint16_t> fields, uint8_t* dst, V210_BROKEN_LONG phase);

/// The same for the four fields of a pixel pair, at its position in a row.
void PackPair(std::array<int, 4> cbYCrY, uint8_t* row, Position position);

}  // namespace v210

/// Unpacks `count` pixels (whole pairs only) into three planes: each field is rounded to `bits` bits, clamped, and
/// lowered by `offset`. Returns the phase of the pixel after them.
V210_BROKEN_LONG Extract_From_V210(const void* src, V210_BROKEN_LONG phase, int16_t* y, int16_t* cb, int16_t* cr,
                                   unsigned count, uint16_t offset, uint8_t bits, uint16_t lumaMin, uint16_t lumaMax,
                                   uint16_t chromaMin, uint16_t chromaMax);

}  // namespace quarn
