/*
 * Relies on a function-local static, whose initialiser runs once even under concurrent calls.
 */
#include "factory/simd_detector.h"

namespace quarn {

bool SimdDetector::CheckForSIMDSupport() {
    [[maybe_unused]] static const bool reported = sSIMD_supported = sSSE2_supported = true;
    return sSIMD_supported;
}

}  // namespace quarn
