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
enum class Depths {
    k8Or10,   ///< 10, and 8 for any other: the SSE2 readers but V210's.
    kUpTo10,  ///< V210, whose words hold ten bits.
    kUpTo16,  ///< The portable readers but V210's.
};

constexpr int SampleBits(const FormatterInfo_t& info, Depths depths) {
    if (depths == Depths::k8Or10) return info.bitsPerSample == 10 ? 10 : 8;
    return std::clamp<int>(info.bitsPerSample, 1, depths == Depths::kUpTo10 ? 10 : 16);
}

constexpr int MidLevel(int bits) { return 1 << (bits - 1); }

/// Which rows of a partial macroblock are read. No rule reads a row that is missing.
enum class Trim {
    kLines,        ///< All that exist: 16-bit and float YCbCr, 16-bit RGB, and the SSE2 readers of coded RGB.
    kLinePairs,    ///< Whole line pairs: 8-bit YCbCr, which reads a line pair at a time.
    kWhole411,     ///< As kLines, and an ordinary 4:1:1 macroblock keeps the right half of each of its rows: two-plane
                   ///< YCbCr.
    kBalanced411,  ///< As kLines, but the two halves of a 4:1:1 macroblock share the rows out evenly: 8-bit RGB.
    kUpperHalf,    ///< As kWhole411, but no lower half where the fields are addressed separately: V210, and the
                   ///< portable readers.
};

/// How far apart the macroblocks of one call lie in the sample buffer.
enum class Spacing {
    kPacked,         ///< As far as their blocks reach.
    kWholeBuffers,   ///< kMacroblockSamples: 8-bit YCbCr, which keeps scratch rows behind the blocks.
    kDoubled25Mbps,  ///< As kPacked, but twice as far for 4:2:0 and 4:1:1: two-plane YCbCr.
};

/// The planes that a class can fill.
enum class PlaneSupport {
    k422,              ///< Words or bytes: the SSE2 readers of YCbCr but V210's.
    k422OrByte420,     ///< Also bytes with the chroma of two lines averaged: the SSE2 readers of RGB and of V210.
    kWord422,          ///< Words only: the portable readers of YCbCr and of V210.
    kWord422OrWord420  ///< Words only; half-height planes take the chroma of every other line: the portable readers of
                       ///< RGB.
};

/// What is still written of byte planes when an odd number of rows is asked for.
enum class OddRows {
    kWholePairs,  ///< The SSE2 readers of YCbCr but V210's.
    kWholeFours,  ///< The SSE2 readers of RGB, which store four lines at a time.
    kNothing,     ///< The SSE2 reader of V210.
};

/// Whatever sets a class apart, besides its arithmetic.
struct ReaderRules {
    DF_ComponentType_t type{};
    /// The macroblock and planar reads step over pixels of four RGB components, A R G B or B G R A, and not over pairs
    /// of YCbCr pixels; with PlaneSupport::k422OrByte420, byte planes then mind their chroma code only once there is a
    /// row to store. The walk of coded RGB never reads the flag: it keeps the host's own component order.
    bool rgb = false;
    Depths depths = Depths::k8Or10;
    Trim trim = Trim::kLines;
    Spacing spacing = Spacing::kPacked;
    // Where one is clear, an unconfigured formatter fails on its field order instead.
    bool macroblocksCheckReady = true;  ///< Clear for float YCbCr.
    bool planesCheckReady = true;       ///< Clear for two-plane YCbCr.
    PlaneSupport planes = PlaneSupport::k422;
    OddRows oddRows = OddRows::kWholePairs;
    /// Byte planes of one field's height get the upper field: the SSE2 readers of 8-bit and 2.14 RGB and of V210. The
    /// others write every line.
    bool fieldPlanesDropOddLines = false;
    /// Byte planes are rounded straight to 8 bits, with chroma as it comes: 8-bit RGB. The 16-bit RGB classes round
    /// through ten bits and clamp their chroma.
    bool bytePlanesSkipTenBits = false;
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
