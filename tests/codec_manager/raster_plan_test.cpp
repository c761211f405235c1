// Where the codec's lines lie in a host raster of one field, for each size and each rounding of the offset.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "codec_manager/raster_fixture.h"
#include "codec_manager/raster_plan.h"

namespace quarn::raster {
namespace {

/// Short enough that a full-size raster of every second line has lines left below it.
constexpr CompInfo_t kShort525p = Stored(DF_SignalStandard_t::k525, 1, 240, 45);

/// Exact arithmetic on line counts, so as not to share the plan's shifts.
using Rounding = double (*)(double lines);

double Same(double lines) { return lines; }
double Nothing(double /*lines*/) { return 0; }
double HalfDown(double lines) { return std::floor(lines / 2); }
double HalfUp(double lines) { return std::ceil(lines / 2); }
double HalfTowardZero(double lines) { return std::trunc(lines / 2); }
double QuarterDown(double lines) { return std::floor(lines / 4); }
double QuarterTowardZero(double lines) { return std::trunc(lines / 4); }

struct OneFieldRaster {
    uint32_t order, resolution;
    /// The codec's offset, from that of the field the raster holds, when the codec starts inside the host's frame.
    Rounding inside;
    Rounding above;  ///< And when it starts above it.
    /// A decode paints no more below the codec's lines than this of what the whole stored frame leaves below it; null
    /// when it paints every line left.
    Rounding tail;
};

const OneFieldRaster kRasters[] = {
    {16, 1, Same, Same, nullptr},
    {32, 1, Same, Same, nullptr},
    {512, 1, HalfUp, HalfDown, HalfTowardZero},
    {1024, 1, HalfDown, HalfDown, HalfUp},
    {16, 2, Same, Same, nullptr},
    {32, 2, Same, Same, nullptr},
    {512, 2, HalfDown, HalfDown, nullptr},
    {1024, 2, HalfDown, HalfTowardZero, nullptr},
    {16, 4, Nothing, HalfDown, Nothing},
    {32, 4, Nothing, HalfDown, Nothing},
    {512, 4, Nothing, QuarterDown, Nothing},
    {1024, 4, Nothing, QuarterTowardZero, Nothing},
};

struct Case {
    const OneFieldRaster& row;
    const CompInfo_t& stored;
    bool twoPlanes, inside;
    int offset;  ///< Of the field the raster holds: the lower field for order 32, else the upper one or the frame.
};

void CheckPlan(const Case& c) {
    const RasterInfo_t& raster =
        *FindRaster(DF_SignalStandard_t::k525, DF_Resolution_t{c.row.resolution}, DF_BufferFieldOrder_t{c.row.order});
    // The other field's offset decides whether the codec starts inside.
    const int other = (c.inside ? 20 : -20) - c.offset;
    const bool holdsLower = c.row.order == 32;
    const int first = holdsLower ? other : c.offset, second = holdsLower ? c.offset : other;

    CompInfo_t compressed = c.stored;
    compressed.videoLineMap0 = raster.firstLine1 + first;
    compressed.videoLineMap1 = raster.firstLine2 + second;
    UncompInfo_t pixels = Pixels(compressed, c.row.order, 2, c.row.resolution);
    if (c.twoPlanes) pixels.componentType = DF_ComponentType_t::k10Bit2_8;

    Plan plan;
    ASSERT_EQ(PlanConversion(compressed, pixels, raster, static_cast<int>(raster.blackLines), plan), kCMSuccess);
    EXPECT_EQ(plan.offsets[0], static_cast<int>((c.inside ? c.row.inside : c.row.above)(c.offset)));

    const int frameBelow = static_cast<int>(raster.height) - first - static_cast<int>(compressed.storedHeight);
    EXPECT_EQ(plan.tailLimit, c.inside && c.row.tail ? static_cast<int>(c.row.tail(frameBelow)) : INT_MAX);
    const bool twoPlanes = c.twoPlanes && c.row.resolution == 1;
    EXPECT_EQ(plan.twoPlanes, twoPlanes);
    EXPECT_EQ(plan.keepsRemainders, c.inside && twoPlanes);
    const bool window = c.inside && c.row.resolution != 4 && !twoPlanes;
    EXPECT_EQ(plan.route, window ? Route::kWindow : Route::kCopy);
}

TEST(RasterPlan, ARasterOfOneFieldRoundsTheOffsetForItsSizeAndRoute) {
    for (const OneFieldRaster& row : kRasters) {
        const bool halfFrame = row.order >= 512;
        for (const CompInfo_t* stored : halfFrame ? std::vector{&k525p, &kShort525p} : std::vector{&k525i}) {
            for (const bool twoPlanes : {false, true}) {
                for (const bool inside : {true, false}) {
                    // Every remainder of a quarter, on either side of zero.
                    for (int offset = -5; offset <= 3; ++offset) {
                        SCOPED_TRACE(testing::Message() << "order " << row.order << ", resolution " << row.resolution
                                                        << ", " << stored->storedHeight << " lines, two planes "
                                                        << twoPlanes << ", inside " << inside << ", offset " << offset);
                        ASSERT_NO_FATAL_FAILURE(CheckPlan({row, *stored, twoPlanes, inside, offset}));
                        if (testing::Test::HasFailure()) return;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quarn::raster
