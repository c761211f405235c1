// A host's picture buffer of exactly the size that its format needs. AddressSanitizer guards its ends, the padding of
// its rows and the gap between its fields.
#pragma once

#include "fuzz/guarded_rows.h"
#include "host/buffer_descriptor.h"
#include "zef/format_records.h"

namespace quarn::fuzz {

/// What the host is free to choose about a buffer, in bytes.
struct Spacing {
    size_t padding = 0;
    size_t gap = 0;
    size_t misalignment = 0;
};

class HostPicture {
public:
    /// Its rows hold `pattern`, over and over.
    HostPicture(const UncompInfo_t& format, const Spacing& spacing, std::span<const uint8_t> pattern);

    /// The truth about it.
    host::Buffer Describe() const { return {m_rows.Data(), m_rows.Size(), m_pitch, m_gap}; }

    /// The rows without what lies between them.
    Bytes Contents() const { return m_rows.Contents(); }

private:
    std::vector<Row> LayOutRows(const UncompInfo_t& format) const;

    size_t m_pitch;
    size_t m_gap;
    GuardedRows m_rows;
};

}  // namespace quarn::fuzz
