/*
 * Turns a codec's table rows into host data formats and finds the row again from such a format.
 * The constructor indexes the rows by RowKey. The first iterate_cdf call runs
 * process_comp_capabilities, which passes rows or their resized copies to process_comp_info, where
 * each becomes a format, gets its codec identifiers and joins m_list. get_comp_info_from_cdf goes
 * the other way with the same key. Rows marked kFromStoredSize stand for several sizes, so both
 * directions use create_and_modify_comp_info for them.
 */
#include "codec_manager/compression_capabilities.h"

#include "zef/format_properties.h"

namespace quarn {
namespace {

constexpr auto kFromStoredSize = DF_SignalStandard_t::kFromStoredSize;

// Puts the code above the low 11 bits, so the map sorts by code and then by standard: code 1000
// with standard 3 gives 1000 * 2048 + 3 = 2048003. Keys stay distinct while the code is below 2^21
// and the standard lies between 0 and 2047.
uint64_t RowKey(uint32_t vcID, DF_SignalStandard_t standard) { return uint64_t{vcID << 11} + int32_t(standard); }

}  // namespace

compression_capabilities::compression_capabilities(IZEFComponentFactory& factory, std::span<const CompInfo_t> table,
                                                   const _zefUID& codecId, bool canDecode, bool canEncode)
    : m_factory(ZEFPtr<IZEFComponentFactory>::Share(&factory)),
      m_codecId(codecId),
      m_canDecode(canDecode),
      m_canEncode(canEncode) {
    // emplace leaves an existing key alone, which is how the first of two equal rows wins.
    for (const CompInfo_t& row : table) m_rows.emplace(RowKey(row.vcID, row.signalStandard), &row);
}

bool compression_capabilities::process_comp_capabilities() {
    if (!m_canDecode && !m_canEncode) return false;
    for (const auto& [rowKey, row] : m_rows) {
        std::vector<SharedRow> offered;
        if (row->signalStandard == kFromStoredSize) {
            spawn_comp_info_from_raster_grouped(row, offered);
        } else {
            // Without the blank deleter, the last SharedRow would delete a row that the table
            // owns.
            offered.emplace_back(row, blank_deleter);
        }
        for (const SharedRow& format : offered) {
            if (!process_comp_info(format.get())) return false;
        }
    }
    return true;
}

bool compression_capabilities::process_comp_info(const CompInfo_t* row) {
    // create_cdf hands over its reference, and Adopt takes it without counting another.
    const auto format = ZEFPtr<IDataFormat>::Adopt(create_cdf(row));
    if (!format) return false;
    const auto node = InterfaceOf<IListNodeDF>(*format);
    node->SetDecoderUID(get_codec_uid(row, CodecOperation_t::kDecode));
    node->SetEncoderUID(get_codec_uid(row, CodecOperation_t::kEncode));
    return m_list.add_cdf(format.Get()) == kZEFSuccess;
}

IDataFormat* compression_capabilities::create_cdf(const CompInfo_t* row) const {
    ZEFPtr<IDataFormat> format;
    ZEFPtr<IAccess> access;
    if (format.CreateFrom(*m_factory, PlenkCompID_CompressedDataFormat) != kZEFSuccess) return nullptr;
    if (access.QueryFrom(*format) != kZEFSuccess || !access) return nullptr;
    // The properties must be written between these two calls, so that the format is writable while
    // it is filled and read-only once it leaves.
    access->MakeWritable();
    WriteProperties(*format, *row);
    access->MakeReadOnly();
    return format.Detach();
}

CMError_t compression_capabilities::iterate_cdf(IDataFormat** cursor) {
    if (!m_iterated) process_comp_capabilities();
    // Set whatever the build returned, so iteration starts it only once and later calls walk the
    // same list.
    m_iterated = true;
    switch (m_list.iterate_cdf(cursor)) {
        case kZEFSuccess: return kCMSuccess;
        case kZEFNothing: return kCMNoMoreFormats;
        default: return kCMInvalidArgument;
    }
}

compression_capabilities::SharedRow compression_capabilities::get_comp_info_from_cdf(IDataFormat* format) const {
    unsigned vcID = 0;
    if (format->GetParameter(key::kvcID, &vcID) != kCMSuccess) return {};
    const auto standard = ParameterOr<DF_SignalStandard_t>(*format, key::kSignalStandard);
    const auto entry = m_rows.find(RowKey(vcID, standard));
    // A standard equal to the zero value is refused even if a row has that key.
    if (standard == DF_SignalStandard_t{} || entry == m_rows.end()) return {};
    if (standard != kFromStoredSize) return {entry->second, blank_deleter};

    unsigned width = 0;
    unsigned height = 0;
    if (format->GetParameter(key::kStoredWidth, &width) == kCMSuccess)
        format->GetParameter(key::kStoredHeight, &height);
    return create_and_modify_comp_info(entry->second, width, height);
}

std::shared_ptr<CompInfo_t> compression_capabilities::copy_comp_info(const CompInfo_t* row) {
    auto copy = std::make_shared<CompInfo_t>(*row);
    copy->compressionTypeLabel = CompInfo_t::MakeLabel(row->compressionTypeLabel.data());
    copy->compressionFamily = CompInfo_t::MakeLabel(row->compressionFamily.data());
    return copy;
}

std::shared_ptr<CompInfo_t> compression_capabilities::create_and_modify_comp_info(const CompInfo_t* row, unsigned width,
                                                                                  unsigned height) const {
    if (width % 2 != 0) return {};
    auto resized = copy_comp_info(row);
    resized->sampledWidth = resized->storedWidth = resized->displayWidth = width;
    resized->sampledHeight = resized->storedHeight = resized->displayHeight = height;
    // A row with no stored area gives nothing to scale from and keeps its rate. From 1920x1080 to
    // 3840x2160 the ratio is 8294400 / 2073600 = 4, so a rate of 50000000 becomes 200000000.
    if (const uint32_t area = row->storedWidth * row->storedHeight) {
        const double ratio = double(width * height) / area;
        resized->maxBitRate = uint32_t(uint64_t(row->maxBitRate * ratio));
    }
    return resized;
}

void compression_capabilities::spawn_comp_info_from_raster_grouped(const CompInfo_t* row,
                                                                   std::vector<SharedRow>& spawned) const {
    // Replaces whatever the vector held. The copies come from a virtual call, so a derived class
    // can adjust them without overriding this list of sizes.
    spawned = {create_and_modify_comp_info(row, 2048, 1080), create_and_modify_comp_info(row, 3840, 2160),
               create_and_modify_comp_info(row, 4096, 2160)};
}

_zefUID compression_capabilities::get_codec_uid(const CompInfo_t* /*row*/, CodecOperation_t operation) const {
    // A direction that the codec lacks gets the null identifier: a codec that only decodes names
    // zefUID_NULL as the encoder of its formats.
    const bool able = (operation == CodecOperation_t::kEncode && m_canEncode) ||
                      (operation == CodecOperation_t::kDecode && m_canDecode);
    return able ? m_codecId : zefUID_NULL;
}

}  // namespace quarn
