// How the codec's picture lies on the host's raster, worked out once for a pair of formats.
//
//       host region             codec region
//     +-------------+
//     | black lines |
//     +-------------+  ---
//     |             |   | offset
//     | - - - - - - |  ---    +-------------+
//     | host lines  |         | codec lines |
//     | - - - - - - |         +-------------+
//     |    tail     |
//     +-------------+
//
// A buffer holds one such region, or two when its fields are stored one after the other.
#pragma once

#include <array>
#include <climits>

#include "codec_manager/raster_lines.h"
#include "codec_manager/raster_table.h"

namespace quarn::raster {

enum class Route {
    kPassThrough,  ///< The host's raster is the codec's.
    kWindow,       ///< The codec works inside the host's buffer.
    kCopy,         ///< The picture passes through the intermediate buffer.
};

struct RowSize {
    int pixels = 0;
    int bytes = 0;  ///< Without padding.
};

struct Plan {
    Route route = Route::kPassThrough;
    RowSize hostRow;
    RowSize codecRow;
    BlackPainter black;

    int regions = 1;
    int blackLines = 0;
    int hostLines = 0;
    int codecLines = 0;
    /// For each region, the host lines above the codec's first line; negative when the codec starts above them.
    std::array<int, 2> offsets{};
    /// No more of the tail than this is painted.
    int tailLimit = INT_MAX;

    /// Each region starts with a plane of 2-bit remainders.
    bool twoPlanes = false;
    /// The decoded remainders go to the host, which otherwise gets zeros.
    bool keepsRemainders = false;
};

/// The pixels in a row of the codec's picture.
int StoredWidth(const CompInfo_t& compressed, DF_Resolution_t resolution);

/// For a host raster of the codec's own size.
Plan PlanPassThrough(const CompInfo_t& compressed, const UncompInfo_t& uncompressed);

/// For a standard raster with `blackLines` above each field. Refuses formats whose picture would leave either raster.
CMError_t PlanConversion(const CompInfo_t& compressed, const UncompInfo_t& uncompressed, const RasterInfo_t& raster,
                         int blackLines, Plan& plan);

}  // namespace quarn::raster
