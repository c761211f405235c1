// The three kernel sets, and a way to run codecs with one that the processor's detector would not choose.
#pragma once

#include <string_view>

#include "dv/high_perf_routines.h"
#include "factory/simd_detector.h"

namespace quarn {

enum class KernelSet { kSse2, kMmx, kScalar };

inline constexpr KernelSet kEveryKernelSet[] = {KernelSet::kSse2, KernelSet::kMmx, KernelSet::kScalar};

constexpr std::string_view NameOf(KernelSet set) {
    switch (set) {
        case KernelSet::kSse2: return "Sse2";
        case KernelSet::kMmx: return "Mmx";
        case KernelSet::kScalar: return "Scalar";
    }
    return "";
}

/// Codecs that are made and used while this lives run with the given set; the SSE2 set, which the bundle always
/// uses, comes back after it.
class UsingSet {
public:
    explicit UsingSet(KernelSet set) { Install(set); }
    ~UsingSet() { Install(KernelSet::kSse2); }
    UsingSet(const UsingSet&) = delete;
    UsingSet& operator=(const UsingSet&) = delete;

private:
    static void Install(KernelSet set) {
        SimdDetector::CheckForSIMDSupport();
        SimdDetector::sSIMD_supported = SimdDetector::sSSE2_supported = set == KernelSet::kSse2;
        SimdDetector::sMMX_supported = SimdDetector::sAMD_MMX_Ext_Supported = set == KernelSet::kMmx;
        DVCodecHighPerfRoutines::sIsInited = false;
        DVCodecHighPerfRoutines::Init();
    }
};

}  // namespace quarn
