// First guesses at the QNOs and the classes of a segment, from what the forward kernel measured and without coding
// anything. A block with overflows gets class 3.
#pragma once

#include "dv/segment/quantized_block.h"

namespace quarn {

struct Selection {
    PerMacroblock<int> qnos{};
    PerBlock<int> classes{};
    uint32_t bigAmplitudeMask = 0;  ///< The blocks with overflows, and all others that were given class 3.
};

/// Bit i is set when block i has overflows.
uint32_t OverflowMask(const TransformedSegment& source, const SegmentLayout& layout);

/// From the amplitudes of the high frequencies. Returns a DVError.
int SelectQNOAndClass(const TransformedSegment& source, DV_Bitrate rate, const PerBlock<AreaMaxima>& maxima,
                      Selection& selection);
/// From the energies: the busier a block, the better it hides its errors.
Selection HighQualitySelectQNOAndClass(const TransformedSegment& source, const SegmentLayout& layout);
/// From the energies and the activity of the whole segment.
Selection DraftSelectQNOAndClass(const TransformedSegment& source, const SegmentLayout& layout);

}  // namespace quarn
