/*
 * Chooses the class that reads a host picture into macroblocks. The colour space and the
 * compressed-RGB setting select one of three families, the component type selects a pair of
 * classes within it, and the baseline setting decides between the two of that pair. The caller
 * owns the result and has to test it for null.
 */
#include "factory/factory.h"
#include "factory/twins.h"
#include "formatters/reference/portable_compressed_rgb_input_formatters.h"
#include "formatters/reference/portable_input_formatters.h"
#include "formatters/simd/compressed_rgb_input_formatters.h"
#include "formatters/simd/rgb_input_formatters.h"
#include "formatters/simd/ycbcr_input_formatters.h"
#include "formatters/v210/v210_input_formatters.h"

namespace quarn {
namespace {

using Input = std::unique_ptr<CDCTInputFormatter>;

// The SSE2 class comes first and its portable counterpart second. Keep that order in every case
// below, since exchanged arguments could compile and hand out the wrong one.
template <class Sse2, class Reference>
Input New(bool baseline) {
    return NewTwin<CDCTInputFormatter, Sse2, Reference>(baseline);
}

// Has no case for kShort, which only the RGB families take. The switch matches single types, so a
// set of several flags, such as a row of DVUncompInfo may hold, ends in null.
Input NewYCbCrInput(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        using enum DF_ComponentType_t;
        case kUChar: return New<COptDCTInputFormatter_YUV_UCHAR, CBaseDCTInputFormatter_YUV_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTInputFormatter_YUV_USHORT_10_6, CBaseDCTInputFormatter_YUV_USHORT_10_6>(baseline);
        case kUShort2_14: return New<COptInputFormatter_YUV_USHORT_2_14, CBaseInputFormatterYUV_Short_2_14>(baseline);
        case k10Bit2_8: return New<COptInputFormatter_YUV_10Bit_2_8, CBaseInputFormatterYUV_10_2_8>(baseline);
        case kFloat: return New<COptDCTInputFormatter_YUV_FLOAT, CBaseDCTInputFormatter_YUV_FLOAT>(baseline);
        case kV210: return New<COptDCTInputFormatter_YUV_V210, CBaseInputFormatterYUV_V210>(baseline);
        default: return nullptr;
    }
}

// Serves RGB pictures while compressed RGB is off. k10Bit2_8, kFloat and kV210 exist only for
// YCbCr and give null here.
Input NewRgbInput(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        using enum DF_ComponentType_t;
        case kUChar: return New<COptDCTInputFormatter_RGB_UCHAR, CBaseDCTInputFormatter_RGB_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTInputFormatter_RGB_USHORT_10_6, CBaseDCTInputFormatter_RGB_USHORT_10_6>(baseline);
        case kUShort2_14:
            return New<COptDCTInputFormatter_RGB_USHORT_2_14, CBaseDCTInputFormatter_RGB_USHORT_2_14>(baseline);
        case kShort: return New<COptDCTInputFormatter_RGB_SHORT, CBaseDCTInputFormatter_RGB_SHORT>(baseline);
        default: return nullptr;
    }
}

// Takes the same four component types as NewRgbInput, so switching compressed RGB on or off never
// changes which RGB pictures find a formatter class.
Input NewCompressedRgbInput(DF_ComponentType_t type, bool baseline) {
    switch (type) {
        using enum DF_ComponentType_t;
        case kUChar: return New<COptDCTRGBInputFormatter_RGB_UCHAR, CBaseDCTRGBInputFormatter_RGB_UCHAR>(baseline);
        case kUShort10_6:
            return New<COptDCTRGBInputFormatter_RGB_USHORT_10_6, CBaseDCTRGBInputFormatter_RGB_USHORT_10_6>(baseline);
        case kUShort2_14:
            return New<COptDCTRGBInputFormatter_RGB_USHORT_2_14, CBaseDCTRGBInputFormatter_RGB_USHORT_2_14>(baseline);
        case kShort: return New<COPtDCTRGBInputFormatter_RGB_SHORT, CBaseDCTRGBInputFormatter_RGB_SHORT>(baseline);
        default: return nullptr;
    }
}

}  // namespace

Input Factory::NewCDCTInputFormatter(DF_ComponentType_t type, DF_ColorSpace_t space) const {
    if (space == DF_ColorSpace_t::kRgb) {
        return m_compressedRgb ? NewCompressedRgbInput(type, m_baseline) : NewRgbInput(type, m_baseline);
    }
    const bool yCbCr = space == DF_ColorSpace_t::kYCbCr601 || space == DF_ColorSpace_t::kYCbCr709;
    return yCbCr && !m_compressedRgb ? NewYCbCrInput(type, m_baseline) : nullptr;
}

}  // namespace quarn
