// The portable and the SSE2 reader of V210.
#pragma once

#include "formatters/reference/portable_reader.h"
#include "formatters/simd/simd_reader.h"
#include "formatters/v210/v210_layout.h"

namespace quarn::reading {

class PortableV210Reader {
public:
    using Range = PortableRange;
    static constexpr ReaderRules kRules{.type = DF_ComponentType_t::kV210,
                                        .depths = Depths::kUpTo10,
                                        .trim = Trim::kUpperHalf,
                                        .planes = PlaneSupport::kWord422};

    explicit PortableV210Reader(const ReaderSetup& setup) : m_bits(setup.bits) {}

    PortableSpan Read(const SourceSpan& source) const {
        PlaneSamples samples;
        Extract_From_V210(source.pixels, source.phase, samples.y.data(), samples.cb.data(), samples.cr.data(),
                          kSpanPixels, 0, m_bits, 0, kMaxLevel, 0, kMaxLevel);
        PortableSpan span;
        for (int x = 0; x < kSpanPixels; ++x) LumaOf(span, x) = samples.y[x];
        std::ranges::copy(samples.cb, span.cb.begin());
        std::ranges::copy(samples.cr, span.cr.begin());
        return span;
    }

private:
    uint8_t m_bits;
};

/// Reads every group that a span touches whole, which never leaves the row.
class SimdV210Reader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules{.type = DF_ComponentType_t::kV210,
                                        .depths = Depths::kUpTo10,
                                        .trim = Trim::kUpperHalf,
                                        .planes = PlaneSupport::k422OrByte420,
                                        .oddRows = OddRows::kNothing,
                                        .fieldPlanesDropOddLines = true};

    explicit SimdV210Reader(const ReaderSetup& setup) : m_narrow(setup.bits) {}

    SimdSpan Read(const SourceSpan& source) const {
        // Pair n of a group starts in its word n, after n fields.
        switch (v210::FieldsBefore(source.phase)) {
            case 1: return ReadFromPair<1>(source.pixels - v210::kWordBytes);
            case 2: return ReadFromPair<2>(source.pixels - 2 * v210::kWordBytes);
            default: return ReadFromPair<0>(source.pixels);
        }
    }

private:
    static constexpr int kGroupPairs = v210::kGroupPixels / 2;

    /// Samples at the top of their lanes, above stray bits: luma, and Cb, Cr pairs.
    struct Raised {
        Words luma, chroma;
    };

    /// A group's six samples of each kind in lanes 1 to 6, between zeros.
    static Raised UnpackGroup(const uint8_t* group) {
        // A word's first and third field each lie within one of its lanes; the second does after a shift by a byte.
        const Words outer = Words::Load(group);
        const Words middle = As<Words>(ShiftRightUnsigned(As<Longs>(outer), 8));
        const Words exchange = (outer ^ middle) & Words(-1, -1, 0, 0, -1, -1, 0, 0);
        const Words luma = outer ^ exchange;     // Y0 -- Y1 Y2 Y3 -- Y4 Y5
        const Words chroma = middle ^ exchange;  // Cb0 Cr0 Cb1 -- Cr1 Cb2 Cr2 --
        constexpr int16_t kFirst = 64, kSecond = 16, kThird = 4;
        return {Reorder<_MM_SHUFFLE(3, 2, 0, 1), _MM_SHUFFLE(1, 3, 2, 0)>(luma) *
                    Words(0, kSecond, kFirst, kThird, kSecond, kFirst, kThird, 0),
                Reorder<_MM_SHUFFLE(2, 1, 0, 3), _MM_SHUFFLE(3, 2, 1, 0)>(chroma) *
                    Words(0, kFirst, kThird, kSecond, kFirst, kThird, kSecond, 0)};
    }

    template <int kLow, int kHigh>
    static Words Reorder(Words lanes) {
        return Words(_mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes.raw, kLow), kHigh));
    }

    /// Eight pixels, starting `kPair` pairs after the start of the first group.
    template <int kPair>
    static Raised EightPixels(const uint8_t* groups) {
        const Raised a = UnpackGroup(groups + kPair / kGroupPairs * v210::kGroupBytes);
        const Raised b = UnpackGroup(groups + (kPair / kGroupPairs + 1) * v210::kGroupBytes);
        constexpr int kSkipped = 4 * (kPair % kGroupPairs);
        const auto join = [](Words first, Words second) {
            return ShiftBytesDown<2 + kSkipped>(first) | ShiftBytesUp<10 - kSkipped>(second);
        };
        return {join(a.luma, b.luma), join(a.chroma, b.chroma)};
    }

    template <int kPair>
    SimdSpan ReadFromPair(const uint8_t* groups) const {
        const Raised left = EightPixels<kPair>(groups);
        const Raised right = EightPixels<kPair + 4>(groups);
        const auto lower = [](Words raised) { return ShiftRightUnsigned(raised, 16 - v210::kFieldBits); };
        return m_narrow(SimdSpan{lower(left.luma), lower(right.luma), lower(LanePicker(0)(left.chroma, right.chroma)),
                                 lower(LanePicker(1)(left.chroma, right.chroma))});
    }

    FromTenBits m_narrow;
};

}  // namespace quarn::reading
