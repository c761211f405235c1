// Reads a band of host lines into a luma plane followed by a Cb and a Cr plane.
#pragma once

#include "formatters/reader.h"
#include "formatters/source_lines.h"

namespace quarn::reading {

/// Values of FormatterInfo_t::planarSampleCode.
inline constexpr uint32_t kBytePlanes = 1;
inline constexpr uint32_t kWordPlanes = 2;

/// The finished samples of one span.
struct PlaneSamples {
    std::array<int16_t, kSpanPixels> y;
    std::array<int16_t, kRowSamples> cb, cr;
};

template <class Range, class Row>
PlaneSamples Finished(const Range& range, const SpanSamples<Row>& span) {
    PlaneSamples samples;
    range.StoreLuma(span.left, &samples.y[0]);
    range.StoreLuma(span.right, &samples.y[kRowSamples]);
    range.StoreChroma(span.cb, samples.cb.data());
    range.StoreChroma(span.cr, samples.cr.data());
    return samples;
}

/// The arithmetic of a planar read.
class SpanConverter {
public:
    virtual ~SpanConverter() = default;
    /// Where there is a partner, the chroma is the mean of both spans'.
    virtual PlaneSamples Convert(const SourceSpan& span, const SourceSpan* partner) const = 0;
};

struct PlanarRequest {
    SourceSpan picture;
    uint8_t* planes;
    unsigned firstRow;
    unsigned endRow;
};

/// Takes whole line pairs, and stops at the end of the picture or of the planes. Returns a FormatterResult.
int ReadPlanes(const FormatterInfo_t& info, const ReaderRules& rules, const SourceLines& lines,
               const SpanConverter& converter, const PlanarRequest& request);

}  // namespace quarn::reading
