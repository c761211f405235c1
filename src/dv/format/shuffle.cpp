/*
 * Maps each video block of a frame to the top left pixel of the macroblock it carries.
 * PlaceOfVideoBlock names a super block and a macroblock within it, and Origin turns that into
 * pixels by following the path that the macroblocks take through the super block. The results for
 * the five formats are tabulated at compile time in stream order, which lets the encoder take a
 * segment as five neighbouring entries. A single block can also be computed directly.
 */
#include "dv/format/shuffle.h"

#include <array>

#include "dv/format/dif_layout.h"

namespace quarn {
namespace {

/// Macroblocks run down the even columns of a super block and up the odd ones.
constexpr macroBlockOffsets Snake(int index, int rows, int width, int height) {
    const int column = index / rows;
    // With three rows, index 2 ends column 0 at row 2 and index 3 starts column 1 at the same row,
    // so neighbours in the count touch in the picture.
    const int row = column % 2 == 0 ? index % rows : rows - 1 - index % rows;
    return {column * width, row * height};
}

/// 4:1:1 super blocks are four and a half macroblocks wide, so each pair shares a column. The 16 pixels left over at
/// the right edge make three square macroblocks.
constexpr macroBlockOffsets Origin411(SuperBlockPlace place) {
    constexpr int kLeft[] = {0, 128, 288, 416, 576};
    constexpr int kRows = 6;
    constexpr int kFirstSquare = 24;
    // The first 24 macroblocks of the last column fill x 576 to 703. The other three sit at x 704
    // with y 0, 16 and 32, and are as tall together as six rows of 8.
    if (place.column == 4 && place.macroblock >= kFirstSquare) {
        return {kPictureWidth - 16, 16 * (place.macroblock - kFirstSquare), 1};
    }
    // Columns 1 and 3 start in the half column that the left neighbour began. Column 0 puts its
    // macroblocks 24 to 26 at x 128 in rows 0 to 2, and macroblock 0 of column 1 follows at x 128,
    // y 24.
    const int takenByLeftNeighbour = place.column % 2 * (kRows / 2);
    const macroBlockOffsets inside = Snake(takenByLeftNeighbour + place.macroblock, kRows, 32, 8);
    return {kLeft[place.column] + inside.x, inside.y};
}

constexpr macroBlockOffsets Origin(const DVFormat& format, int sequence, int block, int channel) {
    constexpr int kRows = 3;
    constexpr int kSuperBlockWidth = kPictureWidth / kMacroblocksPerSegment;
    const SuperBlockPlace place = PlaceOfVideoBlock(sequence, block, format.SequencesPerChannel());
    // For 4:1:1 this is not the height of a macroblock. It serves only to make the super block 3 x
    // 16 = 48 lines tall, the same as the six rows of 8 in Origin411.
    const int height = format.sampling == DV_ColorSpace::k422 ? 8 : 16;

    macroBlockOffsets origin;
    if (format.sampling == DV_ColorSpace::k411) {
        origin = Origin411(place);
    } else {
        origin = Snake(place.macroblock, kRows, 16, height);
        origin.x += place.column * kSuperBlockWidth;
    }
    // Two channels take alternate rows of super blocks.
    origin.y += (format.Channels() == 2 ? 2 * place.row + channel : place.row) * kRows * height;
    return origin;
}

template <DV_VideoStandard kStandard, DV_Bitrate kRate, DV_ColorSpace kSampling>
constexpr auto Positions() {
    constexpr DVFormat kFormat{kStandard, kRate, kSampling};
    std::array<macroBlockOffsets, kFormat.Sequences() * kVideoBlocksPerSequence> table;
    auto entry = table.begin();
    // The nesting must follow the order of the blocks in the frame, because users index the table
    // by segment. At 525 lines and 50 Mb/s, channel 1 starts at entry 10 x 135 = 1350.
    for (int channel = 0; channel < kFormat.Channels(); ++channel) {
        for (int sequence = 0; sequence < kFormat.SequencesPerChannel(); ++sequence) {
            for (int block = 0; block < kVideoBlocksPerSequence; ++block) {
                *entry++ = Origin(kFormat, sequence, block, channel);
            }
        }
    }
    return table;
}

constexpr auto s_pMacroBlockOffsets_NTSC_25Mbps =
    Positions<DV_VideoStandard::k525_60, DV_Bitrate::k25Mbps, DV_ColorSpace::k411>();
constexpr auto s_pMacroBlockOffsets_NTSC_50Mbps =
    Positions<DV_VideoStandard::k525_60, DV_Bitrate::k50Mbps, DV_ColorSpace::k422>();
constexpr auto s_pMacroBlockOffsets_PAL_25Mbps_411 =
    Positions<DV_VideoStandard::k625_50, DV_Bitrate::k25Mbps, DV_ColorSpace::k411>();
constexpr auto s_pMacroBlockOffsets_PAL_25Mbps_420 =
    Positions<DV_VideoStandard::k625_50, DV_Bitrate::k25Mbps, DV_ColorSpace::k420>();
constexpr auto s_pMacroBlockOffsets_PAL_50Mbps =
    Positions<DV_VideoStandard::k625_50, DV_Bitrate::k50Mbps, DV_ColorSpace::k422>();

}  // namespace

macroBlockOffsets MacroblockOfVideoBlock(const DVFormat& format, int sequence, int block, int channel) {
    return Origin(format, sequence, block, channel);
}

std::span<const macroBlockOffsets> MacroblockPositions(const DVFormat& format) {
    // Each test has a fallback: a standard other than 625 lines counts as 525, and a rate other
    // than 25 Mb/s as 50. Sampling matters only for 625 lines at 25 Mb/s. The span refers to a
    // constant table and never expires.
    if (!format.Is625()) {
        if (format.rate == DV_Bitrate::k25Mbps) return s_pMacroBlockOffsets_NTSC_25Mbps;
        return s_pMacroBlockOffsets_NTSC_50Mbps;
    }
    if (format.rate != DV_Bitrate::k25Mbps) return s_pMacroBlockOffsets_PAL_50Mbps;
    if (format.sampling == DV_ColorSpace::k420) return s_pMacroBlockOffsets_PAL_25Mbps_420;
    return s_pMacroBlockOffsets_PAL_25Mbps_411;
}

}  // namespace quarn
