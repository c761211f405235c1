// The codec object that the host creates. It turns the host's formats and buffers into calls of the frame codec, and
// the frame codec's errors into the host's.
#pragma once

#include <memory>

#include "codec_manager/cm_codec.h"
#include "dv/quarn_codec_interface.h"

namespace quarn {

ZEF_IDENTIFIER(PlenkCompID_QuarnDVCodec);

// Half of the maximum, rounded down: 65535 / 2 = 32767. The maximum fills an unsigned short, so a
// quality held in that type cannot exceed it.
inline constexpr unsigned short kCMDefaultLossyImageQuality = 0x7FFF;
inline constexpr unsigned short kCMMaxImageQuality = 0xFFFF;

/// Where a component gets its frame codec.
struct FrameCodecSource {
    int (*initialize)();
    IQuarnCodecInterface* (*create)(ICodecErrorLogger* logger, void* reserved);
};

extern const FrameCodecSource kQuarnDVCodecSource;

// Host calls on ICodec enter here and pass to the Internal methods of CCMCodec, while the
// overrides below supply what is particular to DV. GetCompUncompInfo reads the formats into
// records, ConfigureCodec hands those to the frame codec, and only then can EncodeFrame and
// DecodeFrame use it. TypedParameters takes this class as its template argument, so it can reach
// SetValue and GetValue without virtual calls.
class CCMQuarnDVCodec final : public TypedParameters<CCMQuarnDVCodec, ICodec>, public ICMDebug, public CCMCodec {
public:
    /// The process-wide set-up, which returns 0 on success, and its undoing.
    static int InitializeCodec();
    static void FinalCleanup();

    static ZEFResult ZEFCreate(IZEFUnknown* host, IZEFUnknown* outer, const _zefUID& iid, void** ppv);

    // The two function pointers are copied into m_source, so a source passed here need not outlive
    // the constructor. Passing another pair swaps the frame codec without touching the rest of the
    // class.
    explicit CCMQuarnDVCodec(IZEFUnknown* outer, const FrameCodecSource& source = kQuarnDVCodecSource)
        : CCMCodec(outer), m_source(source) {}

    ZEFResult InitializeInstance(IZEFUnknown* host) override;
    ZEFResult InternalQueryInterface(const _zefUID& iid, void** ppv) override;

    // This call, AddRef and Release all go to the controlling unknown, so that an outer object
    // given to the constructor can own both identity and reference count. What this object itself
    // answers to belongs in InternalQueryInterface; answering here would bypass the outer object.
    ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
        return ControllingUnknown().QueryInterface(iid, ppv);
    }
    uint32_t AddRef() override { return ControllingUnknown().AddRef(); }
    uint32_t Release() override { return ControllingUnknown().Release(); }

    CMError_t SetInputOutputDataFormats(IDataFormat* in, IDataFormat* out) override {
        return SetInputOutputDataFormatsInternal(in, out);
    }
    CMError_t Execute(IBufferDescriptor* in, IBufferDescriptor* out) override { return ExecuteInternal(in, out); }
    CMError_t IterateCDF(IDataFormat** cursor) override { return IterateCDFInternal(cursor); }
    CMError_t IterateSourceUDF(IDataFormat* compressed, IDataFormat** cursor) override {
        return IterateSourceUDFInternal(compressed, cursor);
    }
    CMError_t IterateDestinationUDF(IDataFormat* compressed, IDataFormat** cursor) override {
        return IterateDestinationUDFInternal(compressed, cursor);
    }

    CMError_t GetLastCodecError(int* code) override;
    CMError_t GetCodecErrorString(int code, char* buffer, unsigned size) override;

    CMError_t QueryCapabilities(CMCodecCaps_t* caps) override;
    CMError_t TranslateEncodeParameters(IDataFormat* uncompressed, IDataFormat* compressed) override;
    CMError_t TranslateDecodeParameters(IDataFormat* compressed, IDataFormat* uncompressed) override;
    /// Reads the two formats into the records that ConfigureCodec hands to the frame codec.
    CMError_t GetCompUncompInfo(IDataFormat* uncompressed, IDataFormat* compressed);
    CMError_t ConfigureCodec() override;
    // Source first, destination second, here and in DecodeFrame, so the picture and the frame
    // trade places between the two. Both have the same pointer type, and the compiler will not
    // notice a swap.
    CMError_t EncodeFrame(IBufferDescriptor* picture, IBufferDescriptor* frame) override;
    CMError_t DecodeFrame(IBufferDescriptor* frame, IBufferDescriptor* picture) override;

    // DV has one quality and a codec has one thread, so both may be set but neither changes.
    CMError_t SetParameterInternalArithmetic(const _zefUID& parameter, unsigned short quality);
    CMError_t SetParameterInternalArithmetic(const _zefUID& parameter, unsigned threads);
    CMError_t GetParameterInternal(const _zefUID& parameter, unsigned short* quality);
    CMError_t GetParameterInternal(const _zefUID& parameter, unsigned* threads);
    using CCMCodec::GetParameterInternal;
    using TypedParameters::SetParameter;
    // Declaring a SetParameter here hides the inherited overloads, which is why the
    // using-declaration above has to bring those of TypedParameters back.
    CMError_t SetParameter(const _zefUID& parameter, IDataFormatType_t value) { return SetValue(parameter, value); }

    // The operations of ICodec2, which CCMCodec refuses because GetCodecIID does.
    CMError_t SetInputOutputDataFormats(IDataFormat* in, IDataFormat* out, IDataFormat* metadata) {
        return SetInputOutputDataFormatsInternal(in, out, metadata);
    }
    CMError_t SetInputOutputDataFormats(IDataFormat* compressed) {
        return SetInputOutputDataFormatsInternal(compressed);
    }
    CMError_t Execute(IBufferDescriptor* p1, IBufferDescriptor* p2, IBufferDescriptor* p3) {
        return ExecuteInternal(p1, p2, p3);
    }
    CMError_t Verify(IBufferDescriptor* frame) { return VerifyInternal(frame); }

    // This codec knows no metadata and no streams, and verifies nothing.
    using Descriptor = IBufferDescriptor*;
    CMError_t GetCodecIID(_zefUID*) override { return kCMNotSupported; }
    CMError_t TranslateInsertMetaDataParameters(IDataFormat*, IDataFormat*) override { return kCMNotSupported; }
    CMError_t TranslateExtractMetaDataParameters(IDataFormat*, IDataFormat*) override { return kCMNotSupported; }
    CMError_t InsertMetaData(Descriptor, Descriptor) override { return kCMNotSupported; }
    CMError_t ExtractMetaData(Descriptor, Descriptor) override { return kCMNotSupported; }
    CMError_t VerifyCDF(IDataFormat*) override { return kCMNotSupported; }
    CMError_t VerifyFrame(Descriptor) override { return kCMNotSupported; }
    CMError_t Preset(Descriptor, IDataFormat*) override { return kCMNotSupported; }
    CMError_t FlushBuffers(Descriptor) override { return kCMNotSupported; }
    CMError_t ExecuteStream(Descriptor, Descriptor) override { return kCMNotSupported; }
    CMError_t ExecuteStream(Descriptor, Descriptor, Descriptor) { return kCMNotSupported; }
    CMError_t Execute(Descriptor, Descriptor, Descriptor, Descriptor, Descriptor, Descriptor, unsigned) override {
        return kCMNotSupported;
    }
    CMError_t Execute(Descriptor, Descriptor, Descriptor, Descriptor, Descriptor, Descriptor, Descriptor, unsigned) {
        return kCMNotSupported;
    }

private:
    friend TypedParameters;

    // True for exactly the types of quality (unsigned short) and thread count (unsigned). The
    // match is on the type alone, so any parameter passed as one of these takes that route,
    // whatever its identifier.
    template <class T>
    static constexpr bool kIsOwnParameterType = std::is_same_v<T, unsigned short> || std::is_same_v<T, unsigned>;

    template <class T>
    CMError_t SetValue(const _zefUID& parameter, T value) {
        // For other types this return is discarded at compile time, so no arithmetic overload has
        // to exist for them. The return after it has no else and is compiled for the two own types
        // as well, so SetProperty must accept those too, though they never reach it.
        if constexpr (kIsOwnParameterType<T>) return SetParameterInternalArithmetic(parameter, value);
        return SetProperty(parameter, value);
    }
    template <class T>
    CMError_t GetValue(const _zefUID& parameter, T* value) {
        if constexpr (kIsOwnParameterType<T>) return GetParameterInternal(parameter, value);
        return GetProperty(parameter, value);
    }
    CMError_t SetValue(const _zefUID& parameter, const char* text, unsigned length) {
        return SetParameterInternal(parameter, text, length);
    }
    // Needs the three-argument GetParameterInternal of the base. The two overloads declared in
    // this class would hide it but for the using-declaration of CCMCodec's.
    CMError_t GetValue(const _zefUID& parameter, char* buffer, unsigned* length) {
        return GetParameterInternal(parameter, buffer, length);
    }

    // Takes the uncompressed format first for both operations, whereas TranslateDecodeParameters
    // receives the compressed one first and so has to exchange its arguments.
    CMError_t Translate(CodecOperation_t operation, IDataFormat* uncompressed, IDataFormat* compressed);
    CMError_t RequireOperation() const { return EncodesOrDecodes() ? kCMSuccess : kCMInvalidOperation; }
    CMError_t CheckReady() const;

    // One flag for all codec objects in the process, unlike m_ready, which each object has for
    // itself.
    static inline bool s_initializationCompleted = false;

    FrameCodecSource m_source;
    UncompInfo_t m_picture;
    // Points into a table that lives as long as the program, so it is not owned and must not be
    // deleted.
    const CompInfo_t* m_format = nullptr;  ///< A row of DVCompInfo.
    std::unique_ptr<IQuarnCodecInterface> m_frameCodec;
    bool m_ready = false;  ///< Has been configured at least once.
};

}  // namespace quarn
