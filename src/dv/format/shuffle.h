// The macroblock shuffle: which piece of the picture each video block carries. A segment takes its five macroblocks
// from five distant super blocks, so that busy and quiet areas share their bits.
#pragma once

#include <span>

#include "dv/format/dv_format.h"

namespace quarn {

/// A picture is five columns of super blocks, with one row for each sequence; a super block has 27 macroblocks.
struct SuperBlockPlace {
    int row;  ///< Within the channel.
    int column;
    int macroblock;
};

constexpr SuperBlockPlace PlaceOfVideoBlock(int sequence, int block, int sequencesPerChannel) {
    constexpr int kRowShift[kMacroblocksPerSegment] = {2, 6, 8, 0, 4};
    constexpr int kColumn[kMacroblocksPerSegment] = {2, 1, 3, 0, 4};
    const int slot = block % kMacroblocksPerSegment;
    return {(sequence + kRowShift[slot]) % sequencesPerChannel, kColumn[slot], block / kMacroblocksPerSegment};
}

/// The macroblock in video block `block` (0..134) of a sequence of a channel.
macroBlockOffsets MacroblockOfVideoBlock(const DVFormat& format, int sequence, int block, int channel);

/// Every macroblock of a frame in stream order: five for each video segment.
std::span<const macroBlockOffsets> MacroblockPositions(const DVFormat& format);

}  // namespace quarn
