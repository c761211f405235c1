// The order of the supported rasters, which a reader checks against the list of host rasters.
#include <gtest/gtest.h>

#include <vector>

#include "codec_manager/raster_table.h"

namespace quarn {
namespace {

using enum DF_SignalStandard_t;
using enum DF_Resolution_t;

// Identifies a row by three values, leaving its sizes and line numbers out of the comparison.
struct Key {
    DF_SignalStandard_t standard;
    DF_Resolution_t resolution;
    uint32_t order;

    bool operator==(const Key&) const = default;
};

// Found by googletest through argument-dependent lookup, so a mismatch prints as
// standard/resolution/order rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Key& key) {
    return out << static_cast<uint32_t>(key.standard) << "/" << static_cast<uint32_t>(key.resolution) << "/"
               << key.order;
}

TEST(RasterTable, RowsComeInTheHostsOrder) {
    const struct {
        DF_SignalStandard_t standard;
        DF_Resolution_t resolution;
        // Listed in table order, which is not always ascending: k625 at full size has 512 and 1024
        // ahead of 128 and 256.
        std::vector<uint32_t> orders;
    } groups[] = {
        {k525, kFull, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}},
        {k625, kFull, {1, 2, 4, 8, 16, 32, 64, 512, 1024, 128, 256}},
        {k1080Interlaced, kFull, {1, 4, 8, 16, 32}},
        {k1080Progressive, kFull, {64, 512, 1024, 128, 256}},
        {k720Progressive, kFull, {64, 512, 1024, 128, 256}},
        {k525, kHalf, {16, 32, 512, 1024}},
        {k625, kHalf, {16, 32, 512, 1024}},
        {k1080Interlaced, kHalf, {16, 32}},
        {k1080Progressive, kHalf, {512, 1024}},
        {k720Progressive, kHalf, {512, 1024}},
        {k525, kQuarter, {16, 32, 512, 1024}},
        {k625, kQuarter, {16, 32, 512, 1024}},
        {k1080Interlaced, kQuarter, {16, 32}},
        {k1080Progressive, kQuarter, {512, 1024}},
        {k720Progressive, kQuarter, {512, 1024}},
    };
    std::vector<Key> expected;
    // Groups unfold in sequence: the eleven full-size k525 rows take places 0 to 10, and the first
    // k625 row takes place 11.
    for (const auto& group : groups) {
        for (const uint32_t order : group.orders) expected.push_back({group.standard, group.resolution, order});
    }
    std::vector<Key> rows;
    for (const RasterInfo_t& raster : _aSupportedRasters) {
        rows.push_back({raster.signalStandard, raster.resolution, static_cast<uint32_t>(raster.bufferFieldOrder)});
    }
    // Comparing whole lists makes a missing, extra, repeated or swapped row fail.
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quarn
