/*
 * Computes the look-up tables of code groups at compile time. Gather collects up to three codes
 * from a window, and MakeCodeGroups runs it on every prefix of up to eleven bits, then on each
 * sixteen-bit window that begins with a long code.
 */
#include "dv/segment/code_groups.h"

#include "dv/segment/decode_tables.h"

namespace quarn::parsing {
namespace {

/// The group within the first `bits` of sixteen. Returns its length.
constexpr int Gather(uint16_t window, int bits, CodeGroup& group) {
    group = {{1, 1, 1}, 1, 0, 0, 0};
    int length = 0;
    int advance = 0;
    for (int count = 0;; ++count) {
        const LutEntry code = LookUpCode(window << length);
        // The bits shifted in are zeros, so a code counts only if it ends within `bits`.
        if (length + code.length > bits) return length;
        if (code.run == kEndOfBlockEntry.run) return length + code.length + CodeGroups::kEndsBlock;
        if (count == 3) return length;

        length += code.length;
        advance += code.run + 1;
        const int magnitude = code.amplitude < 0 ? -code.amplitude : code.amplitude;
        // Codes enter at the last slot and push the others forward. A single code with a run of 2
        // gives advances 1, 1, 3; a second one with a run of 0 makes them 1, 3, 4.
        group = {{group.advance[1], group.advance[2], uint8_t(advance)},
                 uint8_t(magnitude > group.peak ? magnitude : group.peak),
                 group.second,
                 int8_t(group.last),
                 code.amplitude};
    }
}

constexpr CodeGroups MakeCodeGroups() {
    CodeGroups tables{};
    for (int bits = 0; bits <= CodeGroups::kIndexBits; ++bits) {
        for (int prefix = 0; prefix < 1 << bits; ++prefix) {
            const int index = 1 << bits | prefix;
            tables.lengths[index] = Gather(prefix << (kLongestCodeBits - bits), bits, tables.groups[index]);
        }
    }
    for (int window = CodeGroups::kFirstLongWindow, index = CodeGroups::kPrefixes; window < 0x10000;
         ++window, ++index) {
        const int length = LookUpCode(window).length;
        // The 32 windows that share their first eleven bits write the same entry: 0xFA00 to 0xFA1F
        // all go to 2000 + 2048 = 4048.
        tables.lengths[CodeGroups::FullIndex(uint64_t(window) << (64 - kLongestCodeBits))] = length;
        Gather(window, length, tables.groups[index]);
    }
    return tables;
}

}  // namespace

alignas(64) constexpr CodeGroups kCodeGroups = MakeCodeGroups();

}  // namespace quarn::parsing
