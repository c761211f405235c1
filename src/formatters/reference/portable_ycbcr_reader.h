// The portable reader of 4:2:2 YCbCr.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/reference/portable_reader.h"
#include "formatters/source_lines.h"

namespace quarn::reading {

// Unpacks a span of packed 4:2:2 pairs into separate luma, Cb and Cr samples of m_bits bits.
// Chroma needs no filter, since the source already has one sample of each kind for a pair.
template <DF_ComponentType_t kType>
class PortableYCbCrReader {
public:
    using Range = PortableRange;
    static constexpr ReaderRules kRules = PortableRules(kType, false);

    explicit PortableYCbCrReader(const ReaderSetup& setup)
        : m_at(PairPositionsOf(setup.info.componentOrder)), m_bits(setup.bits), m_target(setup.target) {}

    PortableSpan Read(const SourceSpan& source) const {
        PortableSpan span;
        for (int pair = 0; pair < kRowSamples; ++pair) {
            // The scale matters only to the 2.14 and float types, where luma and chroma have
            // different gains and zero points.
            LumaOf(span, 2 * pair) = Sample(source, pair, m_at.y0, kLumaScale);
            LumaOf(span, 2 * pair + 1) = Sample(source, pair, m_at.y1, kLumaScale);
            span.cb[pair] = Sample(source, pair, m_at.cb, kChromaScale);
            span.cr[pair] = Sample(source, pair, m_at.cr, kChromaScale);
        }
        return span;
    }

private:
    int Sample(const SourceSpan& source, int pair, int position, [[maybe_unused]] LevelScale scale) const {
        const int index = 4 * pair + position;
        if constexpr (kType == DF_ComponentType_t::kUChar) {
            return Rescale(source.pixels[index], 8, m_bits);
        } else if constexpr (kType == DF_ComponentType_t::k10Bit2_8) {
            // Undoes RemainderByte: the component stored first has the lowest two bits. Byte 128
            // with remainder 3 gives 4 * 128 + 3 = 515.
            const int remainder = source.remainders[pair] >> (2 * position) & 3;
            return Rescale(4 * source.pixels[index] + remainder, 10, m_bits);
        } else if constexpr (kType == DF_ComponentType_t::kUShort10_6) {
            // Planes round the six low bits in; macroblocks drop them.
            const int word = ComponentAt<uint16_t>(source.pixels, index);
            // With m_bits at 10, word 32818 is 512 and 50/64: macroblocks get 512, while planes
            // get 513.
            return m_target == ReadTarget::kMacroblocks ? Rescale(word >> 6, 10, m_bits) : Rescale(word, 16, m_bits);
        } else if constexpr (kType == DF_ComponentType_t::kUShort2_14) {
            // The component is read as signed, because 2.14 chroma lies on both sides of zero.
            return Rescale(LevelOfFixed(ComponentAt<int16_t>(source.pixels, index), scale), 16, m_bits);
        } else {
            // Every type without a branch of its own is read as a float. The value passes through
            // a 16-bit level, so finer steps are lost.
            return Rescale(LevelOfFloat(ComponentAt<float>(source.pixels, index), scale), 16, m_bits);
        }
    }

    PairPositions m_at;
    int m_bits;
    ReadTarget m_target;
};

}  // namespace quarn::reading
