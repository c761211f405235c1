/*
 * Works out, for an output row, the luma row and the one or two chroma rows that make it. The
 * static builders fix the row count, the kind of plan and the request; indexing then derives a row
 * from these by arithmetic alone, so rows may be asked for in any order. The reduced and mixed
 * builders start from the plan of For420 and alter it, so a change there reaches them too. The
 * index is not checked against Rows().
 */
#include "formatters/row_plan.h"

#include <limits>

namespace quarn::output {
namespace {

constexpr unsigned kMostRows = std::numeric_limits<int>::max();

}  // namespace

RowPlan RowPlan::For422(unsigned firstRow, unsigned rowCount) {
    RowPlan plan;
    // Testing `firstRow` first keeps the unsigned subtraction from wrapping. A range that would
    // pass the largest int gives a plan of no rows.
    if (firstRow > kMostRows || rowCount > kMostRows - firstRow) return plan;
    plan.m_firstRow = static_cast<int>(firstRow);
    plan.m_rows = static_cast<int>(rowCount);
    return plan;
}

RowPlan RowPlan::For420(const OutPutFormattingStruct& request, unsigned rowCount, BottomChroma bottom) {
    RowPlan plan = For422(0, request.progressiveChroma ? rowCount : rowCount / 2 * 2);
    plan.m_kind = Kind::kFull420;
    plan.m_request = request;
    plan.m_bottom = bottom;
    return plan;
}

RowPlan RowPlan::ForReduced420(const OutPutFormattingStruct& request, unsigned rowCount, DF_Resolution_t resolution) {
    RowPlan plan = For420(request, rowCount);
    plan.m_kind = resolution == DF_Resolution_t::kHalf ? Kind::kHalf420 : Kind::kQuarter420;
    if (plan.m_kind == Kind::kQuarter420) plan.m_rows /= 2;
    // Keeps row 0 of interlaced quarter size from averaging with chroma row -1.
    plan.m_request.topEdge = true;
    return plan;
}

RowPlan RowPlan::ForMixed420(const OutPutFormattingStruct& request, unsigned rowCount, DF_Resolution_t resolution) {
    if (resolution == DF_Resolution_t::kFull) return For420(request, rowCount);
    RowPlan plan = ForReduced420(request, rowCount, resolution);
    if (plan.m_kind == Kind::kHalf420) plan.m_kind = Kind::kHalfMixed420;
    // Brings back the caller's top edge, which ForReduced420 has overwritten.
    plan.m_request = request;
    return plan;
}

PlannedRow RowPlan::operator[](int row) const {
    switch (m_kind) {
        case Kind::kFull420: return Full420(row);
        case Kind::kHalf420: return Half420(row);
        case Kind::kHalfMixed420: return {row, Full420(row).otherChroma, Full420(row).otherChroma};
        case Kind::kQuarter420: return Quarter420(row);
        default: return {m_firstRow + row, m_firstRow + row, m_firstRow + row};
    }
}

PlannedRow RowPlan::Full420(int row) const {
    if (m_request.progressiveChroma) {
        if (!m_request.chromaOnOddRows) return {row, row, row};
        if (!AtBottomEdge(row)) return {row, row - 1, row};
        const int only = m_bottom == BottomChroma::kOwnRow ? row : row - 1;
        return {row, only, only};
    }
    // With chroma on even rows, row 5 averages chroma rows 2 and 3; with chroma on odd rows, row 4
    // averages 1 and 2.
    const int pair = row / 2;
    const bool odd = row % 2 != 0;
    if (odd == m_request.chromaOnOddRows) return {row, pair, pair};
    if (odd) return {row, pair, AtBottomEdge(row) ? pair : pair + 1};
    return {row, m_request.topEdge && row == 0 ? pair : pair - 1, pair};
}

PlannedRow RowPlan::Half420(int row) const {
    int chroma = row / 2;
    if (m_request.progressiveChroma) {
        chroma = m_request.chromaOnOddRows ? row - 1 : row;
    } else if (!m_request.chromaOnOddRows && !AtBottomEdge(row)) {
        // Row 5 takes chroma row 3, the lower of the two that Full420 averages. Row 15 of 16 would
        // get row 8, past the last one, so a bottom edge keeps 7.
        chroma = (row + 1) / 2;
    }
    return {row, chroma, chroma};
}

PlannedRow RowPlan::Quarter420(int row) const {
    const int chroma = m_request.progressiveChroma ? 2 * row : row;
    // Interlaced row 3 then averages chroma rows 2 and 3 beside luma row 6; progressive chroma
    // averages 5 and 6.
    const bool between = m_request.chromaOnOddRows && (m_request.progressiveChroma || row > 0 || !m_request.topEdge);
    return {2 * row, between ? chroma - 1 : chroma, chroma};
}

}  // namespace quarn::output
