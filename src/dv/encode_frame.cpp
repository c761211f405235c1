// One picture to one DV frame.
#include <algorithm>

#include "dv/chroma_filters.h"
#include "dv/dv_codec.h"
#include "dv/frame_container.h"
#include "formatters/component_positions.h"

namespace quarn {

// Every result of Encode, success included, leaves through SetErrorCode.
int DVCodec::EncodeFrame(uint8_t* dvOut, uint8_t* pixels) { return SetErrorCode(Encode(dvOut, pixels)); }

int DVCodec::Encode(uint8_t* dvOut, uint8_t* pixels) {
    constexpr uintptr_t kPictureAlignment = 16;
    // Only the picture must be aligned, not dvOut. A null picture passes this test and goes on to
    // CheckCall.
    if (reinterpret_cast<uintptr_t>(pixels) % kPictureAlignment != 0) return kDVInputUnaligned;
    if (const int error = CheckCall({dvOut, pixels})) return error;
    if (const int error = CheckEncodeFormat()) return error;
    if (const int error = CheckPicture(CodecOperation_t::kEncode)) return error;
    if (const int error = SetEncodeMode(pixels)) return error;

    // The template is kept between frames and rebuilt only when the format changes or the last
    // attempt left it empty. It must be copied before EncodeSegments runs, since a later copy
    // would overwrite the coded video.
    if (m_templateFrame.empty() || m_templateFormat != m_encode.format) {
        if (const int error = GenerateBlankFrame()) return error;
    }
    // The template was built for this format, and so holds exactly its frame.
    std::ranges::copy(m_templateFrame, dvOut);

    // 4:1:1 keeps one chroma sample for four pixels, half of what 4:2:2 rows carry. The filter
    // takes its lines from m_preload, so it has to run after SetEncodeMode and before the segments
    // are transformed.
    if (m_encode.format.sampling == DV_ColorSpace::k411 && HasEightBitYCbCr()) {
        Downsampling_7_Tap_ChromaFilter(m_preload.encode.picture.lines, kPacked422RowBytes,
                                        PairPositionsOf(m_pixelFormat.componentOrder).cb);
    }
    return EncodeSegments(dvOut);
}

int DVCodec::SetEncodeMode(uint8_t* pixels) {
    FDCT_Preload(m_preload, m_encode.Buffer(pixels), m_pixelFormat, m_encode.format);
    const FormatterInfo_t info = FormatterInfo(m_encode);
    return FromFormatter(m_inputFormatter->InputDataFormatSetParameters(&info));
}

int DVCodec::GenerateBlankFrame() {
    if (const int error = CheckEncodeFormat()) return SetErrorCode(error);
    // An empty result means failure. The format is recorded even then, but Encode also tests for
    // an empty template and so tries again at the next frame.
    m_templateFrame = DVFrameContainer().GenBlackFrame(m_encode.format);
    m_templateFormat = m_encode.format;
    return SetErrorCode(m_templateFrame.empty() ? kDVAllocationFailed : kDVSuccess);
}

int DVCodec::EncodeSegments(uint8_t* dvOut) {
    const DVFormat& format = m_encode.format;
    const auto positions = MacroblockPositions(format);
    const int budget = SegmentBudgetBits(format.rate);
    m_segmentCoder->SetBitRate(format.rate);
    m_segmentCoder->ResetEncodingStats();

    for (int i = 0; i < format.Segments(); ++i) {
        // Segment i takes the five macroblocks from entry 5i on. Segment 27 starts at entry 135
        // and goes to byte 12560, the first video block of sequence 1.
        const SegmentSource source{&positions[i * kMacroblocksPerSegment], m_inputFormatter.get()};
        // A failure here carries a formatter code and needs translating, while the coder below
        // already returns ours. Either one ends the frame early, and the segments after it still
        // hold the template's bytes.
        if (const int result = DVCodecHighPerfRoutines::sFDCT_Fcn(source, m_preload, m_segment)) {
            return FromFormatter(result);
        }
        if (const int error = m_segmentCoder->RateDistortEncoding(dvOut + s_vidSegmentStart[i], m_segment, budget, i)) {
            return error;
        }
    }
    return kDVSuccess;
}

}  // namespace quarn
