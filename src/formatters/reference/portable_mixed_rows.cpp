/*
 * Maps each output row to the lines of luma and chroma it is made from and to its place in the
 * host's picture. The constructor fixes the plan, the row count and the pairs per row; indexing
 * then picks line numbers for full, half or quarter size and turns them into pointers. Line
 * numbers count in steps derived from the host's pitch, so their meaning changes with the output
 * size.
 */
#include "formatters/reference/portable_mixed_rows.h"

#include <algorithm>

namespace quarn::portable {
namespace {

using enum DF_ChromaSubSampling_t;
using output::PlannedRow;
using output::RowPlan;

constexpr PlannedRow Unaveraged(int luma, int chroma) { return {luma, chroma, chroma}; }

RowPlan PlanMixed420(OutPutFormattingStruct request, unsigned rowCount) {
    if (rowCount == 1 && request.chromaOnOddRows && !request.progressiveChroma) return RowPlan::For422(0, 1);
    // The request is a copy, so the caller's edges stay as they are.
    request.topEdge = request.bottomEdge = true;
    return RowPlan::For420(request, rowCount);
}

}  // namespace

// The plan is chosen by m_is420, which must therefore stay declared before m_plan.
MixedRows::MixedRows(const FormatterInfo_t& info, const RowCall& call, const uint8_t* y, const uint8_t* cbCr)
    : m_call(call),
      m_y(y),
      m_cbCr(cbCr),
      m_is420(info.chroma == k420Planes),
      m_plan(m_is420 ? PlanMixed420(call.request, call.rowCount) : RowPlan::For422(0, call.rowCount)),
      m_pairs(static_cast<int>(std::min<ptrdiff_t>(call.pitch / call.pixelBytes, info.frameWidth >> call.shift) / 2)) {
    // For any other chroma the count stays 0, so a loop over the rows does nothing.
    if (output::IsMixedChroma(info.chroma)) m_count = call.shift == kQuarterShift ? m_plan.Rows() / 2 : m_plan.Rows();
}

MixedRow MixedRows::operator[](int row) const {
    const PlannedRow from = m_call.shift == 0            ? m_plan[row]
                            : m_call.shift == kHalfShift ? HalfSize(row)
                                                         : QuarterSize(row);
    // A pitch of 7680 at four bytes a pixel gives a step of 3840, as 3840 at two bytes does.
    const ptrdiff_t step = m_call.pitch / (m_call.pixelBytes / 2);
    const bool everyChromaLine = m_call.shift == 0 && m_plan.HasProgressiveChroma();
    const ptrdiff_t chromaStep = everyChromaLine ? step / 2 : step;
    return {m_y + from.luma * step, m_cbCr + from.chroma * chromaStep, m_cbCr + from.otherChroma * chromaStep,
            Destination(row)};
}

/// In one schedule the row step leaves an odd row directly below the even one before it.
uint8_t* MixedRows::Destination(int row) const {
    const OutPutFormattingStruct& request = m_call.request;
    const bool inPairs =
        m_is420 && m_call.shift == kQuarterShift && request.chromaOnOddRows && !request.progressiveChroma;
    const ptrdiff_t inPair = inPairs ? row % 2 : 0;
    return m_call.dst.pixels + ((row - inPair) * request.rowStep + inPair) * m_call.pitch;
}

// At half size a step is one line of the planes, and at quarter size half a line.

PlannedRow MixedRows::HalfSize(int row) const {
    if (!m_is420) return Unaveraged(2 * row, 2 * row);
    // A lone row does not count as last, since the line before it would be -1.
    const bool last = row == m_count - 1 && row > 0;
    const bool onOddRows = m_call.request.chromaOnOddRows;
    if (m_call.request.progressiveChroma) return Unaveraged(2 * row, onOddRows && last ? row - 1 : row);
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

}  // namespace quarn::portable
