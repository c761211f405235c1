// The portable reader of four-component RGB.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/reference/portable_reader.h"
#include "formatters/rgb_to_ycbcr.h"
#include "formatters/source_lines.h"

namespace quarn::reading {

/// Component `index` of RGB pixels as a level of `bits` bits.
inline int RgbLevelAt(DF_ComponentType_t type, const uint8_t* pixels, int index, int bits) {
    // All three colours use the luma scale in 2.14, since none of them is centred on a mid level
    // as chroma is. Any type not named here is read as unsigned 16-bit words.
    switch (type) {
        case DF_ComponentType_t::kUChar: return Rescale(pixels[index], 8, bits);
        case DF_ComponentType_t::kUShort2_14:
            return Rescale(LevelOfFixed(ComponentAt<int16_t>(pixels, index), kLumaScale), 16, bits);
        default: return Rescale(ComponentAt<uint16_t>(pixels, index), 16, bits);
    }
}

// Turns a span of RGB pixels into 4:2:2: each pixel gives a luma sample, and each pair gives one
// Cb and one Cr, placed at its even pixel.
template <DF_ComponentType_t kType>
class PortableRgbReader {
public:
    using Range = PortableRange;
    static constexpr ReaderRules kRules = PortableRules(kType, true);

    explicit PortableRgbReader(const ReaderSetup& setup)
        : m_matrix(RgbToYCbCr(setup.info.rec601Matrix)),
          m_at(RgbPositionsOf(ReadOrder(setup.info.componentOrder, true))),
          m_chromaLimits{setup.info.chromaMin, setup.info.chromaMax},
          m_bits(setup.bits),
          m_tentFilter(setup.info.tentFilter) {}

    PortableSpan Read(const SourceSpan& source) const {
        PortableSpan span;
        // A row's first pixel stands in for its own left neighbour.
        Pixel before = source.previous ? PixelAt(source.previous, kSpanPixels - 1) : PixelAt(source.pixels, 0);
        for (int pair = 0; pair < kRowSamples; ++pair) {
            const Pixel even = PixelAt(source.pixels, 2 * pair);
            const Pixel odd = PixelAt(source.pixels, 2 * pair + 1);
            LumaOf(span, 2 * pair) = even.y;
            LumaOf(span, 2 * pair + 1) = odd.y;
            // The filter weighs the previous odd pixel, the even pixel and its own odd pixel by 1,
            // 2, 1. Without it the odd pixel's chroma is dropped and the even one's passes
            // unlimited.
            span.cb[pair] = m_tentFilter ? Tent(before.cb, even.cb, odd.cb) : even.cb;
            span.cr[pair] = m_tentFilter ? Tent(before.cr, even.cr, odd.cr) : even.cr;
            // Must come after both chroma lines, which still need the odd pixel of the previous
            // pair.
            before = odd;
        }
        return span;
    }

private:
    struct Pixel {
        int y, cb, cr;
    };

    Pixel PixelAt(const uint8_t* pixels, int x) const {
        const int r = RgbLevelAt(kType, pixels, 4 * x + m_at.r, m_bits);
        const int g = RgbLevelAt(kType, pixels, 4 * x + m_at.g, m_bits);
        const int b = RgbLevelAt(kType, pixels, 4 * x + m_at.b, m_bits);
        // The weighted sum keeps its fraction bits until this single Rescale, so the three
        // products are not rounded one by one.
        const auto weigh = [&](RgbWeights w) { return Rescale(w.r * r + w.g * g + w.b * b, kRgbWeightBits, 0); };
        // The chroma sums are centred on zero, so the mid level is added to make them unsigned
        // levels. Luma gets no offset.
        return {weigh(m_matrix.y), weigh(m_matrix.cb) + MidLevel(m_bits), weigh(m_matrix.cr) + MidLevel(m_bits)};
    }

    int Tent(int left, int middle, int right) const {
        // Samples are limited before they are weighed, and the division drops the fraction: 100,
        // 101, 101 give 403 / 4 = 100, if the limits let them pass.
        return (m_chromaLimits(left) + 2 * m_chromaLimits(middle) + m_chromaLimits(right)) / 4;
    }

    RgbToYCbCrMatrix m_matrix;
    RgbPositions m_at;
    ClipLimits m_chromaLimits;
    int m_bits;
    bool m_tentFilter;
};

}  // namespace quarn::reading
