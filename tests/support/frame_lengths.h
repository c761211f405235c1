// Frames whose headers may claim more than their callers vouch for, on a codec set up for 525-line DV25 4:1:1. Each
// lies in a heap block of exactly its length, so that AddressSanitizer sees a read past it.
#pragma once

#include <vector>

#include "dv/format/dv_error.h"

namespace quarn {

struct FrameLengthCase {
    const char* what;
    bool fiftyMbps;  ///< Encoded at 50 Mb/s, and otherwise as negotiated.
    size_t bytes;    ///< Of the block that holds the frame, which is cut to this length.
    bool stated;     ///< Whether the caller says how long the block is.
    bool claimsTwoChannels;
    int result;
};

inline constexpr FrameLengthCase kFrameLengthCases[] = {
    {"no length, and a header that claims two channels", false, 120000, false, true, kDVInvalidHeader},
    {"a stated length a byte short", false, 119999, true, false, kDVInvalidHeader},
    {"honest, without a length", false, 120000, false, false, kDVSuccess},
    {"honest, with its length", false, 120000, true, false, kDVSuccess},
    {"50 Mb/s, with its length", true, 240000, true, false, kDVSuccess},
    {"50 Mb/s, without a length", true, 240000, false, false, kDVInvalidHeader},
};

/// The case's frame in a block of its own length, cut from a whole one.
inline std::vector<uint8_t> LaidOut(const FrameLengthCase& test, const std::vector<uint8_t>& whole) {
    std::vector<uint8_t> frame(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(test.bytes));
    // The source type of a 50 Mb/s frame, where a 25 Mb/s one says 0.
    if (test.claimsTwoChannels) frame[451] = 0xC4;
    return frame;
}

}  // namespace quarn
