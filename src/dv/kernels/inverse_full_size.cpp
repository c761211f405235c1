// The vector kernels that decode at full size: one transform, and three ways to store its lines.
#include <cstring>

#include "dv/kernels/inverse_transform.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using namespace kernels;

template <DctMode kMode>
[[gnu::always_inline]] inline WordBlock FirstPass(const int16_t* columns) {
    return Transpose(InverseAcross<kFullSizeRounding, kMode>(WeightedColumns(columns, IDCT_Weights[kMode])));
}

/// Hands the unclamped lines of each block to store(b, lines). A pass is one long chain of dependent products, so the
/// blocks go through it in turn: that way the processor works on several at once.
template <class Store>
[[gnu::always_inline]] inline void ForEachBlock(CodedMacroblock macroblock, int blocks, int levelShift, Store store) {
    alignas(16) std::array<BlockTable, kMaxBlocksPerMacroblock> rows;
    for (int b = 0; b < blocks; ++b) {
        const int16_t* columns = ColumnsOf(macroblock, b, rows[b]);
        if (macroblock.Mode(b) == kDct88) {
            StoreBlock(FirstPass<kDct88>(columns), rows[b].data());
        } else {
            StoreBlock(FirstPass<kDct248>(columns), rows[b].data());
        }
    }
    for (int b = 0; b < blocks; ++b) {
        if (macroblock.Mode(b) == kDct88) {
            store(b, InverseDown<kFullSizeRounding, kDct88>(LoadBlock(rows[b].data()), Words(levelShift)));
        } else {
            store(b, InverseDown<kFullSizeRounding, kDct248>(LoadBlock(rows[b].data()), Words(levelShift)));
        }
    }
}

struct SampleScale {
    int levelShift;
    int maxLevel;
    int keptBits;  ///< Of the blocks that are not subsampled.
};

/// Subsampled chroma is folded: lines y and 7 - y side by side, first their left halves and then their right ones. It
/// keeps its fraction, which the formatter rounds after interpolating.
void FillSampleBuffer(const CodedMacroblock& macroblock, KernelPreload& preload, SampleScale scale) {
    const Words limit(scale.maxLevel << kFractionBits);
    const Words keptBits(scale.keptBits);
    const auto store = [&](int b, WordBlock lines) __attribute__((always_inline)) {
        int16_t* slot = preload.Slot(SlotOfBlock(b));
        for (Words& line : lines) line = Clamp(line, Words::Zero(), limit);
        if (b < kFirstSubsampledBlock) {
            for (int y = 0; y < 8; ++y) (lines[y] & keptBits).Store(slot + 8 * y);
            return;
        }
        for (int y = 0; y < 4; ++y) {
            LowHalves(lines[y], lines[7 - y]).Store(slot + 8 * y);
            HighHalves(lines[y], lines[7 - y]).Store(slot + 8 * (y + 4));
        }
    };
    ForEachBlock(macroblock, preload.decode.blocks, scale.levelShift, store);
}

/// Where the bytes of a block go in its plane.
struct PlaneBlock {
    uint8_t* first;
    ptrdiff_t pitch;
    bool split;  ///< The right half of the block lies below the left one.
};

PlaneBlock PlaceInPlanes(int b, const macroBlockOffsets& origin, const Planes411& planes) {
    const bool square = origin.special != 0;
    if (b >= kFirstSubsampledBlock) {
        uint8_t* plane = b == kFirstSubsampledBlock ? planes.cr : planes.cb;
        return {plane + origin.y * planes.chromaPitch + origin.x / 4, planes.chromaPitch, square};
    }
    const int x = origin.x + 8 * (square ? b % 2 : b);
    const int y = origin.y + 8 * (square ? b / 2 : 0);
    return {planes.luma + y * planes.lumaPitch + x, planes.lumaPitch, false};
}

void StoreSplitLine(Bytes line, uint8_t* to, ptrdiff_t pitch) {
    uint8_t bytes[8];
    line.StoreLow(bytes);
    std::memcpy(to, bytes, 4);
    std::memcpy(to + 8 * pitch, bytes + 4, 4);
}

}  // namespace

int IDCT_FullRes_IntelSSE_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                     const MacroblockAddress& address, CDCTOutputFormatter& formatter) {
    const int maxLevel = preload.decode.clip254 ? kMaxLegalLevel : 255;
    FillSampleBuffer(macroblock, preload, {kRoundingMidGrey, maxLevel, 255 << kFractionBits});
    return WriteMacroblock(preload, address, formatter);
}

int IDCT_FullRes_RGB_IntelSSE_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                         const MacroblockAddress& address, CDCTOutputFormatter& formatter) {
    FillSampleBuffer(macroblock, preload, {kMidGrey, 255, ~0});
    return WriteMacroblock(preload, address, formatter);
}

void IDCT_FullRes_IntelSSE_Intrinsics_WithFilter(const CodedMacroblock& macroblock, const KernelPreload& preload,
                                                 const macroBlockOffsets& origin, const Planes411& planes) {
    const Bytes limit(preload.decode.clip254Planar ? kMaxLegalLevel : 255);
    const auto store = [&](int b, const WordBlock& lines) __attribute__((always_inline)) {
        const PlaneBlock place = PlaceInPlanes(b, origin, planes);
        Eight<Bytes> levels;
        for (int y = 0; y < 8; y += 2) {
            levels[y] = Min(Pack(lines[y] >> kFractionBits, lines[y + 1] >> kFractionBits), limit);
            levels[y + 1] = HighHalves(levels[y], levels[y]);
        }
        if (place.split) {
            for (int y = 0; y < 8; ++y) StoreSplitLine(levels[y], place.first + y * place.pitch, place.pitch);
        } else {
            for (int y = 0; y < 8; ++y) levels[y].StoreLow(place.first + y * place.pitch);
        }
    };
    ForEachBlock(macroblock, preload.decode.blocks, kRoundingMidGrey, store);
}

}  // namespace quarn
