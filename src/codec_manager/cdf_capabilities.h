// A list of the host's compressed data formats, in the order they came, with an index by format code and signal
// standard and another by format code and stored size, for the formats that have no fixed raster.
#pragma once

#include <map>
#include <utility>

#include "zef/codec_interfaces.h"
#include "zef/zef_ptr.h"

namespace quarn {

/// A format that is not a list node makes an operation throw kZEFNullPointer and leaves the list as it was.
class cdf_capabilities {
public:
    using SizeKey = std::pair<unsigned, unsigned>;

    static unsigned Hash(unsigned vcID, DF_SignalStandard_t standard) { return vcID << 11 | unsigned(standard); }
    static SizeKey Hash(unsigned vcID, unsigned short width, unsigned short height) {
        return {vcID, unsigned{width} << 16 | height};
    }

    /// Appends a clone. A format that is there already only gains the encoder or decoder that it lacks.
    ZEFResult add_cdf(IDataFormat* format);
    unsigned count_cdf() const { return m_byStandard.size() + m_bySize.size(); }

    /// Steps the cursor, which carries its place as a link to the next format. kZEFNothing after the last.
    ZEFResult iterate_cdf(IDataFormat** cursor) const;

    /// Overwrites *out, or makes it a new format when it is null. kZEFNothing when there is none such.
    ZEFResult query_cdf(unsigned vcID, DF_SignalStandard_t standard, IDataFormat** out) const;
    ZEFResult query_cdf(unsigned vcID, unsigned short width, unsigned short height, IDataFormat** out) const;

    /// The component that does the operation on a format, or zefUID_NULL.
    _zefUID query_id(unsigned vcID, DF_SignalStandard_t standard, CodecOperation_t operation) const;
    _zefUID query_id(unsigned vcID, unsigned short width, unsigned short height, CodecOperation_t operation) const;
    _zefUID query_id(IDataFormat* format, CodecOperation_t operation) const;

private:
    template <class Key>
    using Index = std::map<Key, ZEFPtr<IListNodeDF>>;

    template <class Key>
    void add_cdf(IDataFormat& format, Key key, Index<Key>& index);

    Index<unsigned> m_byStandard;
    Index<SizeKey> m_bySize;
    ZEFPtr<IListNodeDF> m_head;
    ZEFPtr<IListNodeDF> m_tail;
};

}  // namespace quarn
