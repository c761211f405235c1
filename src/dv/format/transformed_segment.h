// What the forward kernel hands to the segment encoder.
#pragma once

#include <array>
#include <cstdint>

#include "dv/format/dv_format.h"

namespace quarn {

/// A block with a larger AC coefficient must be coded in class 3, which halves it.
inline constexpr int kMaxPlainAmplitude = 255;
inline constexpr int kOrdinaryClass = 2;
inline constexpr int kBigAmplitudeClass = 3;

struct BlockCounts {
    int overflows = 0;  ///< AC coefficients beyond kMaxPlainAmplitude.
    int activity = 0;   ///< Steers the draft encoder's first guess. No kernel measures it.
};

/// Block k of macroblock m has the index m * BlocksPerMacroblock + k.
struct alignas(64) TransformedSegment {
    template <class T>
    using PerBlock = std::array<T, kMaxBlocksPerSegment>;

    /// Weighted, in the scan order of each block's mode. The DC is twice the mean level, less 256.
    std::array<int16_t, kMaxBlocksPerSegment * kCoefficientsPerBlock> coefficients{};
    PerBlock<int> modes{};  ///< DctMode values.
    PerBlock<BlockCounts> counts{};
    PerBlock<int> energies{};  ///< The sum of the squared deviations of a block's levels from their mean.

    // The scalar kernel leaves these two alone: the encoder that goes with it works from the counts.
    PerBlock<int> classes{};        ///< kBigAmplitudeClass for a block with overflows, else kOrdinaryClass.
    uint32_t bigAmplitudeMask = 0;  ///< Bit i is set when block i has overflows.

    int16_t* Block(int index) { return coefficients.data() + index * kCoefficientsPerBlock; }
    const int16_t* Block(int index) const { return coefficients.data() + index * kCoefficientsPerBlock; }
};

}  // namespace quarn
