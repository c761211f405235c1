/*
 * Fills the static kernel pointers with one of three matching sets and creates the segment coder
 * that suits the set. Init must run first, and later calls of it change nothing. The coder is
 * chosen by IsScalar, which looks only at the forward kernel, so that pointer also decides which
 * coder is used.
 */
#include "dv/high_perf_routines.h"

#include "dv/segment/video_segment_intel.h"
#include "factory/simd_detector.h"

namespace quarn {

void DVCodecHighPerfRoutines::Init() {
    if (sIsInited) return;
    if (SimdDetector::CheckForSIMDSupport()) {
        InstallSse2Set();
    } else if (SimdDetector::sMMX_supported && SimdDetector::sAMD_MMX_Ext_Supported) {
        InstallMmxSet();
    } else {
        InstallScalarSet();
    }
    sIsInited = true;
}

std::unique_ptr<DVVideoSegment> DVCodecHighPerfRoutines::NewDVVideoSegment(DV_Bitrate rate) {
    if (!sIsInited) return nullptr;
    // The scalar forward kernel leaves the classes and the overflow mask unset, so it needs the
    // coder that works from the counts. The MMX set shares the SSE2 coder.
    if (IsScalar()) return std::make_unique<DVVideoSegment>(rate);
    return std::make_unique<DVVideoSegment_IntelSSE2>(rate);
}

void DVCodecHighPerfRoutines::InstallSse2Set() {
    sFDCT_Fcn = FDCT_IntelSSE2;
    sIDCT_FR_Fcn = IDCT_FullRes_IntelSSE_Intrinsics;
    sIDCT_HR_Fcn = IDCT_HalfRes_IntelSSE2_Intrinsics;
    sIDCT_QR_Fcn = IDCT_QuarterRes_IntelSSE_Intrinsics;
    sIDCT_FR_RGB_Fcn = IDCT_FullRes_RGB_IntelSSE_Intrinsics;
    sIDCT_HR_RGB_Fcn = IDCT_HalfRes_RGB_IntelSSE_Intrinsics;
    sIDCTFrameDone_Fcn = IDCT_FrameDone_IntelSSE_Intrinsics;
    sFixupBorders_Fcn = FixupMacroblockBorders_IntelSSE_Intrinsics;
    sIDCTExtTest_Fcn = IDCT_ExtractTestBlock_IntelSSE_Intrinsics;
    sClearDctArea_Fcn = ClearDctArea_IntelSSE_Intrinsics;
}

void DVCodecHighPerfRoutines::InstallMmxSet() {
    // Goes first, because the three assignments below replace entries of the set it installs.
    InstallSse2Set();
    sFDCT_Fcn = FDCT_IntelSSE_Intrinsics;
    sIDCT_HR_Fcn = IDCT_HalfRes_IntelSSE_Intrinsics;
    sClearDctArea_Fcn = ClearDctArea_AMD_MMX_Ext_Intrinsics;
}

void DVCodecHighPerfRoutines::InstallScalarSet() {
    sFDCT_Fcn = FDCT_NonAsm;
    sIDCT_FR_Fcn = sIDCT_HR_Fcn = sIDCT_QR_Fcn = sIDCT_FR_RGB_Fcn = sIDCT_HR_RGB_Fcn = IDCT_NonAsm;
    sIDCTFrameDone_Fcn = IDCT_FrameDone_NonAsm;
    sFixupBorders_Fcn = FixupMacroblockBorders_NonAsm;
    sIDCTExtTest_Fcn = IDCT_ExtractTestBlock_NonAsm;
    sClearDctArea_Fcn = ClearDctArea_NonAsm;
}

}  // namespace quarn
