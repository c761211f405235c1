/*
 * Puts the DV frame codec behind the host's component interface. An instance is created with a
 * host, a Translate call stores the picture format, the DV format and the direction, and
 * ConfigureCodec hands these to the frame codec and marks the instance ready. EncodeFrame and
 * DecodeFrame then read buffers and layout from the descriptors of each frame, and translate the
 * frame codec's errors into the host's. The initialisation flag and the mutex are shared by all
 * instances.
 */
#include "dv_component/dv_codec_component.h"

#include <algorithm>
#include <new>

#include "dv/quarn_dv_codec.h"
#include "dv_component/format_tables.h"
#include "dv_component/picture_rules.h"
#include "zef/format_properties.h"

namespace quarn {
namespace {

constexpr unsigned kThreadCount = 1;
constexpr char kNotReady[] = "DV: Codec Not Ready\n";

/// How much of a frame the host vouches for; 0 when it does not say, which vouches for one of the negotiated format.
unsigned StatedInputSize(IBufferDescriptor& frame) {
    const auto data = ParameterOr<unsigned>(frame, key::kDataSize);
    const auto buffer = ParameterOr<unsigned>(frame, key::kBufferSize);
    // With both sizes stated the smaller one counts. With one missing, the larger is the one that
    // was stated: data 0 and buffer 5000 give 5000.
    return data != 0 && buffer != 0 ? std::min(data, buffer) : std::max(data, buffer);
}

}  // namespace

const FrameCodecSource kQuarnDVCodecSource{QuarnDVCodec::InitializeCodec, NewIQuarnCodecInterface};

// Life

int CCMQuarnDVCodec::InitializeCodec() {
    if (s_initializationCompleted) return kDVSuccess;
    if (const int error = QuarnDVCodec::InitializeCodec()) return error;
    // The mutex has a flag of its own, so that a repeated call after a failure does not create it
    // twice. The overall flag follows it, and a failed mutex makes the whole initialisation fail.
    if (!s_critSectionInitialized) s_critSectionInitialized = CMInitializeMutex(&s_critSection);
    s_initializationCompleted = s_critSectionInitialized;
    return s_initializationCompleted ? kDVSuccess : kDVUnspecifiedError;
}

void CCMQuarnDVCodec::FinalCleanup() {
    QuarnDVCodec::FinalCleanup();
    // The exchange clears the flag as it is read, so a second cleanup does not delete the mutex
    // again.
    if (std::exchange(s_critSectionInitialized, false)) CMDeleteMutex(&s_critSection);
    CCMCodec::FinalCleanup();
    s_initializationCompleted = false;
}

ZEFResult CCMQuarnDVCodec::ZEFCreate(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv) {
    *ppv = nullptr;
    auto* codec = new (std::nothrow) CCMQuarnDVCodec(outer);
    if (!codec) return kZEFOutOfMemory;

    // This reference keeps the object alive while it is initialised and queried. The release below
    // leaves it to the caller if the query handed out an interface, and otherwise destroys it.
    // *ppv was cleared first, so an early failure hands out null.
    codec->InternalAddRef();
    const ZEFResult result = CatchResult([&] {
        const ZEFResult initialized = codec->InitializeInstance(host);
        return Failed(initialized) ? initialized : codec->InternalQueryInterface(iid, ppv);
    });
    codec->InternalRelease();
    return result;
}

ZEFResult CCMQuarnDVCodec::InitializeInstance(IZEFUnknown* host) {
    if (!host) return kZEFInvalidArgument;
    m_classId = PlenkCompID_QuarnDVCodec;
    // The first instance initialises the source if nothing has done so yet; later ones find the
    // flag set. It is set only on success, so the next instance can try again.
    if (!s_initializationCompleted) {
        if (m_source.initialize() != kDVSuccess) return kZEFFailure;
        s_initializationCompleted = true;
    }
    return CCMCodec::InitializeInstance(host);
}

ZEFResult CCMQuarnDVCodec::InternalQueryInterface(const _zefUID& iid, void** ppv) {
    // A null ppv matches neither interface here and is left to the base class to answer.
    if (ppv && iid == IID_ICodec) return HandOut<ICodec>(this, ppv);
    if (ppv && iid == IID_ICMDebug) return HandOut<ICMDebug>(this, ppv);
    return CCMCodec::InternalQueryInterface(iid, ppv);
}

// Negotiation

CMError_t CCMQuarnDVCodec::QueryCapabilities(CMCodecCaps_t* caps) {
    *caps = {PlenkCompID_QuarnDVCodec, DVCompInfo, DVUncompInfo, DVEncodeMap, DVDecodeMap};
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::TranslateEncodeParameters(IDataFormat* uncompressed, IDataFormat* compressed) {
    return Translate(CodecOperation_t::kEncode, uncompressed, compressed);
}

CMError_t CCMQuarnDVCodec::TranslateDecodeParameters(IDataFormat* compressed, IDataFormat* uncompressed) {
    // The arguments change places, because Translate takes the uncompressed format first in both
    // directions.
    return Translate(CodecOperation_t::kDecode, uncompressed, compressed);
}

CMError_t CCMQuarnDVCodec::Translate(CodecOperation_t operation, IDataFormat* uncompressed, IDataFormat* compressed) {
    // Stored before the checks, so even a refused translation changes the direction. Nothing here
    // reaches the frame codec; ConfigureCodec has to follow for new formats to take effect there.
    m_operation = operation;
    if (!s_initializationCompleted) return Fail(kCMNotInitialized, "DVCodec:Codec not initialized\n");
    if (const CMError_t error = GetCompUncompInfo(uncompressed, compressed)) return error;
    return CheckPictureFormat(m_picture, operation);
}

CMError_t CCMQuarnDVCodec::GetCompUncompInfo(IDataFormat* uncompressed, IDataFormat* compressed) {
    if (!uncompressed || !compressed) return kCMInvalidArgument;
    // The converter sizes its buffer from this format alone, so no word of an earlier one may linger.
    m_picture = {};
    ReadProperties(*uncompressed, m_picture);
    // Has to come after ReadProperties, since it derives the order from the properties just read
    // and then overwrites the field.
    m_picture.fieldOrder = CodecFieldOrder(m_picture);

    const CompInfo_t* format = FindDVFormat(ParameterOr<unsigned>(*compressed, key::kvcID),
                                            ParameterOr<DF_SignalStandard_t>(*compressed, key::kSignalStandard));
    // m_format changes only when a DV format matches both the codec ID and the signal standard.
    if (!format) return kCMBadDataFormat;
    m_format = format;
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::ConfigureCodec() {
    if (!m_format) return kCMBadDataFormat;
    // The frame codec is created once and kept when the formats change. A failed initialisation
    // drops it, so that the next call starts with a new one, while refused formats leave it in
    // place.
    if (!m_frameCodec) m_frameCodec.reset(m_source.create(m_logger.Get(), nullptr));
    if (!m_frameCodec) return Fail(kCMCodecNotCreated, "DV: Couldnt Create the implementor\n");
    if (m_source.initialize() != kDVSuccess) {
        m_frameCodec.reset();
        return Fail(kCMCodecSetUpFailed, "DV: Couldnt Init implementor\n");
    }
    if (m_frameCodec->SetInputOutputDataTypes(&m_picture, m_format, m_operation) != kDVSuccess) {
        return Fail(kCMFormatsRefused, "DV100Codec: Could not set the input output data types on the codec\n");
    }
    if (!m_converter) m_converter = std::make_unique<CLMTransmogrifier>(m_host);
    // The converter learns the format only after the frame codec has accepted it. It too is
    // created once and then reused.
    m_converter->SetCodecFormat(*m_format);
    m_ready = true;
    return kCMSuccess;
}

// Frames

CMError_t CCMQuarnDVCodec::EncodeFrame(IBufferDescriptor* picture, IBufferDescriptor* frame) {
    // Whatever CheckReady found, the caller of a frame operation gets kCMNotReady.
    if (CheckReady() != kCMSuccess) return Fail(kCMNotReady, kNotReady);
    void* source = ParameterOr<void*>(*picture, key::kBuffer);
    void* destination = ParameterOr<void*>(*frame, key::kBuffer);
    const unsigned frameSize = m_format->maxCompressedFrameSize;
    const auto room = ParameterOr<unsigned>(*frame, key::kBufferSize);
    // A room of 0 means that the host gave no buffer size, and passes. Otherwise the buffer must
    // hold the largest frame of the format: for a frame of 1000 bytes, 999 is refused.
    if (!source || !destination || (room != 0 && room < frameSize)) {
        return Fail(kCMInvalidArgument, "DV: Invalid parameter to encode frame\n");
    }

    // Gap and row bytes belong to the picture buffer, so they are set anew before every frame;
    // otherwise the layout of the previous buffer would be used.
    m_frameCodec->SetInterFieldGapForEncode(ParameterOr<unsigned>(*picture, key::kInterFieldGapBytes));
    m_frameCodec->SetRowBytesForEncode(ParameterOr<unsigned>(*picture, key::kRowBytes));
    if (const int error = m_frameCodec->EncodeFrame(destination, source, 0, 0, nullptr)) {
        WriteFormattedMessage(_zefDebugLevel::kError, "DV:Codec Encode Error %d\n", error);
        return TranslateDVError(error);
    }

    // The frame is reported at the format's full size, without padding, whatever the picture held.
    // The values are unsigned, like the reads of these keys.
    frame->SetParameter(key::kTotalSize, frameSize);
    frame->SetParameter(key::kDataSize, frameSize);
    frame->SetParameter(key::kLeadPadSize, 0u);
    frame->SetParameter(key::kTrailPadSize, 0u);
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::DecodeFrame(IBufferDescriptor* frame, IBufferDescriptor* picture) {
    if (CheckReady() != kCMSuccess) return Fail(kCMNotReady, kNotReady);
    void* source = ParameterOr<void*>(*frame, key::kBuffer);
    void* destination = ParameterOr<void*>(*picture, key::kBuffer);
    if (!source || !destination) return Fail(kCMInvalidArgument, "DV: Invalid parameter to decode frame\n");

    m_frameCodec->SetInterFieldGapForDecode(ParameterOr<unsigned>(*picture, key::kInterFieldGapBytes));
    m_frameCodec->SetRowBytesForDecode(ParameterOr<unsigned>(*picture, key::kRowBytes));
    // Forwarded only if the frame carries the parameter; without it no call is made and the frame
    // codec's current setting stands. It has to be set before decoding to affect this frame.
    if (_zefBool filter{}; frame->GetParameter(key::kEnableChromaFilterDVDecode, &filter) == kCMSuccess) {
        const int error =
            m_frameCodec->SetCustomCodecParameter(CodecParameterCode::kChromaFilterDVDecode, unsigned(filter));
        if (error != kDVSuccess) return TranslateDVError(error);
    }

    // An unknown size is passed on as 0. The log gets the frame codec's own error number, the
    // caller the translated one.
    if (const int error = m_frameCodec->DecodeFrame(source, destination, StatedInputSize(*frame), 0)) {
        WriteFormattedMessage(_zefDebugLevel::kError, "DV:Codec Decode Error %d\n", error);
        return TranslateDVError(error);
    }
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::CheckReady() const {
    // Needed besides m_ready: a later ConfigureCodec that fails to initialise drops the frame
    // codec while m_ready stays true from the earlier success.
    if (!m_ready) return kCMNotInitialized;
    return m_frameCodec ? kCMSuccess : kCMNotReady;
}

CMError_t CCMQuarnDVCodec::GetLastCodecError(int* code) {
    if (!code) return kCMInvalidArgument;
    // Guards the dereference of m_frameCodec below. The code handed out is the frame codec's own
    // number, not a CMError_t, and is the kind that GetCodecErrorString passes on.
    if (const CMError_t error = CheckReady()) return error;
    *code = m_frameCodec->GetLastError();
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::GetCodecErrorString(int code, char* buffer, unsigned size) {
    if (!buffer) return kCMInvalidArgument;
    if (const CMError_t error = CheckReady()) return error;
    m_frameCodec->GetErrorString(code, reinterpret_cast<unsigned char*>(buffer), size);
    return kCMSuccess;
}

// Parameters

CMError_t CCMQuarnDVCodec::SetParameterInternalArithmetic(const _zefUID& parameter, unsigned short /*quality*/) {
    // The value is not stored, so reading the quality back still gives the default. The result
    // only tells whether the parameter is known and RequireOperation is content.
    return parameter == key::kImageQuality ? RequireOperation() : kCMUnknownParameter;
}

CMError_t CCMQuarnDVCodec::SetParameterInternalArithmetic(const _zefUID& parameter, unsigned /*threads*/) {
    // Likewise accepted without effect: the thread count stays at kThreadCount.
    return parameter == key::kNumThreads ? RequireOperation() : kCMUnknownParameter;
}

CMError_t CCMQuarnDVCodec::GetParameterInternal(const _zefUID& parameter, unsigned short* quality) {
    if (!quality) return kCMInvalidArgument;
    // Current and maximum quality are both constants, and unlike the thread count they are
    // answered without RequireOperation.
    if (parameter != key::kImageQuality && parameter != key::kMaxImageQuality) return kCMUnknownParameter;
    *quality = parameter == key::kImageQuality ? kCMDefaultLossyImageQuality : kCMMaxImageQuality;
    return kCMSuccess;
}

CMError_t CCMQuarnDVCodec::GetParameterInternal(const _zefUID& parameter, unsigned* threads) {
    if (!threads) return kCMInvalidArgument;
    if (parameter != key::kNumThreads && parameter != key::kMaxNumThreads) return kCMUnknownParameter;
    if (const CMError_t error = RequireOperation()) return error;
    *threads = kThreadCount;
    return kCMSuccess;
}

}  // namespace quarn
