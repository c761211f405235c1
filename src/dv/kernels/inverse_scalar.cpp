// The scalar inverse kernel. It transforms every block whole, and reduces a picture by leaving samples out.
#include "dv/kernels/clip_tables.h"
#include "dv/kernels/inverse_transform.h"

namespace quarn {
namespace {

using namespace kernels;

constexpr Rounding8 kRounding88{kNearest4, kNearest4, kPlusHalf, kPlusHalf, kPlusHalf, kPlusHalf, kDown};
constexpr InverseRounding kRounding{kRounding88, kNearest8, kRounding88, kNearest4, kNearest4};

/// Samples by column, then line.
using Samples = Eight<Eight<int>>;

template <DctMode kMode>
Samples InverseBlock(const int16_t* columns) {
    Samples samples;
    for (int v = 0; v < 8; ++v) {
        Eight<int> row;
        for (int h = 0; h < 8; ++h) row[h] = (columns[8 * h + v] * IDCT_Weights[kMode][8 * h + v] + (1 << 14)) >> 15;
        row = InverseAcross<kRounding, kMode>(row);
        for (int x = 0; x < 8; ++x) samples[x][v] = row[x];
    }
    for (Eight<int>& column : samples) column = InverseDown<kRounding, kMode>(column, kRoundingMidGrey);
    return samples;
}

/// Packs the samples that the resolution keeps into the block's slot. Subsampled chroma is neither clamped nor
/// rounded, and is reduced less in the direction in which it is scarce.
void StoreSamples(const Samples& samples, int blockIndex, KernelPreload& preload) {
    const DecodePreload& decode = preload.decode;
    const bool subsampled = blockIndex >= kFirstSubsampledBlock;
    const bool is420 = decode.sampling == DV_ColorSpace::k420;
    const int step = 1 << decode.picture.columnShift;
    const int columnStep = subsampled && !is420 ? std::max(step / 2, 1) : step;
    const int lineStep = subsampled && is420 ? std::min(step, 2) : step;
    const int firstLine = step > 1 && decode.fieldOrder != DF_BufferFieldOrder_t::kLowerOnly ? 1 : 0;
    const uint8_t* clip = decode.clip254 ? gClipTo0_254 : gClipToUChar;

    int16_t* to = preload.Slot(SlotOfBlock(blockIndex));
    for (int y = firstLine; y < 8; y += lineStep) {
        for (int x = 0; x < 8; x += columnStep) {
            const int sample = samples[x][y];
            *to++ = static_cast<int16_t>(subsampled ? sample : Clip(clip, sample >> kFractionBits) << kFractionBits);
        }
    }
}

}  // namespace

void IDCT_8_8_NonAsm(const int16_t* columns, int blockIndex, KernelPreload& preload) {
    StoreSamples(InverseBlock<kDct88>(columns), blockIndex, preload);
}

void IDCT_2_4_8_NonAsm(const int16_t* columns, int blockIndex, KernelPreload& preload) {
    StoreSamples(InverseBlock<kDct248>(columns), blockIndex, preload);
}

int IDCT_NonAsm(const CodedMacroblock& macroblock, KernelPreload& preload, const MacroblockAddress& address,
                CDCTOutputFormatter& formatter) {
    BlockTable scratch;
    for (int b = 0; b < preload.decode.blocks; ++b) {
        const auto transform = macroblock.Mode(b) == kDct88 ? IDCT_8_8_NonAsm : IDCT_2_4_8_NonAsm;
        transform(ColumnsOf(macroblock, b, scratch), b, preload);
    }
    return WriteMacroblock(preload, address, formatter);
}

}  // namespace quarn
