// The orders in which the coefficients of a block are coded, one for each DCT mode.
#pragma once

#include <array>
#include <cstdint>

#include "dv/format/dv_format.h"

namespace quarn {

/// Places in a block are numbered 8 v + h, with h the horizontal frequency. In an 8-8 block v is the vertical
/// frequency; in a 2-4-8 block rows 2k and 2k + 1 hold frequency k of the sum and of the difference of the fields.
using BlockOrder = std::array<uint8_t, kCoefficientsPerBlock>;

/// By DctMode: the scan position of each place.
// clang-format off
inline constexpr std::array<BlockOrder, 2> kScanPosition = {{
    { 0,  1,  5,  6, 14, 15, 27, 28,
      2,  4,  7, 13, 16, 26, 29, 42,
      3,  8, 12, 17, 25, 30, 41, 43,
      9, 11, 18, 24, 31, 40, 44, 53,
     10, 19, 23, 32, 39, 45, 52, 54,
     20, 22, 33, 38, 46, 51, 55, 60,
     21, 34, 37, 47, 50, 56, 59, 61,
     35, 36, 48, 49, 57, 58, 62, 63},
    { 0,  2,  6, 18, 20, 34, 36, 50,
      1,  3,  7, 19, 21, 35, 37, 51,
      4,  8, 16, 22, 32, 38, 48, 52,
      5,  9, 17, 23, 33, 39, 49, 53,
     10, 14, 24, 30, 40, 46, 54, 60,
     11, 15, 25, 31, 41, 47, 55, 61,
     12, 26, 28, 42, 44, 56, 58, 62,
     13, 27, 29, 43, 45, 57, 59, 63},
}};
// clang-format on

/// By DctMode: the place of each scan position.
inline constexpr std::array<BlockOrder, 2> kScanPlace = [] {
    std::array<BlockOrder, 2> places{};
    for (const DctMode mode : {kDct88, kDct248}) {
        for (uint8_t place = 0; place < kCoefficientsPerBlock; ++place)
            places[mode][kScanPosition[mode][place]] = place;
    }
    return places;
}();

/// How a decoder stores the 64 coefficients of a block.
enum class CoefficientOrder {
    kScan,
    kColumns,  ///< At 8 h + v, where the inverse transform wants them; this spares it the reordering.
};

/// By DctMode: where CoefficientOrder::kColumns puts each scan position.
inline constexpr std::array<BlockOrder, 2> kScanColumnPlace = [] {
    std::array<BlockOrder, 2> places = kScanPlace;
    for (BlockOrder& order : places) {
        for (uint8_t& place : order) place = place % 8 * 8 + place / 8;
    }
    return places;
}();

}  // namespace quarn
