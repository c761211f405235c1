/*
 * Instantiates the span formatters for the portable readers, and defines the two methods that
 * differ from the shared ones. One locates the planes of two-plane ten-bit pictures and has a
 * second formatter read them; the other adds a chroma check to the macroblock path of full-scale
 * RGB words.
 */
#include "formatters/reference/portable_input_formatters.h"

#include "zef/pixel_layout.h"

namespace quarn {
namespace reading {

template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUChar>>;
template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::k10Bit2_8>>;
template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUShort10_6>>;
template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kUShort2_14>>;
template class SpanInputFormatter<PortableYCbCrReader<DF_ComponentType_t::kFloat>>;
template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUChar>>;
template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kShort>>;
template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUShort10_6>>;
template class SpanInputFormatter<PortableRgbReader<DF_ComponentType_t::kUShort2_14>>;

}  // namespace reading

// Changes only copies of the request and of the settings, so the caller's request and this
// object's state stay as they were for later calls.
int CBaseInputFormatterYUV_10_2_8::ExtractPlanarDataFromInterleavedData(const uint8_t* src, uint8_t* planes,
                                                                        unsigned firstRow, unsigned endRow,
                                                                        InPutFormattingStruct* request) {
    if (!m_ready) return kFormatterNotReady;
    if (!src || !planes || !request) return kFormatterNullPointer;
    const bool frameOrder = m_info.fieldOrder == DF_BufferFieldOrder_t::kInterleavedUpper;
    if (!frameOrder && m_info.fieldOrder != DF_BufferFieldOrder_t::kSeparateUpperFirst &&
        m_info.fieldOrder != DF_BufferFieldOrder_t::kSeparateLowerFirst) {
        return kFormatterBadFieldOrder;
    }

    InPutFormattingStruct located = *request;
    if (m_info.separateFields) {
        // A pitch of 0 means rows without padding, at two samples a pixel.
        const size_t pitch = m_info.encodeRowBytes != 0 ? m_info.encodeRowBytes : 2 * m_info.frameWidth;
        const size_t remainderRows = frameOrder ? m_info.frameHeight : m_info.frameHeight / 2;
        located.pTwoBitPlane = src;
        // The two-bit plane comes first, with four samples to a byte. For 1920 by 1080 without
        // padding it takes 1080 * 3840 / 4 = 1036800 bytes in frame order, and 518400 in the other
        // two orders, which count the rows of one field.
        located.pEightBitPlane = src + remainderRows * pitch / 4;
    }

    FormatterInfo_t wholeFrame = m_info;
    wholeFrame.chroma = DF_ChromaSubSampling_t::k422;
    wholeFrame.planarSampleCode = reading::kWordPlanes;
    wholeFrame.partialRows = 0;
    wholeFrame.fieldPlanes = false;
    // Inside this class the name means the base specialization, so the last call runs the shared
    // method and does not come back to this override. The formatter must be given its settings
    // before that call.
    SpanInputFormatter formatter;
    formatter.InputDataFormatSetParameters(&wholeFrame);
    return formatter.ExtractPlanarDataFromInterleavedData(src, planes, firstRow, endRow, &located);
}

int CBaseDCTInputFormatter_RGB_SHORT::ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData,
                                                                       unsigned unused, unsigned count,
                                                                       InPutFormattingStruct* request) {
    constexpr DF_ChromaSubSampling_t kRefusedChroma{16};
    const int result = SpanInputFormatter::ExtractMBDataFromInterleavedData(src, mbData, unused, count, request);
    // The chroma code is looked at last, so an error from the shared method is returned unchanged
    // and only a success can turn into a refusal.
    return result == kFormatterOk && m_info.chroma == kRefusedChroma ? kFormatterNotSupported : result;
}

}  // namespace quarn
