/*
 * Cuts a block's eight lines of four samples down to what a reduced picture keeps, and lays the
 * result in a block area. The Keep functions pick or merge lines and scale them to 14 bits;
 * WriteArea then turns the flags they set into line order and padding. WriteStretched needs no
 * such block and fills a row from a bare line.
 */
#include "transforms/reduced_output.h"

#include <algorithm>

namespace quarn::transforms {
namespace {

Line Scaled(Line line, int bits) {
    for (int32_t& value : line) value <<= bits;
    return line;
}

Line SumSquares(const Line& upper, const Line& lower) {
    return {upper[0] + upper[1] + lower[0] + lower[1], upper[2] + upper[3] + lower[2] + lower[3]};
}

Line EvenSamples(const Line& line) { return {line[0], line[2]}; }

}  // namespace

Line AverageSquares(const Line& upper, const Line& lower) {
    // All three averages round up, so 0, 0 over 0, 1 already gives 1.
    const auto average = [](int32_t a, int32_t b) { return (a + b + 1) >> 1; };
    const auto column = [&](int i) { return average(upper[i], lower[i]); };
    return {average(column(0), column(1)), average(column(2), column(3))};
}

ReducedBlock KeepHalf(const Lines& samples, const Reduction& reduction) {
    const int first = reduction.field.value_or(0), step = reduction.field ? 2 : 1;
    ReducedBlock block{.lineCount = 8 / step, .width = 4, .storedByField = !reduction.field};
    for (int i = 0; i < block.lineCount; ++i) {
        block.lines[i] = Scaled(samples[first + i * step], kReducedBits - reduction.sampleBits);
    }
    return block;
}

ReducedBlock KeepQuarter(const Lines& samples, const Reduction& reduction) {
    const int first = reduction.field.value_or(0), step = reduction.field ? 2 : 1;
    const int bits = kReducedBits - reduction.sampleBits;
    ReducedBlock block{
        .lineCount = 4 / step, .width = 2, .storedByField = !reduction.field, .padWithSamples = !reduction.luma};
    for (int i = 0; i < block.lineCount; ++i) {
        // Without a field n runs over 0, 2, 4, 6 and luma adds the line below. For field 1 it is 1
        // and 5, and luma adds 3 and 7.
        const int n = first + 2 * i * step;
        // A sum of four is already two bits up: 4 * 255 = 1020, and 1020 << 4 equals 255 << 6.
        block.lines[i] = reduction.luma ? Scaled(SumSquares(samples[n], samples[n + step]), bits - 2)
                                        : Scaled(EvenSamples(samples[n]), bits);
    }
    return block;
}

ReducedBlock KeepQuarterOfEachField(const Lines& samples, const Reduction& reduction) {
    ReducedBlock block{.lineCount = 4, .width = 2};
    for (int i = 0; i < block.lineCount; ++i) {
        const int n = i / 2 * 4 + i % 2;
        const Line line = reduction.luma ? AverageSquares(samples[n], samples[n + 2]) : EvenSamples(samples[n]);
        block.lines[i] = Scaled(line, kReducedBits - reduction.sampleBits);
    }
    return block;
}

void WriteArea(const ReducedBlock& block, int16_t* area) {
    for (int i = 0; i < block.lineCount; ++i) {
        const Line& line = block.lines[i];
        // By field, eight lines go to slots 0, 4, 1, 5, 2, 6, 3, 7.
        const int slot = block.storedByField ? i % 2 * (block.lineCount / 2) + i / 2 : i;
        // Two lines share a row of eight words.
        int16_t* to = area + slot / 2 * 8 + slot % 2 * block.width;
        std::copy_n(line.begin(), block.width, to);
        // Padding goes to the right half of the row, two words for each line.
        if (block.width == 2) std::fill_n(to + 4, 2, block.padWithSamples ? line[0] : 0);
    }
}

void WriteStretched(const Line& line, int width, int16_t* area, int row) {
    for (int x = 0; x < 8; ++x) area[8 * row + x] = static_cast<int16_t>(line[x * width / 8]);
}

}  // namespace quarn::transforms
