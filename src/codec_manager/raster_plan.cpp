#include "codec_manager/raster_plan.h"

#include <algorithm>

#include "zef/pixel_layout.h"

namespace quarn::raster {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_Resolution_t;

/// Beyond every raster, and small enough to add up safely.
constexpr int kFarOutside = 1 << 20;

constexpr int HalfDown(int lines) { return lines >> 1; }
constexpr int HalfUp(int lines) { return (lines + 1) >> 1; }

/// An unknown resolution counts as quarter size.
constexpr int Halvings(DF_Resolution_t resolution) { return resolution == kFull ? 0 : resolution == kHalf ? 1 : 2; }

constexpr bool IsProgressive(DF_BufferFieldOrder_t order) { return order >= kProgressive; }

/// The host's picture lines above the codec's first line, in each field.
struct FieldOffsets {
    int first;
    int second;

    int Frame() const { return first + second; }
    /// Judged on the frame as a whole, so one field may still disagree.
    bool CodecStartsInside() const { return Frame() >= 0; }
};

FieldOffsets OffsetsOf(const CompInfo_t& compressed, const RasterInfo_t& raster) {
    const auto bounded = [](uint32_t lines) { return std::clamp(static_cast<int>(lines), -kFarOutside, kFarOutside); };
    return {
        bounded(compressed.videoLineMap0 - raster.firstLine1 - compressed.sampledYOffset),
        bounded(compressed.videoLineMap1 - raster.firstLine2 - compressed.sampledYOffset - compressed.storedF2Offset)};
}

/// A progressive frame's offset, shared between its two stored fields.
std::array<int, 2> SplitOffset(FieldOffsets offsets, DF_BufferFieldOrder_t order) {
    const int frame = offsets.CodecStartsInside() ? offsets.first : offsets.Frame();
    const int less = frame / 2, more = frame - less;
    return order == kProgressiveUpperFirst ? std::array{less, more} : std::array{more, less};
}

/// How a number of lines carries over to a raster that holds every line, every second or every fourth of them.
enum class Scale {
    kUnused,  ///< The raster takes the codec's first line at its top.
    kSame,
    kHalfDown,
    kHalfUp,
    kHalfTowardZero,
    kQuarterDown,
    kQuarterTowardZero,
};

constexpr int Scaled(int lines, Scale scale) {
    switch (scale) {
        case Scale::kUnused: return 0;
        case Scale::kSame: return lines;
        case Scale::kHalfDown: return HalfDown(lines);
        case Scale::kHalfUp: return HalfUp(lines);
        case Scale::kHalfTowardZero: return lines / 2;
        case Scale::kQuarterDown: return HalfDown(HalfDown(lines));
        case Scale::kQuarterTowardZero: return lines / 4;
    }
    return lines;
}

/// How much black a decode paints below the codec's lines when the codec starts inside the host's frame.
enum class Tail {
    kRest,  ///< Every host line below them.
    kNone,
    /// Half of the host lines that the whole stored frame would leave below itself if the raster held every line of
    /// the frame. It holds every second one, so the frame's lines count twice: at the standard sizes none is painted.
    kHalfOfFrameBelowTowardZero,
    kHalfOfFrameBelowUp,
};

/// A host raster of one field of an interlaced frame, or of every second or fourth line of a progressive one.
struct OneFieldRaster {
    DF_BufferFieldOrder_t order;
    DF_Resolution_t size;
    int FieldOffsets::*from;  ///< The offset that places the codec's lines.
    Scale inside;             ///< How it carries over when the codec starts inside the host's frame.
    /// When the codec starts above it. Rounding the offset down rounds up the codec's lines above the host's.
    Scale above;
    Tail tail;
};

using enum Scale;
using enum Tail;
constexpr int FieldOffsets::*kFirstField = &FieldOffsets::first;
constexpr int FieldOffsets::*kSecondField = &FieldOffsets::second;

// clang-format off
constexpr OneFieldRaster kOneFieldRasters[] = {
    // order                size      from          inside     above               tail
    // Upper or lower field.
    {kUpperOnly,            kFull,    kFirstField,  kSame,     kSame,              kRest},
    {kLowerOnly,            kFull,    kSecondField, kSame,     kSame,              kRest},
    // Every second line of a frame, from its first line or from its second.
    {kProgressiveUpperOnly, kFull,    kFirstField,  kHalfUp,   kHalfDown,          kHalfOfFrameBelowTowardZero},
    // Rounded down inside as well as above. Toward zero differs only for an odd negative first offset that the second
    // makes up for, and a progressive frame's second offset is 0, so an offset inside is never negative: the 525-line
    // frame starts 4 lines inside, the 625-line one a line above. Nor is this raster offered at full size.
    {kProgressiveLowerOnly, kFull,    kFirstField,  kHalfDown, kHalfDown,          kHalfOfFrameBelowUp},
    // The same at half size.
    {kUpperOnly,            kHalf,    kFirstField,  kSame,     kSame,              kRest},
    {kLowerOnly,            kHalf,    kSecondField, kSame,     kSame,              kRest},
    {kProgressiveUpperOnly, kHalf,    kFirstField,  kHalfDown, kHalfDown,          kRest},
    {kProgressiveLowerOnly, kHalf,    kFirstField,  kHalfDown, kHalfTowardZero,    kRest},
    // At quarter size, every second line of a field or every fourth line of a frame.
    {kUpperOnly,            kQuarter, kFirstField,  kUnused,   kHalfDown,          kNone},
    {kLowerOnly,            kQuarter, kSecondField, kUnused,   kHalfDown,          kNone},
    {kProgressiveUpperOnly, kQuarter, kFirstField,  kUnused,   kQuarterDown,       kNone},
    {kProgressiveLowerOnly, kQuarter, kFirstField,  kUnused,   kQuarterTowardZero, kNone},
};
// clang-format on

/// For the orders that hold one field, at the sizes that a conversion accepts.
const OneFieldRaster& OneFieldRasterOf(DF_BufferFieldOrder_t order, DF_Resolution_t size) {
    return *std::ranges::find_if(kOneFieldRasters,
                                 [&](const OneFieldRaster& row) { return row.order == order && row.size == size; });
}

int TailLimit(Tail tail, FieldOffsets offsets, const Plan& plan) {
    // The whole stored frame is twice the codec's lines, a line short of an odd stored height. But every stored height
    // is even, and only the full-size rasters of every second line, offered with no format, have these tails.
    const int frameBelow = plan.hostLines - offsets.first - 2 * plan.codecLines;
    switch (tail) {
        case Tail::kRest: return INT_MAX;
        case Tail::kNone: return 0;
        case Tail::kHalfOfFrameBelowTowardZero: return frameBelow / 2;
        case Tail::kHalfOfFrameBelowUp: return HalfUp(frameBelow);
    }
    return INT_MAX;
}

void PlaceOneField(FieldOffsets offsets, const RasterInfo_t& raster, Plan& plan) {
    const OneFieldRaster& row = OneFieldRasterOf(raster.bufferFieldOrder, raster.resolution);
    const bool inside = offsets.CodecStartsInside();
    plan.offsets = {Scaled(offsets.*row.from, inside ? row.inside : row.above)};
    if (!inside) return;
    plan.tailLimit = TailLimit(row.tail, offsets, plan);
    // Only a full-size raster has a plane of remainders.
    plan.keepsRemainders = plan.twoPlanes;
}

/// Turns the line counts of one raster field into those of a region, and places the codec's lines in it.
void PlaceRegions(FieldOffsets offsets, const RasterInfo_t& raster, Plan& plan) {
    const DF_BufferFieldOrder_t order = raster.bufferFieldOrder;
    switch (order) {
        case kSeparateUpperFirst: plan.offsets = {offsets.first, offsets.second}; break;
        case kSeparateLowerFirst: plan.offsets = {offsets.second, offsets.first}; break;
        case kProgressive: plan.offsets = {offsets.Frame()}; break;
        case kInterleavedUpper:
        case kInterleavedLower:
            plan.offsets = {offsets.Frame()};
            plan.blackLines *= 2;
            plan.hostLines *= 2;
            break;
        case kProgressiveUpperFirst:
        case kProgressiveLowerFirst:
            plan.offsets = SplitOffset(offsets, order);
            plan.blackLines /= 2;
            plan.hostLines /= 2;
            break;
        default: PlaceOneField(offsets, raster, plan);
    }
}

/// A mapped picture lies wholly inside the host's region; any other need only reach it.
bool Fits(const Plan& plan, bool mapped) {
    const int lowest = mapped ? -plan.blackLines : -plan.codecLines;
    const int highest = mapped ? plan.hostLines - plan.codecLines : plan.hostLines;
    return plan.codecRow.pixels <= plan.hostRow.pixels &&
           std::all_of(plan.offsets.begin(), plan.offsets.begin() + plan.regions,
                       [&](int offset) { return lowest <= offset && offset <= highest; });
}

}  // namespace

int StoredWidth(const CompInfo_t& compressed, DF_Resolution_t resolution) {
    return static_cast<int>(compressed.storedWidth >> Halvings(resolution));
}

Plan PlanPassThrough(const CompInfo_t& compressed, const UncompInfo_t& uncompressed) {
    const FieldStorage storage = StorageOf(uncompressed.fieldOrder);
    const int reduction = Halvings(uncompressed.resolution);
    const int lineShift = std::max(reduction, HoldsOneField(storage) || HoldsSeparateFields(storage) ? 1 : 0);
    const int width = StoredWidth(compressed, uncompressed.resolution);

    Plan plan;
    plan.hostRow = plan.codecRow = {width, RowBytes(width, uncompressed)};
    plan.regions = HoldsSeparateFields(storage) ? 2 : 1;
    plan.hostLines = plan.codecLines = static_cast<int>(compressed.storedHeight * compressed.numFields >> lineShift);
    plan.twoPlanes = uncompressed.componentType == DF_ComponentType_t::k10Bit2_8 && reduction == 0;
    return plan;
}

CMError_t PlanConversion(const CompInfo_t& compressed, const UncompInfo_t& uncompressed, const RasterInfo_t& raster,
                         int blackLines, Plan& plan) {
    const DF_Resolution_t resolution = raster.resolution;
    const FieldStorage storage = StorageOf(raster.bufferFieldOrder);
    if (resolution != kFull && resolution != kHalf && resolution != kQuarter) return kCMBadResolution;
    if (storage == FieldStorage::kUnknown || (resolution != kFull && !HoldsOneField(storage))) return kCMBadFieldOrder;
    if (compressed.numFields != (IsProgressive(raster.bufferFieldOrder) ? 1 : 2)) return kCMBadFieldOrder;

    plan = PlanPassThrough(compressed, uncompressed);
    plan.black = BlackPainter(uncompressed);
    // With no row length there is no telling how much room the codec needs.
    if (plan.codecRow.bytes == 0 && plan.black.Error() != kCMSuccess) return plan.black.Error();

    const int width = static_cast<int>(raster.width);
    plan.hostRow = {width, RowBytes(width, uncompressed)};
    plan.hostLines = static_cast<int>(raster.height);
    plan.blackLines = blackLines;
    const FieldOffsets offsets = OffsetsOf(compressed, raster);
    PlaceRegions(offsets, raster, plan);

    // Quarter-size pictures are always copied. So are two planes, which no single window can show.
    const bool mapped = offsets.CodecStartsInside() && resolution != kQuarter;
    plan.route = mapped && !plan.twoPlanes ? Route::kWindow : Route::kCopy;
    return Fits(plan, mapped) ? kCMSuccess : kCMBadFieldOrder;
}

}  // namespace quarn::raster
