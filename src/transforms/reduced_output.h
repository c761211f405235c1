// Which of a block's eight half-width lines a reduced picture keeps, and how they lie in a block area.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quarn::transforms {

using Line = std::array<int32_t, 4>;
/// The even lines are the first field.
using Lines = std::array<Line, 8>;

/// Samples scaled to 14 bits, top line first.
struct ReducedBlock {
    Lines lines{};
    int lineCount = 0;
    int width = 0;
    bool storedByField = false;   ///< A block area takes the even lines first.
    bool padWithSamples = false;  ///< Otherwise a block area pads lines of two samples with zeros.
};
inline constexpr int kReducedBits = 14;

struct Reduction {
    bool luma;  ///< Luma is averaged down; chroma is subsampled.
    int sampleBits;
    std::optional<int> field;  ///< Keep only this one, 0 or 1.
};

ReducedBlock KeepHalf(const Lines& samples, const Reduction& reduction);
ReducedBlock KeepQuarter(const Lines& samples, const Reduction& reduction);
/// Both fields, each reduced on its own, in turns.
ReducedBlock KeepQuarterOfEachField(const Lines& samples, const Reduction& reduction);

/// Two samples from two lines of four, by averages of averages that round up.
Line AverageSquares(const Line& upper, const Line& lower);

void WriteArea(const ReducedBlock& block, int16_t* area);
/// Repeats the first `width` values of a line to fill one row of a block area.
void WriteStretched(const Line& line, int width, int16_t* area, int row);

}  // namespace quarn::transforms
