// Where the eight blocks of a macroblock go in a planar 4:2:2 picture.
#pragma once

#include <cstddef>

namespace quarn::transforms {

/// A luma plane followed by two chroma planes. All sizes are in bytes.
struct PlanarGeometry {
    ptrdiff_t lumaPitch;
    ptrdiff_t chromaPitch;
    ptrdiff_t lines;
    ptrdiff_t lumaOffset;  ///< Of the macroblock; in a chroma plane it lies at half this.
    ptrdiff_t blockWidth;
};

struct Arrangement {
    enum Shape {
        kSquare,      ///< Two luma blocks above two; in each chroma plane one above one.
        kSideBySide,  ///< All blocks of a plane in a row.
        kSplit,       ///< A square, but the later half of each block's lines moves up and to the right of it.
    };

    Shape shape;
    int lowerBlocksLine;  ///< Where the lower blocks of a square start.
    int lineStep = 1;
    bool secondPlaneFirst = false;  ///< Blocks 4 and 5 go to the second chroma plane, 6 and 7 to the first.
    bool chromaAlternates = false;  ///< Blocks 5 and 6 change places.
};

/// One line of a block. Its type gives the pitch, and its index the plane.
struct BlockLine {
    int block;
    bool luma;
    int line;
    int lineCount;
};

struct Destination {
    ptrdiff_t offset;  ///< From the start of the picture.
    bool insidePlane;
};

Destination Place(const PlanarGeometry& geometry, const Arrangement& arrangement, const BlockLine& what);

}  // namespace quarn::transforms
