// The kernels that write host pixels themselves, without a formatter.
#include <cstring>

#include "dv/kernels/clip_tables.h"
#include "dv/kernels/half_size_macroblock.h"
#include "dv/kernels/rgb_pixels.h"
#include "formatters/fixed_2_14.h"

namespace quarn {
namespace {

using namespace kernels;

/// One line of a half-size macroblock, as 4:2:2 levels.
struct HalfSizeLine {
    std::array<int16_t, 16> y;
    // One chroma sample serves two pixels, so eight are enough for the widest line of 16.
    Eight<int16_t> cb;
    Eight<int16_t> cr;
};

/// Line j of eight, from four chroma lines that lie on lines firstLine, firstLine + 2, ...
Words InterpolateDown(const HalfSizeBlock& chroma, int firstLine, int j) {
    const int position = std::clamp(j - firstLine, 0, 6);
    return Average(chroma[position / 2], chroma[(position + 1) / 2]);
}

HalfSizeLine LineOf(const HalfSizeMacroblock& blocks, const DecodePreload& decode, int width, int j) {
    HalfSizeLine line{};
    for (int x = 0; x < width; x += 4) blocks[j / 4 * 2 + x / 4][j % 4].StoreLow(&line.y[x]);

    const auto chromaOf = [&](int b, int firstLine) {
        if (decode.sampling == DV_ColorSpace::k420) return InterpolateDown(blocks[b], firstLine, j);
        // The lower half of a right-edge macroblock has the right half of its chroma blocks.
        return j < 4 ? blocks[b][j] : HighHalves(blocks[b][j - 4], Words::Zero());
    };
    // Cr is the first chroma block and Cb the second. In 4:2:0 their lines start at 0 and 1, since
    // they alternate; the other samplings ignore that argument.
    chromaOf(decode.LumaBlocks(), 0).Store(line.cr.data());
    chromaOf(decode.LumaBlocks() + 1, 1).Store(line.cb.data());
    return line;
}

// Levels are narrowed to bytes without a clamp, so they must already lie in 0..255.
void WritePackedLine(const HalfSizeLine& line, int width, DF_ColorComponentOrder_t componentOrder, uint8_t* to) {
    const PairPositions order = PairPositionsOf(componentOrder);
    for (int x = 0; x < width; x += 2, to += 4) {
        to[order.y0] = line.y[x];
        to[order.y1] = line.y[x + 1];
        to[order.cb] = line.cb[x / 2];
        to[order.cr] = line.cr[x / 2];
    }
}

/// Clamps the levels. Alpha is zero.
Four<uint8_t> RgbPixel(int r, int g, int b, DF_ColorComponentOrder_t componentOrder) {
    const RgbPositions order = RgbPositionsOf(componentOrder);
    // The initialiser supplies the zero alpha, because only the three colour places are written
    // below.
    Four<uint8_t> pixel{};
    pixel[order.r] = Clip(gClipToUChar, r);
    pixel[order.g] = Clip(gClipToUChar, g);
    pixel[order.b] = Clip(gClipToUChar, b);
    return pixel;
}

void WriteRgbLine(const HalfSizeLine& line, int width, DF_ColorComponentOrder_t order, uint8_t* to) {
    for (int x = 0; x < width; ++x) {
        // An odd pixel takes the mean of the terms of the chroma samples on either side.
        const auto term = [&](int byCb, int byCr) {
            const auto at = [&](int c) {
                // Each term is shifted down before the two are averaged, so changing this order
                // changes the rounding of odd pixels.
                return (byCb * (line.cb[c] - 128) + byCr * (line.cr[c] - 128)) >> kToRgbBits;
            };
            // With a width of 8, pixel 2 uses sample 1 twice, pixel 3 uses samples 1 and 2, and
            // pixel 7 stays on sample 3 instead of reading past the macroblock.
            return (at(x / 2) + at(std::min(x + 1, width - 1) / 2)) >> 1;
        };
        const int y = line.y[x];
        std::ranges::copy(RgbPixel(y + term(0, RedCoeffs601), y - term(GreenCoeffs601.cb, GreenCoeffs601.cr),
                                   y + term(BlueCoeffs601, 0), order),
                          to + 4 * x);
    }
}

// Decodes the whole macroblock first, then builds and writes it line by line; writeLine decides
// only the pixel format. The picture must be reduced, because a full-size 4:1:1 macroblock is 32
// pixels wide and HalfSizeLine has room for 16.
template <class WriteLine>
int WriteHalfSize(const CodedMacroblock& macroblock, const DecodePreload& decode, const MacroblockAddress& address,
                  WriteLine writeLine) {
    HalfSizeMacroblock blocks;
    DecodeToHalfSize<HalfSizeRounding::kFine>(macroblock, decode, blocks);
    const MacroblockPixels pixels(decode.picture, address, decode.sampling);
    for (int j = 0; j < pixels.lines; ++j) {
        writeLine(LineOf(blocks, decode, pixels.width, j), pixels.width, decode.picture.componentOrder, pixels.Line(j));
    }
    return kFormatterOk;
}

/// Pixel x of a line of Y Cb Y Cr samples. An odd one takes the mean of the chroma on either side, if there are two.
Four<uint8_t> RgbOfGroups(const int16_t* line, int x, int width, DF_ColorComponentOrder_t order) {
    constexpr int kShift = kToRgbBits + kFractionBits;
    const auto chroma = [&](int place) {
        const int16_t* own = line + x / 2 * 4 + place;
        // own[4] is the same component in the next group. The last pixel must not use it, as that
        // group lies outside the macroblock's line. With six fraction bits, neighbours of 8192 and
        // 8256 give (16449 - 16384) / 2 = 32, half a level above neutral.
        return x % 2 == 0 || x == width - 1 ? own[0] - kMidGrey : (own[0] + own[4] + 1 - 2 * kMidGrey) / 2;
    };
    const int cb = chroma(1);
    const int cr = chroma(3);
    // The rounding half is added once here and reaches all three colours, whose sums keep full
    // precision until their single shift.
    const int y = (line[2 * x] << kToRgbBits) + (1 << kShift) / 2;
    return RgbPixel((y + cr * RedCoeffs601) >> kShift, (y - cb * GreenCoeffs601.cb - cr * GreenCoeffs601.cr) >> kShift,
                    (y + cb * BlueCoeffs601) >> kShift, order);
}

void Store2_14(Four<uint8_t> levels, DF_ColorComponentOrder_t order, uint8_t* to) {
    Four<int16_t> pixel;
    for (int i = 0; i < 4; ++i) pixel[i] = FixedOfLuma(levels[i] << 8);
    // The loop converts the alpha place along with the colours, so it has to be cleared
    // afterwards.
    pixel[AlphaPositionOf(order)] = 0;
    // Copying bytes puts no alignment demand on the host's pixel address.
    std::memcpy(to, pixel.data(), sizeof pixel);
}

}  // namespace

int IDCT_HalfRes_IntelSSE_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                     const MacroblockAddress& address, CDCTOutputFormatter& /*formatter*/) {
    return WriteHalfSize(macroblock, preload.decode, address, WritePackedLine);
}

int IDCT_HalfRes_RGB_IntelSSE_Intrinsics(const CodedMacroblock& macroblock, KernelPreload& preload,
                                         const MacroblockAddress& address, CDCTOutputFormatter& /*formatter*/) {
    return WriteHalfSize(macroblock, preload.decode, address, WriteRgbLine);
}

int AssignToOutput(const KernelPreload& preload, const MacroblockAddress& address) {
    const HostPicture& picture = preload.decode.picture;
    const MacroblockPixels pixels(picture, address, preload.decode.sampling);
    // Undoes the column reduction to find the line spacing: a width of 8 at shift 1 gives 32
    // samples, of which the first 16 are used.
    const int lineSamples = 2 * pixels.width << picture.columnShift;
    for (int y = 0; y < pixels.lines; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const auto levels = RgbOfGroups(&preload.samples[y * lineSamples], x, pixels.width, picture.componentOrder);
            uint8_t* to = pixels.Line(y) + x * picture.pixelBytes;
            // Four bytes a pixel means 8-bit RGB; any other size is written as four 16-bit
            // components.
            if (picture.pixelBytes == sizeof levels) {
                std::ranges::copy(levels, to);
            } else {
                Store2_14(levels, picture.componentOrder, to);
            }
        }
    }
    // A 16 by 16 macroblock gives 8 * 16 / 2 = 64.
    return pixels.lines / 2 * pixels.width / 2;
}

}  // namespace quarn
