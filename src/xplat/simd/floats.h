// Four single-precision lanes over SSE2.
#pragma once

#include "xplat/simd/words.h"

namespace quarn {

struct Floats {
    __m128 raw;

    Floats() = default;
    explicit Floats(__m128 lanes) : raw(lanes) {}
    explicit Floats(float value) : raw(_mm_set1_ps(value)) {}
    // Exact for magnitudes up to 2^24; larger integers may round to a neighbouring float.
    explicit Floats(Longs values) : raw(_mm_cvtepi32_ps(values.raw)) {}

    static Floats Pairs(float even, float odd) { return Floats(_mm_setr_ps(even, odd, even, odd)); }
    static Floats Load(const void* from) { return Floats(_mm_castsi128_ps(Longs::Load(from).raw)); }
    void Store(void* to) const { Longs(_mm_castps_si128(raw)).Store(to); }

    friend Floats operator+(Floats a, Floats b) { return Floats(_mm_add_ps(a.raw, b.raw)); }
    friend Floats operator*(Floats a, Floats b) { return Floats(_mm_mul_ps(a.raw, b.raw)); }
};

/// NaN becomes `low`.
inline Floats Clamp(Floats a, Floats low, Floats high) {
    // The SSE maximum returns its second operand when either one is NaN, so `a` must come first.
    // Swapped, a NaN would reach the minimum and come out as `high`.
    return Floats(_mm_min_ps(_mm_max_ps(a.raw, low.raw), high.raw));
}
// Rounds towards zero: 2.7 gives 2 and -2.7 gives -2. NaN and values outside 32 bits give
// INT32_MIN.
inline Longs Truncate(Floats a) { return Longs(_mm_cvttps_epi32(a.raw)); }

}  // namespace quarn
