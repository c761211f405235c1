// From a block of coefficients straight to eight lines of four values. Luma drops the four highest horizontal
// frequencies; chroma keeps them all and drops the odd columns.
//
// Products lose their low bits as the high half of a 16-bit multiplication would, but the rows are wider than that:
// the sums of a high-contrast block do not fit a word.
#pragma once

#include "transforms/inverse_flow.h"
#include "transforms/reduced_output.h"

namespace quarn::transforms {

/// The low bits that each product of a pass loses, in the shape of its factors.
struct FourPointLoss {
    int sum, outer, inner;

    constexpr FourPointFactors Factors() const {
        return {kLee1Over4.Truncated(sum), kLee1Over8.Truncated(outer), kLee3Over8.Truncated(inner)};
    }
};

struct EightPointLoss {
    FourPointLoss even, odd;
    int oddMiddle;
    std::array<int, 4> steps;

    constexpr EightPointFactors Factors() const {
        return {even.Factors(),
                odd.Factors(),
                kLee1Over4.Truncated(oddMiddle),
                {kCoarseLee1Over16.Truncated(steps[0]), kCoarseLee3Over16.Truncated(steps[1]),
                 kCoarseLee5Over16.Truncated(steps[2]), kLee7Over16.Truncated(steps[3])}};
    }
};

/// The same factors, with a quarter of its last place added to each product before it is cut.
constexpr EightPointFactors Biased(EightPointFactors factors) {
    const auto bias = [](Factor& factor) { factor.bias = 1 << (factor.shift - 2); };
    for (FourPointFactors* half : {&factors.even, &factors.odd}) {
        for (Factor* factor : {&half->sum, &half->outer, &half->inner}) bias(*factor);
    }
    bias(factors.oddMiddle);
    for (Factor& factor : factors.steps) bias(factor);
    return factors;
}

struct LumaFlow {
    int gainBits;  ///< The weighted input is scaled up by this.
    FourPointFactors across;
    EightPointFactors down;
};

struct ChromaFlow {
    InputWeights weights;
    int weightBias;
    int gainBits;
    EightPointFactors across;
    EightPointFactors down;
};

template <class Row>
Row WeightedRow(const Block& block, int row, const InputWeights& weights, int bias) {
    return MulShift(Row::Load(&block[8 * row]), Row::Load(weights.OfRow(row).data()), bias, 16);
}

template <class Row>
Lines LinesOf(const Rows4<Row>& columns, const EightPointFactors& down) {
    const Row none(0);
    const Rows<Row> rows =
        LeeInverse8(Transpose(Rows<Row>{columns[0], columns[1], columns[2], columns[3], none, none, none, none}), down);
    Lines lines;
    for (int n = 0; n < 8; ++n) lines[n] = rows[n].FirstFour();
    return lines;
}

template <class Row>
Lines LumaLines(const Block& block, const LumaFlow& flow) {
    // With 13 fraction bits. Frequency 2 is the middle one of four points, and needs 1 / sqrt(2) like frequency 0.
    constexpr InputWeights kWeights{4096, 5792, 8191}, kMiddleWeights{0, 4095, 5791};
    const auto frequency = [&](int row, const InputWeights& weights) {
        return WeightedRow<Row>(block, row, weights, 0) << flow.gainBits;
    };
    return LinesOf(LeeInverse4<Row>(frequency(0, kWeights), frequency(4, kWeights), frequency(2, kMiddleWeights),
                                    frequency(6, kWeights), flow.across),
                   flow.down);
}

template <class Row>
Lines ChromaLines(const Block& block, const ChromaFlow& flow) {
    Rows<Row> rows;
    for (int r = 0; r < 8; ++r) rows[r] = WeightedRow<Row>(block, r, flow.weights, flow.weightBias) << flow.gainBits;
    const Rows<Row> columns = LeeInverse8(rows, flow.across);
    return LinesOf<Row>({columns[0], columns[2], columns[4], columns[6]}, flow.down);
}

}  // namespace quarn::transforms
