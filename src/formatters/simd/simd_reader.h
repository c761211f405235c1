// What the SSE2 readers share: the clamp, the change of depth and the conversion for byte planes.
#pragma once

#include "formatters/simd/half_range.h"
#include "formatters/span_input_formatter.h"
#include "formatters/video_levels.h"
#include "xplat/simd/words.h"

namespace quarn::reading {

using SimdSpan = SpanSamples<Words>;

/// Lane 0 or 1 of every pair of lanes, chosen at run time.
class LanePicker {
public:
    explicit LanePicker(int lane) : m_weights(lane == 0 ? Words::Pairs(1, 0) : Words::Pairs(0, 1)) {}
    Words operator()(Words a, Words b) const { return Pack(MultiplyAdd(a, m_weights), MultiplyAdd(b, m_weights)); }

private:
    Words m_weights;
};

/// Clamps rows to the clip limits, lowers them by the level shift and stores them.
class SimdRange {
public:
    template <class Reader>
    class BytePlaneConverter;

    SimdRange(const FormatterInfo_t& info, int levelShift)
        : m_lumaMin(info.lumaMin),
          m_lumaMax(info.lumaMax),
          m_chromaMin(info.chromaMin),
          m_chromaMax(info.chromaMax),
          m_levelShift(levelShift) {}

    void StoreLuma(Words row, int16_t* to) const { (Clamp(row, m_lumaMin, m_lumaMax) - m_levelShift).Store(to); }
    void StoreChroma(Words row, int16_t* to) const { (Clamp(row, m_chromaMin, m_chromaMax) - m_levelShift).Store(to); }

    static Words EvenSamples(Words a, Words b) { return LanePicker(0)(a, b); }

private:
    Words m_lumaMin, m_lumaMax, m_chromaMin, m_chromaMax, m_levelShift;
};

/// Rounds samples of ten bits, or a little more or less than fits them, to as many or fewer.
class FromTenBits {
public:
    explicit FromTenBits(int bits) : m_half(1 << (10 - bits) >> 1), m_shift(10 - bits) {}

    Words operator()(Words samples) const { return (samples + m_half) >> m_shift; }
    SimdSpan operator()(const SimdSpan& span) const {
        return {(*this)(span.left), (*this)(span.right), (*this)(span.cb), (*this)(span.cr)};
    }

private:
    Words m_half;
    int m_shift;
};

/// The top ten bits of lowered levels.
inline Words TenBitsOfLowered(Words levels) { return ShiftRightUnsigned(Raised(levels), 6); }

/// The lowered levels of 2.14 components.
inline Words LoweredLevelsOfFixed(Words x, LevelScale scale) {
    const Longs offset(scale.FixedOffset() - (kHalfRange << LevelScale::kFixedShift));
    const auto level = [&](Words doubled) {
        return (MultiplyAdd(doubled, Words::Pairs(scale.span, 0)) + offset) >> LevelScale::kFixedShift;
    };
    return Pack(level(InterleaveLow(x, x)), level(InterleaveHigh(x, x)));
}

/// Averages chroma at ten bits, before it is rounded to the bit depth.
template <class Reader>
class SimdRange::BytePlaneConverter : public SpanConverter {
public:
    BytePlaneConverter(const FormatterInfo_t& info, int bits, int levelShift)
        : m_reader({info, kSkipTenBits ? 8 : 10, ReadTarget::kBytePlanes}),
          m_narrow(kSkipTenBits ? 10 : bits),
          m_range(info, levelShift) {}

    PlaneSamples Convert(const SourceSpan& source, const SourceSpan* partner) const override {
        SimdSpan span = m_reader.Read(source);
        if (partner) {
            const SimdSpan other = m_reader.Read(*partner);
            span.cb = (span.cb + other.cb + Words(1)) >> 1;
            span.cr = (span.cr + other.cr + Words(1)) >> 1;
        }
        span = m_narrow(span);

        PlaneSamples samples = Finished(m_range, span);
        if constexpr (kSkipTenBits) {
            span.cb.Store(samples.cb.data());
            span.cr.Store(samples.cr.data());
        }
        return samples;
    }

private:
    static constexpr bool kSkipTenBits = Reader::kRules.bytePlanesSkipTenBits;

    Reader m_reader;
    FromTenBits m_narrow;
    SimdRange m_range;
};

}  // namespace quarn::reading
