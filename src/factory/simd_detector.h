// The process-wide report of the processor's vector instructions.
#pragma once

namespace quarn {

class SimdDetector {
public:
    /// Always true, since the bundle is built for SSE2. The first call sets the flags; later ones write nothing.
    static bool CheckForSIMDSupport();

    static inline bool sHasCheckBeenDone = false;
    static inline bool sSIMD_supported = false;
    static inline bool sMMX_supported = false;
    static inline bool sSSE_supported = false;
    static inline bool sSSE2_supported = false;
    static inline bool sAMD_MMX_Ext_Supported = false;
};

}  // namespace quarn
