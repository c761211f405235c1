// Which rows of its planes each output row of a portable writer is made from, and where that row goes.
//
// 4:2:0 planes hold a frame, of which a call takes one field: every other line.
#pragma once

#include "formatters/ten_bit_rows.h"

namespace quarn::portable {

using output::HostRow;
using output::RowCall;
using output::TenBitRow;
using output::TenBitRows;
using output::WordPlanes;
using output::WordRow;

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

}  // namespace quarn::portable
