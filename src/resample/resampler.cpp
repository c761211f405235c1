/*
 * Owns the filter banks that the resamplers share and selects among them by filter type.
 * SetResamplerParameters copies the parameters, then points one pair of banks at a widening filter
 * and one at the narrowing filter that reverses it. Until it has succeeded once, Ready() is false.
 */
#include "resample/resampler.h"

#include <new>

#include "resample/filter_tables.h"
#include "zef/pixel_layout.h"

namespace quarn {

using namespace resample;

// Constant initialisation makes the banks usable from other static initialisers, whatever their
// order.
constinit const FILTERBANK CResampler::m_PreFilter720P = k4To3;
constinit const FILTERBANK CResampler::m_PostFilter720P = k3To4;
constinit const FILTERBANK CResampler::m_PreFilter1080I[2] = {k3To2, k3To2};
constinit const FILTERBANK CResampler::m_PostFilter1080I[2] = {k2To3, k2To3};
constinit const FILTERBANK CResampler::m_PreFilter1280_320P = k4To1;
constinit const FILTERBANK CResampler::m_PostFilter320_1280P = kStuffed1To4;

// A failed allocation leaves m_work null, which keeps Ready() false, instead of throwing out of a
// noexcept constructor.
CResampler::CResampler() noexcept : m_work(new (std::nothrow) WorkBuffers{}) {}

int CResampler::SetResamplerParameters(const ICodecResampleData_t* params) {
    if (!params) return kResampleNullPointer;
    // Must precede the switch, as SelectPreCompFilter reads the resolution from m_params.
    m_params = *params;
    switch (m_params.filterType) {
        using enum DF_FilterType_t;
        case k960To1280:
            SelectBanks(m_PostFilter720P, m_PreFilter720P);
            SelectPreCompFilter(preCompFilter720UpTo960, preCompFilter360UpTo480);
            return kResampleOk;
        case k1280To1920:
            m_postBanks = {&m_PostFilter1080I[0], &m_PostFilter1080I[1]};
            m_preBanks = {&m_PreFilter1080I[0], &m_PreFilter1080I[1]};
            SelectPreCompFilter(preCompFilter640UpTo960, preCompFilter320UpTo480);
            return kResampleOk;
        case k480To640:
            // 480 to 640 is 3 to 4, just like 960 to 1280.
            SelectBanks(m_PostFilter720P, m_PreFilter720P);
            SelectPreCompFilter(preCompFilter480UpTo640, preCompFilter240UpTo320);
            return kResampleOk;
        case k320To1280: SelectBanks(m_PostFilter320_1280P, m_PreFilter1280_320P); return kResampleOk;
    }
    return kResampleNotSupported;
}

void CResampler::SelectBanks(const FILTERBANK& post, const FILTERBANK& pre) {
    // Only addresses are kept, so the banks must outlive their use here, as the static members do.
    m_postBanks = {&post, &post};
    m_preBanks = {&pre, &pre};
}

void CResampler::SelectPreCompFilter(PreCompTable half, PreCompTable quarter) {
    // Any other resolution leaves m_preCompFilter unchanged.
    if (m_params.resolution == DF_Resolution_t::kHalf) m_preCompFilter = half;
    if (m_params.resolution == DF_Resolution_t::kQuarter) m_preCompFilter = quarter;
}

ptrdiff_t CResampler::PackedRowStep() const {
    using enum DF_ColorSpace_t;
    const bool ycbcr = m_params.colorSpace == kYCbCr601 || m_params.colorSpace == kYCbCr709;
    // Colour spaces other than these two get the row length of ARGB.
    const auto order = ycbcr ? DF_ColorComponentOrder_t::kCbYCrY : DF_ColorComponentOrder_t::kArgb;
    return PackedRowBytes(m_params.componentType, order, m_params.outWidth);
}

}  // namespace quarn
