// Places the block streams of a segment in its DIF blocks. A block fills its own area first, then the free bits of its
// own DIF block, then those of the whole segment; bits that find no room are dropped.
#pragma once

#include "dv/segment/block_coder.h"

namespace quarn {

/// What becomes of the bits of an area after a stream that ends in it, unless overflow takes them. All later bits keep
/// what the frame held.
enum class StreamPadding {
    kNone,
    kZeros,  ///< Zeros to the end of the byte, and at least to the eighth.
};

/// Returns kDVInvalidPointer for a null segment, and kDVInvalidRateControl at a macroblock whose STA is not 0.
int DistributeStreams(const BlockStreams& streams, const PerMacroblock<DVMacroBlock>& macroblocks,
                      const SegmentLayout& layout, StreamPadding padding, uint8_t* segment);

}  // namespace quarn
