// One DV frame to one picture.
#include <algorithm>
#include <array>
#include <optional>

#include "dv/chroma_filters.h"
#include "dv/dv_codec.h"
#include "dv/format/dif_layout.h"
#include "dv/format/shuffle.h"
#include "formatters/component_positions.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using Kernels = DVCodecHighPerfRoutines;

// SetDecodeMode keeps the result in m_decodeMode, and DecodeIntoPicture calls it for each
// macroblock. Decoding through planes uses a fixed kernel instead.
InverseKernel* ChooseKernel(const UncompInfo_t& pixelFormat) {
    const bool half = pixelFormat.resolution == DF_Resolution_t::kHalf;
    if (IsAlphaRgb(pixelFormat.componentOrder)) return half ? Kernels::sIDCT_HR_RGB_Fcn : Kernels::sIDCT_FR_RGB_Fcn;
    if (pixelFormat.resolution == DF_Resolution_t::kQuarter) return Kernels::sIDCT_QR_Fcn;
    return half ? Kernels::sIDCT_HR_Fcn : Kernels::sIDCT_FR_Fcn;
}

/// Interpolates the chroma of the planes a row at a time, and has the formatter write the lines that the picture holds.
int WritePlanes(const Planes411& planes, const DecodePreload& target, CDCTOutputFormatter& formatter) {
    const HostPicture& picture = target.picture;
    const int firstRow = StorageOf(target.fieldOrder) == FieldStorage::kLowerOnly ? 1 : 0;
    alignas(16) std::array<uint8_t, ChromaPlanePitch(kPictureWidth / 2)> cb;
    alignas(16) std::array<uint8_t, ChromaPlanePitch(kPictureWidth / 2)> cr;

    for (int line = 0; line < picture.lines.lines; ++line) {
        const int row = firstRow + (line << picture.lineShift);
        Upsampling_Planar_15_Tap_ChromaFilter(planes.cb + row * planes.chromaPitch, cb.data(), 1, kPictureWidth);
        Upsampling_Planar_15_Tap_ChromaFilter(planes.cr + row * planes.chromaPitch, cr.data(), 1, kPictureWidth);

        uint8_t* pixels = picture.lines.Line(line);
        OutPutFormattingStruct request{.pTwoBitPlane = picture.twoBitLines.Line(line), .pEightBitPlane = pixels};
        // The formatter gets one line at a time, because cb and cr hold the chroma of a single
        // row. A failure stops the walk and is returned as a formatter code, which the caller
        // translates.
        if (const int result = formatter.ExtractInterleavedDataFromPlanarData(
                planes.luma + row * planes.lumaPitch, cb.data(), cr.data(), pixels, 0, 1, &request)) {
            return result;
        }
    }
    return kFormatterOk;
}

}  // namespace

// Decode can return early from many places; wrapping it here records each outcome as the last
// error.
int DVCodec::DecodeFrame(const uint8_t* frame, uint8_t* pixels, unsigned frameBytes) {
    return SetErrorCode(Decode(frame, pixels, frameBytes));
}

int DVCodec::Decode(const uint8_t* frame, uint8_t* pixels, unsigned frameBytes) {
    if (const int error = CheckCall({frame, pixels})) return error;
    if (const int error = CheckPicture(CodecOperation_t::kDecode)) return error;

    const std::optional<DVFormat> format = VouchedFormat(frame, frameBytes);
    if (!format) return kDVInvalidHeader;
    if (!ValidateSequence(frame, format->SequencesPerChannel(), format->Channels() == 2)) return kDVInvalidHeader;

    // The format must be adopted before the mode is set, since the choice of filter, seams and
    // formatter settings all read m_decode.format.
    if (const int error = AdoptFormat(*format)) return error;
    if (const int error = SetDecodeMode(pixels)) return error;

    const bool throughPlanes = m_decodeMode.chromaFilter == ChromaFilter::kThroughPlanes;
    if (const int error = throughPlanes ? DecodeThroughPlanes(frame) : DecodeIntoPicture(frame)) return error;
    if (m_decodeMode.chromaFilter == ChromaFilter::kInPlace) {
        // The filter runs after the last macroblock because its taps reach up to four coded
        // samples, or 16 pixels, to the side, and so into neighbouring macroblocks that may be
        // decoded later.
        Upsampling_15_Tap_ChromaFilter(m_preload.decode.picture.lines, kPacked422RowBytes,
                                       PairPositionsOf(m_pixelFormat.componentOrder).cb);
    }
    if (m_decodeMode.fixUpBorders) Kernels::sFixupBorders_Fcn(m_preload);
    Kernels::sIDCTFrameDone_Fcn();
    return kDVSuccess;
}

// Only reports: the decode format and the segment coder stay as they were. Both outputs are
// written even when the sampling is unknown and an error is returned.
int DVCodec::DetermineDecodingParams(const uint8_t* frame, DV_Bitrate& rate, DV_ColorSpace& sampling) {
    if (const int error = CheckCall({frame})) return SetErrorCode(error);
    const DVFormat format = DetectFormat(frame, GetVideoStandard());
    rate = format.rate;
    sampling = format.sampling;
    return SetErrorCode(sampling == DV_ColorSpace::kNone ? kDVUnknownColorSpace : kDVSuccess);
}

std::optional<DVFormat> DVCodec::VouchedFormat(const uint8_t* frame, unsigned frameBytes) const {
    // The frame itself says how long it is, and may be lying.
    const unsigned vouched = frameBytes != 0 ? frameBytes : static_cast<unsigned>(NegotiatedFrameBytes());
    // The header has to be within the vouched bytes before DetectFormat reads it.
    if (vouched < kFormatBytes) return std::nullopt;
    const DVFormat format = DetectFormat(frame, GetVideoStandard());
    // If the caller vouches for 120000 bytes, a 525-line frame at 25 Mbps, and the header states
    // 50 Mbps, the frame would need 240000 bytes and is refused.
    if (vouched < static_cast<unsigned>(format.FrameBytes())) return std::nullopt;
    return format;
}

// An unknown sampling is refused before anything is stored, so the previous format stays.
// m_negotiated is left alone, which keeps the length check in VouchedFormat independent of earlier
// frames.
int DVCodec::AdoptFormat(const DVFormat& format) {
    if (format.sampling == DV_ColorSpace::kNone) return kDVUnknownColorSpace;
    m_decode.format = format;
    m_segmentCoder->SetBitRate(format.rate);
    return kDVSuccess;
}

int DVCodec::SetDecodeMode(uint8_t* pixels) {
    const DV_ColorSpace sampling = m_decode.format.sampling;
    const bool hasSeams = sampling == DV_ColorSpace::k420 ||
                          (sampling == DV_ColorSpace::k411 && IsAlphaRgb(m_pixelFormat.componentOrder));
    m_decodeMode = {.kernel = ChooseKernel(m_pixelFormat),
                    .chromaFilter = ChooseChromaFilter(),
                    .fixUpBorders = hasSeams && m_pixelFormat.resolution == DF_Resolution_t::kFull};
    // Fills m_preload for this picture. The kernels, the in-place filter, WritePlanes and the
    // border fix-up all take the picture from there.
    IDCT_Preload(m_preload, m_decode.Buffer(pixels), m_pixelFormat, m_decode.format);

    FormatterInfo_t info = FormatterInfo(m_decode);
    // WritePlanes hands the formatter chroma that is already interpolated to half the luma width,
    // so the formatter must not treat it as 4:1:1.
    if (m_decodeMode.chromaFilter == ChromaFilter::kThroughPlanes) info.chroma = DF_ChromaSubSampling_t::k422;
    return FromFormatter(m_outputFormatter->OutputDataFormatSetParameters(&info));
}

// The filter is for full-size 4:1:1 only. Packed 8-bit YCbCr can be filtered where it lies; for
// other pixel formats the chroma must be interpolated before the formatter converts it.
DVCodec::ChromaFilter DVCodec::ChooseChromaFilter() const {
    const bool applies = m_decode.format.sampling == DV_ColorSpace::k411 &&
                         m_pixelFormat.resolution == DF_Resolution_t::kFull &&
                         m_pixelFormat.componentType != DF_ComponentType_t::kShort;
    if (!m_chromaFilter || !applies) return ChromaFilter::kNone;
    return HasEightBitYCbCr() ? ChromaFilter::kInPlace : ChromaFilter::kThroughPlanes;
}

// Only the blocks that the adopted rate uses are cleared. For five macroblocks of six blocks with
// 64 coefficients that is 5 * 6 * 64 * 2 = 3840 bytes.
const uint8_t* DVCodec::BeginSegment(const uint8_t* frame, int segment) {
    const uint8_t* bits = frame + s_vidSegmentStart[segment];
    const int blocks = kMacroblocksPerSegment * BlocksPerMacroblock(m_decode.format.rate);
    Kernels::sClearDctArea_Fcn(m_segment.Block(0), blocks * kCoefficientsPerBlock * sizeof(int16_t), bits);
    return bits;
}

/// Calls transform(macroblock, origin), which returns a formatter's result, for each macroblock in stream order.
template <class Transform>
int DVCodec::DecodeMacroblocks(const uint8_t* frame, Transform transform) {
    const int blocks = BlocksPerMacroblock(m_decode.format.rate);
    // The table has one position per macroblock in stream order, so the pointer must advance
    // exactly once per macroblock across all segments.
    const macroBlockOffsets* origin = MacroblockPositions(m_decode.format).data();

    for (int i = 0; i < m_decode.format.Segments(); ++i) {
        uint32_t modeBits = 0;
        CoefficientOrder order{};
        const uint8_t* bits = BeginSegment(frame, i);
        // An error here is already a DVError code and is returned as it is, unlike the result of
        // `transform`, which is a formatter code.
        if (const int error = m_segmentCoder->DecodeForInverse(bits, m_segment.Block(0), &modeBits, &order))
            return error;
        for (int first = 0; first < kMacroblocksPerSegment * blocks; first += blocks) {
            // The shift brings a macroblock's mode bits down to bit 0. With six blocks each, the
            // third macroblock has first = 12, and its bits 12..17 become 0..5.
            const CodedMacroblock macroblock{m_segment.Block(first), modeBits >> first, order};
            if (const int result = transform(macroblock, *origin++)) return FromFormatter(result);
        }
    }
    return kDVSuccess;
}

int DVCodec::DecodeIntoPicture(const uint8_t* frame) {
    return DecodeMacroblocks(frame, [this](const CodedMacroblock& macroblock, const macroBlockOffsets& origin) {
        return m_decodeMode.kernel(macroblock, m_preload, AddressOf(m_preload.decode.picture, origin),
                                   *m_outputFormatter);
    });
}

// Works in two passes: all macroblocks go into 4:1:1 planes, then WritePlanes turns these into
// picture lines. InitializeCodec sized the buffer for the 625-line height, so both line standards
// fit.
int DVCodec::DecodeThroughPlanes(const uint8_t* frame) {
    const Planes411 planes(m_planes.align_buf(), kPictureWidth, m_decode.format.Height());
    const int error = DecodeMacroblocks(frame, [&](const CodedMacroblock& macroblock, const macroBlockOffsets& origin) {
        IDCT_FullRes_IntelSSE_Intrinsics_WithFilter(macroblock, m_preload, origin, planes);
        return kFormatterOk;
    });
    return error ? error : FromFormatter(WritePlanes(planes, m_preload.decode, *m_outputFormatter));
}

// Adopts the frame's format as DecodeFrame does, so the decode format and the coder's rate stay
// changed afterwards.
int DVCodec::DecodeVidSegToCoefs(const uint8_t* frame, int segment, int16_t* coefOut, int* modeOut, int* blocksOut) {
    if (const int error = CheckCall({frame, coefOut, modeOut, blocksOut})) return SetErrorCode(error);
    // The caller gives no length, and so vouches for a frame of the negotiated format.
    const std::optional<DVFormat> format = VouchedFormat(frame, 0);
    if (!format) return SetErrorCode(kDVInvalidHeader);
    if (const int error = AdoptFormat(*format)) return SetErrorCode(error);
    // The number of segments depends on the frame's own format, so this test has to follow
    // AdoptFormat. A block count of -1 goes with a segment out of range.
    if (segment < 0 || segment >= m_decode.format.Segments()) {
        *blocksOut = -1;
        return SetErrorCode(kDVUnspecifiedError);
    }

    uint32_t modeBits = 0;
    const uint8_t* bits = BeginSegment(frame, segment);
    const int error = m_segmentCoder->ExtractAndDecodeSegment(bits, m_segment.Block(0), &modeBits, true);
    *modeOut = static_cast<int>(modeBits);
    *blocksOut = BlocksPerMacroblock(m_decode.format.rate);
    // On a decoding error the mode bits and the block count have been written, but coefOut is
    // untouched.
    if (error) return SetErrorCode(error);
    Kernels::sIDCTFrameDone_Fcn();
    std::copy_n(m_segment.coefficients.begin(), kMacroblocksPerSegment * *blocksOut * kCoefficientsPerBlock, coefOut);
    return SetErrorCode(kDVSuccess);
}

}  // namespace quarn
