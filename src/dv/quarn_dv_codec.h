// The frame codec's facade, which forwards to a DVCodec, and its process-wide set-up.
#pragma once

#include "dv/dv_codec.h"
#include "dv/quarn_codec_interface.h"

namespace quarn {

// Each object owns one DVCodec and remembers whether its set-up worked. Frame and format calls go
// straight through to it, the row and gap setters go through Set, and thread control, frame
// checking and metadata are answered here with fixed codes.
class QuarnDVCodec final : public IQuarnCodecInterface {
public:
    /// Builds what all codecs share. Neither may run while a codec is at work.
    static int InitializeCodec();
    // NewIQuarnCodecInterface returns null after this until InitializeCodec succeeds again.
    static void FinalCleanup();

    // A constructor cannot return an error, so the result is kept for CheckDVStatus, which the
    // factory reads.
    QuarnDVCodec() : m_usable(m_codec.InitializeCodec() == kDVSuccess) {}

    int EncodeFrame(void* dvOut, void* pixelsIn, unsigned, unsigned, unsigned*) override;
    int DecodeFrame(void* dvIn, void* pixelsOut, unsigned dvBytes, unsigned) override;
    int SetInputOutputDataTypes(const UncompInfo_t* uncomp, const CompInfo_t* comp, CodecOperation_t op) override;

    int GetLastError() override { return m_codec.GetLastError(); }
    int GetErrorString(int code, unsigned char* buffer, unsigned size) override;

    int SetRowBytesForDecode(unsigned rowBytes) override { return Set(&DVCodec::SetRowBytesForDecode, rowBytes); }
    int SetRowBytesForEncode(unsigned rowBytes) override { return Set(&DVCodec::SetRowBytesForEncode, rowBytes); }
    int SetInterFieldGapForDecode(unsigned gap) override { return Set(&DVCodec::SetInterFieldGapForDecode, gap); }
    int SetInterFieldGapForEncode(unsigned gap) override { return Set(&DVCodec::SetInterFieldGapForEncode, gap); }

    int SetNumThreadsForDecode(unsigned) override { return kDVNotSupported; }
    int SetNumThreadsForEncode(unsigned) override { return kDVNotSupported; }
    // Both thread getters return an error code, not a count, so a caller must test for it before
    // using the number.
    int GetNumThreadsForDecode() override { return kDVNotSupported; }
    int GetNumThreadsForEncode() override { return kDVNotSupported; }

    // Writes to neither pointer, so the caller's variables keep what they held.
    void GetCodecVersion(unsigned*, unsigned*) override {}
    int GetCustomCodecParameter(CodecParameterCode code, unsigned& value) override;
    int SetCustomCodecParameter(CodecParameterCode code, unsigned value) override;
    int VerifyCompressedFrame(unsigned, void*) override { return kDVNotSupported; }
    int InsertMetaData(void*, void*, unsigned, unsigned, unsigned*) override { return kNoMetaData; }
    int ExtractMetaData(void*, void*) override { return kNoMetaData; }

    /// Whether the codec could be set up when this was made.
    bool CheckDVStatus() const { return m_usable; }
    /// Ignores an unknown standard.
    void SetVideoStandard(DV_VideoStandard standard);
    DV_VideoStandard GetVideoStandard() const { return m_codec.GetVideoStandard(); }
    void SetEncodeBitRate(DV_Bitrate rate) { m_codec.SetEncodeBitRate(rate); }
    DV_Bitrate GetEncodeBitRate() const { return m_codec.GetEncodeBitRate(); }
    int DecodeVidSegToCoefs(const uint8_t* frame, int segment, int16_t* coefOut, int* modeOut, int* blocksOut) {
        return m_codec.DecodeVidSegToCoefs(frame, segment, coefOut, modeOut, blocksOut);
    }

private:
    // The factory reads the private s_initializationCompleted.
    friend IQuarnCodecInterface* NewIQuarnCodecInterface(ICodecErrorLogger*, void*);

    /// The codec manager's "not supported", which the metadata operations answer with.
    static constexpr int kNoMetaData = 3;

    // The DVCodec setters return nothing, so the answer is success whatever the value. They take
    // an int: an unsigned above INT_MAX arrives negative, for example 0xFFFFFFFF as -1.
    int Set(void (DVCodec::*setter)(int), unsigned value) {
        (m_codec.*setter)(static_cast<int>(value));
        return kDVSuccess;
    }

    static inline bool s_initializationCompleted = false;

    // Must stay declared before m_usable: members are initialised in this order, and the
    // constructor sets m_usable by calling into m_codec.
    DVCodec m_codec;
    bool m_usable;
};

}  // namespace quarn
