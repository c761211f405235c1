/*
 * Turns a block number and a line within the block into a byte offset in the picture. The block
 * number picks the plane and the place in it, and the arrangement then sets where the block starts
 * and how far apart its lines are. Offsets stay relative to the plane until its start is added at
 * the end.
 */
#include "transforms/placement.h"

#include "transforms/inverse_call.h"

namespace quarn::transforms {
namespace {

constexpr int kLumaBlocks = 4;

struct Plane {
    ptrdiff_t start, pitch, macroblockOffset;
    int blocksAcross;
};

ptrdiff_t BlockOffset(const Plane& plane, const Arrangement& arrangement, int index, ptrdiff_t blockWidth) {
    if (arrangement.shape == Arrangement::kSideBySide) return index * blockWidth;
    return index % plane.blocksAcross * blockWidth +
           index / plane.blocksAcross * plane.pitch * arrangement.lowerBlocksLine;
}

ptrdiff_t LineOffset(const PlanarGeometry& geometry, const Arrangement& arrangement, const BlockLine& what) {
    const ptrdiff_t step = (what.luma ? geometry.lumaPitch : geometry.chromaPitch) * arrangement.lineStep;
    const int half = what.lineCount / 2;
    if (arrangement.shape != Arrangement::kSplit || what.line < half) return what.line * step;
    return (what.line - half) * step + (what.luma ? 2 : 1) * geometry.blockWidth;
}

}  // namespace

Destination Place(const PlanarGeometry& geometry, const Arrangement& arrangement, const BlockLine& what) {
    int index = what.block % kMacroblockBlocks;
    Plane plane{0, geometry.lumaPitch, geometry.lumaOffset, 2};
    if (index >= kLumaBlocks) {
        const int chroma = index - kLumaBlocks;
        const bool laterPlane = arrangement.chromaAlternates ? chroma % 2 : chroma / 2;
        // With pitches of 1440 and 720 and 480 lines, the chroma planes start at 691200 and
        // 1036800.
        const ptrdiff_t pitchesBefore =
            geometry.lumaPitch + (laterPlane != arrangement.secondPlaneFirst ? geometry.chromaPitch : 0);
        plane = {pitchesBefore * geometry.lines, geometry.chromaPitch, geometry.lumaOffset >> 1, 1};
        index = arrangement.chromaAlternates ? chroma / 2 : chroma % 2;
    }
    const ptrdiff_t offset = plane.macroblockOffset + BlockOffset(plane, arrangement, index, geometry.blockWidth) +
                             LineOffset(geometry, arrangement, what);
    return {plane.start + offset, offset + geometry.blockWidth <= plane.pitch * geometry.lines};
}

}  // namespace quarn::transforms
