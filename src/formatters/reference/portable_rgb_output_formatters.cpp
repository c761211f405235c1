/*
 * Turns YCbCr into rows of four-component RGB, from macroblocks, 8-bit planes, mixed planes with
 * interleaved chroma, or planes of 16-bit words. Each path walks the rows that a shared helper
 * hands out, gives an even pixel the chroma of its own pair and an odd pixel a mean with the
 * following pair, and passes the converted levels to an RgbSink. The sink alone knows component
 * order, component type and alpha. The arguments of the plane paths are checked before any row is
 * touched.
 */
#include "formatters/reference/portable_rgb_output_formatters.h"

#include "formatters/reference/portable_rgb_conversion.h"

namespace quarn::portable {
namespace {

using enum DF_ComponentType_t;
using Order = DF_ColorComponentOrder_t;

// Must match the scale of YUVToRGBCoefficientMatrix, where a gain of 104448 means 104448 / 65536 =
// 1.59375.
constexpr int kMatrixFractionBits = 16;

/// The terms half-way between two samples of 8-bit chroma, each halved towards zero.
ChromaTerms TermsBetween(const MixedPlanarMatrix& matrix, Chroma a, Chroma b) {
    // Each sample is centred on 128, so the sum less 256 is twice the mean offset from grey, and
    // the halving below undoes that. Equal samples give the exact product: 130 and 130 make 4, and
    // gain * 4 / 2 is gain * 2.
    const int cb = a.cb + b.cb - 256;
    const int cr = a.cr + b.cr - 256;
    return {matrix.crToRed * cr / 2, matrix.cbToGreen * cb / 2 + matrix.crToGreen * cr / 2, matrix.cbToBlue * cb / 2};
}

/// The pixels of a row of 10-bit planes. The class for full-scale words works at 16 bits, the others at ten.
class TenBitPixels {
public:
    // The precision given to m_convert has to agree with Sample(), which scales words to 16 bits
    // for kShort and leaves them at ten for the rest.
    TenBitPixels(DF_ComponentType_t type, bool rec601, const TenBitRow& row, int pairs)
        : m_type(type), m_convert(rec601, type == kShort ? 16 : 10), m_row(row), m_pairs(pairs) {}

    /// In 4:2:2 a pair's second pixel takes the mean of two samples of chroma.
    Rgb From422(int x) const {
        const Chroma own = ChromaOf(m_row.above, x / 2);
        if (x % 2 == 0) return m_convert(LumaAt(x), own);
        const Chroma next = ChromaOf(m_row.above, NextPairInRun(x / 2, m_pairs));
        // Only the 8-bit class rounds the mean up: 512 and 513 give 513 there and 512 in the other
        // classes.
        const int half = m_type == kUChar ? 1 : 0;
        return m_convert(LumaAt(x), {(own.cb + next.cb + half) / 2, (own.cr + next.cr + half) / 2});
    }

    /// In 4:2:0 it takes the mean of their terms.
    Rgb From420(int x) const {
        const ChromaTerms own = Terms420(x / 2);
        const ChromaTerms next = x % 2 == 0 ? own : Terms420(NextPair(x / 2, m_pairs));
        // For an even pixel both terms are the same t, and (2t + 1) >> 1 gives t back, so the one
        // formula serves both cases.
        const ChromaTerms mean = ChromaTerms{own.r + next.r + 1, own.g + next.g + 1, own.b + next.b + 1} >> 1;
        if (m_type == kShort) return m_convert.Rounded(LumaAt(x), mean, RgbConversion::kFractionBits);
        return m_convert.Truncated(Coarse(LumaAt(x)), mean, kCoarseFractionBits);
    }

private:
    static constexpr int kCoarseFractionBits = 2;

    // kShort masks off what lies above ten bits, then scales 1023 to 65472. The other classes keep
    // the whole word and read it as signed, so 0xFFFF becomes -1.
    int Sample(uint16_t word) const { return m_type == kShort ? (word & 1023) << 6 : static_cast<int16_t>(word); }
    int LumaAt(int x) const { return Sample(m_row.above.y[x]); }
    Chroma ChromaOf(WordRow row, int pair) const { return {Sample(row.cb[pair]), Sample(row.cr[pair])}; }

    /// The 8-bit class rounds 4:2:0 samples to whole levels before it converts them.
    int Coarse(int sample) const { return m_type == kUChar ? 4 * std::clamp((sample + 2) >> 2, 1, 255) : sample; }

    ChromaTerms Terms420(int pair) const {
        const Chroma chroma = MeanRoundedUp(ChromaOf(m_row.above, pair), ChromaOf(m_row.below, pair));
        if (m_type == kShort) return m_convert.Terms(chroma);
        // Dropping all but two fraction bits here, before From420 averages two pairs, affects the
        // result, so the shift cannot be moved behind the mean.
        return m_convert.Terms({Coarse(chroma.cb), Coarse(chroma.cr)}) >>
               (RgbConversion::kFractionBits - kCoarseFractionBits);
    }

    DF_ComponentType_t m_type;
    RgbConversion m_convert;
    TenBitRow m_row;
    int m_pairs;
};

}  // namespace

RgbSink RgbOutput::Sink(Order fallback, RgbStyle style) const {
    return {ComponentType(), RgbLayout::Of(IsAlphaRgb(m_info.componentOrder) ? m_info.componentOrder : fallback),
            style};
}

int RgbOutput::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                                OutPutFormattingStruct* request) {
    const RgbSink sink = Sink(Order::kBgra, kFromTenBits);
    return ForEachMacroblockRow(mbData, dst, count, request, [&](const MacroblockRow& row, HostRow to) {
        for (int i = 0; i < row.Pairs(); ++i) {
            // The odd pixel of pair i also needs the chroma of the pair after it, so two pairs are
            // read for each one written.
            const Pair next = row.PairAt(NextPair(i, row.Pairs()));
            PutRgbPair(sink, m_info.rec601Matrix, to.pixels, i, row.PairAt(i), {next.cb, next.cr});
        }
    });
}

int RgbOutput::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned,
                                                    unsigned rowCount, OutPutFormattingStruct*) {
    if (const int result = CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const int pairs = m_info.frameWidth / 2;
    // A width of 1 has luma but no chroma sample. Without this exit the index below would become
    // -1.
    if (pairs == 0) return kFormatterOk;

    const RgbSink sink = Sink(Order::kArgb, kFromEightBits);
    const RgbConversion convert(m_info.rec601Matrix, 8);
    ForEachPlanarRow({y, cb, cr}, {dst}, rowCount, [&](output::PlanarRow row, HostRow to) {
        for (int x = 0; x < m_info.frameWidth; ++x) {
            // The last pixel of an odd width has no chroma sample of its own.
            const int own = std::min(x / 2, pairs - 1);
            // An even pixel is averaged with itself, which leaves its chroma unchanged. At width 5
            // there are two pairs, and pixel 4 takes the chroma of pair 1.
            const int next = x % 2 == 0 ? own : NextPairInRun(own, pairs);
            sink.Put(to.pixels, x,
                     convert(row.y[x], MeanRoundedUp({row.cb[own], row.cr[own]}, {row.cb[next], row.cr[next]})));
        }
    });
    return kFormatterOk;
}

int RgbOutput::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned,
                                                         unsigned rowCount, OutPutFormattingStruct* request) {
    // Other component types report success with nothing written, even before the pointers are
    // checked.
    if (ComponentType() != kUChar && ComponentType() != kUShort2_14) return kFormatterOk;
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    // Keeps the table lookup below within its nine entries.
    if (m_info.matrixIndex >= YUVToRGBCoefficientMatrix.size()) return kFormatterNotSupported;

    const MixedPlanarMatrix& matrix = YUVToRGBCoefficientMatrix[m_info.matrixIndex];
    const RgbSink sink = Sink(Order::kBgra, kFromEightBits);
    const RgbConversion convert(m_info.rec601Matrix, 8);
    const MixedRows rows(m_info, CallFor({dst}, 0, rowCount, request), y, cbCr);
    for (int r = 0; r < rows.Count(); ++r) {
        const MixedRow row = rows[r];
        // ChromaSum adds two chroma rows, with Cb at even and Cr at odd positions. The halving
        // drops the half level: 100 and 101 give 100.
        const auto chromaAt = [&](int i) { return Chroma{row.ChromaSum(2 * i) / 2, row.ChromaSum(2 * i + 1) / 2}; };
        for (int x = 0; x < 2 * rows.Pairs(); ++x) {
            const int next = x % 2 == 0 ? x / 2 : NextPair(x / 2, rows.Pairs());
            // The chroma gains come from the indexed matrix, not from the rec601Matrix flag. For
            // an even pixel both arguments are the same pair.
            const ChromaTerms terms = TermsBetween(matrix, chromaAt(x / 2), chromaAt(next));
            sink.Put(row.dst, x, convert.Rounded(row.y[x], terms, kMatrixFractionBits));
        }
    }
    return kFormatterOk;
}

int TenBitRgbOutput::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst,
                                                          unsigned firstRow, unsigned rowCount,
                                                          OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const TenBitRows rows(m_info, CallFor({dst}, firstRow, rowCount, request), WordPlanes(y, cb, cr));
    // Has to come before the first rows[r], so that nothing is written when the field order is
    // unknown.
    if (!rows.HasKnownFieldOrder()) return kFormatterBadFieldOrder;

    const RgbSink sink = Sink(Order::kArgb, kFromTenBits);
    const bool is420 = m_info.chroma == DF_ChromaSubSampling_t::k420Planes;
    for (int r = 0; r < rows.Count(); ++r) {
        const TenBitRow row = rows[r];
        const TenBitPixels pixels(ComponentType(), m_info.rec601Matrix, row, rows.Pairs());
        for (int x = 0; x < 2 * rows.Pairs(); ++x)
            sink.Put(row.dst.pixels, x, is420 ? pixels.From420(x) : pixels.From422(x));
    }
    return kFormatterOk;
}

}  // namespace quarn::portable
