/*
 * Turns interleaved host pixels into separate rows of R, G and B samples, eight pixels a call. The
 * constructor gives the base the portable RGB rules for one component type, and those rules then
 * steer both the check of the chroma code and the reading of the components.
 */
#include "formatters/reference/portable_compressed_rgb_input_formatters.h"

#include "formatters/reference/coded_rgb_chroma.h"
#include "formatters/reference/portable_rgb_reader.h"
#include "zef/pixel_layout.h"

namespace quarn::reading {

PortableCompressedRgbInput::PortableCompressedRgbInput(DF_ComponentType_t type)
    : CompressedRgbInputFormatter(PortableRules(type, true)) {}

int PortableCompressedRgbInput::CheckChromaCode() const {
    if (m_info.chroma != portable::kThreeComponents && m_info.chroma != portable::kFourComponents) {
        return m_rules.type == DF_ComponentType_t::kUShort2_14 ? kFormatterNotSupported : kFormatterBadRgbLayout;
    }
    return portable::ChromaCodeFitsOrder(m_info) ? kFormatterOk : kFormatterNotSupported;
}

// Goes over the same pixels once per colour, with `position` as the colour's offset within a
// pixel, so only these offsets depend on the component order.
void PortableCompressedRgbInput::ReadEightPixels(const uint8_t* pixels, const RgbRows& to) const {
    const int bits = SampleBits(m_info, m_rules.depths);
    const PortableRange range(m_info, MidLevel(bits));
    const auto read = [&](int position, int16_t* samples) {
        PortableRow row;
        for (int x = 0; x < kRowSamples; ++x) {
            // The word 65535 times 255 is 16711425, which rounds from 24 bits to 255 at 8 bits and
            // to 1020 at 10.
            const int index = x * ComponentsPerPixel(m_info.componentOrder) + position;
            // A full-scale word holds the 8-bit level v as 257 v.
            row[x] = m_rules.type == DF_ComponentType_t::kShort
                         ? Rescale(255 * ComponentAt<uint16_t>(pixels, index), 24, bits)
                         : RgbLevelAt(m_rules.type, pixels, index, bits);
        }
        range.StoreLuma(row, samples);
    };
    const RgbPositions at = RgbPositionsOf(m_info.componentOrder);
    read(at.r, to.r);
    read(at.g, to.g);
    read(at.b, to.b);
}

}  // namespace quarn::reading
