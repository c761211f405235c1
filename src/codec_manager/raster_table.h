// The host rasters that the converter knows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "zef/format_records.h"

namespace quarn {

/// Line counts are per field, or per frame when there is one field.
struct RasterInfo_t {
    DF_SignalStandard_t signalStandard{};
    uint32_t numFields{};
    uint32_t height{};
    uint32_t width{};
    DF_Resolution_t resolution{};
    DF_BufferFieldOrder_t bufferFieldOrder{};
    uint32_t blackLinesAllowed{};
    uint32_t blackLines{};  ///< Above the picture.
    uint32_t firstLine1{};  ///< The video line number of each field's first picture line.
    uint32_t firstLine2{};

    bool operator==(const RasterInfo_t&) const = default;
};

extern const std::array<RasterInfo_t, 65> _aSupportedRasters;

/// The table's raster for the host's pixels, or one made to measure when the compressed format follows no standard.
std::optional<RasterInfo_t> RasterFor(const CompInfo_t& compressed, const UncompInfo_t& uncompressed);

const RasterInfo_t* FindRaster(DF_SignalStandard_t standard, DF_Resolution_t resolution, DF_BufferFieldOrder_t order);

}  // namespace quarn
