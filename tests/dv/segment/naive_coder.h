// The segment coder at its plainest, with bits as text and tables of its own: the oracle for the fast one.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "dv/format/transformed_segment.h"

namespace quarn::naive {

using Segment = std::array<uint8_t, kSegmentBytes>;
using Coefficients = std::array<int16_t, kMaxBlocksPerSegment * kCoefficientsPerBlock>;

/// The low `count` bits of a value.
std::string Bits(int value, int count);
std::string BitsOf(const uint8_t* bytes, int first, int count);
/// Blanks in the text are skipped.
void WriteBits(uint8_t* bytes, int first, const std::string& bits);

/// `run` zeros, then a value that is not zero.
std::string Pair(int run, int value);
int Shift(int qno, int blockClass, int position);
/// Header, codes and end-of-block code.
std::string BlockStream(const int16_t* block, int qno, int mode, int blockClass);

struct Rule {
    int qmin;
    int qmax;
    std::string_view bmax;  ///< Empty for a macroblock without big amplitudes.
    int qno;
    std::string_view classes;
};

/// `bmax` is negative for a macroblock without big amplitudes.
const Rule& RuleFor(int qmin, int qmax, int bmax);

struct Encoder {
    DV_Bitrate rate;
    int startLevel = 0;

    // Of the last segment.
    int fit = 0;
    std::array<int, kMacroblocksPerSegment> qnos{};
    std::array<int, kMaxBlocksPerSegment> classes{};
    bool droppedBits = false;

    void Encode(Segment& segment, const TransformedSegment& source, int budget, int segmentIndex);
};

struct Decoded {
    int result = 0;
    uint32_t modeMask = 0;
    Coefficients coefficients{};
};

Decoded Decode(const Segment& segment, DV_Bitrate rate, bool fullDecode);

/// Blocks of very different busyness, classed as the forward kernel would. At a `scale` near 1 everything fits at the
/// finest level; at some hundreds nothing fits at all.
TransformedSegment RandomSegment(std::mt19937& random, DV_Bitrate rate, double scale);

}  // namespace quarn::naive
