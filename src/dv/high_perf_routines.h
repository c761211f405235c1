// The kernel set of the process, chosen once at start-up and only read from then on.
#pragma once

#include <memory>

#include "dv/kernels/kernels.h"
#include "dv/segment/video_segment.h"

namespace quarn {

class DVCodecHighPerfRoutines {
public:
    /// Installs the set that SimdDetector's flags call for: SSE2, MMX or scalar.
    static void Init();

    /// Whether the set is the scalar one, which needs the portable formatters and the reference segment coder.
    static bool IsScalar() { return sFDCT_Fcn == FDCT_NonAsm; }

    /// Null before Init.
    static std::unique_ptr<DVVideoSegment> NewDVVideoSegment(DV_Bitrate rate);

    static inline bool sIsInited = false;

    static inline ForwardKernel* sFDCT_Fcn = nullptr;
    static inline InverseKernel* sIDCT_FR_Fcn = nullptr;
    static inline InverseKernel* sIDCT_HR_Fcn = nullptr;
    static inline InverseKernel* sIDCT_QR_Fcn = nullptr;
    static inline InverseKernel* sIDCT_FR_RGB_Fcn = nullptr;
    static inline InverseKernel* sIDCT_HR_RGB_Fcn = nullptr;
    static inline FrameDoneKernel* sIDCTFrameDone_Fcn = nullptr;
    static inline FixupKernel* sFixupBorders_Fcn = nullptr;
    static inline TestBlockKernel* sIDCTExtTest_Fcn = nullptr;
    static inline ClearKernel* sClearDctArea_Fcn = nullptr;

private:
    static void InstallSse2Set();
    static void InstallMmxSet();
    static void InstallScalarSet();
};

}  // namespace quarn
