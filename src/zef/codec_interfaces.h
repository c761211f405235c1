// The interfaces of the host's codec manager: data formats, buffers, and what a codec offers.
#pragma once

#include "zef/parameter_keys.h"
#include "zef/typed_parameters.h"

namespace quarn {

class IDataFormat : public ICMUnknown {
public:
    static constexpr _zefUID kIID = IID_IDataFormat;

    /// A clone or copy of a list node carries the node's link to its successor.
    virtual IDataFormat* Clone() = 0;
    virtual ZEFResult CopyTo(IDataFormat* destination) = 0;
    virtual IDataFormatType_t GetKind() = 0;
};

class IBufferDescriptor : public ICMUnknown {
public:
    static constexpr _zefUID kIID = IID_IBufferDescriptor;
};

class IAccess : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IAccess;

    virtual ZEFResult MakeReadOnly() = 0;
    virtual ZEFResult MakeWritable() = 0;
};

/// A data format as a member of a list, with the components that encode and decode it.
class IListNodeDF : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_IListNodeDF;

    virtual ZEFResult SetNext(IListNodeDF* next) = 0;
    /// kZEFNothing at the end of the list.
    virtual ZEFResult GetNext(IListNodeDF** next) = 0;
    virtual ZEFResult SetEncoderUID(const _zefUID& encoder) = 0;
    virtual ZEFResult GetEncoderUID(_zefUID* encoder) = 0;
    virtual ZEFResult SetDecoderUID(const _zefUID& decoder) = 0;
    virtual ZEFResult GetDecoderUID(_zefUID* decoder) = 0;
};

class ICodec : public ICMUnknown {
public:
    static constexpr _zefUID kIID = IID_ICodec;

    /// A compressed input chooses decoding, a compressed output encoding.
    virtual CMError_t SetInputOutputDataFormats(IDataFormat* in, IDataFormat* out) = 0;
    /// Converts one frame.
    virtual CMError_t Execute(IBufferDescriptor* in, IBufferDescriptor* out) = 0;

    /// The compressed formats, one a call. A null cursor receives a new format; later calls overwrite that one.
    virtual CMError_t IterateCDF(IDataFormat** cursor) = 0;
    virtual CMError_t IterateSourceUDF(IDataFormat* compressed, IDataFormat** cursor) = 0;
    virtual CMError_t IterateDestinationUDF(IDataFormat* compressed, IDataFormat** cursor) = 0;

    // For codecs that look at more than one frame.
    virtual CMError_t Execute(IBufferDescriptor*, IBufferDescriptor*, IBufferDescriptor*, IBufferDescriptor*,
                              IBufferDescriptor*, IBufferDescriptor*, unsigned) = 0;
    virtual CMError_t ExecuteStream(IBufferDescriptor* in, IBufferDescriptor* out) = 0;
    virtual CMError_t Preset(IBufferDescriptor* buffer, IDataFormat* format) = 0;
    virtual CMError_t FlushBuffers(IBufferDescriptor* out) = 0;
};

/// The codec's own result codes, which say more than a CMError_t.
class ICMDebug : public IZEFUnknown {
public:
    static constexpr _zefUID kIID = IID_ICMDebug;

    virtual CMError_t GetLastCodecError(int* code) = 0;
    virtual CMError_t GetCodecErrorString(int code, char* buffer, unsigned size) = 0;
};

}  // namespace quarn
