/*
 * Works out, for each host row to be written, which plane lines supply its luma and chroma and
 * where the row goes. MixedRows serves a luma plane with interleaved chroma, TenBitRows three
 * planes of words. Each constructor makes a RowPlan and a row count, and operator[] turns a row
 * number into pointers, using the plan at full size and its own arithmetic at reduced sizes.
 * Indices must stay below the count.
 */
#include "formatters/reference/plane_rows.h"

#include <algorithm>

namespace quarn::portable {
namespace {

using enum DF_ChromaSubSampling_t;
using output::PlannedRow;
using output::RowPlan;

constexpr int kHalfShift = ReductionShift(DF_Resolution_t::kHalf);
constexpr int kQuarterShift = ReductionShift(DF_Resolution_t::kQuarter);

// Naming the same chroma line twice makes the mean of the two equal to that line.
constexpr PlannedRow Unaveraged(int luma, int chroma) { return {luma, chroma, chroma}; }

/// Every call is taken for a whole picture.
RowPlan PlanMixed420(OutPutFormattingStruct request, unsigned rowCount) {
    if (rowCount == 1 && request.chromaOnOddRows && !request.progressiveChroma) return RowPlan::For422(0, 1);
    request.topEdge = request.bottomEdge = true;
    return RowPlan::For420(request, rowCount);
}

// Clearing the flag plans the chroma by field, whatever the caller asked; unlike PlanMixed420,
// this keeps the caller's edge flags.
RowPlan PlanTenBit420(OutPutFormattingStruct request, unsigned rowCount) {
    request.progressiveChroma = false;
    return RowPlan::For420(request, rowCount);
}

}  // namespace

// Mixed planes

MixedRows::MixedRows(const FormatterInfo_t& info, const RowCall& call, const uint8_t* y, const uint8_t* cbCr)
    : m_call(call),
      m_y(y),
      m_cbCr(cbCr),
      m_is420(info.chroma == k420Planes),
      m_plan(m_is420 ? PlanMixed420(call.request, call.rowCount) : RowPlan::For422(0, call.rowCount)),
      m_pairs(static_cast<int>(std::min<ptrdiff_t>(call.pitch / call.pixelBytes, info.frameWidth >> call.shift) / 2)) {
    // Other chroma codes leave the count at its default.
    if (m_is420 || info.chroma == k422) m_count = call.shift == kQuarterShift ? m_plan.Rows() / 2 : m_plan.Rows();
}

MixedRow MixedRows::operator[](int row) const {
    const PlannedRow from = m_call.shift == 0            ? m_plan[row]
                            : m_call.shift == kHalfShift ? HalfSize(row)
                                                         : QuarterSize(row);
    // The pitch stands in for the plane width. At full size a step is two lines: a pitch of 1440
    // at 2 bytes a pixel means 720 samples a line and a step of 1440. Progressive chroma uses
    // every line, hence the halved step.
    const ptrdiff_t step = m_call.pitch / (m_call.pixelBytes / 2);
    const bool everyChromaLine = m_call.shift == 0 && m_plan.HasProgressiveChroma();
    const ptrdiff_t chromaStep = everyChromaLine ? step / 2 : step;
    return {m_y + from.luma * step, m_cbCr + from.chroma * chromaStep, m_cbCr + from.otherChroma * chromaStep,
            m_call.dst.Down(row, m_call.request.rowStep * m_call.pitch)};
}

// At half size a step is one line of the planes, and at quarter size half a line.

PlannedRow MixedRows::HalfSize(int row) const {
    if (!m_is420) return Unaveraged(2 * row, 2 * row);
    // A lone row does not count as last, since the last-row formulas would give it chroma line -1.
    const bool last = row == m_count - 1 && row > 0;
    const bool onOddRows = m_call.request.chromaOnOddRows;
    if (m_call.request.progressiveChroma) return Unaveraged(2 * row, onOddRows && last ? row - 1 : row);
    // Interlaced chroma lines stay even, like the luma lines: rows 0 to 4 take 0, 0, 2, 2, 4 here,
    // and 0, 2, 2, 4, 4 below unless one is the last.
    if (onOddRows) return Unaveraged(2 * row, row / 2 * 2);
    // The last row written shows the last row given, also of an odd count.
    const int lastGiven = static_cast<int>(m_call.rowCount) - 1;
    return last ? Unaveraged(2 * lastGiven, lastGiven - 1) : Unaveraged(2 * row, (row + 1) / 2 * 2);
}

PlannedRow MixedRows::QuarterSize(int row) const {
    if (!m_is420) return Unaveraged(8 * row, 8 * row);
    if (!m_call.request.chromaOnOddRows) return Unaveraged(8 * row, 4 * row);
    return {8 * row, m_call.request.progressiveChroma ? 4 * row - 2 : std::max(4 * row - 4, 0), 4 * row};
}

// Planes of ten bits

TenBitRows::TenBitRows(const FormatterInfo_t& info, const RowCall& call, WordRow planes)
    : m_call(call),
      m_planes(planes),
      m_width(info.frameWidth),
      m_is420(info.chroma == k420Planes),
      m_picture(output::PictureRows::Of(info, call.dst, call.pitch, call.rowCount)),
      m_plan(m_is420 ? PlanTenBit420(call.request, call.rowCount) : RowPlan::For422(call.firstRow, call.rowCount)) {
    if (!m_picture) return;
    const int rows = m_plan.Rows();
    if (m_is420) m_count = call.shift == kQuarterShift ? rows / 2 : rows;
    // Quarter size rounds up: 10 planned rows give 5 at half size and 3 at quarter size.
    if (info.chroma == k422)
        m_count = call.shift == 0 ? rows : call.shift == kHalfShift ? rows / 2 : (rows / 2 + 1) / 2;
}

TenBitRow TenBitRows::operator[](int row) const {
    const auto lines = [this](int luma, int chroma) {
        const ptrdiff_t chromaStart = chroma * (m_width / 2);
        return WordRow{m_planes.y + luma * m_width, m_planes.cb + chromaStart, m_planes.cr + chromaStart};
    };
    if (!m_is420) {
        // Source lines count from the plane pointers as given; firstRow enters only the plan,
        // which places the full-size host row.
        const WordRow own = lines(row << m_call.shift, row << m_call.shift);
        return {own, own, Place422(row)};
    }
    const PlannedRow from = FieldRow(row);
    // FieldRow counts lines of one field, so doubling gives lines of the interleaved planes.
    return {lines(2 * from.luma, 2 * from.chroma), lines(2 * from.luma, 2 * from.otherChroma),
            m_call.dst.Down(m_call.request.rowStep * ptrdiff_t{row}, m_call.pitch)};
}

PlannedRow TenBitRows::FieldRow(int row) const {
    if (m_call.shift == 0) return m_plan[row];
    if (m_call.shift == kQuarterShift) return Unaveraged(2 * row, row);
    // At half size rows 0 to 4 take chroma rows 0, 0, 1, 1, 2, or 0, 0, 0, 1, 1 with chroma on odd
    // rows.
    return Unaveraged(row, std::max(row - m_call.request.chromaOnOddRows, 0) / 2);
}

/// Reduced rows are packed, whatever the host's pitch and field order.
HostRow TenBitRows::Place422(int row) const {
    if (m_call.shift == 0 && m_picture) return (*m_picture)[m_plan[row].luma];
    return m_call.dst.Down(row, 2 * Pairs() * m_call.pixelBytes);
}

}  // namespace quarn::portable
