// The portable input formatters whose macroblocks hold R, G and B, clamped as luma and always level-shifted.
#pragma once

#include "formatters/compressed_rgb_input_formatter.h"

namespace quarn {
namespace reading {

class PortableCompressedRgbInput : public CompressedRgbInputFormatter {
protected:
    explicit PortableCompressedRgbInput(DF_ComponentType_t type);

private:
    /// The chroma code must say how many components a pixel has.
    int CheckChromaCode() const override;
    void ReadEightPixels(const uint8_t* pixels, const RgbRows& to) const override;
};

}  // namespace reading

struct CBaseDCTRGBInputFormatter_RGB_UCHAR : reading::PortableCompressedRgbInput {
    CBaseDCTRGBInputFormatter_RGB_UCHAR() : PortableCompressedRgbInput(DF_ComponentType_t::kUChar) {}
};

struct CBaseDCTRGBInputFormatter_RGB_SHORT : reading::PortableCompressedRgbInput {
    CBaseDCTRGBInputFormatter_RGB_SHORT() : PortableCompressedRgbInput(DF_ComponentType_t::kShort) {}
};

struct CBaseDCTRGBInputFormatter_RGB_USHORT_10_6 : reading::PortableCompressedRgbInput {
    CBaseDCTRGBInputFormatter_RGB_USHORT_10_6() : PortableCompressedRgbInput(DF_ComponentType_t::kUShort10_6) {}
};

struct CBaseDCTRGBInputFormatter_RGB_USHORT_2_14 : reading::PortableCompressedRgbInput {
    CBaseDCTRGBInputFormatter_RGB_USHORT_2_14() : PortableCompressedRgbInput(DF_ComponentType_t::kUShort2_14) {}
};

}  // namespace quarn
