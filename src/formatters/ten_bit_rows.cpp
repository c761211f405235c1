/*
 * Maps output rows to rows of the 10-bit planes and to places in the host buffer. The constructor
 * settles the row plan and the count, which stays zero for chroma codes it does not handle and for
 * 4:2:2 with an unknown field order. Indexing then picks the source rows, through FieldRow for
 * 4:2:0, and joins them with a destination.
 */
#include "formatters/ten_bit_rows.h"

#include <algorithm>

namespace quarn::output {
namespace {

using enum DF_ChromaSubSampling_t;

RowPlan PlanTenBit420(OutPutFormattingStruct request, unsigned rowCount) {
    request.progressiveChroma = false;
    return RowPlan::For420(request, rowCount);
}

}  // namespace

// The initializer of m_plan reads m_is420, so that member has to stay declared before it.
TenBitRows::TenBitRows(const FormatterInfo_t& info, const RowCall& call, WordRow planes)
    : m_call(call),
      m_planes(planes),
      m_width(info.frameWidth),
      m_is420(info.chroma == k420Planes),
      m_picture(PictureRows::Of(info, call.dst, call.pitch, call.rowCount)),
      m_plan(m_is420 ? PlanTenBit420(call.request, call.rowCount) : RowPlan::For422(call.firstRow, call.rowCount)) {
    const int rows = m_plan.Rows();
    if (m_is420) m_count = call.shift == kQuarterShift ? rows / 2 : rows;
    // With 15 rows, the last case yields (7 + 1) / 2 = 4.
    if (info.chroma == k422 && m_picture)
        m_count = call.shift == 0 ? rows : call.shift == kHalfShift ? rows / 2 : (rows / 2 + 1) / 2;
}

TenBitRow TenBitRows::operator[](int row) const {
    const auto lines = [this](int luma, int chroma) {
        const ptrdiff_t chromaStart = chroma * (m_width / 2);
        return WordRow{m_planes.y + luma * m_width, m_planes.cb + chromaStart, m_planes.cr + chromaStart};
    };
    if (!m_is420) {
        const WordRow own = lines(row << m_call.shift, row << m_call.shift);
        return {own, own, Place422(row)};
    }
    const PlannedRow from = FieldRow(row);
    return {lines(2 * from.luma, 2 * from.chroma), lines(2 * from.luma, 2 * from.otherChroma),
            m_call.dst.Down(m_call.request.rowStep * ptrdiff_t{row}, m_call.pitch)};
}

PlannedRow TenBitRows::FieldRow(int row) const {
    if (m_call.shift == 0) return m_plan[row];
    if (m_call.shift == kQuarterShift) return {2 * row, row, row};
    // With chroma on odd rows, rows 0 to 4 take chroma rows 0, 0, 0, 1, 1; without it, 0, 0, 1, 1,
    // 2.
    const int chroma = std::max(row - m_call.request.chromaOnOddRows, 0) / 2;
    return {row, chroma, chroma};
}

HostRow TenBitRows::Place422(int row) const {
    if (m_call.shift == 0 && m_picture) return (*m_picture)[m_plan[row].luma];
    return m_call.dst.Down(row, m_call.pitch);
}

}  // namespace quarn::output
