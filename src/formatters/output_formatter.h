// The base of the formatters that write host pixels.
#pragma once

#include <bitset>

#include "formatters/host_rows.h"
#include "formatters/line_buffers.h"
#include "formatters/output_request.h"
#include "formatters/output_walk.h"
#include "formatters/row_plan.h"

namespace quarn {

/// What a pixel of an output class holds.
enum class HostPixels {
    kYCbCr422,
    kAlphaRgb,
    kAnyRgb,  ///< Three or four components, as the component order says.
};

/// Results are FormatterResult codes.
class CDCTOutputFormatter : public Formatter {
public:
    CDCTOutputFormatter() = default;

    virtual int OutputDataFormatSetParameters(const FormatterInfo_t* info);

    /// Writes `count` decoded macroblocks side by side, the first at `dst`. The samples may be changed.
    virtual int ExtractInterleavedDataFromMBData(uint8_t* /*mbData*/, uint8_t* /*dst*/, unsigned, unsigned /*count*/,
                                                 OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    virtual int ExtractPlanarDataFromMBData(uint8_t* /*mbData*/, uint8_t* /*dst*/, unsigned, unsigned /*count*/,
                                            OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Writes rows from three planes. A null request stands for the default one.
    virtual int ExtractInterleavedDataFromPlanarData(uint8_t* /*y*/, uint8_t* /*cb*/, uint8_t* /*cr*/, uint8_t* /*dst*/,
                                                     unsigned /*firstRow*/, unsigned /*rowCount*/,
                                                     OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Writes rows from a luma plane and a plane of Cb, Cr pairs.
    virtual int ExtractInterleavedDataFromMixedPlanarData(uint8_t* /*y*/, uint8_t* /*cbCr*/, uint8_t* /*dst*/,
                                                          unsigned /*firstRow*/, unsigned /*rowCount*/,
                                                          OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Derives where the rows of the request's macroblock go.
    int SetOutBufParams(const OutPutFormattingStruct* request, uint8_t bytesPerSample);

protected:
    CDCTOutputFormatter(DF_ComponentType_t type, HostPixels pixels) : m_type(type), m_pixels(pixels) {}

    /// The checks that open every operation.
    int CheckCall(const auto*... pointers) const {
        if (!m_ready) return kFormatterNotReady;
        return (pointers && ...) ? kFormatterOk : kFormatterNullPointer;
    }

    static OutPutFormattingStruct OrDefault(const OutPutFormattingStruct* request) {
        return request ? *request : OutPutFormattingStruct{};
    }

    DF_ComponentType_t ComponentType() const { return m_type; }
    int SamplesPerPixel() const;
    int PixelBytes() const { return SamplesPerPixel() * BytesPerComponent(m_type); }
    /// The host's pitch in bytes, or else that of packed rows.
    ptrdiff_t RowBytes(int reductionShift = 0) const;

    output::RowCall CallFor(output::HostRow dst, unsigned firstRow, unsigned rowCount,
                            const OutPutFormattingStruct* request, int shift = 0) const {
        return {dst, RowBytes(shift), PixelBytes(), shift, firstRow, rowCount, OrDefault(request)};
    }

    /// The whole of a macroblock operation but its pixels: `write(samples, walk, x)` is called for each macroblock,
    /// x being the pixels between it and the first.
    template <int kSamples = kMacroblockSamples, class Write>
    int ForEachMacroblock(uint8_t* mbData, const uint8_t* dst, unsigned count, OutPutFormattingStruct* request,
                          Write write) {
        if (const int result = CheckCall(mbData, dst, request); result != kFormatterOk) return result;
        request->twoBitPlaneFlag = m_type == DF_ComponentType_t::k10Bit2_8;
        const output::MacroblockWalk& walk = Walk(*request);
        auto* samples = reinterpret_cast<int16_t*>(mbData);
        for (int x = 0; count > 0; --count, samples += kSamples, x += walk.Width()) write(samples, walk, x);
        return kFormatterOk;
    }

    /// Runs once for each shape of macroblock after a set-up.
    virtual output::MacroblockWalk PlanWalk(const OutPutFormattingStruct& request);
    /// The rows are left out only if the request asks for a trim.
    output::MacroblockWalk WalkTrimmedBy(int rows, const OutPutFormattingStruct& request);

    output::LineBuffers m_lines;

private:
    static constexpr int kShapes = 8;

    const output::MacroblockWalk& Walk(const OutPutFormattingStruct& request) {
        const int shape = request.ordinary411MB | request.fieldSwitch << 1 | request.trimPartialMB << 2;
        if (!m_planned[shape]) {
            m_walks[shape] = PlanWalk(request);
            m_planned[shape] = true;
        }
        return m_walks[shape];
    }

    void ParametersChanged() override { m_planned.reset(); }
    ptrdiff_t Pitch(int bytesPerSample, int reductionShift) const;

    DF_ComponentType_t m_type = DF_ComponentType_t::kUChar;
    HostPixels m_pixels = HostPixels::kYCbCr422;
    output::OutBufParams m_outBuf;
    std::bitset<kShapes> m_planned;
    std::array<output::MacroblockWalk, kShapes> m_walks;
};

}  // namespace quarn
