// Publishes a codec's table of compressed formats as host data formats, ordered by format code and signal standard.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "codec_manager/cdf_capabilities.h"
#include "zef/format_records.h"
#include "zef/zef_ptr.h"

namespace quarn {

class compression_capabilities {
public:
    using SharedRow = std::shared_ptr<const CompInfo_t>;

    /// Keeps a reference on the factory, which every build of the list calls. The table must outlive this object. Of
    /// rows with the same code and standard, the first counts.
    compression_capabilities(IZEFComponentFactory& factory, std::span<const CompInfo_t> table, const _zefUID& codecId,
                             bool canDecode, bool canEncode);
    virtual ~compression_capabilities() = default;

    /// Adds the formats that the list lacks, up to the first that fails.
    bool process_comp_capabilities();
    bool process_comp_info(const CompInfo_t* row);
    /// A read-only format with one reference, or null.
    IDataFormat* create_cdf(const CompInfo_t* row) const;

    CMError_t iterate_cdf(IDataFormat** cursor);

    /// The row that a host format stands for, or nothing.
    SharedRow get_comp_info_from_cdf(IDataFormat* format) const;

    static std::shared_ptr<CompInfo_t> copy_comp_info(const CompInfo_t* row);
    /// A copy of another size, its peak bit rate scaled with the area; nothing for an odd width.
    virtual std::shared_ptr<CompInfo_t> create_and_modify_comp_info(const CompInfo_t* row, unsigned width,
                                                                    unsigned height) const;
    /// The sizes in which a row without a fixed raster is offered.
    virtual void spawn_comp_info_from_raster_grouped(const CompInfo_t* row, std::vector<SharedRow>& spawned) const;
    virtual _zefUID get_codec_uid(const CompInfo_t* row, CodecOperation_t operation) const;

    /// Lets a SharedRow point into the table.
    static void blank_deleter(const CompInfo_t*) {}

private:
    ZEFPtr<IZEFComponentFactory> m_factory;
    std::map<uint64_t, const CompInfo_t*> m_rows;
    cdf_capabilities m_list;
    _zefUID m_codecId;
    bool m_canDecode;
    bool m_canEncode;
    bool m_iterated = false;
};

}  // namespace quarn
