/*
 * Turns rows of R, G and B samples into runs of YCbCr with one chroma pair for every two pixels.
 * LoadRgb gathers sixteen pixels from two neighbouring blocks of each component, and YCbCrLevels
 * calls Weigh once for each vector of results.
 */
#include "formatters/simd/rgb_runs.h"

#include "formatters/rgb_to_ycbcr.h"
#include "formatters/simd/half_range.h"

namespace quarn::output {
namespace {

enum Parity { kEvenPixels, kOddPixels };

/// One row of the matrix on every other pixel of a run, around the level `zero`.
Words Weigh(const RgbRun& run, RgbWeights weights, Parity parity, int zero, LevelRange range) {
    // Samples have two fraction bits fewer than levels.
    constexpr int kShift = kRgbWeightBits - 2;
    // The zero weight drops the other pixel of each lane pair, and the mask keeps samples
    // non-negative for the signed multiply.
    const auto term = [parity](Words samples, int16_t weight) {
        return MultiplyAdd(samples & Words(0x3FFF),
                           parity == kOddPixels ? Words::Pairs(0, weight) : Words::Pairs(weight, 0));
    };
    // Lowered by half the range, a level fits the signed pack. A grey of level 200 is the sample
    // 12800, which becomes 51200, then 18432, and Raised restores 51200 unless the range clamps
    // it.
    const auto four = [&](const Rgb& pixels) {
        const Longs sum = term(pixels.r, weights.r) + term(pixels.g, weights.g) + term(pixels.b, weights.b);
        return ((sum + Longs(1 << (kShift - 1))) >> kShift) + Longs(zero - kHalfRange);
    };
    const Words lowered = Pack(four(run[0]), four(run[1]));
    return Raised(Clamp(lowered, Words(range.low - kHalfRange), Words(range.high - kHalfRange)));
}

}  // namespace

RgbRun LoadRgb(const Formatter& formatter, const int16_t* samples, const WalkRow& row, int pixels) {
    const auto block = [&](int component, int column) {
        return Words::Load(samples + formatter.BlockStart(RgbBlockEntry(component, row.band, column)) + row.source);
    };
    const auto firstEight = [&](int component) {
        const Words left = block(component, 0);
        return pixels == kRunPixels ? left : ReducedRow(left, block(component, 1), pixels);
    };
    // The second half is loaded as stored even for a reduced row, where it holds no further
    // pixels.
    return {Rgb{firstEight(0), firstEight(1), firstEight(2)}, Rgb{block(0, 1), block(1, 1), block(2, 1)}};
}

PixelRun YCbCrLevels(const RgbRun& samples, bool rec601, LevelRange range) {
    const RgbToYCbCrMatrix& matrix = RgbToYCbCr(rec601);
    // Each vector has eight pixels of one parity, so interleaving restores their order.
    const Words even = Weigh(samples, matrix.y, kEvenPixels, 0, range);
    const Words odd = Weigh(samples, matrix.y, kOddPixels, 0, range);
    return {InterleaveLow(even, odd), InterleaveHigh(even, odd),
            Weigh(samples, matrix.cb, kEvenPixels, kHalfRange, range),
            Weigh(samples, matrix.cr, kEvenPixels, kHalfRange, range)};
}

}  // namespace quarn::output
