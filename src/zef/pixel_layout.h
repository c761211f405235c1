// What follows from a host format's words: how its fields are stored and how long a row is.
#pragma once

#include <cstddef>

#include "zef/data_format_types.h"

namespace quarn {

// The 8-bit levels that video may take: 0 and 255 are reserved for timing references.
inline constexpr int kMinLegalLevel = 1;
inline constexpr int kMaxLegalLevel = 254;

/// How a buffer holds the lines of a picture, whether that picture is interlaced or progressive.
enum class FieldStorage {
    kUnknown,
    kFrame,       ///< Every line, top to bottom.
    kUpperFirst,  ///< Lines 0, 2, 4, ..., a gap, then lines 1, 3, 5, ...
    kLowerFirst,
    kUpperOnly,
    kLowerOnly,
};

constexpr FieldStorage StorageOf(DF_BufferFieldOrder_t order) {
    using enum DF_BufferFieldOrder_t;
    switch (order) {
        case kInterleavedUpper:
        case kInterleavedLower:
        case kProgressive: return FieldStorage::kFrame;
        case kSeparateUpperFirst:
        case kProgressiveUpperFirst: return FieldStorage::kUpperFirst;
        case kSeparateLowerFirst:
        case kProgressiveLowerFirst: return FieldStorage::kLowerFirst;
        case kUpperOnly:
        case kProgressiveUpperOnly: return FieldStorage::kUpperOnly;
        case kLowerOnly:
        case kProgressiveLowerOnly: return FieldStorage::kLowerOnly;
    }
    return FieldStorage::kUnknown;
}

constexpr bool HoldsSeparateFields(FieldStorage storage) {
    return storage == FieldStorage::kUpperFirst || storage == FieldStorage::kLowerFirst;
}

constexpr bool HoldsOneField(FieldStorage storage) {
    return storage == FieldStorage::kUpperOnly || storage == FieldStorage::kLowerOnly;
}

constexpr bool Is525(DF_SignalStandard_t standard) {
    return standard == DF_SignalStandard_t::k525 || standard == DF_SignalStandard_t::k525Progressive;
}

constexpr bool Is625(DF_SignalStandard_t standard) {
    return standard == DF_SignalStandard_t::k625 || standard == DF_SignalStandard_t::k625Progressive;
}

constexpr bool IsPacked422(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kYCbYCr || order == DF_ColorComponentOrder_t::kCbYCrY;
}

constexpr bool IsAlphaRgb(DF_ColorComponentOrder_t order) {
    return order == DF_ColorComponentOrder_t::kArgb || order == DF_ColorComponentOrder_t::kBgra;
}

inline constexpr int kHalfShift = 1;
inline constexpr int kQuarterShift = 2;

/// log2 of the factor by which a resolution narrows the picture.
constexpr int ReductionShift(DF_Resolution_t resolution) {
    if (resolution == DF_Resolution_t::kHalf) return kHalfShift;
    return resolution == DF_Resolution_t::kQuarter ? kQuarterShift : 0;
}

constexpr int ComponentsPerPixel(DF_ColorComponentOrder_t order) {
    return IsPacked422(order) ? 2 : IsAlphaRgb(order) ? 4 : 3;
}

/// For the two-plane type, the bytes in its 8-bit plane. V210 has no whole number.
constexpr int BytesPerComponent(DF_ComponentType_t type) {
    using enum DF_ComponentType_t;
    return type == kUChar || type == k10Bit2_8 ? 1 : type == kFloat ? 4 : 2;
}

/// V210 rows are padded to whole groups of 48 pixels, 128 bytes each.
constexpr int V210RowBytes(int width) { return (width + 47) / 48 * 128; }

/// The bytes in a row without padding; for the two-plane type, in a row of its 8-bit plane.
constexpr int PackedRowBytes(DF_ComponentType_t type, DF_ColorComponentOrder_t order, int width) {
    return type == DF_ComponentType_t::kV210 ? V210RowBytes(width)
                                             : width * ComponentsPerPixel(order) * BytesPerComponent(type);
}

/// The bytes of a frame, or of a field that is stored apart, in both planes if there are two. Rows of remainders lie
/// pitch / 4 apart, and what that rounds off is left over at the end of their plane.
constexpr ptrdiff_t PlaneBytes(int lines, ptrdiff_t pitch, bool twoPlanes) {
    return lines * pitch + (twoPlanes ? lines * pitch / 4 : 0);
}

}  // namespace quarn
