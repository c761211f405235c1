// The tables in which a codec states what it can do.
#pragma once

#include <span>

#include "zef/format_records.h"
#include "zef/identifiers.h"

namespace quarn {

/// Includes both ends.
struct RowRange {
    uint32_t first;
    uint32_t last;
};

/// Each of these compressed formats goes with each of these uncompressed ones.
struct FormatPairing {
    RowRange compressed;
    RowRange uncompressed;
};

struct CMCodecCaps_t {
    _zefUID codecId{};
    std::span<const CompInfo_t> compressed;
    std::span<const UncompInfo_t> uncompressed;
    std::span<const FormatPairing> encodeMap;
    std::span<const FormatPairing> decodeMap;
};

}  // namespace quarn
