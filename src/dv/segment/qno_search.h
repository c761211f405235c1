// The search over QNOs: every block is measured at the nine levels, which are the rows of kShiftRows, and every
// macroblock takes the QNO whose classes reach the cheapest levels.
#pragma once

#include "dv/segment/lagrangian.h"
#include "dv/segment/quantized_block.h"

namespace quarn {

inline constexpr int kCoarsestLevel = kShiftRowCount - 1;

/// Stands for a level that was not measured.
inline constexpr RateAndDistortion kUnmeasured{.bits = 10000, .distortion = 1e8f};

struct LevelRanges {
    PerBlock<int> lower{};
    PerBlock<int> upper{};
};

struct MacroblockChoice {
    int qno = 0;
    std::array<int, kMaxBlocksPerMacroblock> classes{};
    std::array<int, kMaxBlocksPerMacroblock> levels{};
    RateAndDistortion sum;
};

/// The levels of a segment's blocks.
struct LevelTable {
    PerBlock<BlockOptions> blocks{};
    uint32_t bigAmplitudeMask = 0;  ///< These blocks are measured, and coded, in class 3.

    /// Every level of every block, with `extraBits` added to each.
    void MeasureAll(const TransformedSegment& source, const SegmentLayout& layout, SplitRule rule, int extraBits);
    /// Only the levels near the one that a block's share of the bits suggests, and every other one by interpolation.
    LevelRanges MeasureLikely(const TransformedSegment& source, DV_Bitrate rate, SplitRule rule);

    /// For the `count` blocks from `first` on. Ties go to the higher QNO. Returns a DVError.
    int MinLagrangianMacroOverQNO(int first, int count, float lambda, int lowestQno, const LevelRanges* ranges,
                                  MacroblockChoice& choice) const;
    /// Without ranges every level may be taken. Returns a DVError.
    int Search(int budget, const SegmentLayout& layout, const LevelRanges* ranges,
               PerMacroblock<MacroblockChoice>& choices) const;

private:
    void FindBigAmplitudes(const TransformedSegment& source, const SegmentLayout& layout);
    QuantizedBlock AtLevel(const TransformedSegment& source, int block, int level) const;
    void MeasureRange(const TransformedSegment& source, int block, int lower, int upper, SplitRule rule);
};

/// A QNO and a class that reach a level. Returns a DVError; the class is written in any case.
int GenQNOAndClass(int level, bool bigAmplitude, int& qno, int& blockClass);

}  // namespace quarn
