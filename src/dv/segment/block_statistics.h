// How the blocks of a segment would code at given quantisers, and which of them are worth a coarser class.
#pragma once

#include "dv/segment/lagrangian.h"
#include "dv/segment/quantized_block.h"

namespace quarn {

/// Whether a block of so many bits, its header apart, overflows its own area.
constexpr bool IsCostly(int bits, int block, const SegmentLayout& layout) {
    return bits + kBlockHeaderBits > layout.areaLengths[block % layout.blocksPerMacroblock];
}

/// The magnitudes of a block in rows of eight. A row that straddles two areas comes twice, each time without the
/// other area's lanes, so that one shift quantises a whole group.
inline constexpr int kAreaSplitGroups = 11;
using AreaSplitMagnitudes = std::array<Words, kAreaSplitGroups>;

struct SegmentStatistics {
    PerBlock<BlockStats> blocks{};
    /// The classes that a costly block may take, from its own up to 3. None for a cheap block.
    PerBlock<int> candidateClasses{};
    int cheapBits = 0;
    int costlyBlocks = 0;
};

}  // namespace quarn
