// The stand-in host's data formats.
#pragma once

#include "host/property_bag.h"
#include "zef/codec_interfaces.h"
#include "zef/format_records.h"

namespace quarn::host {

class DataFormat : public PropertyBag<IDataFormat, IAccess, IListNodeDF> {
public:
    explicit DataFormat(IDataFormatType_t kind = IDataFormatType_t::kVideo) : m_kind(kind) {}

    IDataFormat* Clone() override;
    /// The destination must be one of this host's formats. It is overwritten even when read-only.
    ZEFResult CopyTo(IDataFormat* destination) override;
    IDataFormatType_t GetKind() override { return m_kind; }

    ZEFResult MakeReadOnly() override { return Assign(m_readOnly, true); }
    ZEFResult MakeWritable() override { return Assign(m_readOnly, false); }

    ZEFResult SetNext(IListNodeDF* next) override { return Assign(m_next, ZEFPtr<IListNodeDF>::Share(next)); }
    ZEFResult GetNext(IListNodeDF** next) override;
    ZEFResult SetEncoderUID(const _zefUID& encoder) override { return Assign(m_encoder, encoder); }
    ZEFResult GetEncoderUID(_zefUID* encoder) override { return Assign(*encoder, m_encoder); }
    ZEFResult SetDecoderUID(const _zefUID& decoder) override { return Assign(m_decoder, decoder); }
    ZEFResult GetDecoderUID(_zefUID* decoder) override { return Assign(*decoder, m_decoder); }

private:
    template <class T>
    static ZEFResult Assign(T& target, const T& value) {
        target = value;
        return kZEFSuccess;
    }

    IDataFormatType_t m_kind;
    ZEFPtr<IListNodeDF> m_next;
    _zefUID m_encoder{};
    _zefUID m_decoder{};
};

/// A compressed format that says nothing else yet.
ZEFPtr<DataFormat> MakeCompressedFormat();

ZEFPtr<DataFormat> MakeFormat(const CompInfo_t& info);
ZEFPtr<DataFormat> MakeFormat(const UncompInfo_t& info);

/// Full-size 8-bit Rec.601 Cb Y Cr Y pictures of exactly the lines that the format stores, top to bottom.
UncompInfo_t PlainPictureFormat(const CompInfo_t& compressed);

}  // namespace quarn::host
