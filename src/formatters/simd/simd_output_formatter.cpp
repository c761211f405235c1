/*
 * Finds the samples of one output row in 8-bit planes, blending two chroma lines where the row
 * plan asks for it, and converts the row to Rec.709 when that is set.
 */
#include "formatters/simd/simd_output_formatter.h"

namespace quarn {
namespace {

const uint8_t* MeanRow(const uint8_t* a, const uint8_t* b, int samples, uint8_t* mean) {
    // The sum is an int, so 255 + 255 + 1 cannot overflow, and halves round up: 10 and 13 give 12.
    for (int i = 0; i < samples; ++i) mean[i] = static_cast<uint8_t>((a[i] + b[i] + 1) >> 1);
    return mean;
}

}  // namespace

output::PlanarRow SimdOutputFormatter::FetchRow(output::PlanarRow planes, const output::RowPlan& plan, int index) {
    // The planes hold a frame, of which a call takes one field: every other line. Only progressive chroma has no lines
    // in between.
    const ptrdiff_t lumaStep = 2 * WholeRunPixels();
    // At width 720 progressive chroma steps 360 samples, other chroma 720.
    const ptrdiff_t chromaStep = plan.HasProgressiveChroma() ? m_info.frameWidth / 2 : WholeRunPixels();
    const output::PlannedRow rows = plan[index];
    const output::PlanarRow row = {planes.y + rows.luma * lumaStep, planes.cb + rows.chroma * chromaStep,
                                   planes.cr + rows.chroma * chromaStep};
    if (!rows.Averaged()) return row;

    const ptrdiff_t other = (rows.otherChroma - rows.chroma) * chromaStep;
    const int samples = m_info.frameWidth / 2;
    const auto line = m_lines.Row();
    // Only chroma is copied; luma still points into the plane.
    return {row.y, MeanRow(row.cb, row.cb + other, samples, line.cb),
            MeanRow(row.cr, row.cr + other, samples, line.cr)};
}

output::PlanarRow SimdYCbCrOutputFormatter::Converted(output::PlanarRow row) {
    if (!m_info.convertTo709) return row;
    const auto line = m_lines.Row();
    // Writing to the line buffers spares the planes, whose chroma line may serve another row.
    m_converter.PerformPlanarColorConversion_8Bit(row.y, row.cb, row.cr, line.y, line.cb, line.cr);
    return line;
}

}  // namespace quarn
