// Which rows of its planes each output row of a portable writer is made from, and where that row goes.
//
// 4:2:0 planes hold a frame, of which a call takes one field: every other line.
#pragma once

#include "formatters/host_rows.h"
#include "formatters/line_buffers.h"
#include "formatters/row_plan.h"

namespace quarn::portable {

using output::HostRow;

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

/// A row of luma bytes, and the rows of Cb, Cr pairs above and below it; these are the same where it has its own.
struct MixedRow {
    const uint8_t* y;
    const uint8_t* above;
    const uint8_t* below;
    HostRow dst;

    int CbSum(int pair) const { return above[2 * pair] + below[2 * pair]; }
    int CrSum(int pair) const { return above[2 * pair + 1] + below[2 * pair + 1]; }
};

/// The steps through mixed planes follow from the host's pitch, as if its pixels had two bytes.
class MixedRows {
public:
    MixedRows(const FormatterInfo_t& info, const RowCall& call, const uint8_t* y, const uint8_t* cbCr);

    int Count() const { return m_count; }
    int Pairs() const { return m_pairs; }
    MixedRow operator[](int row) const;

private:
    output::PlannedRow HalfSize(int row) const;
    output::PlannedRow QuarterSize(int row) const;

    RowCall m_call;
    const uint8_t* m_y;
    const uint8_t* m_cbCr;
    bool m_is420;
    output::RowPlan m_plan;
    int m_count = 0;
    int m_pairs;
};

using WordRow = output::PlanarRowOf<uint16_t>;

inline WordRow WordPlanes(uint8_t* y, uint8_t* cb, uint8_t* cr) {
    return {reinterpret_cast<uint16_t*>(y), reinterpret_cast<uint16_t*>(cb), reinterpret_cast<uint16_t*>(cr)};
}

/// A luma row, once with the chroma above it and once with that below; these are the same where it has its own.
struct TenBitRow {
    WordRow above;
    WordRow below;
    HostRow dst;
};

/// Planes of 16-bit words, without padding.
class TenBitRows {
public:
    TenBitRows(const FormatterInfo_t& info, const RowCall& call, WordRow planes);

    bool HasKnownFieldOrder() const { return m_picture.has_value(); }
    int Count() const { return m_count; }
    int Pairs() const { return m_width / 2 >> m_call.shift; }
    TenBitRow operator[](int row) const;

private:
    output::PlannedRow FieldRow(int row) const;
    HostRow Place422(int row) const;

    RowCall m_call;
    WordRow m_planes;
    ptrdiff_t m_width;
    bool m_is420;
    std::optional<output::PictureRows> m_picture;
    output::RowPlan m_plan;
    int m_count = 0;
};

}  // namespace quarn::portable
