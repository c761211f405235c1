// The portable formatters that make four-component RGB from YCbCr. Alpha is 0.
#pragma once

#include "formatters/reference/portable_output_formatter.h"

namespace quarn {
namespace portable {

class RgbOutput : public PortableOutputFormatter {
public:
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;

    /// The first row goes to `dst`, whatever its number.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;

    /// Converts with the matrix of the matrix index. Only the 8-bit and the 2.14 class write anything.
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned firstRow,
                                                  unsigned rowCount, OutPutFormattingStruct* request) override;

protected:
    explicit RgbOutput(DF_ComponentType_t type) : PortableOutputFormatter(type, HostPixels::kAlphaRgb) {}

    /// `fallback` stands in for a component order that is not one of four-component RGB.
    RgbSink Sink(DF_ColorComponentOrder_t fallback, RgbStyle style) const;
};

class TenBitRgbOutput : public RgbOutput {
public:
    /// The planes hold 16-bit words, and `dst` is the top of the picture.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;

protected:
    using RgbOutput::RgbOutput;
};

}  // namespace portable

struct CBaseDCTOutputFormatter_RGB_UCHAR : portable::Writer<portable::RgbOutput, DF_ComponentType_t::kUChar> {};
struct CBaseDCTOutputFormatter_RGB_SHORT : portable::Writer<portable::RgbOutput, DF_ComponentType_t::kShort> {};
struct CBaseDCTOutputFormatter_RGB_USHORT_10_6
    : portable::Writer<portable::RgbOutput, DF_ComponentType_t::kUShort10_6> {};
struct BaseOutputFormatter_RGB_USHORT_2_14 : portable::Writer<portable::RgbOutput, DF_ComponentType_t::kUShort2_14> {};

struct CBaseDCTOutputFormatter_RGB_UCHAR_10BitIn
    : portable::Writer<portable::TenBitRgbOutput, DF_ComponentType_t::kUChar> {};
struct CBaseDCTOutputFormatter_RGB_SHORT_10BitIn
    : portable::Writer<portable::TenBitRgbOutput, DF_ComponentType_t::kShort> {};
struct CBaseDCTOutputFormatter_RGB_USHORT_10_6_10BitIn
    : portable::Writer<portable::TenBitRgbOutput, DF_ComponentType_t::kUShort10_6> {};
struct BaseOutputFormatter_RGB_USHORT_2_14_10BitIn
    : portable::Writer<portable::TenBitRgbOutput, DF_ComponentType_t::kUShort2_14> {};

}  // namespace quarn
