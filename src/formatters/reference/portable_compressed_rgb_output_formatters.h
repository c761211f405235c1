// The portable output formatters whose macroblocks hold R, G and B. They write nothing from planes.
#pragma once

#include "formatters/reference/portable_output_formatter.h"
#include "formatters/rgb_to_ycbcr.h"
#include "formatters/without_planes.h"

namespace quarn {
namespace portable {

/// Converts macroblock samples at a precision of `bits` bits.
YCbCr ToYCbCr(Rgb samples, const RgbToYCbCrMatrix& matrix, int bits);

class CodedRgbToYCbCrOutput : public PortableOutputFormatter {
public:
    /// The chroma code must be that of 4:2:2.
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;

protected:
    explicit CodedRgbToYCbCrOutput(DF_ComponentType_t type) : PortableOutputFormatter(type, HostPixels::kYCbCr422) {}
};

/// Pixels of three components, or of four with an opaque alpha.
class CodedRgbOutput : public output::WithoutPlanes<PortableOutputFormatter> {
public:
    /// The chroma code must say how many components a pixel has.
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;

protected:
    explicit CodedRgbOutput(DF_ComponentType_t type) : WithoutPlanes(type, HostPixels::kAnyRgb) {}
};

}  // namespace portable

struct CBaseDCTRGBOutputFormatter_YUV_UCHAR
    : portable::Writer<portable::CodedRgbToYCbCrOutput, DF_ComponentType_t::kUChar> {};
struct CBaseDCTRGBOutputFormatter_YUV_10Bit_2_8
    : portable::Writer<portable::CodedRgbToYCbCrOutput, DF_ComponentType_t::k10Bit2_8> {};
struct CBaseDCTRGBOutputFormatter_YUV_USHORT_10_6
    : portable::Writer<portable::CodedRgbToYCbCrOutput, DF_ComponentType_t::kUShort10_6> {};
struct CBaseDCTRGBOutputFormatter_YUV_SHORT_2_14
    : portable::Writer<portable::CodedRgbToYCbCrOutput, DF_ComponentType_t::kUShort2_14> {};
struct CBaseDCTRGBOutputFormatter_YUV_FLOAT
    : portable::Writer<portable::CodedRgbToYCbCrOutput, DF_ComponentType_t::kFloat> {};

struct CBaseDCTRGBOutputFormatter_RGB_UCHAR : portable::Writer<portable::CodedRgbOutput, DF_ComponentType_t::kUChar> {};
struct CBaseDCTRGBOutputFormatter_RGB_SHORT : portable::Writer<portable::CodedRgbOutput, DF_ComponentType_t::kShort> {};
struct CBaseDCTRGBOutputFormatter_RGB_USHORT_10_6
    : portable::Writer<portable::CodedRgbOutput, DF_ComponentType_t::kUShort10_6> {};
struct CBaseDCTRGBOutputFormatter_RGB_USHORT_2_14
    : portable::Writer<portable::CodedRgbOutput, DF_ComponentType_t::kUShort2_14> {};

}  // namespace quarn
