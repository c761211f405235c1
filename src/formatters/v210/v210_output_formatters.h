// The formatters that write V210, at full size only. A macroblock's address is that of the word with its first field.
#pragma once

#include "formatters/simd/simd_output_formatter.h"

namespace quarn {

class COptDCTOutputFormatterYUV_V210 : public SimdYCbCrOutputFormatter {
public:
    COptDCTOutputFormatterYUV_V210() : SimdYCbCrOutputFormatter(DF_ComponentType_t::kV210) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    /// Writes whole runs of 16 pixels, and zeros in the rest of the packed row.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;

protected:
    void WriteRows(const PlanarCall& call, const output::RowPlan& plan);
};

class CBaseDCTOutputFormatterYUV_V210 : public CDCTOutputFormatter {
public:
    CBaseDCTOutputFormatterYUV_V210() : CDCTOutputFormatter(DF_ComponentType_t::kV210, HostPixels::kYCbCr422) {}

    int OutputDataFormatSetParameters(const FormatterInfo_t* info) override;
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
    /// The rows follow one another without padding, in the planes and in the destination, and are not converted.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
    /// The rows are packed whatever the pitch, and are not converted. Every call has both edges.
    int ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned, unsigned rowCount,
                                                  OutPutFormattingStruct* request) override;

protected:
    OptColorConversion m_converter;
};

}  // namespace quarn
