// A host's picture buffer of exactly the size that its format needs. AddressSanitizer guards its ends, the padding of
// its rows and the gap between its fields.
#pragma once

#include <memory>
#include <span>

#include "fuzz/choices.h"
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
    host::Buffer Describe() const { return {m_data, m_size, m_pitch, m_gap}; }

    /// The rows without what lies between them.
    Bytes Contents() const;

private:
    void LayOutRows(const UncompInfo_t& format, size_t padding);
    void GuardSpaces() const;

    struct Row {
        size_t offset;
        size_t bytes;
    };

    std::vector<Row> m_rows;
    std::unique_ptr<uint8_t[]> m_memory;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pitch = 0;
    size_t m_gap = 0;
};

}  // namespace quarn::fuzz
