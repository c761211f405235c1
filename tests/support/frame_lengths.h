// Frames whose headers may claim more than their callers vouch for, on codecs set up for 525-line DV25 4:1:1 or DV50.
// Each lies in a heap block of exactly its length, so that AddressSanitizer sees a read past it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "dv/format/dv_error.h"
#include "support/guarded_buffer.h"

namespace quarn {

struct FrameLengthCase {
    const char* what;
    bool fiftyMbpsSetUp;
    bool fiftyMbpsFrame;  ///< Encoded at 50 Mb/s, and otherwise at 25.
    size_t bytes;         ///< Of the block that holds the frame, which is cut to this length.
    bool stated;          ///< Whether the caller says how long the block is.
    std::vector<std::pair<size_t, uint8_t>> changes;
    int result;
};

/// The source type of a 50 Mb/s frame, where a 25 Mb/s one says 0.
inline const std::pair<size_t, uint8_t> kClaimsTwoChannels{451, 0xC4};
/// An application that is neither consumer nor professional, so that the frame names no sampling.
inline const std::pair<size_t, uint8_t> kNoSampling{4, 0xFB};

/// The rows of one set-up run in order on one codec, each with a picture of its own.
inline const FrameLengthCase kFrameLengthCases[] = {
    {"shorter than its header", false, false, 451, true, {}, kDVInvalidHeader},
    {"a stated length a byte short", false, false, 119999, true, {}, kDVInvalidHeader},
    {"claims two channels, with a length", false, false, 120000, true, {kClaimsTwoChannels}, kDVInvalidHeader},
    {"claims two channels, without a length", false, false, 120000, false, {kClaimsTwoChannels}, kDVInvalidHeader},
    {"an unknown application", false, false, 120000, true, {kNoSampling}, kDVUnknownColorSpace},
    {"that, and a wrong last identifier", false, false, 120000, true, {kNoSampling, {119922, 0}}, kDVInvalidHeader},
    {"honest, without a length", false, false, 120000, false, {}, kDVSuccess},
    {"honest, with its length", false, false, 120000, true, {}, kDVSuccess},
    {"50 Mb/s, with its length", false, true, 240000, true, {}, kDVSuccess},
    // The bound is the negotiated frame, and not that of the frame before.
    {"50 Mb/s, without a length, after one with it", false, true, 240000, false, {}, kDVInvalidHeader},
    {"50 Mb/s, without a length", true, true, 240000, false, {}, kDVSuccess},
    {"25 Mb/s, without a length", true, false, 120000, false, {}, kDVSuccess},
};

/// The case's frame in a block of its own length, cut from a whole one.
inline std::vector<uint8_t> LaidOut(const FrameLengthCase& test, const std::vector<uint8_t>& whole) {
    std::vector<uint8_t> frame(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(test.bytes));
    for (const auto& [offset, byte] : test.changes) frame[offset] = byte;
    return frame;
}

/// Runs the rows through one road to the frame codec, given whole frames of each rate and the pictures that they
/// decode to. `setUp(fiftyMbps)` negotiates, and `decode(frame, length, picture)` returns the frame codec's code, a
/// length of 0 being unstated.
template <class SetUp, class Decode>
void RunFrameLengthCases(const std::vector<uint8_t> (&frames)[2], const std::vector<uint8_t> (&pictures)[2],
                         SetUp setUp, Decode decode) {
    for (const bool fiftyMbps : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(setUp(fiftyMbps));
        for (const FrameLengthCase& test : kFrameLengthCases) {
            if (test.fiftyMbpsSetUp != fiftyMbps) continue;
            SCOPED_TRACE(test.what);
            std::vector<uint8_t> frame = LaidOut(test, frames[test.fiftyMbpsFrame]);
            const std::vector<uint8_t>& expected = pictures[test.fiftyMbpsFrame];
            GuardedBuffer picture(expected.size());
            const unsigned length = test.stated ? static_cast<unsigned>(frame.size()) : 0;
            EXPECT_EQ(decode(frame.data(), length, picture.Span()), test.result);
            const std::vector<uint8_t> decoded(picture.Span().begin(), picture.Span().end());
            EXPECT_TRUE(test.result ? GuardedBuffer::Untouched(decoded) : decoded == expected);
            EXPECT_TRUE(picture.GuardsIntact());
        }
    }
}

}  // namespace quarn
