// The frame driver: it walks the video segments of a frame and calls formatters, kernels and segment coder in turn.
// Set-up is in dv_codec.cpp, the two walks in encode_frame.cpp and decode_frame.cpp.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "dv/format/dv_error.h"
#include "dv/high_perf_routines.h"
#include "xplat/ulv/memory/buffer.h"
#include "zef/format_records.h"

namespace quarn {

/// What formatters must know to move the macroblocks of a format to and from a packed picture.
FormatterInfo_t FormatterInfoFor(const UncompInfo_t& pixelFormat, const DVFormat& format);

/// Results are DVError codes, and the last one is kept. One object serves one call at a time.
class DVCodec {
public:
    static int OneTimeInitialization();
    static void FinalCleanup();
    /// A copy of a format's macroblock positions. Returns 0, or 1 without memory.
    static int InitializeMacroBlockOffsets(DV_VideoStandard standard, DV_Bitrate rate, DV_ColorSpace sampling,
                                           std::vector<macroBlockOffsets>* table);

    int InitializeCodec();
    int DeInitializeCodec();
    /// Prepares both directions, whatever the operation.
    int SetInputOutputDataTypes(const UncompInfo_t* uncomp, const CompInfo_t* comp, CodecOperation_t);

    /// Coding 4:1:1 from 8-bit YCbCr filters the picture's chroma in place.
    int EncodeFrame(uint8_t* dvOut, uint8_t* pixels);
    /// The frame's own rate and sampling hold over the negotiated ones. `frameBytes` 0 vouches for a frame of the
    /// negotiated format, and a frame whose header claims more than its caller vouches for is refused.
    int DecodeFrame(const uint8_t* frame, uint8_t* pixels, unsigned frameBytes);
    /// The dequantised coefficients of one segment in scan order, a bit for each block's mode, and the blocks in a
    /// macroblock. The frame's own rate holds, so `coefOut` must have room for kMaxBlocksPerSegment blocks. A frame
    /// whose header claims more bytes than a frame of the negotiated format holds is refused.
    int DecodeVidSegToCoefs(const uint8_t* frame, int segment, int16_t* coefOut, int* modeOut, int* blocksOut);
    int DetermineDecodingParams(const uint8_t* frame, DV_Bitrate& rate, DV_ColorSpace& sampling);
    /// Builds the template of the encoded frames now rather than at the next one. Refused, as an encode is, until a
    /// line standard and a rate have been named.
    int GenerateBlankFrame();

    void SetVideoStandard(DV_VideoStandard standard);
    DV_VideoStandard GetVideoStandard() const { return m_encode.format.standard; }
    void SetEncodeBitRate(DV_Bitrate rate);
    DV_Bitrate GetEncodeBitRate() const { return m_encode.format.rate; }

    // Negative values are ignored.
    void SetRowBytesForDecode(int rowBytes) { SetSize(m_decode.rowBytes, rowBytes); }
    void SetRowBytesForEncode(int rowBytes) { SetSize(m_encode.rowBytes, rowBytes); }
    void SetInterFieldGapForDecode(int gap) { SetSize(m_decode.gap, gap); }
    void SetInterFieldGapForEncode(int gap) { SetSize(m_encode.gap, gap); }

    int Set_ChromaFilterDVDecode_Flag(unsigned value);
    unsigned Get_ChromaFilterDVDecode_Flag() const { return m_chromaFilter; }
    int Set_TentFilter_Flag(unsigned value);
    unsigned Get_TentFilter_Flag();

    int SetErrorCode(int code) { return m_lastError = code; }
    int GetLastError() const { return m_lastError; }
    /// As much of the message as fits, always terminated.
    static int GetErrorString(int code, char* buffer, unsigned size);

    // Debugging aids.
    /// Writes the position of every block of the decode format to rowCol.txt.
    void DumpXYLocations() const;
    [[gnu::format(printf, 1, 2)]] static void DebugOutput(const char* format, ...);

private:
    /// The two directions are kept apart, because a decoded frame may be of another format than the negotiated one.
    struct Direction {
        DVFormat format;
        int rowBytes = 0;  ///< 0 means the packed row.
        int gap = 0;

        HostBuffer Buffer(uint8_t* pixels) const { return {pixels, rowBytes, gap}; }
    };

    /// How decoded 4:1:1 chroma is interpolated.
    enum class ChromaFilter { kNone, kInPlace, kThroughPlanes };

    struct DecodeMode {
        InverseKernel* kernel = nullptr;
        ChromaFilter chromaFilter = ChromaFilter::kNone;
        bool fixUpBorders = false;
    };

    bool IsReady() const { return s_initializationCompleted && m_segmentCoder; }
    /// Why a frame operation may not start: no set-up, a missing argument, or no line standard, which no frame names.
    int CheckCall(std::initializer_list<const void*> arguments) const;
    /// Without a standard and a rate an encoded frame has no known length. The sampling follows from the rate.
    int CheckEncodeFormat() const;
    /// Until a rate is negotiated, that of the lower rate, whose frames are the shortest.
    int NegotiatedFrameBytes() const;
    bool HasEightBitYCbCr() const;
    void SetSize(int& size, int value);
    void SetDecodeBitRateAndColorSpace();
    void SetEncodeBitRateAndColorSpace();
    FormatterInfo_t FormatterInfo(const Direction& direction) const;
    /// Whether the picture can be walked in a direction. It depends on the set-up alone, and so is asked before
    /// anything is written.
    int CheckPicture(CodecOperation_t operation) const;
    static int FromFormatter(int result);

    int Encode(uint8_t* dvOut, uint8_t* pixels);
    /// Points the input formatter and the forward kernel at a picture.
    int SetEncodeMode(uint8_t* pixels);
    int EncodeSegments(uint8_t* dvOut);

    int Decode(const uint8_t* frame, uint8_t* pixels, unsigned frameBytes);
    /// The format that a frame states, or none when its header claims more bytes than `frameBytes`, of which 0 stands
    /// for a frame of the negotiated format.
    std::optional<DVFormat> VouchedFormat(const uint8_t* frame, unsigned frameBytes) const;
    int AdoptFormat(const DVFormat& format);
    /// Chooses m_decodeMode, and points the output formatter and the inverse kernels at a picture.
    int SetDecodeMode(uint8_t* pixels);
    ChromaFilter ChooseChromaFilter() const;
    /// Clears the coefficients, and returns the segment's place in the frame.
    const uint8_t* BeginSegment(const uint8_t* frame, int segment);
    template <class Transform>
    int DecodeMacroblocks(const uint8_t* frame, Transform transform);
    int DecodeIntoPicture(const uint8_t* frame);
    int DecodeThroughPlanes(const uint8_t* frame);

    static inline bool s_initializationCompleted = false;

    TransformedSegment m_segment;  ///< Decoding uses its coefficients too.
    KernelPreload m_preload;

    UncompInfo_t m_pixelFormat;
    Direction m_encode;
    Direction m_decode;
    DVFormat m_negotiated;  ///< Not changed by the formats of the frames since.
    DecodeMode m_decodeMode;
    bool m_chromaFilter = false;
    bool m_tentFilter = false;
    int m_lastError = kDVSuccess;

    std::unique_ptr<DVVideoSegment> m_segmentCoder;  ///< There once InitializeCodec has succeeded.
    std::unique_ptr<CDCTInputFormatter> m_inputFormatter;
    std::unique_ptr<CDCTOutputFormatter> m_outputFormatter;
    ulv::memory::buffer<uint8_t> m_planes;
    std::vector<uint8_t> m_templateFrame;
    DVFormat m_templateFormat;
};

}  // namespace quarn
