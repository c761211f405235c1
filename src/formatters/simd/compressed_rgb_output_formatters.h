// The SSE2 output formatters whose macroblocks hold R, G and B. They write nothing from planes.
#pragma once

#include "formatters/simd/rgb_runs.h"
#include "formatters/without_planes.h"

namespace quarn {
namespace output {

class CompressedRgbFormatter : public CDCTOutputFormatter {
protected:
    using CDCTOutputFormatter::CDCTOutputFormatter;

    /// ForEachMacroblock for macroblocks of RGB, which are written at full size only.
    int ForEachFullSizeMacroblock(uint8_t* mbData, const uint8_t* dst, unsigned count, OutPutFormattingStruct* request,
                                  auto write) {
        if (const int result = CheckCall(mbData, dst, request); result != kFormatterOk) return result;
        if (m_info.resolution != DF_Resolution_t::kFull) return kFormatterNotSupported;
        return ForEachMacroblock<kRgbMacroblockSamples>(mbData, dst, count, request, write);
    }

    /// Calls `write(RgbRun, HostRow)` for each of their rows.
    int ForEachRgbRun(uint8_t* mbData, HostRow corner, unsigned count, OutPutFormattingStruct* request, auto write) {
        const auto writeRows = [&](const int16_t* samples, const MacroblockWalk& walk, int x) {
            for (const WalkRow& row : walk.Rows()) {
                write(LoadRgb(*this, samples, row),
                      corner.Moved(row.offset + x * PixelBytes(), row.twoBitOffset + x / 2));
            }
        };
        return ForEachFullSizeMacroblock(mbData, corner.pixels, count, request, writeRows);
    }
};

template <class Encoding>
class CompressedRgbToWideYuv : public CompressedRgbFormatter {
public:
    CompressedRgbToWideYuv() : CompressedRgbFormatter(Encoding::kType, HostPixels::kYCbCr422) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
};

/// Pixels of three components, or of four with an opaque alpha.
template <class Encoding>
class CompressedRgbToRgb : public WithoutPlanes<CompressedRgbFormatter> {
public:
    CompressedRgbToRgb() : WithoutPlanes(Encoding::kType, HostPixels::kAnyRgb) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
};

}  // namespace output

/// The one format that is also written at half and quarter size.
class COptDCTRGBOutputFormatter_YUV_UCHAR : public CDCTOutputFormatter {
public:
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;

protected:
    output::MacroblockWalk PlanWalk(const OutPutFormattingStruct& request) override;
};

/// Ten bits in two planes, which the request points to.
class COptDCTRGBOutputFormatter_YUV_10Bit_2_8 : public output::CompressedRgbFormatter {
public:
    COptDCTRGBOutputFormatter_YUV_10Bit_2_8()
        : CompressedRgbFormatter(DF_ComponentType_t::k10Bit2_8, HostPixels::kYCbCr422) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
};

class COptDCTRGBOutputFormatter_YUV_USHORT_10_6 : public output::CompressedRgbToWideYuv<output::Yuv10_6> {};
class COptDCTRGBOutputFormatter_YUV_USHORT_2_14 : public output::CompressedRgbToWideYuv<output::Yuv2_14> {};
class COptDCTRGBOutputFormatter_YUV_FLOAT : public output::CompressedRgbToWideYuv<output::YuvFloat> {};

class COptDCTRGBOutputFormatter_RGB_UCHAR : public output::CompressedRgbToRgb<output::Rgb8> {};
class COptDCTRGBOutputFormatter_RGB_SHORT : public output::CompressedRgbToRgb<output::RgbShort> {};
class COptDCTRGBOutputFormatter_RGB_USHORT_10_6 : public output::CompressedRgbToRgb<output::Rgb10_6> {};
class COptDCTRGBOutputFormatter_RGB_USHORT_2_14 : public output::CompressedRgbToRgb<output::Rgb2_14> {};

}  // namespace quarn
