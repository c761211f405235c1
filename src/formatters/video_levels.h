// How fixed-point and float components map to 16-bit video levels, which are 8-bit levels times 256.
#pragma once

namespace quarn::reading {

/// The 8-bit level of a component's zero, and the levels that 1.0 spans.
struct LevelScale {
    int zero;
    int span;

    /// A 2.14 component x has the level (x * span + FixedOffset()) >> kFixedShift.
    static constexpr int kFixedShift = 6;
    constexpr int FixedOffset() const { return (zero << 14) + (1 << (kFixedShift - 1)); }

    /// A float x has the level x * FloatGain() + FloatOffset(), truncated.
    constexpr float FloatGain() const { return static_cast<float>(span * 256); }
    constexpr float FloatOffset() const { return static_cast<float>(zero * 256) + 0.5F; }
};

inline constexpr LevelScale kLumaScale{16, 219};  ///< Also that of R, G and B.
inline constexpr LevelScale kChromaScale{128, 224};
inline constexpr int kMaxLevel = 0xFFFF;

}  // namespace quarn::reading
