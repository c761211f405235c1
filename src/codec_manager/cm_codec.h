// The base of a codec component. It checks the host's calls, decides the operation, and runs the derived codec's hooks
// and the raster converter in their order. It says in a message which step failed, and lets no exception out.
#pragma once

#include <memory>

#include "codec_manager/cm_unknown.h"
#include "codec_manager/codec_caps.h"
#include "codec_manager/compression_capabilities.h"
#include "codec_manager/transmogrifier.h"

namespace quarn {

class CCMCodec : public CCMUnknown {
public:
    using CCMUnknown::CCMUnknown;

    static int InitializeCodec() { return 0; }
    static void FinalCleanup() {}

    ZEFResult InitializeInstance(IZEFUnknown* host) override;

    /// Once the formats have named an operation, a failure leaves the codec unusable until a negotiation succeeds.
    CMError_t SetInputOutputDataFormatsInternal(IDataFormat* in, IDataFormat* out);
    CMError_t ExecuteInternal(IBufferDescriptor* in, IBufferDescriptor* out);

    // These four are for codecs that are an ICodec2.
    CMError_t SetInputOutputDataFormatsInternal(IDataFormat* in, IDataFormat* out, IDataFormat* metadata);
    /// Only checks the format.
    CMError_t SetInputOutputDataFormatsInternal(IDataFormat* compressed);
    /// Coding takes input, output and metadata; inserting metadata takes metadata, source frame and destination frame.
    CMError_t ExecuteInternal(IBufferDescriptor* p1, IBufferDescriptor* p2, IBufferDescriptor* p3);
    CMError_t VerifyInternal(IBufferDescriptor* frame);

    CMError_t IterateCDFInternal(IDataFormat** cursor);
    CMError_t IterateSourceUDFInternal(IDataFormat*, IDataFormat**) { return kCMNotSupported; }
    CMError_t IterateDestinationUDFInternal(IDataFormat*, IDataFormat**) { return kCMNotSupported; }
    /// Builds or completes the list of formats, which the first iteration does by itself.
    void InitCompressedCapabilities();

    /// The picture's descriptor is the converter's, in the codec's layout.
    virtual CMError_t EncodeFrame(IBufferDescriptor* picture, IBufferDescriptor* frame) = 0;
    virtual CMError_t DecodeFrame(IBufferDescriptor* frame, IBufferDescriptor* picture) = 0;
    /// The uncompressed format is null when only metadata is inserted or extracted.
    virtual CMError_t TranslateEncodeParameters(IDataFormat* uncompressed, IDataFormat* compressed) = 0;
    virtual CMError_t TranslateDecodeParameters(IDataFormat* compressed, IDataFormat* uncompressed) = 0;
    /// Sets the codec up for what was translated, and sees to it that there is a converter.
    virtual CMError_t ConfigureCodec() = 0;
    virtual CMError_t QueryCapabilities(CMCodecCaps_t* caps) = 0;
    virtual CMError_t TranslateInsertMetaDataParameters(IDataFormat* metadata, IDataFormat* compressed) = 0;
    virtual CMError_t TranslateExtractMetaDataParameters(IDataFormat* compressed, IDataFormat* metadata) = 0;
    virtual CMError_t InsertMetaData(IBufferDescriptor* metadata, IBufferDescriptor* frame) = 0;
    virtual CMError_t ExtractMetaData(IBufferDescriptor* frame, IBufferDescriptor* metadata) = 0;
    virtual CMError_t VerifyCDF(IDataFormat* compressed) = 0;
    virtual CMError_t VerifyFrame(IBufferDescriptor* frame) = 0;
    virtual CMError_t GetCodecIID(_zefUID* iid) = 0;

protected:
    bool EncodesOrDecodes() const {
        return m_operation == CodecOperation_t::kEncode || m_operation == CodecOperation_t::kDecode;
    }

    std::unique_ptr<CTransmogrifier> m_converter;
    CodecOperation_t m_operation = CodecOperation_t::kNone;

private:
    /// Any but the compressed one may be null.
    struct Formats {
        IDataFormat* compressed;
        IDataFormat* uncompressed = nullptr;
        IDataFormat* metadata = nullptr;
    };

    template <class Body>
    CMError_t Guarded(Body body);
    /// Writes the message if the step failed.
    CMError_t Check(CMError_t result, const char* message);
    CMError_t RequireCodec2();

    CMError_t NegotiateWithMetaData(IDataFormat& in, IDataFormat& out);
    CMError_t NegotiateCoding(IDataFormat& in, IDataFormat& out, IDataFormat* metadata);
    CMError_t Negotiate(CodecOperation_t operation, const Formats& formats);
    CMError_t TranslateForWriting(const Formats& formats);
    CMError_t TranslateForReading(const Formats& formats);

    CMError_t RequireNegotiated();
    CMError_t Run(IBufferDescriptor* in, IBufferDescriptor* out, IBufferDescriptor* metadata);
    CMError_t Encode(IBufferDescriptor* picture, IBufferDescriptor* frame, IBufferDescriptor* metadata);
    CMError_t Decode(IBufferDescriptor* frame, IBufferDescriptor* picture, IBufferDescriptor* metadata);
    CMError_t ConvertForCodec(IBufferDescriptor* picture);
    CMError_t InsertIntoCopy(IBufferDescriptor* metadata, IBufferDescriptor* source, IBufferDescriptor* destination);
    CMError_t Insert(IBufferDescriptor* metadata, IBufferDescriptor* frame, CMError_t ifUnsupported = kCMSuccess);
    CMError_t Extract(IBufferDescriptor* frame, IBufferDescriptor* metadata);
    CMError_t CheckMetaData(CMError_t result, const char* unsupportedMessage, CMError_t ifUnsupported);

    ZEFPtr<IBufferDescriptor> m_intermediate;
    std::unique_ptr<compression_capabilities> m_capabilities;
    bool m_negotiated = false;  ///< The operation, the derived codec and the converter belong to the same formats.
    bool m_insertsInPlace = false;
};

}  // namespace quarn
