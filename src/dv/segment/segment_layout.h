// Where the bits of a video segment lie in its five DIF blocks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "dv/format/transformed_segment.h"

namespace quarn {

template <class T>
using PerBlock = TransformedSegment::PerBlock<T>;
template <class T>
using PerMacroblock = std::array<T, kMacroblocksPerSegment>;

/// The byte of a DIF block that holds STA << 4 | QNO.
inline constexpr int kQnoByte = 3;

/// Every block opens with nine bits of DC, its mode and its class. A DC beyond nine bits is clamped.
inline constexpr int kBlockHeaderBits = 12;
constexpr uint32_t BlockHeader(int dc, int mode, int blockClass) {
    constexpr int kMaxDc = 255;
    return (std::clamp(dc, -kMaxDc - 1, kMaxDc) & 0x1FF) << 3 | mode << 2 | blockClass;
}

inline constexpr int kAreasPerMacroblock = 6;
using PerArea = std::array<int, kAreasPerMacroblock>;

// Offsets are in bytes from kQnoByte, lengths in bits. Area k belongs to block k. At 50 Mb/s the last two areas belong
// to no block: they follow the headers of two empty ones and only take overflow.
inline constexpr PerArea s_dctOffset_25Mbps = {1, 15, 29, 43, 57, 67};
inline constexpr PerArea s_dctLength_25Mbps = {112, 112, 112, 112, 80, 80};
inline constexpr PerArea s_dctOffset_50Mbps = {1, 29, 57, 67, 17, 45};
inline constexpr PerArea s_dctLength_50Mbps = {112, 112, 80, 80, 96, 96};

struct SegmentLayout {
    int blocksPerMacroblock;
    PerArea areaOffsets;
    PerArea areaLengths;
    PerArea areaOrder;  ///< As they lie in the DIF block, which is the order in which they take overflow.

    constexpr int Blocks() const { return kMacroblocksPerSegment * blocksPerMacroblock; }
    constexpr bool IsChroma(int blockOfMacroblock) const { return blockOfMacroblock >= blocksPerMacroblock - 2; }
    /// From the start of the segment.
    constexpr int AreaByte(int macroblock, int area) const {
        return macroblock * kDifBlockBytes + kQnoByte + areaOffsets[area];
    }
    constexpr int AreaEndBit(int macroblock, int area) const {
        return 8 * AreaByte(macroblock, area) + areaLengths[area];
    }
};

inline constexpr SegmentLayout kLayout25Mbps{
    BlocksPerMacroblock(DV_Bitrate::k25Mbps), s_dctOffset_25Mbps, s_dctLength_25Mbps, {0, 1, 2, 3, 4, 5}};
inline constexpr SegmentLayout kLayout50Mbps{
    BlocksPerMacroblock(DV_Bitrate::k50Mbps), s_dctOffset_50Mbps, s_dctLength_50Mbps, {0, 4, 1, 5, 2, 3}};

constexpr const SegmentLayout& LayoutOf(DV_Bitrate rate) {
    return rate == DV_Bitrate::k50Mbps ? kLayout50Mbps : kLayout25Mbps;
}

/// What an encoder has decided for one macroblock.
struct DVMacroBlock {
    static constexpr int kNotCoded = -1;

    std::array<int, kMaxBlocksPerMacroblock> blockClass{};
    int sta = kNotCoded;  ///< The error status; 0 is "no error".
    int qno = kNotCoded;
    int numBlocks = kMaxBlocksPerMacroblock;

    /// Quantisers are chosen for the segment as a whole, so these two leave the record as it is.
    static int DetermineQLevel(int) { return 0; }
    static int AssignQuantizationSteps(int) { return 0; }
};

}  // namespace quarn
