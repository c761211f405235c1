/*
 * Chooses an output formatter by coded colour model, sample depth, resolution, host component type
 * and host colour space. The Factory method at the end narrows a request to one of six selection
 * functions, which maps the component type to a pair of twins, and New then creates the SSE2 or
 * the portable one. The caller owns the result. Null stands for a combination without a formatter,
 * but also for a failed allocation, since NewTwin uses the nothrow form of new, so a caller can't
 * tell the two apart.
 */
#include "factory/factory.h"
#include "factory/twins.h"
#include "formatters/reference/portable_compressed_rgb_output_formatters.h"
#include "formatters/reference/portable_rgb_output_formatters.h"
#include "formatters/reference/portable_ycbcr_output_formatters.h"
#include "formatters/simd/compressed_rgb_output_formatters.h"
#include "formatters/simd/rgb_output_formatters.h"
#include "formatters/simd/ten_bit_output_formatters.h"
#include "formatters/simd/yuv_output_formatters.h"
#include "formatters/v210/v210_compressed_rgb_output_formatters.h"
#include "formatters/v210/v210_output_formatters.h"
#include "formatters/v210/v210_ten_bit_output_formatters.h"

namespace quarn {
namespace {

using enum DF_ComponentType_t;
using Output = std::unique_ptr<CDCTOutputFormatter>;

// The SSE2 twin must come first. Both classes convert to the same base, so a swapped pair would
// still compile and would turn the meaning of baseline round.
template <class Sse2, class Reference>
Output New(bool baseline) {
    return NewTwin<CDCTOutputFormatter, Sse2, Reference>(baseline);
}

// Takes samples that are not ten-bit. Its component types must stay in step with
// NewYCbCrFromTenBits, or a host type would work at one input depth and give null at the other.
Output NewYCbCr(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTOutputFormatter_YUV_UCHAR, CBaseDCTOutputFormatter_YUV_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTOutputFormatterYUV_USHORT_10_6, CBaseDCTOutputFormatterYUV_USHORT_10_6>(baseline);
        case kUShort2_14:
            return New<COptDCTOutputFormatterYUV_USHORT_2_14, CBaseDCTOutputFormatterYUV_USHORT_2_14>(baseline);
        case k10Bit2_8: return New<COptOutputFormatter_YUV_10Bit_2_8, CBaseOutputFormatter_YUV_10Bit_2_8>(baseline);
        case kFloat: return New<COptDCTOutputFormatter_YUV_FLOAT, CBaseDCTOutputFormatterYUV_FLOAT>(baseline);
        case kV210: return New<COptDCTOutputFormatterYUV_V210, CBaseDCTOutputFormatterYUV_V210>(baseline);
        // kShort ends here, as only the RGB functions have a formatter for it. So does kUShort,
        // which the Factory method handles itself for reduced pictures.
        default: return nullptr;
    }
}

// RGB has its own set of types: kShort is accepted, while k10Bit2_8, kFloat and kV210 give null.
Output NewRgb(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTOutputFormatter_RGB_UCHAR, CBaseDCTOutputFormatter_RGB_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTOutputFormatter_RGB_USHORT_10_6, CBaseDCTOutputFormatter_RGB_USHORT_10_6>(baseline);
        case kUShort2_14: return New<OptOutputFormatter_RGB_USHORT_2_14, BaseOutputFormatter_RGB_USHORT_2_14>(baseline);
        case kShort: return New<COptDCTOutputFormatter_RGB_SHORT, CBaseDCTOutputFormatter_RGB_SHORT>(baseline);
        default: return nullptr;
    }
}

// Besides full-size ten-bit pictures, this also serves reduced ones, for which it is called with
// kUChar whatever the host type was.
Output NewYCbCrFromTenBits(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar:
            return New<COptDCTOutputFormatter_YUV_UCHAR_10BitIn, CBaseDCTOutputFormatter_YUV_UCHAR_10BitIn>(baseline);
        case kUShort10_6:
            return New<COptDCTOutputFormatterYUV_USHORT_10_6_10BitIn, CBaseDCTOutputFormatterYUV_USHORT_10_6_10BitIn>(
                baseline);
        case kUShort2_14:
            return New<COptDCTOutputFormatterYUV_USHORT_2_14_10BitIn, CBaseDCTOutputFormatterYUV_USHORT_2_14_10BitIn>(
                baseline);
        case k10Bit2_8:
            return New<COptOutputFormatter_YUV_10Bit_2_8_10BitIn, CBaseOutputFormatter_YUV_10Bit_2_8_10BitIn>(baseline);
        case kFloat:
            return New<COptDCTOutputFormatter_YUV_FLOAT_10BitIn, CBaseDCTOutputFormatterYUV_FLOAT_10BitIn>(baseline);
        case kV210:
            return New<COptDCTOutputFormatterYUV_V210_10BitIn, CBaseDCTOutputFormatterYUV_V210_10BitIn>(baseline);
        default: return nullptr;
    }
}

Output NewRgbFromTenBits(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar:
            return New<COptDCTOutputFormatter_RGB_UCHAR_10BitIn, CBaseDCTOutputFormatter_RGB_UCHAR_10BitIn>(baseline);
        case kUShort10_6:
            return New<COptDCTOutputFormatter_RGB_USHORT_10_6_10BitIn, CBaseDCTOutputFormatter_RGB_USHORT_10_6_10BitIn>(
                baseline);
        case kUShort2_14:
            return New<OptOutputFormatter_RGB_USHORT_2_14_10BitIn, BaseOutputFormatter_RGB_USHORT_2_14_10BitIn>(
                baseline);
        case kShort:
            return New<COptDCTOutputFormatter_RGB_SHORT_10BitIn, CBaseDCTOutputFormatter_RGB_SHORT_10BitIn>(baseline);
        default: return nullptr;
    }
}

// There is no separate function for ten-bit input here, because the caller decides on coded RGB
// before it looks at tenBitIn.
Output NewYCbCrFromCodedRgb(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTRGBOutputFormatter_YUV_UCHAR, CBaseDCTRGBOutputFormatter_YUV_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTRGBOutputFormatter_YUV_USHORT_10_6, CBaseDCTRGBOutputFormatter_YUV_USHORT_10_6>(baseline);
        case kUShort2_14:
            // The portable twin has SHORT in its name where its partner has USHORT; the two are
            // nevertheless the pair for kUShort2_14.
            return New<COptDCTRGBOutputFormatter_YUV_USHORT_2_14, CBaseDCTRGBOutputFormatter_YUV_SHORT_2_14>(baseline);
        case k10Bit2_8:
            return New<COptDCTRGBOutputFormatter_YUV_10Bit_2_8, CBaseDCTRGBOutputFormatter_YUV_10Bit_2_8>(baseline);
        case kFloat: return New<COptDCTRGBOutputFormatter_YUV_FLOAT, CBaseDCTRGBOutputFormatter_YUV_FLOAT>(baseline);
        case kV210: return New<COptDCTRGBOutputFormatter_YUV_V210, CBaseDCTRGBOutputFormatter_YUV_V210>(baseline);
        default: return nullptr;
    }
}

Output NewRgbFromCodedRgb(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        case kUChar: return New<COptDCTRGBOutputFormatter_RGB_UCHAR, CBaseDCTRGBOutputFormatter_RGB_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTRGBOutputFormatter_RGB_USHORT_10_6, CBaseDCTRGBOutputFormatter_RGB_USHORT_10_6>(baseline);
        case kUShort2_14:
            return New<COptDCTRGBOutputFormatter_RGB_USHORT_2_14, CBaseDCTRGBOutputFormatter_RGB_USHORT_2_14>(baseline);
        case kShort: return New<COptDCTRGBOutputFormatter_RGB_SHORT, CBaseDCTRGBOutputFormatter_RGB_SHORT>(baseline);
        default: return nullptr;
    }
}

}  // namespace

// The order of the tests matters: each one settles a case in which the later arguments no longer
// count. A null result is returned as it is, without trying another formatter.
Output Factory::NewCDCTOutputFormatter(DF_ComponentType_t type, DF_Resolution_t resolution, _zefBool tenBitIn,
                                       DF_ColorSpace_t space) const {
    const bool rgb = space == DF_ColorSpace_t::kRgb;
    // Both matrices lead to the same formatter, and the choice between them is not passed on to it
    // from here.
    const bool ycbcr = space == DF_ColorSpace_t::kYCbCr601 || space == DF_ColorSpace_t::kYCbCr709;
    // With coded RGB neither the resolution nor tenBitIn has an influence on the choice.
    if (m_compressedRgb) {
        if (rgb) return NewRgbFromCodedRgb(type, m_baseline);
        return ycbcr ? NewYCbCrFromCodedRgb(type, m_baseline) : nullptr;
    }
    // Without ten-bit input one formatter covers full and reduced sizes, so the resolution isn't
    // looked at.
    if (!IsTrue(tenBitIn)) {
        if (rgb) return NewRgb(type, m_baseline);
        return ycbcr ? NewYCbCr(type, m_baseline) : nullptr;
    }
    if (resolution == DF_Resolution_t::kFull) {
        if (rgb) return NewRgbFromTenBits(type, m_baseline);
        return ycbcr ? NewYCbCrFromTenBits(type, m_baseline) : nullptr;
    }
    // Reduced pictures are always 8-bit YCbCr, so here the type is that of the planes.
    if (rgb) return nullptr;
    // The output is 8-bit in both cases, and the type only tells how deep the input is. For
    // example, kUShort at half size gives the kUChar pair of the ten-bit list, kUChar gives that
    // of the plain list, and kV210 gives null.
    if (type == kUChar) return NewYCbCr(kUChar, m_baseline);
    return type == kUShort ? NewYCbCrFromTenBits(kUChar, m_baseline) : nullptr;
}

}  // namespace quarn
