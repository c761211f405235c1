/*
 * Unpacks 8-bit host pixels straight into the sample buffer that the forward transforms read. Each
 * pixel becomes a luma and chroma triple with guard bits, and PlacePixel then clamps it and drops
 * the chroma that the sampling does not keep. ReadPixels checks nothing and takes any order other
 * than packed 4:2:2 for four-byte RGB, so CanReadPixels must hold for the picture first.
 */
#include "dv/kernels/pixel_reader.h"

#include <algorithm>

#include "dv/kernels/forward_transform.h"
#include "dv/kernels/rgb_pixels.h"
#include "zef/pixel_layout.h"

namespace quarn::kernels {
namespace {

struct Pixel {
    int y, cb, cr;
};

Pixel PackedPixel(const uint8_t* line, int x, PairPositions order) {
    const uint8_t* pair = line + x / 2 * 4;
    // Pixel 5 has its pair at byte 8 and its luma at 10 + y0, which is the second luma of that
    // pair.
    return {line[2 * x + order.y0] << kGuardBits, pair[order.cb] << kGuardBits, pair[order.cr] << kGuardBits};
}

Pixel RgbPixel(const uint8_t* line, int x, RgbPositions order) {
    constexpr int kShift = kFromRgbBits - kGuardBits;
    constexpr int kNeutral = 128 << kGuardBits;
    const uint8_t* pixel = line + 4 * x;
    const auto weigh = [&](RgbWeights by) {
        // Half a unit is added before the shift, so the weighted sum rounds to nearest and keeps
        // kGuardBits of fraction.
        return (by.r * pixel[order.r] + by.g * pixel[order.g] + by.b * pixel[order.b] + (1 << kShift) / 2) >> kShift;
    };
    return {weigh(YCoeffs), weigh(CbCoeffs) + kNeutral, weigh(CrCoeffs) + kNeutral};
}

/// Puts what the sampling keeps of pixel (x, y) of a macroblock into the blocks.
void PlacePixel(KernelPreload& preload, Pixel pixel, int x, int y) {
    const auto put = [&](int block, int row, int column, int value) {
        preload.Slot(block)[8 * row + column] =
            std::clamp(value, kMinLegalLevel << kGuardBits, kMaxLegalLevel << kGuardBits);
    };
    // In a 16 by 16 macroblock, pixel (9, 10) goes to block 3, row 2, column 1; in a 32 by 8 one,
    // x alone picks the block.
    put(y / 8 * 2 + x / 8, y % 8, x % 8, pixel.y);

    const DV_ColorSpace sampling = preload.encode.sampling;
    const int cr = preload.encode.blocks - 2;
    const int cb = cr + 1;
    const int pixelsPerSample = sampling == DV_ColorSpace::k411 ? 4 : 2;
    if (x % pixelsPerSample != 0) return;
    if (sampling == DV_ColorSpace::k420) {
        // Within each field, lines take turns to give Cr and Cb.
        const bool givesCr = y % 4 < 2;
        put(givesCr ? cr : cb, y / 4 * 2 + y % 2, x / 2, givesCr ? pixel.cr : pixel.cb);
    } else {
        // The lower half of a right-edge macroblock fills the right half of its chroma blocks.
        const int column = x / pixelsPerSample + y / 8 * 4;
        put(cr, y % 8, column, pixel.cr);
        put(cb, y % 8, column, pixel.cb);
    }
}

}  // namespace

bool CanReadPixels(const HostPicture& picture) {
    return picture.componentType == DF_ComponentType_t::kUChar &&
           (IsPacked422(picture.componentOrder) || IsAlphaRgb(picture.componentOrder));
}

void ReadPixels(KernelPreload& preload, const MacroblockAddress& address) {
    const DF_ColorComponentOrder_t order = preload.encode.picture.componentOrder;
    const MacroblockPixels pixels(preload.encode.picture, address, preload.encode.sampling);
    for (int y = 0; y < pixels.lines; ++y) {
        const uint8_t* line = pixels.Line(y);
        for (int x = 0; x < pixels.width; ++x) {
            const Pixel pixel = IsPacked422(order) ? PackedPixel(line, x, PairPositionsOf(order))
                                                   : RgbPixel(line, x, RgbPositionsOf(order));
            PlacePixel(preload, pixel, x, y);
        }
    }
}

}  // namespace quarn::kernels
