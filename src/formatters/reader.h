// What the macroblock and planar reads ask of a reader, the piece that turns one span (16 host pixels of one line)
// into samples.
//
// A reader is built from a ReaderSetup. It has `kRules`, a `Range` type that clamps and stores its rows, and
// `Read(const SourceSpan&)`, which returns SpanSamples that are neither clamped nor level-shifted.
#pragma once

#include <algorithm>

#include "formatters/formatter.h"

namespace quarn::reading {

inline constexpr int kSpanPixels = 16;
inline constexpr int kRowSamples = 8;

/// A span as four rows of eight samples, with the chroma of each pixel pair.
template <class Row>
struct SpanSamples {
    Row left, right, cb, cr;
};

/// The bit depths that a class tells apart.
enum class Depths { k8Or10, kUpTo10, kUpTo16 };

constexpr int SampleBits(const FormatterInfo_t& info, Depths depths) {
    if (depths == Depths::k8Or10) return info.bitsPerSample == 10 ? 10 : 8;
    return std::clamp<int>(info.bitsPerSample, 1, depths == Depths::kUpTo10 ? 10 : 16);
}

constexpr int MidLevel(int bits) { return 1 << (bits - 1); }

/// Which rows of a partial macroblock are read. No rule reads a row that is missing.
enum class Trim {
    kLines,        ///< All that exist.
    kLinePairs,    ///< Whole line pairs.
    kWhole411,     ///< As kLines, and an ordinary 4:1:1 macroblock keeps the right half of each of its rows.
    kBalanced411,  ///< As kLines, but the two halves of a 4:1:1 macroblock share the rows out evenly.
    kUpperHalf,    ///< As kWhole411, but no lower half where the fields are addressed separately.
};

/// How far apart the macroblocks of one call lie in the sample buffer.
enum class Spacing {
    kPacked,         ///< As far as their blocks reach.
    kWholeBuffers,   ///< kMacroblockSamples.
    kDoubled25Mbps,  ///< As kPacked, but twice as far for 4:2:0 and 4:1:1.
};

/// The planes that a class can fill.
enum class PlaneSupport {
    k422,              ///< Words or bytes.
    k422OrByte420,     ///< Also bytes with the chroma of two lines averaged.
    kWord422,          ///< Words only.
    kWord422OrWord420  ///< Words only; half-height planes take the chroma of every other line.
};

/// What is still written of byte planes when an odd number of rows is asked for.
enum class OddRows { kWholePairs, kWholeFours, kNothing };

/// Whatever sets a class apart, besides its arithmetic.
struct ReaderRules {
    DF_ComponentType_t type{};
    bool rgb = false;
    Depths depths = Depths::k8Or10;
    Trim trim = Trim::kLines;
    Spacing spacing = Spacing::kPacked;
    /// If clear, an unconfigured formatter fails on its field order instead.
    bool macroblocksCheckReady = true;
    bool planesCheckReady = true;
    PlaneSupport planes = PlaneSupport::k422;
    OddRows oddRows = OddRows::kWholePairs;
    bool fieldPlanesDropOddLines = false;  ///< Byte planes of one field's height get the upper field.
    bool bytePlanesSkipTenBits = false;    ///< Byte planes are rounded straight to 8 bits, with chroma as it comes.
};

/// The order in which a class reads pixels, whatever the host's word says.
constexpr DF_ColorComponentOrder_t ReadOrder(DF_ColorComponentOrder_t order, bool rgb) {
    using enum DF_ColorComponentOrder_t;
    if (rgb) return order == kArgb ? kArgb : kBgra;
    return order == kCbYCrY ? kCbYCrY : kYCbYCr;
}

enum class ReadTarget { kMacroblocks, kWordPlanes, kBytePlanes };

struct ReaderSetup {
    const FormatterInfo_t& info;
    int bits;  ///< Of the samples that Read returns.
    ReadTarget target;
};

}  // namespace quarn::reading
