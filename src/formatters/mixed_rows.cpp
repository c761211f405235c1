/*
 * Maps each output row of a call to its luma line, its two chroma lines and its destination. The
 * constructor fixes the plan and the line steps once, and Row only multiplies them out, so it
 * depends on no earlier row.
 */
#include "formatters/mixed_rows.h"

namespace quarn::output {
namespace {

/// The value of FormatterInfo_t::mixedPlanarStep with which reduced 4:2:2 takes every line of the planes.
constexpr uint32_t kHalfHeightPlanes = 1;

/// 4:2:2 has the plan of progressive chroma that lies on the rows.
constexpr OutPutFormattingStruct kChromaForEveryRow = {.progressiveChroma = true};

}  // namespace

MixedRows::MixedRows(const FormatterInfo_t& info, const MixedCall& call, int lineBytes, DF_Resolution_t resolution)
    : m_call(call) {
    const bool is422 = info.chroma == DF_ChromaSubSampling_t::k422;
    const bool progressive420 = !is422 && call.request.progressiveChroma;
    const bool everyLine = is422 && resolution != DF_Resolution_t::kFull && info.mixedPlanarStep == kHalfHeightPlanes;
    m_plan = RowPlan::ForMixed420(is422 ? kChromaForEveryRow : call.request, call.rowCount, resolution);
    m_lumaStep = everyLine ? lineBytes : 2 * lineBytes;
    m_chromaStep = progressive420 ? lineBytes : m_lumaStep;
    m_pairsStayTogether = resolution == DF_Resolution_t::kQuarter && !(progressive420 && m_plan.Rows() % 2 != 0);
}

MixedRow MixedRows::Row(int index) const {
    const PlannedRow rows = m_plan[index];
    const ptrdiff_t inPair = m_pairsStayTogether ? index % 2 : 0;
    const ptrdiff_t line = (index - inPair) * m_call.request.rowStep + inPair;
    return {m_call.y + rows.luma * m_lumaStep, m_call.cbCr + rows.chroma * m_chromaStep,
            m_call.cbCr + rows.otherChroma * m_chromaStep, m_call.dst + line * m_call.pitch};
}

}  // namespace quarn::output
