// The arguments of an inverse transform call, and the steps that the classes' input stages are made of.
#pragma once

#include <algorithm>
#include <optional>

#include "transforms/block.h"
#include "transforms/inverse_dct.h"

namespace quarn::transforms {

inline constexpr int kMacroblockBlocks = 8;

struct InverseCall {
    const InverseDCTSettings& settings;
    const int16_t* coefficients;
    int16_t* picture;
    int blockCount;
    const uint8_t* blockTypes;
    const IDCTStruct* layout;

    /// The result of a call that cannot start, or has nothing to do.
    std::optional<TransformResult> EarlyResult(bool needsLayout) const {
        if (!settings.m_Ready) return kTransformNotReady;
        if (!coefficients || !picture) return kTransformNullPointer;
        if (blockCount == 0) return kTransformOk;
        if (!blockTypes || (needsLayout && !layout)) return kTransformNullPointer;
        return std::nullopt;
    }

    bool PictureMode() const { return settings.m_MacroblockLayout == 1; }
    bool Weighted() const { return settings.m_ApplyWeights == 1; }
    bool Signed() const { return settings.m_SignedOutput == 1; }
    bool Wide() const { return layout->wideMacroblock != 0; }
    bool FieldCoded() const { return layout->fieldCoded != 0; }

    uint8_t Type(int k) const { return blockTypes[k % kMacroblockBlocks]; }
    bool IsLuma(int k) const { return Type(k) == kLumaBlock; }
    /// Whether entries `first` and `first` + 1 name the two chroma components in turn. That moves blocks 5 and 6, so a
    /// shorter call need not supply those entries.
    bool ChromaAlternatesAt(int first) const {
        constexpr uint8_t kFirstChroma = 2, kSecondChroma = 3;
        return blockCount > 5 && Type(first) == kFirstChroma && Type(first + 1) == kSecondChroma;
    }

    Block Coefficients(int k) const { return BlockAt(coefficients, k); }
    const int16_t* Weights(int k) const { return IsLuma(k) ? settings.m_LumaWeights : settings.m_ChromaWeights; }
    int16_t* Area(int k) const { return picture + k * kBlockValues; }
};

inline Block WeightedWrapping(Block block, const int16_t* weights) {
    for (int i = 0; i < kBlockValues; ++i) block[i] = static_cast<int16_t>(block[i] * weights[i]);
    return block;
}

inline Block WeightedSaturating(Block block, const int16_t* weights, int fractionBits = 0) {
    for (int i = 0; i < kBlockValues; ++i) {
        block[i] = std::clamp(block[i] * weights[i] >> fractionBits, INT16_MIN, INT16_MAX);
    }
    return block;
}

inline Block ClampedAndScaled(Block block, int bits) {
    constexpr int16_t kLeast = -1024, kMost = 1023;
    for (int16_t& value : block) value = std::clamp(value, kLeast, kMost);
    return ShiftedLeft(block, bits);
}

inline Block ZigZagToRaster(const Block& block) { return Gather(block, ZigZagOrder88); }

// The flows take their input in transform order.
inline Block FromRaster(const Block& block) { return Gather(block, BitReversal); }
inline Block FromZigZag(const Block& block) { return FromRaster(ZigZagToRaster(block)); }
inline Block FromRasterIf(bool raster, const Block& block) { return raster ? FromRaster(block) : block; }

}  // namespace quarn::transforms
