/*
 * Sets up an output formatter and plans how a macroblock's rows lie in the host picture. A walk is
 * built from m_outBuf, which is derived from the frame parameters and the request.
 */
#include "formatters/output_formatter.h"

#include <algorithm>

#include "zef/pixel_layout.h"

namespace quarn {

int CDCTOutputFormatter::OutputDataFormatSetParameters(const FormatterInfo_t* info) {
    SetParameters(info);
    m_ready = true;
    return m_lines.Reserve(m_info.frameWidth) ? kFormatterOk : kFormatterNoMemory;
}

int CDCTOutputFormatter::SetOutBufParams(const OutPutFormattingStruct* request, uint8_t bytesPerSample) {
    // A V210 pixel has no whole number of bytes. With 0, a row's offset stays at the start of its
    // line, and the column is kept apart.
    const output::HostRaster raster = {
        .pitch = Pitch(bytesPerSample, ReductionShift(m_info.resolution)),
        .pixelBytes = m_type == DF_ComponentType_t::kV210 ? 0 : SamplesPerPixel() * bytesPerSample};
    m_outBuf = output::DeriveOutBufParams(m_info, raster, *request);
    return kFormatterOk;
}

int CDCTOutputFormatter::SamplesPerPixel() const {
    if (m_pixels == HostPixels::kYCbCr422) return 2;
    return m_pixels == HostPixels::kAlphaRgb || IsAlphaRgb(m_info.componentOrder) ? 4 : 3;
}

ptrdiff_t CDCTOutputFormatter::RowBytes(int reductionShift) const {
    return Pitch(BytesPerComponent(m_type), reductionShift);
}

ptrdiff_t CDCTOutputFormatter::Pitch(int bytesPerSample, int reductionShift) const {
    const auto given = static_cast<ptrdiff_t>(m_info.decodeRowBytes);
    if (m_type == DF_ComponentType_t::kV210) return std::max<ptrdiff_t>(given, V210RowBytes(m_info.frameWidth));
    // A packed row of 720 pixels with two one-byte samples takes 1440 bytes, or 720 with a
    // reduction shift of 1.
    return given != 0 ? given : (m_info.frameWidth * SamplesPerPixel() >> reductionShift) * bytesPerSample;
}

output::MacroblockWalk CDCTOutputFormatter::PlanWalk(const OutPutFormattingStruct& request) {
    return WalkTrimmedBy(m_info.partialRows, request);
}

output::MacroblockWalk CDCTOutputFormatter::WalkTrimmedBy(int rows, const OutPutFormattingStruct& request) {
    SetOutBufParams(&request, BytesPerComponent(m_type));
    // This lowers the counts just derived, so it has to come after them and before the walk is
    // built.
    if (request.trimPartialMB) output::Trim(m_outBuf, rows, request);
    return {*this, m_outBuf, request};
}

}  // namespace quarn
