/*
 * Keeps the standard rasters as a list of families and expands it at compile time into a table
 * with one entry for each field order. RasterFor chooses between two sources: the table, searched
 * through FindRaster, or a raster computed from the stored size when the compressed format is
 * marked kFromStoredSize. It returns an empty result when neither gives a raster, and the
 * converter turns that into an error.
 */
#include "codec_manager/raster_table.h"

#include <algorithm>

#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_Resolution_t;
using enum DF_SignalStandard_t;

// Each field order is a single bit, so a set of orders is their bitwise OR, and one order alone
// gives its own bit.
constexpr uint32_t SetOf(auto... orders) { return (static_cast<uint32_t>(orders) | ...); }

constexpr uint32_t kTwoFields = SetOf(kInterleavedUpper, kInterleavedLower, kSeparateUpperFirst, kSeparateLowerFirst);
// Leaves kInterleavedLower without an entry for k1080Interlaced, so FindRaster returns null for
// that pair.
constexpr uint32_t kTwoFields1080 = kTwoFields & ~SetOf(kInterleavedLower);
constexpr uint32_t kOneField = SetOf(kUpperOnly, kLowerOnly);
constexpr uint32_t kWholeFrame = SetOf(kProgressive);
constexpr uint32_t kFrameAsFields = SetOf(kProgressiveUpperFirst, kProgressiveLowerFirst);
constexpr uint32_t kHalfFrame = SetOf(kProgressiveUpperOnly, kProgressiveLowerOnly);

/// Rasters that differ only in their field order, which come in the order of their bits.
struct RasterFamily {
    // No two families may share a standard, a resolution and an order, because FindRaster stops at
    // the first match.
    DF_SignalStandard_t standard;
    DF_Resolution_t resolution;
    uint32_t orders;
    uint32_t numFields, width, height, blackLines, firstLine1, firstLine2;
};

// clang-format off
constexpr RasterFamily kFamilies[] = {
    // standard        resolution  orders              fields  width  height  black  first lines
    {k525,             kFull,      kTwoFields | kOneField,  2,   720,   243,     5,   21, 283},
    {k525,             kFull,      kWholeFrame,             1,   720,   486,    10,   41,   0},
    {k525,             kFull,      kFrameAsFields,          1,   720,   486,    10,   41,   0},
    {k525,             kFull,      kHalfFrame,              1,   720,   243,     5,   41,   0},
    {k625,             kFull,      kTwoFields | kOneField,  2,   720,   288,     8,   23, 336},
    {k625,             kFull,      kWholeFrame,             1,   720,   576,    16,   45,   0},
    {k625,             kFull,      kHalfFrame,              1,   720,   288,     8,   45,   0},
    {k625,             kFull,      kFrameAsFields,          1,   720,   576,    16,   45,   0},
    {k1080Interlaced,  kFull,      kTwoFields1080,          2,  1920,   540,     0,   21, 584},
    {k1080Interlaced,  kFull,      kOneField,               1,  1920,   540,     0,   21, 584},
    {k1080Progressive, kFull,      kWholeFrame,             1,  1920,  1080,     0,   42,   0},
    {k1080Progressive, kFull,      kHalfFrame,              1,  1920,   540,     0,   42,   0},
    {k1080Progressive, kFull,      kFrameAsFields,          1,  1920,  1080,     0,   42,   0},
    {k720Progressive,  kFull,      kWholeFrame,             1,  1280,   720,     0,   26,   0},
    {k720Progressive,  kFull,      kHalfFrame,              1,  1280,   360,     0,   26,   0},
    {k720Progressive,  kFull,      kFrameAsFields,          1,  1280,   720,     0,   26,   0},

    {k525,             kHalf,      kOneField,               1,   360,   243,     5,   21, 283},
    {k525,             kHalf,      kHalfFrame,              1,   360,   243,     5,   41,   0},
    {k625,             kHalf,      kOneField,               1,   360,   288,     8,   23, 336},
    {k625,             kHalf,      kHalfFrame,              1,   360,   288,     8,   45,   0},
    {k1080Interlaced,  kHalf,      kOneField,               1,   960,   540,     0,   21, 584},
    {k1080Progressive, kHalf,      kHalfFrame,              1,   960,   540,     0,   42,   0},
    {k720Progressive,  kHalf,      kHalfFrame,              1,   640,   360,     0,   26,   0},

    {k525,             kQuarter,   kOneField,               1,   180,   120,     5,   21, 283},
    {k525,             kQuarter,   kHalfFrame,              1,   180,   120,     5,   41,   0},
    {k625,             kQuarter,   kOneField,               1,   180,   144,     8,   23, 336},
    {k625,             kQuarter,   kHalfFrame,              1,   180,   144,     8,   45,   0},
    {k1080Interlaced,  kQuarter,   kOneField,               1,   480,   270,     0,   21, 584},
    {k1080Progressive, kQuarter,   kHalfFrame,              1,   480,   270,     0,   42,   0},
    {k720Progressive,  kQuarter,   kHalfFrame,              1,   320,   180,     0,   26,   0},
};
// clang-format on

constexpr auto ExpandFamilies() {
    // The type and length come from the table's declaration in the header, so a new family needs a
    // new count there too.
    std::remove_const_t<decltype(_aSupportedRasters)> rasters{};
    size_t count = 0;
    for (const RasterFamily& family : kFamilies) {
        // Walks the bits upward and stops above the highest one in the set. A set of 5 tries 1, 2
        // and 4, skips 2 and yields two entries.
        for (uint32_t order = 1; order <= family.orders; order <<= 1) {
            if (!(family.orders & order)) continue;
            // The families come to exactly 65 entries. One more would be written outside the
            // array, which a constant expression may not do, so the build would fail.
            rasters[count++] = {.signalStandard = family.standard,
                                .numFields = family.numFields,
                                .height = family.height,
                                .width = family.width,
                                .resolution = family.resolution,
                                .bufferFieldOrder = DF_BufferFieldOrder_t{order},
                                .blackLinesAllowed = family.blackLines > 0,
                                .blackLines = family.blackLines,
                                .firstLine1 = family.firstLine1,
                                .firstLine2 = family.firstLine2};
        }
    }
    return rasters;
}

std::optional<RasterInfo_t> RasterOfStoredSize(const CompInfo_t& compressed, const UncompInfo_t& uncompressed) {
    // The resolution's numeric value divides both dimensions, rounding down. With a value of 2, a
    // stored 1920 by 1080 becomes 960 by 540.
    const auto divisor = static_cast<uint32_t>(uncompressed.resolution);
    const DF_BufferFieldOrder_t order = uncompressed.fieldOrder;
    // A zero resolution would divide by zero, and an order without any bit names no layout, so
    // both give no raster.
    if (divisor == 0 || SetOf(order) == 0) return std::nullopt;

    // The black line fields stay at 0, so CLMTransmogrifier refuses kWithBlackLines for such a
    // raster.
    RasterInfo_t raster{.signalStandard = kFromStoredSize,
                        .height = compressed.storedHeight / divisor,
                        .width = compressed.storedWidth / divisor,
                        .resolution = uncompressed.resolution,
                        .bufferFieldOrder = order};
    if (StorageOf(order) != FieldStorage::kUnknown) raster.numFields = SetOf(order) & kTwoFields ? 2 : 1;
    // Lines count from 0 here, so the second field starts right after the first: with 540 lines in
    // a field, firstLine1 is 0 and firstLine2 is 540.
    if (raster.numFields == 2) raster.firstLine2 = raster.height;
    return raster;
}

}  // namespace

constexpr std::array<RasterInfo_t, 65> _aSupportedRasters = ExpandFamilies();
// Entries are filled from the front, so too few orders would leave the last entry with a width of
// 0.
static_assert(_aSupportedRasters.back().width != 0, "the families fill the table");

// The result points into the constant table, so it stays valid and must not be freed. Null means
// that no entry matches all three values.
const RasterInfo_t* FindRaster(DF_SignalStandard_t standard, DF_Resolution_t resolution, DF_BufferFieldOrder_t order) {
    const auto found = std::ranges::find_if(_aSupportedRasters, [&](const RasterInfo_t& raster) {
        return raster.signalStandard == standard && raster.resolution == resolution && raster.bufferFieldOrder == order;
    });
    return found == _aSupportedRasters.end() ? nullptr : &*found;
}

std::optional<RasterInfo_t> RasterFor(const CompInfo_t& compressed, const UncompInfo_t& uncompressed) {
    // The compressed format's standard decides the path, but the table is searched with the
    // host's. A difference between the two is not noticed here; CLMTransmogrifier::SetDataFormats
    // checks for it afterwards.
    if (compressed.signalStandard == kFromStoredSize) return RasterOfStoredSize(compressed, uncompressed);
    const auto* raster = FindRaster(uncompressed.signalStandard, uncompressed.resolution, uncompressed.fieldOrder);
    return raster ? std::optional(*raster) : std::nullopt;
}

}  // namespace quarn
