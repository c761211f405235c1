/*
 * Keeps clones of video formats in one linked list and finds them through two maps, one keyed by
 * signal standard and one by stored size. add_cdf picks the map; a new key appends a node, and a
 * known key is merged into its node. The queries build a key, Find the node, and let CopyNode hand
 * out a copy or ComponentFor read an identifier. A copy that was handed out also serves
 * iterate_cdf as its place in the list.
 */
#include "codec_manager/cdf_capabilities.h"

#include <optional>

namespace quarn {
namespace {

using enum CodecOperation_t;

constexpr DF_SignalStandard_t kNoStandard{};
constexpr auto kFromStoredSize = DF_SignalStandard_t::kFromStoredSize;

std::optional<cdf_capabilities::SizeKey> SizeKeyOf(IDataFormat& format, unsigned vcID) {
    unsigned width = 0;
    unsigned height = 0;
    if (format.GetParameter(key::kStoredWidth, &width) || format.GetParameter(key::kStoredHeight, &height)) return {};
    return cdf_capabilities::Hash(vcID, width, height);
}

// The pointer is borrowed from the index, which keeps the reference. Null means that the key is
// absent, and CopyNode and ComponentFor both accept that.
IListNodeDF* Find(const auto& index, const auto& key) {
    const auto entry = index.find(key);
    return entry != index.end() ? entry->second.Get() : nullptr;
}

// Metadata work goes to the component that handles the frame: insertion to the encoder, extraction
// to the decoder. A null node or any other operation gives zefUID_NULL.
_zefUID ComponentFor(IListNodeDF* node, CodecOperation_t operation) {
    _zefUID component = zefUID_NULL;
    if (!node) return component;
    if (operation == kEncode || operation == kInsertMetaData) node->GetEncoderUID(&component);
    if (operation == kDecode || operation == kExtractMetaData) node->GetDecoderUID(&component);
    return component;
}

// What is stored wins. The newcomer is asked for its node interface only when an identifier is
// lacking, and before the stored node is changed.
void Merge(IListNodeDF& stored, IDataFormat& newcomer) {
    const auto offered = [&](CodecOperation_t operation) {
        return ComponentFor(&*InterfaceOf<IListNodeDF>(newcomer), operation);
    };
    if (ComponentFor(&stored, kDecode) == zefUID_NULL) stored.SetDecoderUID(offered(kDecode));
    if (ComponentFor(&stored, kEncode) == zefUID_NULL) stored.SetEncoderUID(offered(kEncode));
}

ZEFResult CopyNode(IListNodeDF* node, IDataFormat** out) {
    if (!node) return kZEFNothing;
    ZEFPtr<IDataFormat> format;
    if (const ZEFResult error = format.QueryFrom(*node)) return error;
    // A copy that failed unnoticed would keep a walk in one place for ever.
    if (*out) return format->CopyTo(*out);
    *out = format->Clone();
    return *out ? kZEFSuccess : kZEFOutOfMemory;
}

}  // namespace

ZEFResult cdf_capabilities::add_cdf(IDataFormat* format) {
    if (!format) return kZEFNullPointer;
    if (format->GetKind() != IDataFormatType_t::kVideo) return kZEFInvalidArgument;
    const auto vcID = ParameterOr<unsigned>(*format, key::kvcID);
    const auto standard = ParameterOr(*format, key::kSignalStandard, kNoStandard);
    if (standard != kFromStoredSize) {
        add_cdf(*format, Hash(vcID, standard), m_byStandard);
        return kZEFSuccess;
    }
    const auto sizeKey = SizeKeyOf(*format, vcID);
    // Without both stored dimensions there is no key, so the format is turned away before anything
    // is cloned.
    if (!sizeKey) return kZEFNoStoredSize;
    add_cdf(*format, *sizeKey, m_bySize);
    return kZEFSuccess;
}

template <class Key>
void cdf_capabilities::add_cdf(IDataFormat& format, Key key, Index<Key>& index) {
    if (IListNodeDF* stored = Find(index, key)) return Merge(*stored, format);

    // The clone is taken and checked for the node interface first, so a throw here leaves the
    // index and the list as they were.
    const auto node = InterfaceOf<IListNodeDF>(*ZEFPtr<IDataFormat>::Adopt(format.Clone()));
    // The clone may bring along a link from the list that the newcomer belongs to.
    node->SetNext(nullptr);
    // The map insertion can throw for lack of memory, so it comes before the list is touched.
    index.emplace(key, node);
    if (m_tail) {
        m_tail->SetNext(node.Get());
    } else {
        m_head = node;
    }
    m_tail = node;
}

ZEFResult cdf_capabilities::iterate_cdf(IDataFormat** cursor) const {
    if (!cursor) return kZEFSuccess;
    if (!m_head) return kZEFNothing;
    // A cursor that holds nothing, or a format that is not video, starts the walk at the head. For
    // A and B, a null cursor becomes A, then B, and the next step ends the walk.
    if (!*cursor || (*cursor)->GetKind() != IDataFormatType_t::kVideo) return CopyNode(m_head.Get(), cursor);

    ZEFPtr<IListNodeDF> current;
    ZEFPtr<IListNodeDF> next;
    if (const ZEFResult error = current.QueryFrom(**cursor)) return error;
    if (const ZEFResult end = current->GetNext(next.Receive())) return end;
    return CopyNode(&*next, cursor);
}

ZEFResult cdf_capabilities::query_cdf(unsigned vcID, DF_SignalStandard_t standard, IDataFormat** out) const {
    if (!out) return kZEFNullPointer;
    // kFromStoredSize names no raster; such formats are in the other index and need the overload
    // with width and height.
    if (vcID == 0 || standard == kNoStandard || standard == kFromStoredSize) return kZEFInvalidArgument;
    return CopyNode(Find(m_byStandard, Hash(vcID, standard)), out);
}

ZEFResult cdf_capabilities::query_cdf(unsigned vcID, unsigned short width, unsigned short height,
                                      IDataFormat** out) const {
    if (!out) return kZEFNullPointer;
    if (vcID == 0) return kZEFInvalidArgument;
    return CopyNode(Find(m_bySize, Hash(vcID, width, height)), out);
}

_zefUID cdf_capabilities::query_id(unsigned vcID, DF_SignalStandard_t standard, CodecOperation_t operation) const {
    return ComponentFor(Find(m_byStandard, Hash(vcID, standard)), operation);
}

_zefUID cdf_capabilities::query_id(unsigned vcID, unsigned short width, unsigned short height,
                                   CodecOperation_t operation) const {
    return ComponentFor(Find(m_bySize, Hash(vcID, width, height)), operation);
}

_zefUID cdf_capabilities::query_id(IDataFormat* format, CodecOperation_t operation) const {
    if (!format) return zefUID_NULL;
    const auto vcID = ParameterOr<unsigned>(*format, key::kvcID);
    const auto standard = ParameterOr(*format, key::kSignalStandard, kNoStandard);
    if (standard == kNoStandard) return zefUID_NULL;
    if (standard != kFromStoredSize) return query_id(vcID, standard, operation);
    const auto sizeKey = SizeKeyOf(*format, vcID);
    return sizeKey ? ComponentFor(Find(m_bySize, *sizeKey), operation) : zefUID_NULL;
}

}  // namespace quarn
