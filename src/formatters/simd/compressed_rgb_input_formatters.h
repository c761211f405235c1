// The SSE2 input formatters whose macroblocks hold R, G and B, as ten bits around zero.
#pragma once

#include "formatters/compressed_rgb_input_formatter.h"

namespace quarn {
namespace reading {

class SimdCompressedRgbInput : public CompressedRgbInputFormatter {
public:
    /// A component order that is not RGB is refused before anything else is checked.
    int ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned unused, unsigned count,
                                         InPutFormattingStruct* request) override;

protected:
    explicit SimdCompressedRgbInput(DF_ComponentType_t type) : CompressedRgbInputFormatter({.type = type}) {}

private:
    void ReadEightPixels(const uint8_t* pixels, const RgbRows& to) const override;
};

}  // namespace reading

struct COptDCTRGBInputFormatter_RGB_UCHAR : reading::SimdCompressedRgbInput {
    COptDCTRGBInputFormatter_RGB_UCHAR() : SimdCompressedRgbInput(DF_ComponentType_t::kUChar) {}
};

struct COPtDCTRGBInputFormatter_RGB_SHORT : reading::SimdCompressedRgbInput {
    COPtDCTRGBInputFormatter_RGB_SHORT() : SimdCompressedRgbInput(DF_ComponentType_t::kShort) {}
};

struct COptDCTRGBInputFormatter_RGB_USHORT_10_6 : reading::SimdCompressedRgbInput {
    COptDCTRGBInputFormatter_RGB_USHORT_10_6() : SimdCompressedRgbInput(DF_ComponentType_t::kUShort10_6) {}
};

struct COptDCTRGBInputFormatter_RGB_USHORT_2_14 : reading::SimdCompressedRgbInput {
    COptDCTRGBInputFormatter_RGB_USHORT_2_14() : SimdCompressedRgbInput(DF_ComponentType_t::kUShort2_14) {}
};

}  // namespace quarn
