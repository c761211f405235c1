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

/// The offset in a raster of every second line of a progressive frame, or every fourth at quarter size.
int HalfFrameOffset(FieldOffsets offsets, DF_BufferFieldOrder_t order, DF_Resolution_t resolution) {
    const int frame = offsets.first;
    const bool upper = order == kProgressiveUpperOnly;
    if (offsets.CodecStartsInside()) {
        if (resolution == kQuarter) return 0;
        return resolution == kFull && upper ? HalfUp(frame) : HalfDown(frame);
    }
    if (resolution == kQuarter) return upper ? HalfDown(HalfDown(frame)) : frame / 4;
    return resolution == kFull || upper ? HalfDown(frame) : frame / 2;
}

int OneFieldOffset(FieldOffsets offsets, DF_BufferFieldOrder_t order, DF_Resolution_t resolution) {
    if (IsProgressive(order)) return HalfFrameOffset(offsets, order, resolution);
    const int field = order == kUpperOnly ? offsets.first : offsets.second;
    if (resolution != kQuarter) return field;
    return offsets.CodecStartsInside() ? 0 : HalfDown(field);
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
        default: plan.offsets = {OneFieldOffset(offsets, order, raster.resolution)};
    }
}

/// What a mapped raster of one field does unlike the others.
void AdjustMappedField(FieldOffsets offsets, const RasterInfo_t& raster, Plan& plan) {
    if (raster.resolution == kQuarter) {
        plan.tailLimit = 0;
    } else if (raster.resolution == kFull) {
        plan.keepsRemainders = plan.twoPlanes;
        // The tail is reckoned from the whole stored frame, not from the half of it that the raster holds.
        const int below = plan.hostLines - offsets.first - 2 * plan.codecLines;
        if (raster.bufferFieldOrder == kProgressiveUpperOnly) plan.tailLimit = below / 2;
        if (raster.bufferFieldOrder == kProgressiveLowerOnly) plan.tailLimit = HalfUp(below);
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
    if (offsets.CodecStartsInside() && HoldsOneField(storage)) AdjustMappedField(offsets, raster, plan);

    // Quarter-size pictures are always copied. So are two planes, which no single window can show.
    const bool mapped = offsets.CodecStartsInside() && resolution != kQuarter;
    plan.route = mapped && !plan.twoPlanes ? Route::kWindow : Route::kCopy;
    return Fits(plan, mapped) ? kCMSuccess : kCMBadFieldOrder;
}

}  // namespace quarn::raster
