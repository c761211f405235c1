// The V210 formatters whose macroblocks hold R, G and B. A call starts on a group boundary, whatever its request's
// phase.
#pragma once

#include "formatters/simd/compressed_rgb_output_formatters.h"

namespace quarn {

/// A pair takes the chroma of its even pixel, and fields are limited to 4..1019.
class COptDCTRGBOutputFormatter_YUV_V210 : public output::WithoutPlanes<output::CompressedRgbFormatter> {
public:
    COptDCTRGBOutputFormatter_YUV_V210() : WithoutPlanes(DF_ComponentType_t::kV210, HostPixels::kYCbCr422) {}

    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
};

/// A pair takes the mean of its pixels' chroma.
class CBaseDCTRGBOutputFormatter_YUV_V210 : public output::WithoutPlanes<output::CompressedRgbFormatter> {
public:
    CBaseDCTRGBOutputFormatter_YUV_V210() : WithoutPlanes(DF_ComponentType_t::kV210, HostPixels::kYCbCr422) {}

    /// The chroma code must be that of 4:2:2. What a row leaves of its last word is cleared.
    int ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                         OutPutFormattingStruct* request) override;
};

}  // namespace quarn
