// The V210 formatters whose planes hold 10-bit samples in 16-bit words, which reach their fields unchanged.
//
// In their planar operation `dst` is the top of the picture, and `firstRow` the row that the planes begin with. Chroma
// is averaged before the step to Rec.709, which changes the luma plane, and with 4:2:2 the chroma planes too.
#pragma once

#include "formatters/ten_bit_rows.h"
#include "formatters/v210/v210_output_formatters.h"

namespace quarn {

class COptDCTOutputFormatterYUV_V210_10BitIn : public COptDCTOutputFormatterYUV_V210 {
public:
    /// Writes whole runs of 16 pixels, and zeros in the rest of the packed row.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
};

class CBaseDCTOutputFormatterYUV_V210_10BitIn : public CBaseDCTOutputFormatterYUV_V210 {
public:
    int OutputDataFormatSetParameters(const FormatterInfo_t* info) override;
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;

private:
    void WritePair(const output::TenBitRow& row, int x) const;

    BaseColorConversion m_pairConverter;  ///< Set to a width of one pair, so that no row needs a work buffer.
};

}  // namespace quarn
