// Two double-precision lanes over SSE2.
#pragma once

#include "xplat/simd/words.h"

namespace quarn {

struct Doubles {
    __m128d raw;

    explicit Doubles(__m128d lanes) : raw(lanes) {}
    explicit Doubles(double value) : raw(_mm_set1_pd(value)) {}

    static Doubles Load(const double* from) { return Doubles(_mm_loadu_pd(from)); }

    friend Doubles operator+(Doubles a, Doubles b) { return Doubles(_mm_add_pd(a.raw, b.raw)); }
    friend Doubles operator*(Doubles a, Doubles b) { return Doubles(_mm_mul_pd(a.raw, b.raw)); }
    /// All ones in each half where it holds.
    friend Longs operator<(Doubles a, Doubles b) { return Longs(_mm_castpd_si128(_mm_cmplt_pd(a.raw, b.raw))); }
    friend Doubles Min(Doubles a, Doubles b) { return Doubles(_mm_min_pd(a.raw, b.raw)); }
};

}  // namespace quarn
