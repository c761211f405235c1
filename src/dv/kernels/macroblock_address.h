// Where a picture and its macroblocks lie in a host buffer, for encoding and decoding alike.
#pragma once

#include <algorithm>

#include "dv/format/dv_format.h"
#include "dv/format/picture.h"
#include "formatters/input_formatter.h"
#include "formatters/output_formatter.h"
#include "formatters/v210/v210_layout.h"
#include "zef/format_records.h"

namespace quarn {

/// What the host says about one buffer.
struct HostBuffer {
    uint8_t* pixels = nullptr;
    int rowBytes = 0;  ///< 0 means the packed row.
    int interFieldGap = 0;
};

/// A host buffer, laid out for a pixel format.
struct HostPicture {
    HostPicture() = default;
    HostPicture(const HostBuffer& buffer, const UncompInfo_t& pixelFormat, int frameLines);

    PictureGeometry lines;        ///< Of the 8-bit plane, if there are two.
    PictureGeometry twoBitLines;  ///< Without a base unless the picture has two planes.
    DF_ComponentType_t componentType{};
    DF_ColorComponentOrder_t componentOrder{};
    int pixelBytes = 0;   ///< Meaningless for V210.
    int columnShift = 0;  ///< From a column of the DV frame to a stored pixel.
    int lineShift = 0;    ///< From a line of the DV frame to a stored line.
};

/// The top left corner of a macroblock. With separate fields it lies in the one that is stored first, from which the
/// formatters find the other.
struct MacroblockAddress {
    uint8_t* pixels = nullptr;  ///< In the 8-bit plane, if there are two; for V210, the word of the first sample.
    uint8_t* twoBitPlane = nullptr;
    V210_BROKEN_LONG v210Phase{};
    bool special = false;
};

inline MacroblockAddress AddressOf(const HostPicture& picture, const macroBlockOffsets& origin) {
    const int x = origin.x >> picture.columnShift;
    const int linePair = origin.y >> picture.lineShift >> 1;
    const auto rowIn = [linePair](const PictureGeometry& plane) {
        return plane.base + std::min<ptrdiff_t>(plane.oddOffset, 0) + linePair * plane.step;
    };

    MacroblockAddress address{.pixels = rowIn(picture.lines), .special = origin.special != 0};
    if (picture.componentType == DF_ComponentType_t::kV210) {
        const v210::Position position = v210::PositionOf(x);
        address.pixels += position.byteOffset;
        address.v210Phase = position.phase;
    } else {
        address.pixels += x * picture.pixelBytes;
        if (picture.twoBitLines.base) address.twoBitPlane = rowIn(picture.twoBitLines) + x * picture.pixelBytes / 4;
    }
    return address;
}

/// The stored pixels of a macroblock, for the kernels that do without a formatter.
struct MacroblockPixels : PictureGeometry {
    MacroblockPixels(const HostPicture& picture, const MacroblockAddress& address, DV_ColorSpace sampling);

    int width;
};

/// Asks an input formatter for the plain levels of a macroblock.
inline InPutFormattingStruct InputRequestFor(const MacroblockAddress& address) {
    return {.noLevelShift = true,
            .specialMB = address.special,
            .pTwoBitPlane = address.twoBitPlane,
            .pEightBitPlane = address.pixels,
            .v210Phase = address.v210Phase};
}

/// Asks an output formatter to write a macroblock.
inline OutPutFormattingStruct OutputRequestFor(const MacroblockAddress& address, DV_ColorSpace sampling) {
    // The V210 writers treat a right-edge macroblock as the right half of a 32-pixel one, and step on from the phase
    // of the left half. That leads from bit 20 to the bit 10 at which the right edge starts.
    const bool stepsOn = address.special && address.v210Phase == V210_BROKEN_LONG::kBit10;
    return {.specialMB = address.special,
            .ordinary411MB = sampling == DV_ColorSpace::k411 && !address.special,
            .pTwoBitPlane = address.twoBitPlane,
            .pEightBitPlane = address.pixels,
            .v210Phase = stepsOn ? V210_BROKEN_LONG::kBit20 : address.v210Phase};
}

}  // namespace quarn
