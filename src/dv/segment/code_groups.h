// Reading a code must wait for the length of the one before, and that wait is most of a decoder's time. These tables
// give up to three codes at each look-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dv/segment/code_list.h"

namespace quarn::parsing {

/// The coefficients of the whole codes within some bits, up to an end-of-block code. Where there are fewer than three
/// the first slots hold a zero for the first position that follows, so all three can be stored in turn.
struct CodeGroup {
    std::array<uint8_t, 3> advance;  ///< From the position before the group.
    uint8_t peak;                    ///< The largest magnitude, and at least 1.
    int8_t first;
    int8_t second;
    int16_t last;
};

struct CodeGroups {
    static constexpr int kIndexBits = 11;
    /// Added to the length of a group that ends its block. No range holds that many bits.
    static constexpr int kEndsBlock = 0x4000;

    /// Sixteen bits from here on begin with a code longer than the index.
    static constexpr int kFirstLongWindow = 0xFA00;
    static constexpr int kPrefixes = 2 << kIndexBits;

    /// By a one followed by the next 0 to kIndexBits bits. A long code's length is known from its beginning.
    std::array<uint16_t, kPrefixes> lengths;
    /// The same, but empty for the long codes; they follow, by all their sixteen bits.
    std::array<CodeGroup, kPrefixes + 0x10000 - kFirstLongWindow> groups;

    static constexpr size_t PrefixIndex(uint64_t window, int bits) { return (window >> 1 | 1ull << 63) >> (63 - bits); }
    static constexpr size_t FullIndex(uint64_t window) { return (window >> (64 - kIndexBits)) + kPrefixes / 2; }

    const CodeGroup& GroupAt(uint64_t window) const {
        const size_t first = window >> (64 - kLongestCodeBits);
        const size_t ifLong = first - kFirstLongWindow + kPrefixes;
        // The hint asks for a conditional move.
        return groups[__builtin_expect_with_probability(first >= kFirstLongWindow, true, 0.5) ? ifLong
                                                                                              : FullIndex(window)];
    }
};

extern const CodeGroups kCodeGroups;

}  // namespace quarn::parsing
