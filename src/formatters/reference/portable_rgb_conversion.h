// The portable arithmetic from YCbCr to studio-range RGB.
#pragma once

#include <algorithm>

#include "formatters/reference/portable_sinks.h"
#include "formatters/rgb_coefficients.h"

namespace quarn::portable {

struct Chroma {
    int cb, cr;
};

inline Chroma MeanRoundedUp(Chroma a, Chroma b) { return {(a.cb + b.cb + 1) >> 1, (a.cr + b.cr + 1) >> 1}; }

/// What a pixel's chroma adds to red and to blue, and takes from green.
struct ChromaTerms {
    int r, g, b;

    ChromaTerms operator>>(int bits) const { return {r >> bits, g >> bits, b >> bits}; }
};

/// Works on samples of `bits` bits, clamps to their range, and gives the levels that a sink takes.
class RgbConversion {
public:
    static constexpr int kFractionBits = 14;

    RgbConversion(bool rec601, int bits) : m_gain(RgbCoefficientsFor(rec601)), m_bits(bits) {}

    Rgb operator()(int y, Chroma chroma) const { return Rounded(y, Terms(chroma), kFractionBits); }

    ChromaTerms Terms(Chroma chroma) const {
        const int cb = chroma.cb - (1 << (m_bits - 1));
        const int cr = chroma.cr - (1 << (m_bits - 1));
        return {m_gain.crToRed * cr, m_gain.green.cb * cb + m_gain.green.cr * cr, m_gain.cbToBlue * cb};
    }

    Rgb Rounded(int y, ChromaTerms terms, int fractionBits) const {
        return Sum((y << fractionBits) + (1 << (fractionBits - 1)), terms, fractionBits);
    }

    Rgb Truncated(int y, ChromaTerms terms, int fractionBits) const {
        return Sum(y << fractionBits, terms, fractionBits);
    }

private:
    Rgb Sum(int luma, ChromaTerms terms, int fractionBits) const {
        const auto level = [&](int sum) {
            return std::clamp(sum >> fractionBits, 0, (1 << m_bits) - 1) << (16 - m_bits);
        };
        return {level(luma + terms.r), level(luma - terms.g), level(luma + terms.b)};
    }

    RgbCoefficients m_gain;
    int m_bits;
};

/// The second pixel of a pair lies half-way to the chroma of the next pair. The last pair of a row has no next one.
constexpr int NextPair(int pair, int pairs) { return pair + 1 < pairs ? pair + 1 : pair; }

/// The same for the writers that also stop at every 16 pixels, as the rows of a macroblock must.
constexpr int NextPairInRun(int pair, int pairs) { return pair % 8 == 7 ? pair : NextPair(pair, pairs); }

/// Writes pair `index` of a row from macroblock samples, which count to ten bits.
inline void PutRgbPair(const RgbSink& sink, bool rec601, uint8_t* row, int index, Pair samples, Chroma next) {
    const RgbConversion convert(rec601, 10);
    const Chroma own = {samples.cb >> 4, samples.cr >> 4};
    sink.Put(row, 2 * index, convert(samples.y0 >> 4, own));
    sink.Put(row, 2 * index + 1, convert(samples.y1 >> 4, MeanRoundedUp(own, {next.cb >> 4, next.cr >> 4})));
}

}  // namespace quarn::portable
