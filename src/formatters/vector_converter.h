// The step between Rec.601 and Rec.709 on sixteen pixels at a time.
#pragma once

#include <functional>

#include "formatters/color_conversion.h"
#include "xplat/simd/words.h"

namespace quarn::conversion {

inline constexpr int kLumaShift = 17;
inline constexpr int kChromaShift = 18;

struct Direction {
    int sign = 0;
    ChromaWeights y, cb, cr;
};

constexpr Direction DirectionTo(DF_ColorSpace_t space) {
    if (space == DF_ColorSpace_t::kYCbCr709)
        return {1, mmx_Y_ConvCoeff_709, mmx_Cb_ConvCoeff_709, mmx_Cr_ConvCoeff_709};
    if (space == DF_ColorSpace_t::kYCbCr601)
        return {-1, mmx_Y_ConvCoeff_601, mmx_Cb_ConvCoeff_601, mmx_Cr_ConvCoeff_601};
    return {};
}

/// sign * ((weights . (chroma - centre) + half) >> kShift) as one multiply-add, with the centre and the sign folded
/// into its constants: -((x + half) >> n) is (-x + half - 1) >> n.
template <int kShift>
class Correction {
public:
    Correction(ChromaWeights weights, int sign, int centre)
        : m_weights(Words::Pairs(sign * weights.cb, sign * weights.cr)),
          m_bias((1 << (kShift - 1)) - (sign < 0) - sign * centre * (weights.cb + weights.cr)) {}

    Words operator()(Words firstPairs, Words lastPairs) const { return Pack(Of(firstPairs), Of(lastPairs)); }

private:
    Longs Of(Words pairs) const { return (MultiplyAdd(pairs, m_weights) + m_bias) >> kShift; }

    Words m_weights;
    Longs m_bias;
};

/// Sixteen luma samples and their eight chroma pairs.
struct Run {
    Words left, right, cb, cr;
};

template <int kBits>
class VectorConverter {
public:
    explicit VectorConverter(const Direction& to)
        : m_y(to.y, -to.sign, kCentre), m_cb(to.cb, to.sign, kCentre), m_cr(to.cr, to.sign, kCentre) {}

    /// `toLumaOrder` puts the lanes of the chroma into the order of the luma pairs that they belong to.
    template <class Order = std::identity>
    [[gnu::always_inline]] Run Unlimited(const Run& in, Order toLumaOrder = {}) const {
        const Words first = InterleaveLow(in.cb, in.cr);
        const Words last = InterleaveHigh(in.cb, in.cr);
        const Words luma = toLumaOrder(m_y(first, last));
        return {in.left + InterleaveLow(luma, luma), in.right + InterleaveHigh(luma, luma), in.cb + m_cb(first, last),
                in.cr + m_cr(first, last)};
    }

    /// The same within the range of the samples.
    template <class Order = std::identity>
    [[gnu::always_inline]] Run operator()(const Run& in, Order toLumaOrder = {}) const {
        const Run out = Unlimited(in, toLumaOrder);
        return {Limit(out.left), Limit(out.right), Limit(out.cb), Limit(out.cr)};
    }

private:
    static constexpr int kCentre = 1 << (kBits - 1);
    static Words Limit(Words samples) { return Clamp(samples, Words::Zero(), Words((1 << kBits) - 1)); }

    Correction<kLumaShift> m_y;
    Correction<kChromaShift> m_cb, m_cr;
};

}  // namespace quarn::conversion
