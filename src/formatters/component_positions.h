// Where each component lies within a host pixel or pixel pair, counted in components.
#pragma once

#include "zef/data_format_types.h"

namespace quarn {

struct PairPositions {
    int y0, cb, y1, cr;
};

/// Any order but Cb Y Cr Y counts as Y Cb Y Cr.
constexpr PairPositions PairPositionsOf(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kCbYCrY ? PairPositions{1, 0, 3, 2} : PairPositions{0, 1, 2, 3};
}

struct RgbPositions {
    int r, g, b;
};

/// Any order not named here has blue first.
constexpr RgbPositions RgbPositionsOf(DF_ColorComponentOrder_t order) {
    switch (order) {
        case DF_ColorComponentOrder_t::kArgb: return {1, 2, 3};
        case DF_ColorComponentOrder_t::kRgb: return {0, 1, 2};
        default: return {2, 1, 0};
    }
}

}  // namespace quarn
