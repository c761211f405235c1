// Rows of a picture in a heap block. AddressSanitizer guards what lies before, between and behind them, so that a read
// or write outside the rows is a report.
#pragma once

#include <memory>
#include <new>
#include <span>

#include "fuzz/choices.h"

namespace quarn::fuzz {

struct Row {
    size_t offset;
    size_t bytes;
};

class GuardedRows {
public:
    /// The rows come in the order of their offsets, and hold `pattern`, over and over. Rows that overlap leave no space
    /// to guard.
    /// The rows start `misalignment` bytes after a 16-byte boundary.
    GuardedRows(std::vector<Row> rows, size_t misalignment, std::span<const uint8_t> pattern);

    uint8_t* Data() const { return m_data; }
    /// From the start of the first row to the end of the last.
    size_t Size() const { return m_rows.back().offset + m_rows.back().bytes; }
    /// The rows one after the other, without what lies between them.
    Bytes Contents() const;

private:
    struct Free {
        void operator()(uint8_t* memory) const { operator delete[](memory, kAlignment); }
    };
    static constexpr std::align_val_t kAlignment{16};
    /// A walk that takes the wrong step between fields can land far before or after the rows, beyond the allocator's
    /// own guard.
    static constexpr size_t kFarBytes = 1 << 20;

    void Guard(size_t misalignment) const;

    std::vector<Row> m_rows;
    std::unique_ptr<uint8_t[], Free> m_memory;
    uint8_t* m_data = nullptr;
};

/// Cb Y Cr Y rows that go from flat to full-scale noise, for pictures of any format.
Bytes RisingNoise();

}  // namespace quarn::fuzz
