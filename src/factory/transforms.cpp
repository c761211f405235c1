/*
 * Creates the forward and inverse DCTs as the twin that m_baseline selects. The method called
 * fixes the bit depth, and for the inverse the resolution fixes the size. The caller owns the
 * result, which is null if the allocation fails.
 */
#include "factory/factory.h"
#include "factory/twins.h"
#include "transforms/forward_dct.h"
#include "transforms/inverse_dct.h"

namespace quarn {

std::unique_ptr<CForwardDCT> Factory::NewCForwardDCT8Bit() const {
    return NewTwin<CForwardDCT, COptFDCT_8Bit_FullRes_IEEE, CBaseFDCT_8Bit_FullRes_IEEE>(m_baseline);
}

std::unique_ptr<CForwardDCT> Factory::NewCForwardDCT10Bit() const {
    return NewTwin<CForwardDCT, COptFDCT_10Bit_FullRes_IEEE, CBaseFDCT_10Bit_FullRes_IEEE>(m_baseline);
}

std::unique_ptr<CInverseDCT> Factory::NewCInverseDCT8Bit(DF_Resolution_t resolution) const {
    if (resolution == DF_Resolution_t::kFull) {
        return NewTwin<CInverseDCT, COptIDCT_8Bit_FullRes_IEEE, CBaseIDCT_8Bit_FullRes_IEEE>(m_baseline);
    }
    // Half and quarter size share one class, and the object isn't told here which of the two it
    // will serve.
    return NewTwin<CInverseDCT, COptIDCT_8Bit_Half_QuartRes_IEEE, CBaseIDCT_8Bit_Half_QuartRes_IEEE>(m_baseline);
}

std::unique_ptr<CInverseDCT> Factory::NewCInverseDCT10Bit(DF_Resolution_t resolution) const {
    if (resolution == DF_Resolution_t::kFull) {
        return NewTwin<CInverseDCT, COptIDCT_10Bit_FullRes_IEEE, CBaseIDCT_10Bit_FullRes_IEEE>(m_baseline);
    }
    return NewTwin<CInverseDCT, COptIDCT_10Bit_Half_QuartRes_IEEE, CBaseIDCT_10Bit_Half_QuartRes_IEEE>(m_baseline);
}

}  // namespace quarn
