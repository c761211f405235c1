#include "factory/factory.h"
#include "factory/twins.h"
#include "formatters/simd/rgb_output_formatters.h"
#include "formatters/simd/yuv_output_formatters.h"
#include "formatters/v210/v210_output_formatters.h"

namespace quarn {
namespace {

using enum DF_ComponentType_t;
using Output = std::unique_ptr<CDCTOutputFormatter>;

template <class Sse2, class Reference = void>
Output New(bool baseline) {
    if constexpr (std::is_void_v<Reference>) {
        return baseline ? nullptr : NewTwin<CDCTOutputFormatter, Sse2, Sse2>(baseline);
    } else {
        return NewTwin<CDCTOutputFormatter, Sse2, Reference>(baseline);
    }
}

Output NewYCbCr(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTOutputFormatter_YUV_UCHAR>(baseline);
        case kUShort10_6: return New<COptDCTOutputFormatterYUV_USHORT_10_6>(baseline);
        case kUShort2_14: return New<COptDCTOutputFormatterYUV_USHORT_2_14>(baseline);
        case k10Bit2_8: return New<COptOutputFormatter_YUV_10Bit_2_8>(baseline);
        case kFloat: return New<COptDCTOutputFormatter_YUV_FLOAT>(baseline);
        case kV210: return New<COptDCTOutputFormatterYUV_V210, CBaseDCTOutputFormatterYUV_V210>(baseline);
        default: return nullptr;
    }
}

Output NewRgb(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTOutputFormatter_RGB_UCHAR>(baseline);
        case kUShort10_6: return New<COptDCTOutputFormatter_RGB_USHORT_10_6>(baseline);
        case kUShort2_14: return New<OptOutputFormatter_RGB_USHORT_2_14>(baseline);
        case kShort: return New<COptDCTOutputFormatter_RGB_SHORT>(baseline);
        default: return nullptr;
    }
}

}  // namespace

Output Factory::NewCDCTOutputFormatter(DF_ComponentType_t type, DF_Resolution_t resolution, _zefBool tenBitIn,
                                       DF_ColorSpace_t space) const {
    const bool rgb = space == DF_ColorSpace_t::kRgb;
    const bool ycbcr = space == DF_ColorSpace_t::kYCbCr601 || space == DF_ColorSpace_t::kYCbCr709;
    if (m_compressedRgb) return nullptr;
    if (tenBitIn == _zefBool::kFalse) {
        if (rgb) return NewRgb(type, m_baseline);
        return ycbcr ? NewYCbCr(type, m_baseline) : nullptr;
    }
    if (resolution != DF_Resolution_t::kFull && !rgb && type == kUChar) return NewYCbCr(type, m_baseline);
    return nullptr;
}

}  // namespace quarn
