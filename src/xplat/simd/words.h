// The vector types: eight 16-bit lanes, four 32-bit lanes and sixteen bytes, over SSE2.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace quarn {

/// What all three types share: 128 bits that can be loaded, stored and masked. No access needs alignment.
template <class Self>
struct Vector {
    __m128i raw;

    static Self Zero() { return Self(_mm_setzero_si128()); }
    static Self Load(const void* from) { return Self(_mm_loadu_si128(static_cast<const __m128i*>(from))); }
    /// Eight bytes into the low half; the high half is zero.
    static Self LoadLow(const void* from) { return Self(_mm_loadu_si64(from)); }
    void Store(void* to) const { _mm_storeu_si128(static_cast<__m128i*>(to), raw); }
    void StoreLow(void* to) const { _mm_storeu_si64(to, raw); }

    friend Self operator&(Self a, Self b) { return Self(_mm_and_si128(a.raw, b.raw)); }
    friend Self operator|(Self a, Self b) { return Self(_mm_or_si128(a.raw, b.raw)); }
    friend Self operator^(Self a, Self b) { return Self(_mm_xor_si128(a.raw, b.raw)); }
    /// a where the mask's bits are clear, else zero.
    friend Self Without(Self a, Self mask) { return Self(_mm_andnot_si128(mask.raw, a.raw)); }
    friend Self Select(Self mask, Self ifSet, Self ifClear) { return (ifSet & mask) | Without(ifClear, mask); }
};

/// Eight signed 16-bit lanes. Sums, differences and products wrap; comparisons give all-ones masks.
struct Words : Vector<Words> {
    Words() = default;
    explicit Words(__m128i bits) : Vector{bits} {}
    /// The low 16 bits of the value in every lane.
    explicit Words(int value) : Vector{_mm_set1_epi16(static_cast<int16_t>(value))} {}
    Words(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h)
        : Vector{_mm_setr_epi16(a, b, c, d, e, f, g, h)} {}

    /// (even, odd) four times over: the second operand of MultiplyAdd.
    static Words Pairs(int16_t even, int16_t odd) { return {even, odd, even, odd, even, odd, even, odd}; }

    friend Words operator+(Words a, Words b) { return Words(_mm_add_epi16(a.raw, b.raw)); }
    friend Words operator-(Words a, Words b) { return Words(_mm_sub_epi16(a.raw, b.raw)); }
    friend Words operator-(Words a) { return Zero() - a; }
    friend Words operator*(Words a, Words b) { return Words(_mm_mullo_epi16(a.raw, b.raw)); }
    friend Words operator<<(Words a, int bits) { return Words(_mm_slli_epi16(a.raw, bits)); }
    friend Words operator>>(Words a, int bits) { return Words(_mm_srai_epi16(a.raw, bits)); }
    friend Words operator>(Words a, Words b) { return Words(_mm_cmpgt_epi16(a.raw, b.raw)); }
    friend Words operator<(Words a, Words b) { return b > a; }
};

/// Four signed 32-bit lanes.
struct Longs : Vector<Longs> {
    Longs() = default;
    explicit Longs(__m128i bits) : Vector{bits} {}
    explicit Longs(int32_t value) : Vector{_mm_set1_epi32(value)} {}

    friend Longs operator+(Longs a, Longs b) { return Longs(_mm_add_epi32(a.raw, b.raw)); }
    friend Longs operator-(Longs a, Longs b) { return Longs(_mm_sub_epi32(a.raw, b.raw)); }
    friend Longs operator<<(Longs a, int bits) { return Longs(_mm_slli_epi32(a.raw, bits)); }
    friend Longs operator>>(Longs a, int bits) { return Longs(_mm_srai_epi32(a.raw, bits)); }
};

/// Sixteen unsigned bytes.
struct Bytes : Vector<Bytes> {
    Bytes() = default;
    explicit Bytes(__m128i bits) : Vector{bits} {}
    explicit Bytes(int value) : Vector{_mm_set1_epi8(static_cast<char>(value))} {}
};

/// The same bits as lanes of another width.
template <class To, class From>
To As(Vector<From> v) {
    return To(v.raw);
}

// Arithmetic

/// floor(a * b / 65536).
inline Words MulHigh(Words a, Words b) { return Words(_mm_mulhi_epi16(a.raw, b.raw)); }
inline Words MulHighUnsigned(Words a, Words b) { return Words(_mm_mulhi_epu16(a.raw, b.raw)); }
/// a[2i] * b[2i] + a[2i + 1] * b[2i + 1].
inline Longs MultiplyAdd(Words a, Words b) { return Longs(_mm_madd_epi16(a.raw, b.raw)); }
inline Words AddSaturated(Words a, Words b) { return Words(_mm_adds_epi16(a.raw, b.raw)); }
inline Words AddSaturatedUnsigned(Words a, Words b) { return Words(_mm_adds_epu16(a.raw, b.raw)); }
inline Words SubSaturated(Words a, Words b) { return Words(_mm_subs_epi16(a.raw, b.raw)); }
inline Words ShiftRightUnsigned(Words a, int bits) { return Words(_mm_srli_epi16(a.raw, bits)); }
inline Longs ShiftRightUnsigned(Longs a, int bits) { return Longs(_mm_srli_epi32(a.raw, bits)); }
/// (a + b + 1) / 2 of unsigned lanes.
inline Words Average(Words a, Words b) { return Words(_mm_avg_epu16(a.raw, b.raw)); }
inline Bytes Average(Bytes a, Bytes b) { return Bytes(_mm_avg_epu8(a.raw, b.raw)); }
inline Words Min(Words a, Words b) { return Words(_mm_min_epi16(a.raw, b.raw)); }
inline Words Max(Words a, Words b) { return Words(_mm_max_epi16(a.raw, b.raw)); }
inline Bytes Min(Bytes a, Bytes b) { return Bytes(_mm_min_epu8(a.raw, b.raw)); }
inline Bytes Max(Bytes a, Bytes b) { return Bytes(_mm_max_epu8(a.raw, b.raw)); }
inline Words MinUnsigned(Words a, Words b) { return a - Words(_mm_subs_epu16(a.raw, b.raw)); }
inline Words Clamp(Words a, Words low, Words high) { return Min(Max(a, low), high); }
/// a / divisors[0..3] in single precision, to the nearest with ties to even; INT32_MIN if that is no 32-bit number.
inline Longs DivideRounded(Longs a, const float* divisors) {
    return Longs(_mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(a.raw), _mm_loadu_ps(divisors))));
}

/// Whether a comparison held in any lane.
inline bool AnySet(Words mask) { return _mm_movemask_epi8(mask.raw) != 0; }
/// Bit i is set when lane i is zero.
inline uint32_t ZeroLanes(Bytes a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a.raw, _mm_setzero_si128())); }

// Changing width

inline Words WidenLow(Bytes a) { return Words(_mm_unpacklo_epi8(a.raw, _mm_setzero_si128())); }
inline Words WidenHigh(Bytes a) { return Words(_mm_unpackhi_epi8(a.raw, _mm_setzero_si128())); }
/// Saturates to 0..255.
inline Bytes Pack(Words low, Words high) { return Bytes(_mm_packus_epi16(low.raw, high.raw)); }
/// Saturates to -32768..32767.
inline Words Pack(Longs low, Longs high) { return Words(_mm_packs_epi32(low.raw, high.raw)); }

// Moving lanes

inline Bytes InterleaveLow(Bytes a, Bytes b) { return Bytes(_mm_unpacklo_epi8(a.raw, b.raw)); }
inline Bytes InterleaveHigh(Bytes a, Bytes b) { return Bytes(_mm_unpackhi_epi8(a.raw, b.raw)); }
inline Words InterleaveLow(Words a, Words b) { return Words(_mm_unpacklo_epi16(a.raw, b.raw)); }
inline Words InterleaveHigh(Words a, Words b) { return Words(_mm_unpackhi_epi16(a.raw, b.raw)); }
inline Longs InterleaveLow(Longs a, Longs b) { return Longs(_mm_unpacklo_epi32(a.raw, b.raw)); }
inline Longs InterleaveHigh(Longs a, Longs b) { return Longs(_mm_unpackhi_epi32(a.raw, b.raw)); }

/// Eight groups of four bytes, group i from lane i of the four vectors in turn. Saturates to 0..255.
inline std::array<Bytes, 2> PackInterleaved(const std::array<Words, 4>& four) {
    const Bytes even = Pack(four[0], four[2]);
    const Bytes odd = Pack(four[1], four[3]);
    const Words front = As<Words>(InterleaveLow(even, odd));
    const Words back = As<Words>(InterleaveHigh(even, odd));
    return {As<Bytes>(InterleaveLow(front, back)), As<Bytes>(InterleaveHigh(front, back))};
}

/// Lanes 1 to 7, then lane 7 again.
inline Words NextLanes(Words a) { return Words(_mm_shufflehi_epi16(_mm_srli_si128(a.raw, 2), 0xA4)); }
/// The same within each half: lanes 1, 2, 3, 3, 5, 6, 7, 7.
inline Words NextLanesInHalves(Words a) { return Words(_mm_shufflehi_epi16(_mm_shufflelo_epi16(a.raw, 0xF9), 0xF9)); }

/// The low half of a, then the low half of b.
template <class V>
V LowHalves(Vector<V> a, Vector<V> b) {
    return V(_mm_unpacklo_epi64(a.raw, b.raw));
}
template <class V>
V HighHalves(Vector<V> a, Vector<V> b) {
    return V(_mm_unpackhi_epi64(a.raw, b.raw));
}

/// Moves the whole vector towards its higher lanes; zeros come in.
template <int kBytes, class V>
V ShiftBytesUp(Vector<V> a) {
    return V(_mm_slli_si128(a.raw, kBytes));
}
template <int kBytes, class V>
V ShiftBytesDown(Vector<V> a) {
    return V(_mm_srli_si128(a.raw, kBytes));
}

/// Lanes 0 and 2 of a, then of b.
inline Longs EvenLanes(Longs a, Longs b) {
    return Longs(_mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a.raw), _mm_castsi128_ps(b.raw), 0x88)));
}
inline Longs OddLanes(Longs a, Longs b) {
    return Longs(_mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a.raw), _mm_castsi128_ps(b.raw), 0xDD)));
}

/// Lanes 0, 2, 4 and 6 of a, then of b.
inline Words EvenLanes(Words a, Words b) { return Pack(As<Longs>(a) << 16 >> 16, As<Longs>(b) << 16 >> 16); }

/// Each half filled with its own lane kLane.
template <int kLane>
Words BroadcastInHalves(Words a) {
    return Words(_mm_shufflehi_epi16(_mm_shufflelo_epi16(a.raw, kLane * 0x55), kLane * 0x55));
}

/// An 8 x 8 block, row by row.
using WordBlock = std::array<Words, 8>;

[[gnu::always_inline]] inline WordBlock Transpose(const WordBlock& rows) {
    std::array<Longs, 8> pairs;
    for (int i = 0; i < 4; ++i) {
        pairs[i] = As<Longs>(InterleaveLow(rows[2 * i], rows[2 * i + 1]));
        pairs[i + 4] = As<Longs>(InterleaveHigh(rows[2 * i], rows[2 * i + 1]));
    }
    WordBlock columns;
    for (int i = 0; i < 8; i += 4) {
        const Longs top[] = {InterleaveLow(pairs[i], pairs[i + 1]), InterleaveHigh(pairs[i], pairs[i + 1])};
        const Longs bottom[] = {InterleaveLow(pairs[i + 2], pairs[i + 3]), InterleaveHigh(pairs[i + 2], pairs[i + 3])};
        for (int k = 0; k < 2; ++k) {
            columns[i + 2 * k] = As<Words>(LowHalves(top[k], bottom[k]));
            columns[i + 2 * k + 1] = As<Words>(HighHalves(top[k], bottom[k]));
        }
    }
    return columns;
}

}  // namespace quarn
