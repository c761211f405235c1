// Which lines of mixed planes make each output row of a portable writer, and where that row goes. Unlike the SSE2
// writers, these take the planes' steps from the host's pitch, and every call for a whole picture.
#pragma once

#include "formatters/host_rows.h"
#include "formatters/mixed_rows.h"

namespace quarn::portable {

using output::MixedRow;
using output::RowCall;

/// A step through the planes is the pitch that the host would have at two bytes a pixel.
class MixedRows {
public:
    MixedRows(const FormatterInfo_t& info, const RowCall& call, const uint8_t* y, const uint8_t* cbCr);

    int Count() const { return m_count; }
    int Pairs() const { return m_pairs; }
    MixedRow operator[](int row) const;

private:
    output::PlannedRow HalfSize(int row) const;
    output::PlannedRow QuarterSize(int row) const;
    uint8_t* Destination(int row) const;

    RowCall m_call;
    const uint8_t* m_y;
    const uint8_t* m_cbCr;
    bool m_is420;
    output::RowPlan m_plan;
    int m_count = 0;
    int m_pairs;
};

}  // namespace quarn::portable
