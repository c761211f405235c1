/*
 * Prepares what MacroblockRead needs besides the pixels: the rows to read in each half, the grey
 * for those that are missing, and the start of each block. PreFill overwrites all the samples it
 * is given, so it has to run before the read.
 */
#include "formatters/macroblock_read.h"

#include <algorithm>

namespace quarn::reading {

HalfRows TrimmedRows(const FormatterInfo_t& info, Trim trim, bool specialMB) {
    const int existing = std::max(2 * kHalfRows - info.partialRows, 0);
    const int kept = trim == Trim::kLinePairs ? existing & ~1 : existing;
    // With five rows missing, line pairs keep 10 of the 11 that exist: 8 in the first half and 2
    // in the second.
    HalfRows rows{std::min(kept, kHalfRows), std::max(kept - kHalfRows, 0)};
    if (trim == Trim::kLines || trim == Trim::kLinePairs) return rows;

    if (info.chroma == DF_ChromaSubSampling_t::k411) {
        if (trim == Trim::kBalanced411) rows.first = kept / 2;
        // These halves lie side by side, so a missing row is missing from both.
        if (!specialMB) rows.second = rows.first;
    } else if (trim == Trim::kUpperHalf && info.separateFields) {
        rows.second = 0;
    }
    return rows;
}

void PreFill(int16_t* samples, size_t sampleCount, int bits) {
    std::fill_n(samples, sampleCount, static_cast<int16_t>(MidLevel(bits) - 1));
}

MacroblockShape::MacroblockShape(const Formatter& formatter, Spacing spacing) : chroma(formatter.Info().chroma) {
    const auto start = [&](BlockEntry entry) { return formatter.BlockStart(entry); };
    halves = {HalfBlocks{start(kLumaUpperLeft), start(kLumaUpperRight), start(kCbUpper), start(kCrUpper)},
              HalfBlocks{start(kLumaLowerLeft), start(kLumaLowerRight), start(kCbLower), start(kCrLower)}};

    const bool subsampled = chroma == DF_ChromaSubSampling_t::k420 || chroma == DF_ChromaSubSampling_t::k411;
    // With k25Mbps, Cr stays at sample 256 and Cb goes from 384 to 320, so that six slots are
    // enough.
    if (subsampled) {
        // The table leaves room for a second Cr block; without one, Cb moves up into its place.
        halves[1].cb = halves[0].cb -= kSlotSamples;
        halves[1].cr = halves[0].cr;
        samples = 6 * kSlotSamples;
    } else {
        const MacroblockLayout layout = formatter.Info().layout;
        hasSecondHalf = layout != MacroblockLayout::k50Mbps && layout != MacroblockLayout::kShortCbCr;
        samples = hasSecondHalf ? kMacroblockSamples : kMacroblockSamples / 2;
    }

    stride = samples;
    if (spacing == Spacing::kWholeBuffers) stride = kMacroblockSamples;
    if (spacing == Spacing::kDoubled25Mbps && subsampled) stride = 2 * samples;
}

}  // namespace quarn::reading
