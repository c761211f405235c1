// The SSE2 readers of four-component RGB.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/rgb_to_ycbcr.h"
#include "formatters/simd/simd_reader.h"

namespace quarn::reading {

/// Four pixels as lowered 16-bit levels: two components of each in one vector, the other two in the second.
struct RgbQuad {
    Words first, second;
};

constexpr ReaderRules RgbRules(DF_ComponentType_t type) {
    return {.type = type, .rgb = true, .planes = PlaneSupport::k422OrByte420, .oddRows = OddRows::kWholeFours};
}

// A pixel format gives its rules, the component in each place of a quad, a quad's load, and the cases in which its
// samples are scaled by 255 / 256.

struct Rgb8Pixels {
    static constexpr ReaderRules kRules = [] {
        ReaderRules rules = RgbRules(DF_ComponentType_t::kUChar);
        rules.trim = Trim::kBalanced411;
        rules.fieldPlanesDropOddLines = rules.bytePlanesSkipTenBits = true;
        return rules;
    }();
    static constexpr std::array<int, 4> kQuadPositions{0, 2, 1, 3};

    static RgbQuad Load(const uint8_t* pixels, int quad) {
        const Words lowered = As<Words>(Bytes::Load(pixels + quad * sizeof(Bytes)) ^ Bytes(kHalfRange >> 8));
        return {lowered << 8, lowered & Words(0xFF00)};
    }

    static bool LosesOneIn256(const ReaderSetup& setup) {
        return setup.info.tentFilter && setup.info.chroma == DF_ChromaSubSampling_t::k411;
    }
};

template <class Self>
struct Rgb16Pixels {
    static constexpr std::array<int, 4> kQuadPositions{0, 1, 2, 3};

    static RgbQuad Load(const uint8_t* pixels, int quad) {
        const Longs a = Longs::Load(pixels + 2 * quad * sizeof(Longs));
        const Longs b = Longs::Load(pixels + (2 * quad + 1) * sizeof(Longs));
        return {Self::LoweredLevels(As<Words>(EvenLanes(a, b))), Self::LoweredLevels(As<Words>(OddLanes(a, b)))};
    }
};

/// Unsigned and full scale, in spite of its name: the 8-bit level v is stored as 257 v.
struct RgbShortPixels : Rgb16Pixels<RgbShortPixels> {
    static constexpr ReaderRules kRules = RgbRules(DF_ComponentType_t::kShort);

    static Words LoweredLevels(Words x) {
        return (x - ShiftRightUnsigned(x, 8) + Words(kHalfRange + 32)) & Words(0xFFC0);
    }
    static bool LosesOneIn256(const ReaderSetup& setup) { return setup.target == ReadTarget::kBytePlanes; }
};

struct Rgb10_6Pixels : Rgb16Pixels<Rgb10_6Pixels> {
    static constexpr ReaderRules kRules = RgbRules(DF_ComponentType_t::kUShort10_6);

    static Words LoweredLevels(Words x) { return Lowered(x); }
    static bool LosesOneIn256(const ReaderSetup& /*setup*/) { return false; }
};

struct Rgb2_14Pixels : Rgb16Pixels<Rgb2_14Pixels> {
    static constexpr ReaderRules kRules = [] {
        ReaderRules rules = RgbRules(DF_ComponentType_t::kUShort2_14);
        rules.fieldPlanesDropOddLines = true;
        return rules;
    }();

    static Words LoweredLevels(Words x) { return LoweredLevelsOfFixed(x, kLumaScale); }
    static bool LosesOneIn256(const ReaderSetup& setup) { return setup.target != ReadTarget::kMacroblocks; }
};

/// One row of the matrix, with its weights placed as a quad's components are. Alpha gets the weight zero.
class MatrixRow {
public:
    MatrixRow(RgbWeights weights, RgbPositions at, const std::array<int, 4>& quadPositions) {
        std::array<int16_t, 4> byPosition{};
        byPosition[at.r] = weights.r;
        byPosition[at.g] = weights.g;
        byPosition[at.b] = weights.b;
        m_first = Words::Pairs(byPosition[quadPositions[0]], byPosition[quadPositions[1]]);
        m_second = Words::Pairs(byPosition[quadPositions[2]], byPosition[quadPositions[3]]);
    }

    /// Raised 16-bit levels: one constant raises luma, whose weights sum to one, and gives chroma its mid-level.
    Longs operator()(const RgbQuad& quad) const {
        const Longs offset((kHalfRange << kRgbWeightBits) + (1 << (kRgbWeightBits - 1)));
        return (MultiplyAdd(quad.first, m_first) + MultiplyAdd(quad.second, m_second) + offset) >> kRgbWeightBits;
    }

private:
    Words m_first, m_second;
};

template <class Pixels>
class RgbReader {
public:
    using Range = SimdRange;
    static constexpr ReaderRules kRules = Pixels::kRules;

    explicit RgbReader(const ReaderSetup& setup)
        : RgbReader(setup, RgbToYCbCr(setup.info.rec601Matrix),
                    RgbPositionsOf(ReadOrder(setup.info.componentOrder, true))) {}

    SimdSpan Read(const SourceSpan& source) const {
        const RgbQuad quads[] = {Pixels::Load(source.pixels, 0), Pixels::Load(source.pixels, 1),
                                 Pixels::Load(source.pixels, 2), Pixels::Load(source.pixels, 3)};
        if (m_plain) [[likely]] {
            const auto round = [this](Longs levels) { return (levels + m_half) >> m_shift; };
            return Convert(quads, round, [&](const MatrixRow& row) { return AtEvenPixels(row, quads); });
        }
        const auto round = [this](Longs levels) {
            const Longs scaled = levels << (8 - m_shift);
            return (scaled - ((scaled >> 8) & m_lossMask) + Longs(128)) >> 8;
        };
        return Convert(quads, round, [&](const MatrixRow& row) {
            return m_tentFilter ? Filtered(row, quads) : AtEvenPixels(row, quads);
        });
    }

private:
    /// One value for each pixel pair of a span.
    struct PairLevels {
        Longs left, right;
    };

    RgbReader(const ReaderSetup& setup, const RgbToYCbCrMatrix& matrix, RgbPositions at)
        : m_y(matrix.y, at, Pixels::kQuadPositions),
          m_cb(matrix.cb, at, Pixels::kQuadPositions),
          m_cr(matrix.cr, at, Pixels::kQuadPositions),
          m_half(1 << (15 - setup.bits)),
          m_lossMask(Pixels::LosesOneIn256(setup) ? -1 : 0),
          m_shift(16 - setup.bits),
          m_tentFilter(setup.info.tentFilter),
          m_plain(!m_tentFilter && !Pixels::LosesOneIn256(setup)) {}

    template <class Round, class Chroma>
    SimdSpan Convert(const RgbQuad* quads, Round round, Chroma chroma) const {
        const auto row = [&](PairLevels levels) { return Pack(round(levels.left), round(levels.right)); };
        return {row({m_y(quads[0]), m_y(quads[1])}), row({m_y(quads[2]), m_y(quads[3])}), row(chroma(m_cb)),
                row(chroma(m_cr))};
    }

    static PairLevels AtEvenPixels(const MatrixRow& row, const RgbQuad* quads) {
        const auto even = [](Words a, Words b) { return As<Words>(EvenLanes(As<Longs>(a), As<Longs>(b))); };
        return {row({even(quads[0].first, quads[1].first), even(quads[0].second, quads[1].second)}),
                row({even(quads[2].first, quads[3].first), even(quads[2].second, quads[3].second)})};
    }

    /// [1 2 1] / 4 around each even pixel. The span's first pixel stands in for its own left neighbour.
    static PairLevels Filtered(const MatrixRow& row, const RgbQuad* quads) {
        const Longs levels[] = {row(quads[0]), row(quads[1]), row(quads[2]), row(quads[3])};
        const PairLevels even{EvenLanes(levels[0], levels[1]), EvenLanes(levels[2], levels[3])};
        const PairLevels odd{OddLanes(levels[0], levels[1]), OddLanes(levels[2], levels[3])};
        const PairLevels before{ShiftBytesUp<4>(odd.left) | ShiftBytesDown<12>(ShiftBytesUp<12>(even.left)),
                                ShiftBytesUp<4>(odd.right) | ShiftBytesDown<12>(odd.left)};
        return {(before.left + (even.left << 1) + odd.left) >> 2, (before.right + (even.right << 1) + odd.right) >> 2};
    }

    MatrixRow m_y, m_cb, m_cr;
    Longs m_half, m_lossMask;
    int m_shift;
    bool m_tentFilter;
    bool m_plain;  ///< Neither filtered nor scaled.
};

}  // namespace quarn::reading
