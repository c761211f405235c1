// What the SSE2 output formatters do before their pixels reach a sink.
#pragma once

#include "formatters/chroma_expansion.h"
#include "formatters/color_conversion.h"
#include "formatters/output_formatter.h"

namespace quarn {

class SimdOutputFormatter : public CDCTOutputFormatter {
protected:
    using CDCTOutputFormatter::CDCTOutputFormatter;

    /// A call that writes rows from 8-bit planes.
    struct PlanarCall {
        output::PlanarRow planes;
        uint8_t* dst;
        unsigned firstRow;
        unsigned rowCount;
        OutPutFormattingStruct request;
    };

    /// CheckCall for an operation that needs the line buffers.
    int CheckRowCall(const auto*... pointers) const {
        const int result = CheckCall(pointers...);
        return result == kFormatterOk && !m_lines.Usable() ? kFormatterNoMemory : result;
    }

    /// Calls `write(row, dst)` for each row of the plan, with 4:2:2 chroma.
    void ForEachRow(const PlanarCall& call, const output::RowPlan& plan, auto write, int reductionShift = 0) {
        const ptrdiff_t step = RowBytes(reductionShift) * call.request.rowStep;
        for (int i = 0; i < plan.Rows(); ++i) write(FetchRow(call.planes, plan, i), call.dst + i * step);
    }

    bool IsFullSize() const { return m_info.resolution == DF_Resolution_t::kFull; }
    /// The frame width in whole runs of 16 pixels: the length of a line in the planes, and of a row made from 4:2:0.
    int WholeRunPixels() const { return m_info.frameWidth / 16 * 16; }
    /// Where the tail of a 4:2:2 row begins, which some formats round or limit in a way of its own.
    int TailStart() const { return m_info.frameWidth / 32 * 32; }

private:
    output::PlanarRow FetchRow(output::PlanarRow planes, const output::RowPlan& plan, int index);
};

/// Adds the step from Rec.601 to Rec.709.
class SimdYCbCrOutputFormatter : public SimdOutputFormatter {
public:
    int OutputDataFormatSetParameters(const FormatterInfo_t* info) override {
        m_converter.SetParameters(info);
        return SimdOutputFormatter::OutputDataFormatSetParameters(info);
    }

protected:
    explicit SimdYCbCrOutputFormatter(DF_ComponentType_t type) : SimdOutputFormatter(type, HostPixels::kYCbCr422) {}

    /// Leaves a kernel's macroblock as 4:2:2 in the host's colour space.
    void Prepare(int16_t* samples, const OutPutFormattingStruct& request) const {
        output::ExpandFoldedChroma(*this, samples, request);
        auto* words = reinterpret_cast<uint16_t*>(samples);
        if (m_info.convertTo709) m_converter.PerformColorConversion(words, words, 1, &request);
    }

    /// The row in the host's colour space: itself, or the line buffers.
    output::PlanarRow Converted(output::PlanarRow row);

    OptColorConversion m_converter;
};

}  // namespace quarn
