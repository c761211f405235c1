// The forward DCT of one block, from samples to coefficients in raster order, by two factorisations.
#pragma once

#include "transforms/factor.h"
#include "transforms/rows.h"

namespace quarn::transforms {

// Lee's factorisation, for samples of -128..127

/// Frequencies 0 to 3 of four values; frequency 2 lacks its factor of 1 / sqrt(2).
template <class Row>
Rows4<Row> LeeForward4(const Rows4<Row>& x) {
    const Row outer = x[0] + x[3], inner = x[1] + x[2];
    const Row outerStep = (x[0] - x[3]) * kLee1Over8, innerStep = (x[1] - x[2]) * kLee3Over8;
    const Row last = (outerStep - innerStep) * kLee1Over4;
    return {outer + inner, outerStep + innerStep + last, outer - inner, last};
}

/// All eight frequencies from the sums and the scaled differences of mirrored values.
template <class Row>
Rows<Row> LeeForward8(const Rows4<Row>& sums, const Rows4<Row>& differences, Factor rootHalf) {
    const Rows4<Row> even = LeeForward4(sums), odd = LeeForward4(differences);
    const Row middle = odd[2] * rootHalf;
    return {even[0], odd[0] + odd[1], even[1], odd[1] + middle, even[2], middle + odd[3], even[3], odd[3]};
}

/// Results have five fraction bits, which just fills a word.
template <class Row>
Rows<Row> LeeRowStage(const Rows<Row>& x) {
    constexpr Factor kSteps[] = {kLee1Over16, kLee3Over16, kLee5Over16, kLee7Over16};
    Rows4<Row> sums, differences;
    for (int i = 0; i < 4; ++i) {
        sums[i] = (x[i] + x[7 - i]) << 5;
        differences[i] = ((x[i] - x[7 - i]) << 5) * kSteps[i];
    }
    Rows<Row> result = LeeForward8(sums, differences, kLee1Over4.OfHalf());
    for (Row& row : result) row = Wrap16(row);
    return result;
}

template <class Row>
Rows<Row> LeeColumnStage(const Rows<Row>& t) {
    constexpr Factor kSteps[] = {kCoarseLee1Over16, kCoarseLee3Over16, kCoarseLee5Over16, kLee7Over16};
    Rows4<Row> sums, differences;
    for (int i = 0; i < 4; ++i) {
        sums[i] = RoundShift(t[i] + t[7 - i], 1);
        differences[i] = (t[i] - t[7 - i]) * Factor{kSteps[i].value, kSteps[i].shift + 1}.Rounded();
    }
    Rows<Row> result = LeeForward8(sums, differences, kLee1Over4);

    // Frequencies 0 and 4 still owe their 1 / sqrt(2), in each direction.
    static constexpr Lanes kWeights[] = {{8191, 11585, 11585, 11585, 8191, 11585, 11585, 11585},
                                         {11585, 16384, 16384, 16384, 11585, 16384, 16384, 16384}};
    for (int u = 0; u < 8; ++u) {
        result[u] = MulShift(result[u], Row::Load(kWeights[u % 4 != 0].data()), (1 << 19) - u % 2, 20);
    }
    return result;
}

template <class Row>
Block LeeForward(const Block& samples) {
    return StoreRows(LeeColumnStage(Transpose(LeeRowStage(Transpose(LoadRows<Row>(samples))))));
}

// The factorisation of Loeffler, Ligtenberg and Moschytz

/// The cosine and sine of an angle, with 15 fraction bits.
struct Rotation {
    int cos, sin;

    /// Operands are words.
    template <class Row>
    std::array<Row, 2> operator()(const Row& a, const Row& b) const {
        return {MulWord(a, cos) + MulWord(b, sin), MulWord(b, cos) - MulWord(a, sin)};
    }
};
inline constexpr Rotation kRotate1Over16{32138, 6393};
inline constexpr Rotation kRotate3Over16{27246, 18205};
inline constexpr Rotation kRotate3Over8{12540, 30274};

/// Results have 15 fraction bits; frequencies 2, 3, 5 and 6 are smaller than the others by sqrt(2).
template <class Row>
Rows<Row> RotationRowStage(const Rows<Row>& x) {
    const Row s07 = x[0] + x[7], s16 = x[1] + x[6], s25 = x[2] + x[5], s34 = x[3] + x[4];
    const Row outer = (s07 + s34) << 15, inner = (s16 + s25) << 15;
    const auto [r2, r6] = kRotate3Over8(s16 - s25, s07 - s34);
    const auto [a1, a2] = kRotate3Over16(x[3] - x[4], x[0] - x[7]);
    const auto [b1, b2] = kRotate1Over16(x[2] - x[5], x[1] - x[6]);
    return {outer + inner, (a1 + b2) + (b1 + a2), r2, a2 - b1, outer - inner, a1 - b2, r6, (b1 + a2) - (a1 + b2)};
}

/// With kHeadroom 1 each level of sums is halved, which makes room for 10-bit samples.
template <int kHeadroom, class Row>
Rows<Row> RotationColumnStage(const Rows<Row>& t) {
    const auto sum = [](const Row& a, const Row& b) { return RoundShift(a + b, kHeadroom); };
    const auto step = [](const Row& a, const Row& b) { return RoundShift(a - b, 13 + kHeadroom); };
    const Row s07 = sum(t[0], t[7]), s16 = sum(t[1], t[6]), s25 = sum(t[2], t[5]), s34 = sum(t[3], t[4]);
    const Row outer = sum(s07, s34), inner = sum(s16, s25);
    const auto [r2, r6] = kRotate3Over8(step(s16, s25), step(s07, s34));
    auto [a1, a2] = kRotate3Over16(step(t[3], t[4]), step(t[0], t[7]));
    auto [b1, b2] = kRotate1Over16(step(t[2], t[5]), step(t[1], t[6]));
    for (Row* rotated : {&a1, &a2, &b1, &b2}) *rotated = RoundShift(*rotated, kHeadroom);

    // The final scales make up for the factors of sqrt(2) that both stages leave out.
    constexpr int kHalf = 16383, kRootHalf = 23170, kOne = 32767;
    static constexpr Lanes kSmallColumns = {0, 0, -1, -1, 0, -1, -1, 0};
    const auto byColumn = [](const Row& large, const Row& small) {
        return Select(Row::Load(kSmallColumns.data()), small, large);
    };
    const auto scaled = [](const Row& a, int bits, const Row& scale) {
        const Row operand = RoundShift(a, bits - 2 * kHeadroom);
        return MulShift(kHeadroom ? operand : Narrow(operand), scale, 1 << 18, 19);
    };
    const auto unscaled = [](const Row& a) { return RoundShift(a, 19 - 2 * kHeadroom); };
    const auto oddTerm = [&](const Row& a) {
        return byColumn(a >> 1, MulShift(RoundShift(a >> 1, 14 - kHeadroom), Row(kRootHalf), 0, kHeadroom));
    };
    const Row ofLarge = byColumn(Row(kHalf), Row(kRootHalf)), ofSmall = byColumn(Row(kRootHalf), Row(kOne));
    const Row h1 = oddTerm(b1 + a2), h2 = oddTerm(a1 + b2);
    return {scaled(outer + inner, 13, ofLarge),
            unscaled(h1 + h2),
            scaled(r2, 15, ofSmall),
            scaled(a2 - b1, 15, ofSmall),
            scaled(outer - inner, 13, ofLarge),
            byColumn(scaled(a1 - b2, 15, ofSmall), unscaled(a1 - b2)),
            scaled(r6, 15, ofSmall),
            unscaled(h1 - h2)};
}

template <class Row, int kSampleBits>
Block RotationForward(const Block& samples) {
    constexpr int kHeadroom = kSampleBits > 8 ? 1 : 0;
    return StoreRows(RotationColumnStage<kHeadroom>(Transpose(RotationRowStage(Transpose(LoadRows<Row>(samples))))));
}

}  // namespace quarn::transforms
