// The SSE2 output formatters whose planes hold 10-bit samples in 16-bit words.
#pragma once

#include "formatters/simd/rgb_output_formatters.h"
#include "formatters/simd/yuv_output_formatters.h"

namespace quarn {

/// Differs from its base in the planar operation alone.
template <class Base>
class TenBitInput : public Base {
public:
    /// For 4:2:2 planes `dst` is the top of the picture, and `firstRow` the row that the planes begin with. The step to
    /// Rec.709 changes 4:2:2 planes and those of a reduced picture; the limits of 2.14 YCbCr change planes too.
    int ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned firstRow,
                                             unsigned rowCount, OutPutFormattingStruct* request) override;
};

class COptDCTOutputFormatter_YUV_UCHAR_10BitIn : public TenBitInput<COptDCTOutputFormatter_YUV_UCHAR> {};
class COptOutputFormatter_YUV_10Bit_2_8_10BitIn : public TenBitInput<COptOutputFormatter_YUV_10Bit_2_8> {};
class COptDCTOutputFormatterYUV_USHORT_10_6_10BitIn : public TenBitInput<COptDCTOutputFormatterYUV_USHORT_10_6> {};
class COptDCTOutputFormatterYUV_USHORT_2_14_10BitIn : public TenBitInput<COptDCTOutputFormatterYUV_USHORT_2_14> {};
class COptDCTOutputFormatter_YUV_FLOAT_10BitIn : public TenBitInput<COptDCTOutputFormatter_YUV_FLOAT> {};

class COptDCTOutputFormatter_RGB_UCHAR_10BitIn : public TenBitInput<COptDCTOutputFormatter_RGB_UCHAR> {};
class COptDCTOutputFormatter_RGB_SHORT_10BitIn : public TenBitInput<COptDCTOutputFormatter_RGB_SHORT> {};
class COptDCTOutputFormatter_RGB_USHORT_10_6_10BitIn : public TenBitInput<COptDCTOutputFormatter_RGB_USHORT_10_6> {};
class OptOutputFormatter_RGB_USHORT_2_14_10BitIn : public TenBitInput<OptOutputFormatter_RGB_USHORT_2_14> {};

}  // namespace quarn
