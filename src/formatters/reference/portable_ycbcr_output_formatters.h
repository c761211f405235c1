// The portable formatters that write 4:2:2 YCbCr. They limit nothing to 1..254, and only those for 10-bit planes
// convert to Rec.709.
#pragma once

#include "formatters/color_conversion.h"
#include "formatters/reference/portable_output_formatter.h"

namespace quarn {
namespace portable {

class YCbCrOutput : public PortableOutputFormatter {
public:
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;

    /// The first row goes to `dst`, whatever its number.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;

    /// The two-plane class writes plain 8-bit pixels to `dst` here.
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned firstRow,
                                                  unsigned rowCount, OutPutFormattingStruct* request) override;

protected:
    explicit YCbCrOutput(DF_ComponentType_t type) : PortableOutputFormatter(type, HostPixels::kYCbCr422) {}

    YCbCrSink Sink() const { return {ComponentType(), m_info.componentOrder}; }
    /// Only the 8-bit class makes reduced rows from planes; for a resolution that it does not know it makes none.
    std::optional<int> PlanesShift() const;
};

class TenBitYCbCrOutput : public YCbCrOutput {
public:
    int OutputDataFormatSetParameters(const FormatterInfo_t* info) override;

    /// The planes hold 16-bit words, and `dst` is the top of the picture. The step to Rec.709 changes 4:2:2 planes.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;

protected:
    using YCbCrOutput::YCbCrOutput;

private:
    void WriteRow(const TenBitRow& row, int pairs, int shift) const;
    Pair ReadPair(WordRow at, bool convert) const;
    void ConvertPair(WordRow at) const;

    BaseColorConversion m_pairConverter;  ///< Set to a width of one pair, so that no row needs a work buffer.
};

}  // namespace portable

struct CBaseDCTOutputFormatter_YUV_UCHAR : portable::Writer<portable::YCbCrOutput, DF_ComponentType_t::kUChar> {};
struct CBaseOutputFormatter_YUV_10Bit_2_8 : portable::Writer<portable::YCbCrOutput, DF_ComponentType_t::k10Bit2_8> {};
struct CBaseDCTOutputFormatterYUV_USHORT_10_6
    : portable::Writer<portable::YCbCrOutput, DF_ComponentType_t::kUShort10_6> {};
struct CBaseDCTOutputFormatterYUV_USHORT_2_14
    : portable::Writer<portable::YCbCrOutput, DF_ComponentType_t::kUShort2_14> {};
struct CBaseDCTOutputFormatterYUV_FLOAT : portable::Writer<portable::YCbCrOutput, DF_ComponentType_t::kFloat> {};

struct CBaseDCTOutputFormatter_YUV_UCHAR_10BitIn
    : portable::Writer<portable::TenBitYCbCrOutput, DF_ComponentType_t::kUChar> {};
struct CBaseOutputFormatter_YUV_10Bit_2_8_10BitIn
    : portable::Writer<portable::TenBitYCbCrOutput, DF_ComponentType_t::k10Bit2_8> {};
struct CBaseDCTOutputFormatterYUV_USHORT_10_6_10BitIn
    : portable::Writer<portable::TenBitYCbCrOutput, DF_ComponentType_t::kUShort10_6> {};
struct CBaseDCTOutputFormatterYUV_USHORT_2_14_10BitIn
    : portable::Writer<portable::TenBitYCbCrOutput, DF_ComponentType_t::kUShort2_14> {};
struct CBaseDCTOutputFormatterYUV_FLOAT_10BitIn
    : portable::Writer<portable::TenBitYCbCrOutput, DF_ComponentType_t::kFloat> {};

}  // namespace quarn
