// The one place that knows every concrete formatter, block transform and resampler.
#pragma once

#include <memory>

#include "factory/simd_detector.h"
#include "formatters/input_formatter.h"
#include "formatters/output_formatter.h"

namespace quarn {

class CForwardDCT;
class CInverseDCT;
class CResampler;

/// Every creator returns null for a combination that has no class, and when memory runs out.
class Factory {
public:
    /// Hand out the portable reference classes instead of the SSE2 ones.
    int SetBaseline(_zefBool on) {
        m_baseline = IsTrue(on);
        return 0;
    }

    /// Hand out the formatters whose macroblocks hold RGB.
    int SetCompressedRGB(_zefBool on) {
        m_compressedRgb = IsTrue(on);
        return 0;
    }

    std::unique_ptr<CDCTInputFormatter> NewCDCTInputFormatter(DF_ComponentType_t type, DF_ColorSpace_t space) const;
    std::unique_ptr<CDCTOutputFormatter> NewCDCTOutputFormatter(DF_ComponentType_t type, DF_Resolution_t resolution,
                                                                _zefBool tenBitIn, DF_ColorSpace_t space) const;

    std::unique_ptr<CForwardDCT> NewCForwardDCT8Bit() const;
    std::unique_ptr<CForwardDCT> NewCForwardDCT10Bit() const;
    std::unique_ptr<CInverseDCT> NewCInverseDCT8Bit(DF_Resolution_t resolution) const;
    std::unique_ptr<CInverseDCT> NewCInverseDCT10Bit(DF_Resolution_t resolution) const;

    std::unique_ptr<CResampler> NewResampler(DF_Resolution_t resolution) const;

private:
    bool m_baseline = !SimdDetector::CheckForSIMDSupport();
    bool m_compressedRgb = false;
};

}  // namespace quarn
