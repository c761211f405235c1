// The portable input formatters that make YCbCr macroblocks and planes.
#pragma once

#include "formatters/reference/portable_rgb_reader.h"
#include "formatters/reference/portable_ycbcr_reader.h"
#include "formatters/span_input_formatter.h"

namespace quarn {
namespace reading {

// These lines keep files that include this header from instantiating the formatters implicitly.
// Each relies on the matching definition in the .cpp file, so a type added here must be added
// there too, or its users may fail to link.
extern template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUChar>>;
extern template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::k10Bit2_8>>;
extern template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUShort10_6>>;
extern template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUShort2_14>>;
extern template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kFloat>>;
// The RGB list has full-scale words, which YCbCr lacks, but neither the two-plane type nor floats.
extern template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUChar>>;
extern template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kShort>>;
extern template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUShort10_6>>;
extern template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUShort2_14>>;

// As an alias this makes no new type: it names the very specialization declared extern above, so
// classes derived through it share that one instantiation.
template <DF_ComponentType_t kType>
using PortableYCbCrInput = SpanInputFormatter<PortableYCbCrReader<kType>>;
template <DF_ComponentType_t kType>
using PortableRgbInput = SpanInputFormatter<PortableRgbReader<kType>>;

}  // namespace reading

// This class and the next three only fix the component type; their behaviour is all inherited.
class CBaseDCTInputFormatter_YUV_UCHAR : public reading::PortableYCbCrInput<DF_ComponentType_t::kUChar> {};
class CBaseDCTInputFormatter_YUV_USHORT_10_6 : public reading::PortableYCbCrInput<DF_ComponentType_t::kUShort10_6> {};
class CBaseInputFormatterYUV_Short_2_14 : public reading::PortableYCbCrInput<DF_ComponentType_t::kUShort2_14> {};
class CBaseDCTInputFormatter_YUV_FLOAT : public reading::PortableYCbCrInput<DF_ComponentType_t::kFloat> {};

// Only the plane path is overridden here, as it has to find two source planes first. Macroblocks
// still go through the inherited method.
class CBaseInputFormatterYUV_10_2_8 : public reading::PortableYCbCrInput<DF_ComponentType_t::k10Bit2_8> {
public:
    /// Finds both source planes from `src` where the fields are addressed separately, and always fills 4:2:2 word
    /// planes of the frame's height.
    int ExtractPlanarDataFromInterleavedData(const uint8_t* src, uint8_t* planes, unsigned firstRow, unsigned endRow,
                                             InPutFormattingStruct* request) override;
};

// These three differ from their YCbCr counterparts in the reader alone, which takes R, G and B
// from the host.
class CBaseDCTInputFormatter_RGB_UCHAR : public reading::PortableRgbInput<DF_ComponentType_t::kUChar> {};
class CBaseDCTInputFormatter_RGB_USHORT_10_6 : public reading::PortableRgbInput<DF_ComponentType_t::kUShort10_6> {};
class CBaseDCTInputFormatter_RGB_USHORT_2_14 : public reading::PortableRgbInput<DF_ComponentType_t::kUShort2_14> {};

// The override wraps the inherited macroblock method and can only turn its success into a refusal.
// The plane path is inherited as it is.
class CBaseDCTInputFormatter_RGB_SHORT : public reading::PortableRgbInput<DF_ComponentType_t::kShort> {
public:
    /// Refuses one of the chroma codes that the other classes pass over in silence.
    int ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned unused, unsigned count,
                                         InPutFormattingStruct* request) override;
};

}  // namespace quarn
