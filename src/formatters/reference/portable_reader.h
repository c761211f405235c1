// What the portable readers share: rows of plain integers, their clamp, and the scaling of host components.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>

#include "formatters/reader.h"
#include "formatters/video_levels.h"

namespace quarn::reading {

using PortableRow = std::array<int, kRowSamples>;
using PortableSpan = SpanSamples<PortableRow>;

/// The sample of a pixel in a span's two rows of luma.
inline int& LumaOf(PortableSpan& span, int pixel) {
    return (pixel < kRowSamples ? span.left : span.right)[pixel % kRowSamples];
}

struct ClipLimits {
    int min, max;

    int operator()(int value) const { return value > max ? max : std::max(value, min); }
};

/// Clamps rows to the clip limits, lowers them by the level shift and stores them.
class PortableRange {
public:
    PortableRange(const FormatterInfo_t& info, int levelShift)
        : m_luma{info.lumaMin, info.lumaMax}, m_chroma{info.chromaMin, info.chromaMax}, m_levelShift(levelShift) {}

    void StoreLuma(const PortableRow& row, int16_t* to) const { Store(row, m_luma, to); }
    void StoreChroma(const PortableRow& row, int16_t* to) const { Store(row, m_chroma, to); }

    static PortableRow EvenSamples(const PortableRow& a, const PortableRow& b) {
        return {a[0], a[2], a[4], a[6], b[0], b[2], b[4], b[6]};
    }

private:
    void Store(const PortableRow& row, ClipLimits limits, int16_t* to) const {
        for (const int value : row) *to++ = static_cast<int16_t>(limits(value) - m_levelShift);
    }

    ClipLimits m_luma, m_chroma;
    int m_levelShift;
};

constexpr ReaderRules PortableRules(DF_ComponentType_t type, bool rgb) {
    return {.type = type,
            .rgb = rgb,
            .depths = Depths::kUpTo16,
            .trim = Trim::kUpperHalf,
            .planes = rgb ? PlaneSupport::kWord422OrWord420 : PlaneSupport::kWord422};
}

/// Component `index` of host memory, which need not be aligned.
template <class Component>
Component ComponentAt(const uint8_t* pixels, int index) {
    Component component;
    std::memcpy(&component, pixels + index * sizeof component, sizeof component);
    return component;
}

/// To the nearest value of another depth. The largest values may round to one above the new range.
constexpr int Rescale(int value, int fromBits, int toBits) {
    if (toBits >= fromBits) return value << (toBits - fromBits);
    return (value + (1 << (fromBits - toBits - 1))) >> (fromBits - toBits);
}

constexpr int LevelOfFixed(int x, LevelScale scale) {
    return std::clamp((x * scale.span + scale.FixedOffset()) >> LevelScale::kFixedShift, 0, kMaxLevel);
}

/// NaN gives level 0.
constexpr int LevelOfFloat(float x, LevelScale scale) {
    const float level = x * scale.FloatGain() + scale.FloatOffset();
    return level > 0 ? static_cast<int>(std::min<float>(level, kMaxLevel)) : 0;
}

}  // namespace quarn::reading
