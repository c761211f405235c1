// The small routines around the segments of a decoded frame.
#include <cstring>

#include "dv/kernels/kernels.h"
#include "xplat/simd/words.h"

namespace quarn {
namespace {

constexpr int kTestBlockBytes = 64;

void FetchSegment(const void* segment) {
    constexpr int kCacheLineBytes = 64;
    const auto* bytes = static_cast<const uint8_t*>(segment);
    for (int offset = 0; offset < kSegmentBytes; offset += kCacheLineBytes) __builtin_prefetch(bytes + offset, 0, 0);
    __builtin_prefetch(bytes + kSegmentBytes - 1, 0, 0);
}

}  // namespace

// The library's fill is at least as quick as SSE2 stores, so both vector sets use it.
void ClearDctArea_IntelSSE_Intrinsics(void* area, size_t bytes, const void* segment) {
    FetchSegment(segment);
    ClearDctArea_NonAsm(area, bytes, segment);
}

void ClearDctArea_AMD_MMX_Ext_Intrinsics(void* area, size_t bytes, const void* segment) {
    ClearDctArea_IntelSSE_Intrinsics(area, bytes, segment);
}

void ClearDctArea_NonAsm(void* area, size_t bytes, const void* /*segment*/) { std::memset(area, 0, bytes); }

// No kernel or formatter touches the MMX registers, so the fence is all that is needed.
void IDCT_FrameDone_IntelSSE_Intrinsics() { _mm_sfence(); }

void IDCT_FrameDone_NonAsm() {}

void IDCT_ExtractTestBlock_IntelSSE_Intrinsics(const uint8_t* src, uint8_t* dst) {
    for (int i = 0; i < kTestBlockBytes; ++i) dst[i] = src[i];
}

void IDCT_ExtractTestBlock_NonAsm(const uint8_t* /*src*/, uint8_t* dst) {
    for (int i = 0; i < kTestBlockBytes; ++i) dst[i] = dst[2 * i];
}

}  // namespace quarn
