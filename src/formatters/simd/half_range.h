// Unsigned 16-bit levels travel lowered by half the range of a lane, so that signed lanes can multiply them, and so
// that a 32-bit sum formed lowered is clamped without a clamp: the signed saturating pack stops it at what become 0 and
// 65535 once the packed lanes are raised by half the range again. Readers and writers alike keep to this.
#pragma once

#include <cstdint>

#include "xplat/simd/words.h"

namespace quarn {

/// Half the range of an unsigned 16-bit lane.
inline constexpr int kHalfRange = 0x8000;

/// What to add to a sum before a right shift that drops `droppedBits` bits: it makes the shift round to the nearest,
/// and lowers the shifted sum by half the range.
constexpr int32_t LoweredRounding(int droppedBits) { return (1 << (droppedBits - 1)) - (kHalfRange << droppedBits); }

/// Unsigned lanes lowered by half the range, as signed lanes centred on zero; or signed lanes raised to unsigned ones.
/// The two are the same step in 16-bit arithmetic.
inline Words Lowered(Words lanes) { return lanes ^ Words(kHalfRange); }
inline Words Raised(Words lanes) { return lanes ^ Words(kHalfRange); }

/// Lowered sums, already shifted to the scale of their lanes, as unsigned lanes clamped to 0..65535.
inline Words RaisedPack(Longs first, Longs last) { return Raised(Pack(first, last)); }

}  // namespace quarn
