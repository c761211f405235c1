// Counts the bits that the blocks of a segment would take, without coding them.
#pragma once

#include "dv/segment/block_coder.h"

namespace quarn {

class SegmentPricer {
public:
    /// The DCT modes and the classes of the segment must be valid.
    SegmentPricer(const TransformedSegment& segment, const SegmentLayout& layout);

    /// The bits of each block in its own class: its codes with the end-of-block code, but not its header. Returns the
    /// sum.
    int Price(const PerMacroblock<int>& qnos, PerBlock<int>& bits) const;

private:
    const TransformedSegment& m_segment;
    const SegmentLayout& m_layout;
    PerBlock<DoubledMagnitudes> m_magnitudes;
};

}  // namespace quarn
