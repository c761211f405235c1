/*
 * Takes a codec from negotiation to execution, with the derived class doing the actual coding.
 * Negotiation works out the operation from which format is compressed or metadata, has the
 * parameters translated, configures the codec and then the converter, and marks the codec ready as
 * its last act. Execution refuses to start without that mark and then passes the picture through
 * m_intermediate, the descriptor that the converter and the codec share. InitializeInstance has to
 * come first, since it creates that descriptor and keeps the host, from which the list of formats
 * is later built.
 */
#include "codec_manager/cm_codec.h"

namespace quarn {
namespace {

using enum CodecOperation_t;

constexpr char kMissingDescriptor[] = "Invalid buffer descriptors\n";
constexpr char kMissingBuffer[] = "NULL Buffer passed.\n";
constexpr char kMissingConverter[] = "Transmogrifer not initialized\n";
constexpr char kBadDataFormat[] = "SetInputOutputDataFormats: Invalid Data Format\n";
constexpr char kEncodeFailed[] = "Encode frame failed.\n";
constexpr char kNotWithThreeBuffers[] = "Invalid Codec operation \n";

bool IsVideo(IDataFormat* format) { return format->GetKind() == IDataFormatType_t::kVideo; }
bool IsCompressed(IDataFormat& format) { return IsSwitchedOn(format, key::kIsCompressed); }
bool IsMetaData(IDataFormat& format) { return IsSwitchedOn(format, key::kIsMetaData); }

}  // namespace

// Runs the body of a public call and turns whatever it throws into kCMException. Members that the
// body had already set stay as they are, so the order of assignments in Negotiate matters.
template <class Body>
CMError_t CCMCodec::Guarded(Body body) {
    try {
        return body();
    } catch (...) {
        // It may have been the host's console that threw.
        CatchResult([&] { return Fail(kCMException, "Codec Operation failed\n"); });
        return kCMException;
    }
}

CMError_t CCMCodec::Check(CMError_t result, const char* message) {
    return result == kCMSuccess ? result : Fail(result, message);
}

// The derived codec states its own interface. An error from GetCodecIID is passed on, while a
// different interface becomes kCMInvalidOperation.
CMError_t CCMCodec::RequireCodec2() {
    _zefUID iid = zefUID_NULL;
    if (const CMError_t error = GetCodecIID(&iid)) return Fail(error, "Invalid pointer\n");
    return iid == IID_ICodec2 ? kCMSuccess : Fail(kCMInvalidOperation, "Invalid Codec\n");
}

ZEFResult CCMCodec::InitializeInstance(IZEFUnknown* host) {
    if (!host) return kZEFInvalidArgument;
    ZEFPtr<IZEFComponentFactory> factory;
    if (const ZEFResult error = factory.QueryFrom(*host)) return error;
    m_host = host;
    // Encode and Decode use this descriptor without testing it, so initialization fails here if it
    // cannot be made.
    if (const ZEFResult error = m_intermediate.CreateFrom(*factory, PlenkCompID_BufferDescriptor)) return error;
    return CCMUnknown::InitializeInstance(host);
}

// Negotiation

CMError_t CCMCodec::SetInputOutputDataFormatsInternal(IDataFormat* in, IDataFormat* out) {
    return Guarded([&] {
        // These early refusals touch neither m_operation nor m_negotiated, so an earlier
        // negotiation stays in force after them.
        if (!in || !out) return kCMInvalidArgument;
        if (!IsVideo(in) || !IsVideo(out)) return kCMBadDataFormat;
        if (IsMetaData(*out) || IsMetaData(*in)) return NegotiateWithMetaData(*in, *out);
        return NegotiateCoding(*in, *out, nullptr);
    });
}

CMError_t CCMCodec::SetInputOutputDataFormatsInternal(IDataFormat* in, IDataFormat* out, IDataFormat* metadata) {
    return Guarded([&] {
        if (const CMError_t error = RequireCodec2()) return error;
        if (!in || !out || !metadata) return Fail(kCMInvalidArgument, "SetInputOutputDataFormats: Invalid Parameter\n");
        if (!IsVideo(in) || !IsVideo(out) || !IsVideo(metadata)) return Fail(kCMBadDataFormat, kBadDataFormat);
        return NegotiateCoding(*in, *out, metadata);
    });
}

CMError_t CCMCodec::SetInputOutputDataFormatsInternal(IDataFormat* compressed) {
    return Guarded([&] {
        if (const CMError_t error = RequireCodec2()) return error;
        if (!compressed) return Fail(kCMInvalidArgument, kBadDataFormat);
        if (!IsVideo(compressed)) return Fail(kCMBadDataFormat, kBadDataFormat);
        // The hook's own error is replaced by kCMBadDataFormat. The negotiated state is not
        // involved, so a format can be checked between two executions.
        if (VerifyCDF(compressed)) return Fail(kCMBadDataFormat, "CDF verification failed: Invalid Data Format\n");
        return kCMSuccess;
    });
}

CMError_t CCMCodec::NegotiateWithMetaData(IDataFormat& in, IDataFormat& out) {
    _zefUID iid = zefUID_NULL;
    // The identifier itself is not used here; the call matters for its error, which stops the
    // negotiation before an operation is chosen.
    if (const CMError_t error = GetCodecIID(&iid)) {
        return Fail(error, error == kCMNotSupported ? "Operation not supported\n" : "Invalid parameter\n");
    }
    // The other two members of Formats stay null, and by that Negotiate and the translation steps
    // know that no picture and no separate metadata format take part.
    if (IsMetaData(out) && IsCompressed(in)) return Negotiate(kExtractMetaData, {.compressed = &in});
    if (IsMetaData(in) && IsCompressed(out)) {
        // Kept for InsertIntoCopy, which refuses the form with three buffers when the codec
        // inserts in place.
        m_insertsInPlace = IsSwitchedOn(out, key::kCanInsertMetaDataInPlace);
        return Negotiate(kInsertMetaData, {.compressed = &out});
    }
    // Neither pairing fits, so the formats are judged by compression alone.
    return NegotiateCoding(in, out, nullptr);
}

CMError_t CCMCodec::NegotiateCoding(IDataFormat& in, IDataFormat& out, IDataFormat* metadata) {
    const bool decoding = IsCompressed(in);
    // Exactly one side must be compressed. Two compressed or two uncompressed formats name no
    // operation, and the former one is kept.
    if (decoding == IsCompressed(out)) {
        return Fail(kCMInvalidArgument, "SetInputOutputDataFormats: Invalid Codec operation\n");
    }
    // Formats lists the compressed format first, so the output leads when encoding and the input
    // when decoding.
    return decoding ? Negotiate(kDecode, {&in, &out, metadata}) : Negotiate(kEncode, {&out, &in, metadata});
}

CMError_t CCMCodec::Negotiate(CodecOperation_t operation, const Formats& formats) {
    m_operation = operation;
    // Cleared before the first hook runs, so that an error or an exception in any later step
    // leaves the codec not ready, even if it was ready for other formats before.
    m_negotiated = false;

    const bool writing = operation == kEncode || operation == kInsertMetaData;
    if (const CMError_t error = writing ? TranslateForWriting(formats) : TranslateForReading(formats)) return error;
    // This must come before the converter is looked at, because ConfigureCodec is the hook that
    // sees to it that there is one.
    if (const CMError_t error = ConfigureCodec()) return Fail(error, "Configure Codec Failed.\n");
    // Inserting or extracting metadata alone has no uncompressed format and gets by without a
    // converter.
    if (formats.uncompressed) {
        if (!m_converter) return Fail(kCMNoTransmogrifier, kMissingConverter);
        if (const CMError_t error = m_converter->SetDataFormats(formats.compressed, formats.uncompressed, operation)) {
            return Fail(error, "Transmogrifier Set Data Formats Failed.\n");
        }
    }
    m_negotiated = true;
    return kCMSuccess;
}

CMError_t CCMCodec::TranslateForWriting(const Formats& formats) {
    const CMError_t result = TranslateEncodeParameters(formats.uncompressed, formats.compressed);
    // Check lets a success through silently, so this one return serves both a failed translation
    // and a successful one with no metadata to follow. Plain metadata insertion also leaves here,
    // after calling the encode hook with a null uncompressed format.
    if (result || !formats.metadata) return Check(result, "Translate Encode Parameters could not be done.\n");
    return Check(TranslateInsertMetaDataParameters(formats.metadata, formats.compressed),
                 "Translate Insert Meta Data Parameters could not be done.\n");
}

CMError_t CCMCodec::TranslateForReading(const Formats& formats) {
    const CMError_t result = TranslateDecodeParameters(formats.compressed, formats.uncompressed);
    if (result || !formats.metadata) return Check(result, "Translate Decode Parameters could not be done.\n");
    return Check(TranslateExtractMetaDataParameters(formats.compressed, formats.metadata),
                 "Translate Extract Meta Data Parameters could not be done.\n");
}

// Execution

CMError_t CCMCodec::ExecuteInternal(IBufferDescriptor* in, IBufferDescriptor* out) {
    return Guarded([&] {
        if (!in || !out) return Fail(kCMInvalidArgument, kMissingDescriptor);
        if (const CMError_t error = RequireNegotiated()) return error;
        return Run(in, out, nullptr);
    });
}

CMError_t CCMCodec::ExecuteInternal(IBufferDescriptor* p1, IBufferDescriptor* p2, IBufferDescriptor* p3) {
    return Guarded([&] {
        if (const CMError_t error = RequireCodec2()) return error;
        // Extraction has just a frame and a metadata buffer, so it belongs to the overload with
        // two descriptors.
        if (m_operation == kExtractMetaData) return Fail(kCMInvalidOperation, kNotWithThreeBuffers);
        if (!p1 || !p2 || !p3) return Fail(kCMInvalidArgument, kMissingDescriptor);
        if (const CMError_t error = RequireNegotiated()) return error;
        // The order of the descriptors depends on the operation: metadata, source and destination
        // for insertion, but input, output and metadata for coding.
        return m_operation == kInsertMetaData ? InsertIntoCopy(p1, p2, p3) : Run(p1, p2, p3);
    });
}

CMError_t CCMCodec::VerifyInternal(IBufferDescriptor* frame) {
    return Guarded([&] {
        if (const CMError_t error = RequireCodec2()) return error;
        return frame ? Check(VerifyFrame(frame), kEncodeFailed) : Fail(kCMInvalidArgument, kMissingDescriptor);
    });
}

// Tests from the general to the particular: no operation was ever chosen, the converter is
// missing, or the last negotiation broke off. The later steps rely on this and use m_converter
// without a test.
CMError_t CCMCodec::RequireNegotiated() {
    if (m_operation == kNone) return Fail(kCMInvalidOperation, "Invalid Codec operation\n");
    if (EncodesOrDecodes() && !m_converter) return Fail(kCMNoTransmogrifier, kMissingConverter);
    return m_negotiated ? kCMSuccess : Fail(kCMNotReady, "Codec Not Ready\n");
}

CMError_t CCMCodec::Run(IBufferDescriptor* in, IBufferDescriptor* out, IBufferDescriptor* metadata) {
    if (m_operation == kEncode) return Encode(in, out, metadata);
    if (m_operation == kDecode) return Decode(in, out, metadata);
    // RequireNegotiated has ruled out kNone, so what remains is extraction.
    return m_operation == kInsertMetaData ? Insert(in, out) : Extract(in, out);
}

CMError_t CCMCodec::Encode(IBufferDescriptor* picture, IBufferDescriptor* frame, IBufferDescriptor* metadata) {
    if (const CMError_t error = ConvertForCodec(picture)) return error;
    if (const CMError_t error = EncodeFrame(m_intermediate.Get(), frame)) return Fail(error, kEncodeFailed);
    // Metadata goes into the finished frame, so it has to follow EncodeFrame. If the codec does
    // not support it, a message is written and the encoding still counts as a success.
    return metadata ? Insert(metadata, frame) : kCMSuccess;
}

CMError_t CCMCodec::Decode(IBufferDescriptor* frame, IBufferDescriptor* picture, IBufferDescriptor* metadata) {
    // Run on the destination, the forward step says where the codec is to write.
    if (const CMError_t error = ConvertForCodec(picture)) return error;
    if (const CMError_t error = DecodeFrame(frame, m_intermediate.Get())) return Fail(error, "Decode frame failed.\n");
    // An error in the metadata ends the call before the picture is converted back. Missing support
    // is no error here, so the picture is still delivered.
    if (const CMError_t error = metadata ? Extract(frame, metadata) : kCMSuccess) return error;
    return Check(m_converter->TransformCodecOuputToUncompressed(m_intermediate.Get(), picture),
                 "Transform codec output to uncompressed could not be done.\n");
}

CMError_t CCMCodec::ConvertForCodec(IBufferDescriptor* picture) {
    return Check(m_converter->TransformUncompressedToCodecInput(picture, &*m_intermediate),
                 "Transform uncompressed to codec input could not be done.\n");
}

CMError_t CCMCodec::InsertIntoCopy(IBufferDescriptor* metadata, IBufferDescriptor* source,
                                   IBufferDescriptor* destination) {
    if (m_insertsInPlace) return Fail(kCMInvalidOperation, kNotWithThreeBuffers);
    const void* from = ParameterOr<void*>(*source, key::kBuffer);
    void* to = ParameterOr<void*>(*destination, key::kBuffer);
    const auto size = ParameterOr<unsigned>(*source, key::kBufferSize);
    // Equal sizes pass: a source of 100 bytes fits a destination of 100 and is refused by one of
    // 99. Nothing has been copied yet at this point.
    if (size > ParameterOr<unsigned>(*destination, key::kBufferSize)) {
        return Fail(kCMInvalidArgument, "Compressed buffer size is less to hold the compressed data\n");
    }
    if (!from || !to) return Fail(kCMInvalidArgument, kMissingBuffer);
    // The two buffers may overlap or be the same one, which memmove allows.
    std::memmove(to, from, size);
    // Unlike the default of Insert, missing support is an error here. The destination already
    // holds the copied frame by then.
    return Insert(metadata, destination, kCMInvalidOperation);
}

CMError_t CCMCodec::Insert(IBufferDescriptor* metadata, IBufferDescriptor* frame, CMError_t ifUnsupported) {
    return CheckMetaData(InsertMetaData(metadata, frame), "Insert Meta Data Not Supported.\n", ifUnsupported);
}

CMError_t CCMCodec::Extract(IBufferDescriptor* frame, IBufferDescriptor* metadata) {
    return CheckMetaData(ExtractMetaData(frame, metadata), "Extract Meta Data Not Supported.\n", kCMSuccess);
}

// Sorts the results of the metadata hooks. An invalid argument is reported as a missing buffer,
// and missing support is reported but answered with ifUnsupported, which may be kCMSuccess. Other
// results pass through without a message.
CMError_t CCMCodec::CheckMetaData(CMError_t result, const char* unsupportedMessage, CMError_t ifUnsupported) {
    if (result == kCMInvalidArgument) return Fail(result, kMissingBuffer);
    return result == kCMNotSupported ? Fail(ifUnsupported, unsupportedMessage) : result;
}

// Capabilities

CMError_t CCMCodec::IterateCDFInternal(IDataFormat** cursor) {
    return Guarded([&] {
        // The list is built on first use. If the host gives no factory, m_capabilities stays null,
        // the call answers kCMNotInitialized, and the next call tries again.
        if (!m_capabilities) InitCompressedCapabilities();
        return m_capabilities ? m_capabilities->iterate_cdf(cursor) : kCMNotInitialized;
    });
}

void CCMCodec::InitCompressedCapabilities() {
    if (!m_capabilities) {
        CMCodecCaps_t caps;
        QueryCapabilities(&caps);
        ZEFPtr<IZEFComponentFactory> factory;
        if (!m_host || factory.QueryFrom(*m_host) != kZEFSuccess) {
            WriteMessage(_zefDebugLevel::kError, "CMCodec : Error getting component factory\n");
            return;
        }
        // A codec counts as decoder or encoder when the matching map has entries: a filled
        // decodeMap with an empty encodeMap passes true and then false.
        m_capabilities = std::make_unique<compression_capabilities>(*factory, caps.compressed, caps.codecId,
                                                                    !caps.decodeMap.empty(), !caps.encodeMap.empty());
    }
    // Runs on every call, also when the object exists already, so a repeated call can complete the
    // list. A failure is reported, but the object stays and can still be iterated.
    if (!m_capabilities->process_comp_capabilities()) {
        WriteMessage(_zefDebugLevel::kError, "CMCodec : Error creating CDF list\n");
    }
}

}  // namespace quarn
