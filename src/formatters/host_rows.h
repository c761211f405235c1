// Where the writers that take planes put their rows.
#pragma once

#include <cstddef>
#include <optional>

#include "formatters/output_request.h"
#include "zef/pixel_layout.h"

namespace quarn::output {

/// A place in a host picture. Only a two-plane picture has remainders.
struct HostRow {
    uint8_t* pixels = nullptr;
    uint8_t* remainders = nullptr;

    HostRow Moved(ptrdiff_t bytes, ptrdiff_t remainderBytes) const {
        return {pixels + bytes, remainders ? remainders + remainderBytes : nullptr};
    }
    HostRow Down(ptrdiff_t lines, ptrdiff_t pitch) const { return Moved(lines * pitch, lines * (pitch / 4)); }
};

/// The rows that a call asks for.
struct RowCall {
    HostRow dst;
    ptrdiff_t pitch;
    int pixelBytes;
    int shift;  ///< log2 of the factor by which the rows are thinned.
    unsigned firstRow;
    unsigned rowCount;
    OutPutFormattingStruct request;
};

/// The rows of a whole picture by number, as the writers of 10-bit 4:2:2 planes address them.
class PictureRows {
public:
    /// Empty for an unknown field order. The one-field orders are addressed as frames, and so is a call of one row.
    static std::optional<PictureRows> Of(const FormatterInfo_t& info, HostRow top, ptrdiff_t pitch, unsigned rowCount) {
        const FieldStorage storage = rowCount > 1 ? StorageOf(info.fieldOrder) : FieldStorage::kFrame;
        if (storage == FieldStorage::kUnknown) return std::nullopt;
        return PictureRows(info, top, pitch, storage);
    }

    HostRow operator[](ptrdiff_t row) const {
        if (!HoldsSeparateFields(m_storage)) return m_top.Down(row, m_pitch);
        const bool second = (row % 2 != 0) == (m_storage == FieldStorage::kUpperFirst);
        return (second ? m_top.Moved(m_secondField, m_secondField) : m_top).Down(row / 2, m_pitch);
    }

private:
    PictureRows(const FormatterInfo_t& info, HostRow top, ptrdiff_t pitch, FieldStorage storage)
        : m_top(top),
          m_pitch(pitch),
          m_secondField(PlaneBytes(info.frameHeight / 2, pitch, top.remainders != nullptr) + info.interFieldGap),
          m_storage(storage) {}

    HostRow m_top;
    ptrdiff_t m_pitch;
    ptrdiff_t m_secondField;
    FieldStorage m_storage;
};

}  // namespace quarn::output
