// The frame codec as its component sees it. Results are DVError codes.
#pragma once

#include <cstdint>

#include "dv/format/dv_error.h"
#include "zef/format_records.h"

namespace quarn {

class ICodecErrorLogger;

enum class CodecParameterCode : uint32_t { kChromaFilterDVDecode = 2, kTentFilter = 3 };

class IQuarnCodecInterface {
public:
    virtual ~IQuarnCodecInterface() = default;

    /// Writes one frame of the negotiated format. The picture must start on a 16-byte boundary. Coding 4:1:1 from
    /// 8-bit YCbCr filters its chroma in place.
    virtual int EncodeFrame(void* dvOut, void* pixelsIn, unsigned, unsigned, unsigned*) = 0;
    /// dvBytes is the size of the input, or 0 when the caller vouches for a frame of the negotiated format.
    virtual int DecodeFrame(void* dvIn, void* pixelsOut, unsigned dvBytes, unsigned) = 0;
    /// What a record does not name stays as it was. No frame goes either way until a line standard has been named,
    /// nor is one encoded until a format has been. A picture that a direction cannot walk (dv/picture_support.h) is
    /// taken here, and its frames are refused with -11 before anything is written.
    virtual int SetInputOutputDataTypes(const UncompInfo_t* uncomp, const CompInfo_t* comp, CodecOperation_t op) = 0;

    virtual int GetLastError() = 0;
    virtual int GetErrorString(int code, unsigned char* buffer, unsigned size) = 0;

    /// Row bytes 0 mean the packed row.
    virtual int SetRowBytesForDecode(unsigned rowBytes) = 0;
    virtual int SetRowBytesForEncode(unsigned rowBytes) = 0;
    virtual int SetInterFieldGapForDecode(unsigned gap) = 0;
    virtual int SetInterFieldGapForEncode(unsigned gap) = 0;

    virtual int SetNumThreadsForDecode(unsigned) = 0;
    virtual int SetNumThreadsForEncode(unsigned) = 0;
    virtual int GetNumThreadsForDecode() = 0;
    virtual int GetNumThreadsForEncode() = 0;

    virtual void GetCodecVersion(unsigned*, unsigned*) = 0;
    virtual int GetCustomCodecParameter(CodecParameterCode code, unsigned& value) = 0;
    virtual int SetCustomCodecParameter(CodecParameterCode code, unsigned value) = 0;
    virtual int VerifyCompressedFrame(unsigned, void*) = 0;
    virtual int InsertMetaData(void*, void*, unsigned, unsigned, unsigned*) = 0;
    virtual int ExtractMetaData(void*, void*) = 0;
};

/// A new frame codec that the caller owns; null before QuarnDVCodec::InitializeCodec or when it cannot be set up.
IQuarnCodecInterface* NewIQuarnCodecInterface(ICodecErrorLogger* logger, void* reserved);

}  // namespace quarn
