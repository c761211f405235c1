/*
 * Hands out frame codecs and forwards their calls to the DVCodec inside each, adapting pointer
 * types and parameter codes on the way. InitializeCodec must have succeeded before the factory
 * gives out a codec, and FinalCleanup closes the factory again. The completion flag is the state
 * that links the three.
 */
#include "dv/quarn_dv_codec.h"

namespace quarn {

// A failed set-up leaves the flag false, so the next call runs both steps again; after a success
// further calls do nothing.
int QuarnDVCodec::InitializeCodec() {
    if (s_initializationCompleted) return kDVSuccess;
    DVCodecHighPerfRoutines::Init();
    const int result = DVCodec::OneTimeInitialization();
    s_initializationCompleted = result == kDVSuccess;
    return result;
}

void QuarnDVCodec::FinalCleanup() {
    DVCodec::FinalCleanup();
    s_initializationCompleted = false;
}

IQuarnCodecInterface* NewIQuarnCodecInterface(ICodecErrorLogger*, void*) {
    if (!QuarnDVCodec::s_initializationCompleted) return nullptr;
    auto codec = std::make_unique<QuarnDVCodec>();
    // release passes ownership to the caller; an unusable codec is destroyed by the unique_ptr on
    // return.
    return codec->CheckDVStatus() ? codec.release() : nullptr;
}

int QuarnDVCodec::EncodeFrame(void* dvOut, void* pixelsIn, unsigned, unsigned, unsigned*) {
    return m_codec.EncodeFrame(static_cast<uint8_t*>(dvOut), static_cast<uint8_t*>(pixelsIn));
}

int QuarnDVCodec::DecodeFrame(void* dvIn, void* pixelsOut, unsigned dvBytes, unsigned) {
    return m_codec.DecodeFrame(static_cast<const uint8_t*>(dvIn), static_cast<uint8_t*>(pixelsOut), dvBytes);
}

int QuarnDVCodec::SetInputOutputDataTypes(const UncompInfo_t* uncomp, const CompInfo_t* comp, CodecOperation_t op) {
    return m_codec.SetInputOutputDataTypes(uncomp, comp, op);
}

int QuarnDVCodec::GetErrorString(int code, unsigned char* buffer, unsigned size) {
    return DVCodec::GetErrorString(code, reinterpret_cast<char*>(buffer), size);
}

int QuarnDVCodec::GetCustomCodecParameter(CodecParameterCode code, unsigned& value) {
    switch (code) {
        case CodecParameterCode::kChromaFilterDVDecode: value = m_codec.Get_ChromaFilterDVDecode_Flag(); break;
        case CodecParameterCode::kTentFilter: value = m_codec.Get_TentFilter_Flag(); break;
        // Leaves value untouched for an unknown code.
        default: return kDVInvalidParameterCode;
    }
    return kDVSuccess;
}

int QuarnDVCodec::SetCustomCodecParameter(CodecParameterCode code, unsigned value) {
    switch (code) {
        case CodecParameterCode::kChromaFilterDVDecode: return m_codec.Set_ChromaFilterDVDecode_Flag(value);
        case CodecParameterCode::kTentFilter: return m_codec.Set_TentFilter_Flag(value);
        default: return kDVInvalidParameterCode;
    }
}

void QuarnDVCodec::SetVideoStandard(DV_VideoStandard standard) {
    // The method is void, so after an ignored call the caller can tell only by asking
    // GetVideoStandard.
    if (standard == DV_VideoStandard::k525_60 || standard == DV_VideoStandard::k625_50) {
        m_codec.SetVideoStandard(standard);
    }
}

}  // namespace quarn
