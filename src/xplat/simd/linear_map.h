// A gain and a bias with sixteen fraction bits, applied exactly without leaving 16-bit lanes.
#pragma once

#include "xplat/simd/words.h"

namespace quarn {

/// floor((x * gain + bias) / 65536), for a gain below 65536 that is a multiple of 4, and x from `lowest` to 49152 above
/// it. Adding the right lead to x turns the bias into a whole number of output steps, which leaves one high product.
class LinearMap {
public:
    /// Does not compile where no lead exists.
    consteval LinearMap(int gain, int bias, int lowest = 0) : m_gain(gain), m_lead(-lowest) {
        const auto rest = [&] { return bias - int64_t{m_lead} * gain; };
        while (rest() % 65536 != 0) ++m_lead;
        m_offset = static_cast<int>(rest() / 65536);
    }

    Words operator()(Words x) const { return MulHighUnsigned(x + Words(m_lead), Words(m_gain)) + Words(m_offset); }

private:
    int m_gain;
    int m_lead;
    int m_offset = 0;
};

}  // namespace quarn
