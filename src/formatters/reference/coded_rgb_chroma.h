// Where macroblocks hold RGB, the portable formatters take the chroma code for the number of components in a host
// pixel.
#pragma once

#include "formatters/formatter.h"
#include "zef/pixel_layout.h"

namespace quarn::portable {

inline constexpr DF_ChromaSubSampling_t kThreeComponents{2};
inline constexpr DF_ChromaSubSampling_t kFourComponents = DF_ChromaSubSampling_t::k444;

constexpr bool ChromaCodeFitsOrder(const FormatterInfo_t& info) {
    using enum DF_ColorComponentOrder_t;
    if (info.componentOrder == kRgb || info.componentOrder == kBgr) return info.chroma == kThreeComponents;
    return IsAlphaRgb(info.componentOrder) && info.chroma == kFourComponents;
}

}  // namespace quarn::portable
