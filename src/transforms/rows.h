// The arithmetic that the transform flows are written over: a row of eight values with room above 16 bits, once in
// plain integers and once in SSE2. The two agree while values stay below 2^30, except in how they narrow to 16 bits.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "transforms/block.h"
#include "xplat/simd/words.h"

namespace quarn::transforms {

/// A 16-bit constant for each lane.
using Lanes = std::array<int16_t, 8>;

template <class Row>
using Rows = std::array<Row, 8>;
template <class Row>
using Rows4 = std::array<Row, 4>;

struct PlainRow {
    // Wide enough for a 32-bit value times a 16-bit factor, so no product has to be split as in
    // Sse2Row.
    std::array<int64_t, 8> lanes;

    PlainRow() = default;
    explicit PlainRow(int value) { lanes.fill(value); }

    template <class Function>
    static PlainRow From(Function valueOfLane) {
        PlainRow row;
        for (int i = 0; i < 8; ++i) row.lanes[i] = valueOfLane(i);
        return row;
    }
    int64_t operator[](int lane) const { return lanes[lane]; }

    static PlainRow Load(const int16_t* from) {
        return From([&](int i) { return from[i]; });
    }
    /// Keeps the low 16 bits.
    void Store(int16_t* to) const { std::copy(lanes.begin(), lanes.end(), to); }
    std::array<int32_t, 4> FirstFour() const {
        std::array<int32_t, 4> values;
        std::copy_n(lanes.begin(), values.size(), values.begin());
        return values;
    }

    friend PlainRow operator+(const PlainRow& a, const PlainRow& b) {
        return From([&](int i) { return a[i] + b[i]; });
    }
    friend PlainRow operator-(const PlainRow& a, const PlainRow& b) {
        return From([&](int i) { return a[i] - b[i]; });
    }
    friend PlainRow operator<<(const PlainRow& a, int bits) {
        return From([&](int i) { return a[i] << bits; });
    }
    // Rounds toward minus infinity: -3 >> 1 is -2.
    friend PlainRow operator>>(const PlainRow& a, int bits) {
        return From([&](int i) { return a[i] >> bits; });
    }
    /// (a * factor + bias) >> shift without overflow, for factors of 0..32767.
    friend PlainRow MulShift(const PlainRow& a, const PlainRow& factor, int bias, int shift) {
        return From([&](int i) { return (a[i] * factor[i] + bias) >> shift; });
    }
    /// The low 16 bits of a, times a 16-bit factor.
    friend PlainRow MulWord(const PlainRow& a, int factor) {
        // The cast drops the upper bits first: a lane of 40000 counts as -25536.
        return From([&](int i) { return static_cast<int16_t>(a[i]) * factor; });
    }
    friend PlainRow Wrap16(const PlainRow& a) { return MulWord(a, 1); }
    /// What Store would keep.
    friend PlainRow Narrow(const PlainRow& a) { return Wrap16(a); }
    // Low must not exceed high in any lane, as std::clamp requires.
    friend PlainRow Clamp(const PlainRow& a, const PlainRow& low, const PlainRow& high) {
        return From([&](int i) { return std::clamp(a[i], low[i], high[i]); });
    }
    friend PlainRow Select(const PlainRow& mask, const PlainRow& ifSet, const PlainRow& ifClear) {
        return From([&](int i) { return mask[i] ? ifSet[i] : ifClear[i]; });
    }
    friend Rows<PlainRow> Transpose(const Rows<PlainRow>& rows) {
        Rows<PlainRow> columns;
        for (int x = 0; x < 8; ++x) columns[x] = From([&](int y) { return rows[y][x]; });
        return columns;
    }
};

// Lanes 0 to 3 are in low and 4 to 7 in high, 32 bits each.
struct Sse2Row {
    Longs low, high;

    Sse2Row() = default;
    Sse2Row(Longs first, Longs second) : low(first), high(second) {}
    explicit Sse2Row(int value) : low(value), high(value) {}
    // Pairing each word with itself puts it in the upper half of a 32-bit lane, and the shift back
    // down then extends its sign.
    explicit Sse2Row(Words words)
        : low(As<Longs>(InterleaveLow(words, words)) >> 16), high(As<Longs>(InterleaveHigh(words, words)) >> 16) {}

    static Sse2Row Load(const int16_t* from) { return Sse2Row(Words::Load(from)); }
    Words Saturated() const { return Pack(low, high); }
    // Saturates where PlainRow wraps: 40000 is stored as 32767 here and as -25536 there.
    void Store(int16_t* to) const { Saturated().Store(to); }
    std::array<int32_t, 4> FirstFour() const {
        std::array<int32_t, 4> values;
        low.Store(values.data());
        return values;
    }

    friend Sse2Row operator+(Sse2Row a, Sse2Row b) { return {a.low + b.low, a.high + b.high}; }
    friend Sse2Row operator-(Sse2Row a, Sse2Row b) { return {a.low - b.low, a.high - b.high}; }
    friend Sse2Row operator<<(Sse2Row a, int bits) { return {a.low << bits, a.high << bits}; }
    friend Sse2Row operator>>(Sse2Row a, int bits) { return {a.low >> bits, a.high >> bits}; }
    friend Sse2Row MulShift(Sse2Row a, Sse2Row factor, int bias, int shift) {
        // SSE2 multiplies words, so a goes in as two digits of 15 bits.
        const Sse2Row upper = LowWordProducts(a >> 15, factor);
        // The lower digit is 0..32767 and so never reads as a negative word; the sign stays in the
        // upper digit, which fits a word while a is within 2^30. The bias joins the lower product,
        // the one that holds the last places.
        const Sse2Row lower = LowWordProducts({a.low & Longs(0x7FFF), a.high & Longs(0x7FFF)}, factor) + Sse2Row(bias);
        // The upper product stands for multiples of 1 << 15, so nothing is lost by shifting it
        // separately.
        if (shift <= 15) return (upper << (15 - shift)) + (lower >> shift);
        // For a = 100000, factor 23170 and shift 16 the digits are 3 and 1696. That makes 69510 +
        // 1199 = 70709, and half of it is 35354, as the full product would give, though that does
        // not fit 32 signed bits.
        return (upper + (lower >> 15)) >> (shift - 15);
    }
    // The mask clears the high word that a negative factor would fill with ones. The low word
    // still reads as the same signed number.
    friend Sse2Row MulWord(Sse2Row a, int factor) { return LowWordProducts(a, Sse2Row(factor & 0xFFFF)); }
    friend Sse2Row Wrap16(Sse2Row a) { return a << 16 >> 16; }
    friend Sse2Row Narrow(Sse2Row a) { return Sse2Row(a.Saturated()); }
    // Saturating a first does not change the result as long as both limits fit 16 bits.
    friend Sse2Row Clamp(Sse2Row a, Sse2Row least, Sse2Row most) {
        return Sse2Row(Clamp(a.Saturated(), least.Saturated(), most.Saturated()));
    }
    friend Sse2Row Select(Sse2Row mask, Sse2Row ifSet, Sse2Row ifClear) {
        return {Select(mask.low, ifSet.low, ifClear.low), Select(mask.high, ifSet.high, ifClear.high)};
    }
    friend Rows<Sse2Row> Transpose(const Rows<Sse2Row>& rows) {
        Rows<Sse2Row> columns;
        // Works in four 4 x 4 quarters. The two off the diagonal trade places: the low halves of
        // rows 4 to 7 become the high halves of columns 0 to 3, and the reverse.
        TransposeQuarter(&rows[0], &Sse2Row::low, &columns[0], &Sse2Row::low);
        TransposeQuarter(&rows[4], &Sse2Row::low, &columns[0], &Sse2Row::high);
        TransposeQuarter(&rows[0], &Sse2Row::high, &columns[4], &Sse2Row::low);
        TransposeQuarter(&rows[4], &Sse2Row::high, &columns[4], &Sse2Row::high);
        return columns;
    }

private:
    /// The high word of each factor must be zero.
    static Sse2Row LowWordProducts(Sse2Row a, Sse2Row factor) {
        // MultiplyAdd sums two word products per lane. The zero high word of the factor cancels
        // the second, so the high word of a has no effect.
        return {MultiplyAdd(As<Words>(a.low), As<Words>(factor.low)),
                MultiplyAdd(As<Words>(a.high), As<Words>(factor.high))};
    }

    static void TransposeQuarter(const Sse2Row* from, Longs Sse2Row::*fromHalf, Sse2Row* to, Longs Sse2Row::*toHalf) {
        const Longs a = from[0].*fromHalf, b = from[1].*fromHalf, c = from[2].*fromHalf, d = from[3].*fromHalf;
        // The interleaved pairs are a0 b0 a1 b1 and c0 d0 c1 d1, and their low halves join to a0
        // b0 c0 d0.
        to[0].*toHalf = LowHalves(InterleaveLow(a, b), InterleaveLow(c, d));
        to[1].*toHalf = HighHalves(InterleaveLow(a, b), InterleaveLow(c, d));
        to[2].*toHalf = LowHalves(InterleaveHigh(a, b), InterleaveHigh(c, d));
        to[3].*toHalf = HighHalves(InterleaveHigh(a, b), InterleaveHigh(c, d));
    }
};

/// Halves round up.
template <class Row>
Row RoundShift(const Row& a, int bits) {
    // Written so that a shift by 0 adds nothing. With one bit, 5 becomes 3 and -5 becomes -2.
    return (a + Row((1 << bits) >> 1)) >> bits;
}

template <class Row>
Rows<Row> LoadRows(const Block& block) {
    Rows<Row> rows;
    for (int r = 0; r < 8; ++r) rows[r] = Row::Load(&block[8 * r]);
    return rows;
}

// Values beyond 16 bits wrap or saturate as the Store of the row type does.
template <class Row>
Block StoreRows(const Rows<Row>& rows) {
    Block block;
    for (int r = 0; r < 8; ++r) rows[r].Store(&block[8 * r]);
    return block;
}

}  // namespace quarn::transforms
