// Where the lines of a picture lie in a host buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dv/format/dv_format.h"
#include "zef/format_records.h"
#include "zef/pixel_layout.h"

namespace quarn {

/// The stored lines of a picture. Even and odd lines form two evenly spaced runs, which describes interleaved fields,
/// separate fields in either order and a lone field alike.
struct PictureGeometry {
    uint8_t* base = nullptr;  ///< Line 0.
    ptrdiff_t step = 0;       ///< From line n to line n + 2.
    ptrdiff_t oddOffset = 0;  ///< From line 0 to line 1.
    int lines = 0;

    uint8_t* Line(int n) const { return base + ((n >> 1) * step + (n & 1) * oddOffset); }
};

/// The bytes of a row of a DV picture stored in this record, at its size and without padding; for the two-plane type,
/// of a row of its 8-bit plane.
constexpr int PackedRowBytes(const UncompInfo_t& picture) {
    return PackedRowBytes(picture.componentType, picture.componentOrder,
                          kPictureWidth >> ReductionShift(picture.resolution));
}

/// The pitch of a chroma plane with this many samples in a row: room for whole vectors.
constexpr int ChromaPlanePitch(int samples) { return samples / 16 * 16 + 16; }

}  // namespace quarn
