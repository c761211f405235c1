/*
 * Puts all rows into one heap block with a poisoned megabyte on either side, poisons the spaces
 * between rows, then fills the rows from a repeating pattern. Contents() joins the rows again
 * without their spacing, so that pictures laid out differently can be compared. RisingNoise()
 * makes such a pattern.
 */
#include "fuzz/guarded_rows.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace quarn::fuzz {

GuardedRows::GuardedRows(std::vector<Row> rows, size_t misalignment, std::span<const uint8_t> pattern)
    : m_rows(std::move(rows)) {
    REQUIRE(!m_rows.empty());
    // kFarBytes is a multiple of 16, so the rows start exactly `misalignment` bytes past a
    // boundary.
    m_memory.reset(new (kAlignment) uint8_t[kFarBytes + misalignment + Size() + kFarBytes]);
    m_data = m_memory.get() + kFarBytes + misalignment;
    Guard(misalignment);

    // The position carries over from row to row: with a pattern of 10 bytes and rows of 6, the
    // second row takes bytes 6 to 9 and then 0 and 1. The pattern must not be empty.
    size_t next = 0;
    for (const Row& row : m_rows) {
        for (size_t done = 0; done < row.bytes;) {
            const size_t count = std::min(row.bytes - done, pattern.size() - next);
            std::memcpy(m_data + row.offset + done, &pattern[next], count);
            done += count;
            next = (next + count) % pattern.size();
        }
    }
}

void GuardedRows::Guard(size_t misalignment) const {
    ASAN_POISON_MEMORY_REGION(m_memory.get(), kFarBytes + misalignment);
    ASAN_POISON_MEMORY_REGION(m_data + Size(), kFarBytes);
    // A space can be gigabytes long, and is guarded at its ends.
    constexpr size_t kGuardBytes = 16 << 20;
    for (size_t row = 1; row < m_rows.size(); ++row) {
        const size_t begin = m_rows[row - 1].offset + m_rows[row - 1].bytes, end = m_rows[row].offset;
        // Sizes are unsigned, so the difference for overlapping rows would wrap to a huge space.
        if (end <= begin) continue;
        const size_t bytes = std::min(end - begin, kGuardBytes);
        ASAN_POISON_MEMORY_REGION(m_data + begin, bytes);
        // Up to 16 MiB, both calls cover the same whole space.
        ASAN_POISON_MEMORY_REGION(m_data + end - bytes, bytes);
    }
}

Bytes GuardedRows::Contents() const {
    // AddressSanitizer's memcpy is many times as fast as the memmove of std::copy.
    size_t total = 0;
    for (const Row& row : m_rows) total += row.bytes;
    Bytes contents(total);
    size_t at = 0;
    for (const Row& row : m_rows) {
        std::memcpy(&contents[at], m_data + row.offset, row.bytes);
        at += row.bytes;
    }
    return contents;
}

Bytes RisingNoise() {
    constexpr int kRowBytes = 1440, kRows = 98;
    std::minstd_rand random;
    Bytes pattern(kRows * kRowBytes);
    for (int i = 0; i < std::ssize(pattern); ++i) {
        const int x = i % kRowBytes, y = i / kRowBytes;
        // Of every 384 bytes in a row, 96 to 191 are 40 higher on odd rows, so the two fields
        // differ there.
        const int fieldDifference = x / 96 % 4 == 1 ? y % 2 * 40 : 0;
        // The noise range doubles every 11 rows: rows 0 to 10 add nothing, and rows 88 to 97 add 0
        // to 255, wrapping within the byte.
        pattern[i] = x / 6 + fieldDifference + random() % (1 << y / 11);
    }
    return pattern;
}

}  // namespace quarn::fuzz
