// Which rows of 10-bit planes each output row is made from, and where that row goes.
//
// 4:2:2 rows take their place in a whole picture. 4:2:0 planes hold a frame, of which a call takes one field: every
// other line. Those rows, and reduced ones, start at the call's destination.
#pragma once

#include "formatters/host_rows.h"
#include "formatters/line_buffers.h"
#include "formatters/row_plan.h"

namespace quarn::output {

using WordRow = PlanarRowOf<uint16_t>;

inline WordRow WordPlanes(uint8_t* y, uint8_t* cb, uint8_t* cr) {
    return {reinterpret_cast<uint16_t*>(y), reinterpret_cast<uint16_t*>(cb), reinterpret_cast<uint16_t*>(cr)};
}

/// A luma row, once with the chroma above it and once with that below; these are the same where it has its own.
struct TenBitRow {
    WordRow above;
    WordRow below;
    HostRow dst;

    bool Averaged() const { return above.cb != below.cb; }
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
    PlannedRow FieldRow(int row) const;
    HostRow Place422(int row) const;

    RowCall m_call;
    WordRow m_planes;
    ptrdiff_t m_width;
    bool m_is420;
    std::optional<PictureRows> m_picture;
    RowPlan m_plan;
    int m_count = 0;
};

}  // namespace quarn::output
