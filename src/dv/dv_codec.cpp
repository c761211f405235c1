/*
 * Holds a codec's settings and builds from them the formatters, the plane buffer and the segment
 * coder that the frame walks use. OneTimeInitialization must succeed before InitializeCodec, and
 * the codec counts as ready once a segment coder exists as well. SetInputOutputDataTypes merges
 * new records into the stored formats, then tears down and rebuilds. The setters change settings
 * in place and record their outcome as the last error, while the Check methods only return a code
 * and leave the recording to their callers.
 */
#include "dv/dv_codec.h"

#include <algorithm>
#include <new>

#include "dv/format/picture.h"
#include "dv/format/shuffle.h"
#include "dv/picture_support.h"
#include "factory/factory.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

/// A format whose sampling is one that its standard and rate allow.
DVFormat WithLegalSampling(DVFormat format) {
    // Any rate other than 25 Mbps, even an unnamed one, gives 4:2:2. At 25 Mbps, 4:2:0 survives
    // only with 625 lines: a 525-line format marked 4:2:0 becomes 4:1:1, as does a 625-line one
    // marked 4:2:2.
    if (format.rate != DV_Bitrate::k25Mbps) {
        format.sampling = DV_ColorSpace::k422;
    } else if (!format.Is625() || format.sampling != DV_ColorSpace::k420) {
        format.sampling = DV_ColorSpace::k411;
    }
    return format;
}

/// What a record does not name stays as it was.
DVFormat Negotiated(DVFormat format, DF_SignalStandard_t signal, uint32_t compressionId) {
    // The standard is settled first because the returns below copy it from `format`. The result
    // may still pair a standard with a sampling it does not allow; WithLegalSampling mends that
    // for the two directions during set-up.
    if (Is525(signal)) format.standard = DV_VideoStandard::k525_60;
    if (Is625(signal)) format.standard = DV_VideoStandard::k625_50;
    switch (compressionId) {
        case kVcDV25_411:
        case kVcDV25P_411: return {format.standard, DV_Bitrate::k25Mbps, DV_ColorSpace::k411};
        case kVcDV25_420:
        case kVcDV25P_420: return {format.standard, DV_Bitrate::k25Mbps, DV_ColorSpace::k420};
        case kVcDV50:
        case kVcDV50P: return {format.standard, DV_Bitrate::k50Mbps, DV_ColorSpace::k422};
        default: return format;
    }
}

DF_ChromaSubSampling_t HostCodeOf(DV_ColorSpace sampling) {
    if (sampling == DV_ColorSpace::k411) return DF_ChromaSubSampling_t::k411;
    // Anything that is neither 4:1:1 nor 4:2:0 is reported as 4:2:2, including an unnamed
    // sampling.
    return sampling == DV_ColorSpace::k420 ? DF_ChromaSubSampling_t::k420 : DF_ChromaSubSampling_t::k422;
}

}  // namespace

// Row sizes, field gap and tent filter are not set here, because they belong to a codec object;
// DVCodec::FormatterInfo adds them.
FormatterInfo_t FormatterInfoFor(const UncompInfo_t& pixelFormat, const DVFormat& format) {
    return {.chroma = HostCodeOf(format.sampling),
            .fieldOrder = pixelFormat.fieldOrder,
            .componentOrder = pixelFormat.componentOrder,
            .resolution = pixelFormat.resolution,
            .colorSpace = pixelFormat.colorSpace,
            .lumaMax = kMaxLegalLevel,
            .lumaMin = kMinLegalLevel,
            .chromaMax = kMaxLegalLevel,
            .chromaMin = kMinLegalLevel,
            .bitsPerSample = 8,
            .frameHeight = static_cast<uint16_t>(format.Height()),
            .frameWidth = kPictureWidth,
            .layout = format.rate == DV_Bitrate::k25Mbps ? MacroblockLayout::k25Mbps : MacroblockLayout::k50Mbps,
            .convertTo709 = pixelFormat.colorSpace == DF_ColorSpace_t::kYCbCr709,
            .rec601Matrix = true};
}

int DVCodec::OneTimeInitialization() {
    // A failed attempt leaves the flag false, so a later call tries again. After a success further
    // calls do nothing.
    if (!s_initializationCompleted) s_initializationCompleted = DVVideoSegment::OneTimeInitialization() == kDVSuccess;
    return s_initializationCompleted ? kDVSuccess : kDVAllocationFailed;
}

// The flag is shared by all codec objects and calls are not counted, so one clean-up makes every
// codec not ready, however often initialization was called.
void DVCodec::FinalCleanup() {
    DVVideoSegment::FinalCleanup();
    s_initializationCompleted = false;
}

int DVCodec::InitializeMacroBlockOffsets(DV_VideoStandard standard, DV_Bitrate rate, DV_ColorSpace sampling,
                                         std::vector<macroBlockOffsets>* table) {
    const auto positions = MacroblockPositions({standard, rate, sampling});
    try {
        // Growing the vector can throw, and callers expect a return code instead.
        table->assign(positions.begin(), positions.end());
        return 0;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

int DVCodec::InitializeCodec() {
    if (!s_initializationCompleted) return SetErrorCode(kDVNotInitialized);
    // A ready codec is not rebuilt, so changed settings need DeInitializeCodec first.
    if (IsReady()) return SetErrorCode(kDVSuccess);

    // The sampling is made legal in both directions before anything is built.
    SetDecodeBitRateAndColorSpace();
    SetEncodeBitRateAndColorSpace();

    // A pixel format that has no formatter fails its frames, not the set-up.
    Factory factory;
    // Keeps the formatters on scalar code when the kernels are scalar.
    factory.SetBaseline(DVCodecHighPerfRoutines::IsScalar() ? _zefBool::kTrue : _zefBool::kFalse);
    m_inputFormatter = factory.NewCDCTInputFormatter(m_pixelFormat.componentType, m_pixelFormat.colorSpace);
    m_outputFormatter = factory.NewCDCTOutputFormatter(m_pixelFormat.componentType, m_pixelFormat.resolution,
                                                       _zefBool::kFalse, m_pixelFormat.colorSpace);
    // The factory serves the same pixel formats in both directions, so one without the other means lack of memory.
    if (!m_inputFormatter != !m_outputFormatter) return SetErrorCode(kDVAllocationFailed);

    // The host may turn the chroma filter on at any frame. Until then these pages are never touched.
    if (m_planes.resize(Planes411::Bytes(kPictureWidth, kPictureHeight625))) {
        // The coder comes last and only if the planes were allocated. It is null up to here, so
        // its presence marks a complete set-up, and each failure above leaves the codec not ready.
        m_segmentCoder = DVCodecHighPerfRoutines::NewDVVideoSegment(m_decode.format.rate);
    }
    return SetErrorCode(m_segmentCoder ? kDVSuccess : kDVAllocationFailed);
}

int DVCodec::DeInitializeCodec() {
    m_segmentCoder.reset();
    m_inputFormatter.reset();
    m_outputFormatter.reset();
    m_planes.clear();
    // Assigning an empty vector gives the memory back, whereas clear() would keep the capacity.
    m_templateFrame = std::vector<uint8_t>();
    return SetErrorCode(kDVSuccess);
}

int DVCodec::SetInputOutputDataTypes(const UncompInfo_t* uncomp, const CompInfo_t* comp, CodecOperation_t) {
    // Missing arguments are reported with the allocation code, here and in CheckCall. Nothing has
    // been changed at this point.
    if (!uncomp || !comp) return SetErrorCode(kDVAllocationFailed);
    m_pixelFormat = *uncomp;
    // Each format is merged on its own, since the last decoded frame may have left m_decode.format
    // different from the other two, and fields that the record omits keep their own old values.
    m_encode.format = Negotiated(m_encode.format, comp->signalStandard, comp->vcID);
    m_decode.format = Negotiated(m_decode.format, comp->signalStandard, comp->vcID);
    m_negotiated = Negotiated(m_negotiated, comp->signalStandard, comp->vcID);
    // Without the teardown, InitializeCodec would find the codec ready and return at once with the
    // old formatters.
    DeInitializeCodec();
    return InitializeCodec();
}

void DVCodec::SetDecodeBitRateAndColorSpace() { m_decode.format = WithLegalSampling(m_decode.format); }

void DVCodec::SetEncodeBitRateAndColorSpace() { m_encode.format = WithLegalSampling(m_encode.format); }

void DVCodec::SetVideoStandard(DV_VideoStandard standard) {
    // Success is recorded first, so that the return for an unchanged standard also clears an
    // earlier error.
    SetErrorCode(kDVSuccess);
    if (standard == GetVideoStandard()) return;
    if (standard != DV_VideoStandard::k525_60 && standard != DV_VideoStandard::k625_50) {
        SetErrorCode(kDVInvalidVideoStandard);
        return;
    }
    m_encode.format.standard = m_decode.format.standard = m_negotiated.standard = standard;
    // The new standard may not allow the old sampling: going from 625 lines with 4:2:0 at 25 Mbps
    // to 525 lines gives 4:1:1.
    SetDecodeBitRateAndColorSpace();
    SetEncodeBitRateAndColorSpace();
}

void DVCodec::SetEncodeBitRate(DV_Bitrate rate) {
    SetErrorCode(kDVSuccess);
    if (rate == GetEncodeBitRate()) return;
    if (rate != DV_Bitrate::k25Mbps && rate != DV_Bitrate::k50Mbps) {
        SetErrorCode(kDVInvalidBitRate);
        return;
    }
    m_encode.format.rate = rate;
    SetEncodeBitRateAndColorSpace();
}

void DVCodec::SetSize(int& size, int value) {
    if (value >= 0) size = value;
    SetErrorCode(kDVSuccess);
}

int DVCodec::Set_ChromaFilterDVDecode_Flag(unsigned value) {
    if (value > 1) return SetErrorCode(kDVInvalidChromaFilterFlag);
    // Takes effect at the next DecodeFrame, which chooses its filter anew for each frame.
    m_chromaFilter = value == 1;
    return SetErrorCode(kDVSuccess);
}

int DVCodec::Set_TentFilter_Flag(unsigned value) {
    if (value > 1) return SetErrorCode(kDVInvalidTentFilterFlag);
    m_tentFilter = value == 1;
    return SetErrorCode(kDVSuccess);
}

unsigned DVCodec::Get_TentFilter_Flag() {
    SetErrorCode(kDVSuccess);
    return m_tentFilter;
}

int DVCodec::GetErrorString(int code, char* buffer, unsigned size) {
    // copy() returns the number of characters it wrote, at most size - 1, which is where the
    // terminator goes. With size 4 and a longer message, three characters are copied and the
    // terminator lands at index 3.
    if (buffer && size > 0) buffer[DVErrorMessage(code).copy(buffer, size - 1)] = '\0';
    return kDVSuccess;
}

int DVCodec::CheckCall(std::initializer_list<const void*> arguments) const {
    if (!IsReady()) return kDVNotInitialized;
    if (std::ranges::find(arguments, nullptr) != arguments.end()) return kDVAllocationFailed;
    return GetVideoStandard() == DV_VideoStandard::kNone ? kDVInvalidVideoStandard : kDVSuccess;
}

int DVCodec::CheckEncodeFormat() const {
    if (GetVideoStandard() == DV_VideoStandard::kNone) return kDVInvalidVideoStandard;
    return GetEncodeBitRate() == DV_Bitrate::kNone ? kDVInvalidBitRate : kDVSuccess;
}

int DVCodec::NegotiatedFrameBytes() const {
    // Works on a copy, so the assumed rate is not stored as negotiated.
    DVFormat format = m_negotiated;
    if (format.rate == DV_Bitrate::kNone) format.rate = DV_Bitrate::k25Mbps;
    return format.FrameBytes();
}

bool DVCodec::HasEightBitYCbCr() const {
    return m_pixelFormat.componentType == DF_ComponentType_t::kUChar &&
           m_pixelFormat.colorSpace != DF_ColorSpace_t::kRgb;
}

FormatterInfo_t DVCodec::FormatterInfo(const Direction& direction) const {
    FormatterInfo_t info = FormatterInfoFor(m_pixelFormat, direction.format);
    // The record serves one direction, so both row sizes get that direction's value.
    info.encodeRowBytes = info.decodeRowBytes = direction.rowBytes;
    info.interFieldGap = direction.gap;
    info.tentFilter = m_tentFilter;
    return info;
}

int DVCodec::CheckPicture(CodecOperation_t operation) const {
    const bool encoding = operation == CodecOperation_t::kEncode;
    const Direction& direction = encoding ? m_encode : m_decode;
    const bool hasFormatter = encoding ? m_inputFormatter != nullptr : m_outputFormatter != nullptr;
    // A pixel format without a formatter passes InitializeCodec and is turned down here.
    if (!hasFormatter || FindPictureFault(m_pixelFormat, operation) != PictureFault::kNone) return kDVNotSupported;
    // Zero stands for the packed row and passes. If a packed row takes 1440 bytes, 1400 is refused
    // and 1536 is accepted.
    return direction.rowBytes != 0 && direction.rowBytes < PackedRowBytes(m_pixelFormat) ? kDVInvalidRowBytes
                                                                                         : kDVSuccess;
}

int DVCodec::FromFormatter(int result) {
    switch (result) {
        case kFormatterOk: return kDVSuccess;
        case kFormatterNoMemory: return kDVAllocationFailed;
        case kFormatterBadFieldOrder:
        case kFormatterNotSupported: return kDVNotSupported;
        // Formatter codes that are not listed still become an error, not a success.
        default: return kDVUnspecifiedError;
    }
}

}  // namespace quarn
