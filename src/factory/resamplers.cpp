/*
 * Picks the quality polyline resampler for full resolution and the draft one for any other, as the
 * SSE2 or portable twin according to m_baseline.
 */
#include "factory/factory.h"
#include "factory/twins.h"
#include "resample/draft_poly_line.h"
#include "resample/quality_poly_line.h"

namespace quarn {

std::unique_ptr<CResampler> Factory::NewResampler(DF_Resolution_t resolution) const {
    if (resolution == DF_Resolution_t::kFull) {
        return NewTwin<CResampler, COptQualityPolyLine, CBaseQualityPolyLine>(m_baseline);
    }
    return NewTwin<CResampler, COptiDraftPolyLine, CBaseDraftPolyLine>(m_baseline);
}

}  // namespace quarn
