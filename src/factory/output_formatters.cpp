#include "factory/factory.h"
#include "factory/twins.h"
#include "formatters/simd/yuv_output_formatters.h"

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
        default: return nullptr;
    }
}

}  // namespace

Output Factory::NewCDCTOutputFormatter(DF_ComponentType_t type, DF_Resolution_t resolution, _zefBool tenBitIn,
                                       DF_ColorSpace_t space) const {
    const bool rgb = space == DF_ColorSpace_t::kRgb;
    const bool ycbcr = space == DF_ColorSpace_t::kYCbCr601 || space == DF_ColorSpace_t::kYCbCr709;
    if (m_compressedRgb) return nullptr;
    if (tenBitIn == _zefBool::kFalse) return ycbcr ? NewYCbCr(type, m_baseline) : nullptr;
    if (resolution != DF_Resolution_t::kFull && !rgb && type == kUChar) return NewYCbCr(type, m_baseline);
    return nullptr;
}

}  // namespace quarn
