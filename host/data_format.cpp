/*
 * Copies data formats, walks their list links and builds them from plain records. The makers each
 * start from a new object and set the compressed flag first; given a record, they let
 * WriteProperties add the rest. PlainPictureFormat stays with records and derives a picture layout
 * from a compressed format.
 */
#include "host/data_format.h"

#include "zef/format_properties.h"

namespace quarn::host {

// The caller receives the one reference that Make created and has to release it.
IDataFormat* DataFormat::Clone() {
    auto clone = Make<DataFormat>();
    CopyTo(clone.Get());
    return clone.Detach();
}

ZEFResult DataFormat::CopyTo(IDataFormat* destination) {
    auto* copy = dynamic_cast<DataFormat*>(destination);
    if (!copy) return kZEFInvalidArgument;
    // The read-only mark travels with the values, so a clone of a read-only format is read-only
    // too.
    copy->m_values = m_values;
    copy->m_readOnly = m_readOnly;
    copy->m_kind = m_kind;
    copy->m_encoder = m_encoder;
    copy->m_decoder = m_decoder;
    // Only the link is copied: the copy points at the same following node, and the rest of the
    // list is shared.
    copy->m_next = m_next;
    return kZEFSuccess;
}

// The temporary pointer takes a reference of its own, which Detach passes to the caller. At the
// end of the list the caller gets null and kZEFNothing.
ZEFResult DataFormat::GetNext(IListNodeDF** next) {
    *next = ZEFPtr(m_next).Detach();
    return *next ? kZEFSuccess : kZEFNothing;
}

ZEFPtr<DataFormat> MakeCompressedFormat() {
    auto format = Make<DataFormat>();
    format->SetParameter(key::kIsCompressed, _zefBool::kTrue);
    return format;
}

ZEFPtr<DataFormat> MakeFormat(const CompInfo_t& info) {
    auto format = MakeCompressedFormat();
    WriteProperties(*format, info);
    return format;
}

ZEFPtr<DataFormat> MakeFormat(const UncompInfo_t& info) {
    auto format = Make<DataFormat>();
    format->SetParameter(key::kIsCompressed, _zefBool::kFalse);
    WriteProperties(*format, info);
    return format;
}

UncompInfo_t PlainPictureFormat(const CompInfo_t& compressed) {
    using enum DF_BufferFieldOrder_t;
    return {.colorSpace = DF_ColorSpace_t::kYCbCr601,
            .componentOrder = DF_ColorComponentOrder_t::kCbYCrY,
            .chromaSubSampling = DF_ChromaSubSampling_t::k422,
            .resolution = DF_Resolution_t::kFull,
            .signalStandard = compressed.signalStandard,
            .componentType = DF_ComponentType_t::kUChar,
            .componentRange = DF_ComponentRangeType_t{1},
            .fieldOrder = compressed.numFields == 1 ? kProgressive : kInterleavedLower,
            .lineOrientation = DF_BufferLineOrientation_t{1},
            .rasterGeometry = DF_RasterGeometryType_t::kStored,
            .isAlphaPresent = _zefBool::kFalse,
            .bufferAlignment = 16,
            .isAlpha0Transparent = _zefBool::kUnset};
}

}  // namespace quarn::host
