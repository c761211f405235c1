/*
 * Changes the matrix of YCbCr samples, either in whole macroblocks or in single rows of 4:2:2
 * planes. The vector methods gather two vectors of luma and one each of Cb and Cr into a Run, pass
 * it to a VectorConverter and store the result at the same positions; the scalar method works on
 * one pixel pair at a time. The direction comes from the formatter's colour space. Every step
 * loads its samples before it stores any, which is what allows conversion in place.
 */
#include "formatters/color_conversion.h"

#include <algorithm>

#include "formatters/line_buffers.h"
#include "formatters/output_walk.h"
#include "formatters/vector_converter.h"

namespace quarn {
namespace {

using namespace conversion;
using output::PlanarRowOf;

constexpr int kTwelveBits = 0xFFF;

// At reduced size a vector holds several short rows, each with the chroma of the left block and then of the right one.
constexpr std::identity kFullSizeOrder;
// Swaps the two middle pairs of lanes: 0 1 2 3 4 5 6 7 becomes 0 1 4 5 2 3 6 7. With two rows of
// four chroma samples, the left block's samples thus fill the low half and the right block's the
// high half.
constexpr auto kHalfSizeOrder = [](Words lanes) { return Words(_mm_shuffle_epi32(lanes.raw, 0xD8)); };
// Here a row has one chroma sample for each block. Of the first four lanes, 0 and 2 go to the low
// half and 1 and 3 to the high half.
constexpr auto kQuarterSizeOrder = [](Words lanes) {
    return kHalfSizeOrder(Words(_mm_shufflelo_epi16(lanes.raw, 0xD8)));
};

/// The first samples of the four blocks of a band.
struct BandStarts {
    int left, right, cb, cr;
};

void ConvertBand(const VectorConverter<10> convert, const uint16_t* src, uint16_t* dst, BandStarts at, int vectors,
                 auto toLumaOrder) {
    // The buffer holds 64 units per 8-bit level, so a shift by 4 leaves ten-bit values: level 128
    // is stored as 8192 and becomes 512, the centre of ten-bit chroma. The stores below shift
    // back.
    const auto load = [&](int start) { return ShiftRightUnsigned(Words::Load(src + start), 4); };
    for (; vectors > 0; --vectors, src += 8, dst += 8) {
        const Run out = convert({load(at.left), load(at.right), load(at.cb), load(at.cr)}, toLumaOrder);
        (out.left << 4).Store(dst + at.left);
        (out.right << 4).Store(dst + at.right);
        (out.cb << 4).Store(dst + at.cb);
        (out.cr << 4).Store(dst + at.cr);
    }
}

void ConvertRun(const VectorConverter<8>& convert, PlanarRowOf<const uint8_t> from, PlanarRowOf<uint8_t> to) {
    const Bytes luma = Bytes::Load(from.y);
    const Run run = convert.Unlimited(
        {WidenLow(luma), WidenHigh(luma), WidenLow(Bytes::LoadLow(from.cb)), WidenLow(Bytes::LoadLow(from.cr))});
    Pack(run.left, run.right).Store(to.y);
    // The second operand only fills the register; eight chroma samples belong to sixteen pixels,
    // and only the low half is stored.
    Pack(run.cb, run.cb).StoreLow(to.cb);
    Pack(run.cr, run.cr).StoreLow(to.cr);
}

void ConvertRun(const VectorConverter<10>& convert, PlanarRowOf<const uint16_t> from, PlanarRowOf<uint16_t> to) {
    const auto load = [](const uint16_t* eight) { return Words::Load(eight) & Words(kTwelveBits); };
    const Run run = convert({load(from.y), load(from.y + 8), load(from.cb), load(from.cr)});
    run.left.Store(to.y);
    run.right.Store(to.y + 8);
    run.cb.Store(to.cb);
    run.cr.Store(to.cr);
}

/// Copies the whole pairs among the first pixels of a row.
template <class Sample>
void CopyRow(PlanarRowOf<const Sample> from, PlanarRowOf<Sample> to, int pixels) {
    std::copy_n(from.y, pixels / 2 * 2, to.y);
    std::copy_n(from.cb, pixels / 2, to.cb);
    std::copy_n(from.cr, pixels / 2, to.cr);
}

// Converts sixteen pixels at a time and takes the remainder through a small buffer, so that full
// vectors never reach past the frame width. A width of 38 gives two direct runs and a rest of six
// pixels.
template <int kBits, class Sample>
[[gnu::flatten]] void ConvertRow(const FormatterInfo_t& info, PlanarRowOf<const Sample> in, PlanarRowOf<Sample> out) {
    if (!in.y || !in.cb || !in.cr || !out.y || !out.cb || !out.cr) return;
    const VectorConverter<kBits> convert(DirectionTo(info.colorSpace));
    const int width = info.frameWidth;
    int x = 0;
    for (; x + 16 <= width; x += 16) ConvertRun(convert, in.From(x), out.From(x));
    if (x == width) return;

    // Room for one run: sixteen luma samples, then eight Cb and eight Cr. The zeros behind the
    // rest are converted too, but are not copied out.
    std::array<Sample, 32> rest{};
    const PlanarRowOf<Sample> staged = {&rest[0], &rest[16], &rest[24]};
    CopyRow(in.From(x), staged, width - x);
    ConvertRun(convert, staged, staged);
    CopyRow<Sample>(staged, out.From(x), width - x);
}

}  // namespace

int BaseColorConversion::PerformPlanarColorConversion_10Bit(const uint16_t* yIn, const uint16_t* cbIn,
                                                            const uint16_t* crIn, uint16_t* yOut, uint16_t* cbOut,
                                                            uint16_t* crOut) const {
    if (!yIn || !cbIn || !crIn || !yOut || !cbOut || !crOut) return 1;
    const Direction to = DirectionTo(m_info.colorSpace);
    const auto limit = [](int sample) { return static_cast<uint16_t>(std::clamp(sample, 0, 1023)); };
    // With an odd width the last pixel has no pair and its output stays untouched.
    for (int pair = 0; pair < m_info.frameWidth / 2; ++pair) {
        const int cb = cbIn[pair] & kTwelveBits;
        const int cr = crIn[pair] & kTwelveBits;
        const auto correction = [&](ChromaWeights weights, int shift) {
            // Adds half a unit before the shift to round to nearest. On the way to Rec.709, Cb 612
            // with neutral Cr gives (15145 * 100 + 65536) >> 17 = 12, so luma drops by 12.
            return to.sign * ((weights.cb * (cb - 512) + weights.cr * (cr - 512) + (1 << (shift - 1))) >> shift);
        };
        for (const int x : {2 * pair, 2 * pair + 1})
            yOut[x] = limit((yIn[x] & kTwelveBits) - correction(to.y, kLumaShift));
        cbOut[pair] = limit(cb + correction(to.cb, kChromaShift));
        crOut[pair] = limit(cr + correction(to.cr, kChromaShift));
    }
    return 0;
}

void OptColorConversion::PerformColorConversion(const uint16_t* src, uint16_t* dst, uint16_t mbCount,
                                                const OutPutFormattingStruct* request) const {
    if (!src || !dst) return;
    const VectorConverter<10> convert(DirectionTo(m_info.colorSpace));
    // Decides how many vectors each reduced block has: four at half size and two at quarter size,
    // or half as many when the fields are apart. The request may be null.
    const int fields = m_info.separateFields || (request && request->fieldSwitch) ? 1 : 2;
    const auto convertBand = [&](BlockEntry left, BlockEntry right, BlockEntry cb, BlockEntry cr) {
        const BandStarts at = {BlockStart(left), BlockStart(right), BlockStart(cb), BlockStart(cr)};
        switch (m_info.resolution) {
            case DF_Resolution_t::kFull: return ConvertBand(convert, src, dst, at, 8, kFullSizeOrder);
            case DF_Resolution_t::kHalf: return ConvertBand(convert, src, dst, at, 2 * fields, kHalfSizeOrder);
            default: return ConvertBand(convert, src, dst, at, fields, kQuarterSizeOrder);
        }
    };

    const bool oneBand = output::HasOneBand(m_info.layout);
    // A macroblock of one band takes up half the space, so the stride must shrink with it.
    const int stride = oneBand ? kMacroblockSamples / 2 : kMacroblockSamples;
    for (; mbCount > 0; --mbCount, src += stride, dst += stride) {
        convertBand(kLumaUpperLeft, kLumaUpperRight, kCbUpper, kCrUpper);
        if (!oneBand) convertBand(kLumaLowerLeft, kLumaLowerRight, kCbLower, kCrLower);
    }
}

void OptColorConversion::PerformPlanarColorConversion_10Bit(const uint16_t* yIn, const uint16_t* cbIn,
                                                            const uint16_t* crIn, uint16_t* yOut, uint16_t* cbOut,
                                                            uint16_t* crOut) const {
    ConvertRow<10, uint16_t>(m_info, {yIn, cbIn, crIn}, {yOut, cbOut, crOut});
}

void OptColorConversion::PerformPlanarColorConversion_8Bit(const uint8_t* yIn, const uint8_t* cbIn, const uint8_t* crIn,
                                                           uint8_t* yOut, uint8_t* cbOut, uint8_t* crOut) const {
    ConvertRow<8, uint8_t>(m_info, {yIn, cbIn, crIn}, {yOut, cbOut, crOut});
}

}  // namespace quarn
