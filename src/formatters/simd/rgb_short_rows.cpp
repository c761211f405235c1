/*
 * Makes 16-bit RGB from rows of 8-bit planes for the class whose planar arithmetic differs from
 * the shared sink. WriteRuns loads sixteen pixels, widens luma to full scale and centres chroma,
 * has them converted eight at a time and stores them through a function chosen by component order.
 * WriteTail takes the remaining pixels of a 4:2:2 row through the shared matrix and stores them
 * one by one.
 */
#include "formatters/simd/rgb_short_rows.h"

#include <bit>
#include <tuple>

#include "formatters/simd/half_range.h"
#include "formatters/simd/rgb_output_formatters.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using namespace output;

// The lanes are signed, so 0xFFFF is held as -1; the stored bits are the same.
constexpr auto kOpaque = static_cast<int16_t>(RgbShort::kOpaque);

/// Eight pixels, each with the sum of the two chroma levels that it lies between.
Rgb ConvertEight(const RgbCoefficients& k, Words luma, Words cbSums, Words crSums) {
    // The weights have 14 fraction bits, hence the shifts of luma by 14. Green's weights are
    // positive and are subtracted.
    const auto component = [&](Words weights, bool subtract) {
        const auto four = [&](Words wideLuma, Words chroma) {
            const Longs product = MultiplyAdd(chroma, weights);
            // Multiplies by 257 with a shift and an add, since SSE2 has no 32-bit multiply that
            // keeps four low results. The halving turns the sum of two chroma levels into their
            // mean: centred levels 10 and 14 sum to 24, which gives 3084 times the weight, or 12
            // times 257.
            const Longs term = ((product << 8) + product) >> 1;
            // The base is lowered by half the range as it is rounded, so that the signed pack in
            // RaisedPack clamps to the unsigned 16-bit range.
            const Longs base = (As<Longs>(wideLuma) << 14) + Longs(LoweredRounding(14));
            return (subtract ? base - term : base + term) >> 14;
        };
        return RaisedPack(four(InterleaveLow(luma, Words::Zero()), InterleaveLow(cbSums, crSums)),
                          four(InterleaveHigh(luma, Words::Zero()), InterleaveHigh(cbSums, crSums)));
    };
    return {component(Words::Pairs(0, k.crToRed), false), component(Words::Pairs(k.green.cb, k.green.cr), true),
            component(Words::Pairs(k.cbToBlue, 0), false)};
}

template <DF_ColorComponentOrder_t kOrder>
void StoreRun(void* dst, const Rgb& left, const Rgb& right, Words alpha) {
    StoreWordPixels(static_cast<uint8_t*>(dst), InOrder(OrderTag<kOrder>{}, left, alpha));
    // Eight pixels of four 16-bit words take 64 bytes, so a run fills 128.
    StoreWordPixels(static_cast<uint8_t*>(dst) + 64, InOrder(OrderTag<kOrder>{}, right, alpha));
}

void StorePixel(void* dst, std::array<int16_t, 4> components) {
    // Copying bytes lets dst have any alignment.
    std::memcpy(dst, components.data(), sizeof components);
}

}  // namespace

void Convert_YCbCr_to_RGB_for_full_res_SHORT(const Words& lumaLeft, const Words& lumaRight, bool rec601,
                                             const Words& cb, const Words& cr, Words& redLeft, Words& redRight,
                                             Words& greenLeft, Words& greenRight, Words& blueLeft, Words& blueRight) {
    const RgbCoefficients k = RgbCoefficientsFor(rec601);
    // Even pixels take their own chroma twice and odd ones add the next lane, so both can be
    // halved alike. Centred lanes 10 and 14 begin the sums 20, 24, 28. The last pixel of the run
    // has no right neighbour and keeps its own chroma.
    const Words cbBetween = cb + NextLanes(cb);
    const Words crBetween = cr + NextLanes(cr);
    const Rgb left = ConvertEight(k, lumaLeft, InterleaveLow(cb + cb, cbBetween), InterleaveLow(cr + cr, crBetween));
    const Rgb right =
        ConvertEight(k, lumaRight, InterleaveHigh(cb + cb, cbBetween), InterleaveHigh(cr + cr, crBetween));
    // Both halves are finished before any output is assigned, so an output may be the same object
    // as an input.
    std::tie(redLeft, greenLeft, blueLeft) = std::tie(left.r, left.g, left.b);
    std::tie(redRight, greenRight, blueRight) = std::tie(right.r, right.g, right.b);
}

void sse2::StoreShortARGB(void* dst, const Words& redLeft, const Words& greenLeft, const Words& blueLeft,
                          const Words& redRight, const Words& greenRight, const Words& blueRight, const Words& alpha) {
    StoreRun<DF_ColorComponentOrder_t::kArgb>(dst, {redLeft, greenLeft, blueLeft}, {redRight, greenRight, blueRight},
                                              alpha);
}

void sse2::StoreShortBGRA(void* dst, const Words& redLeft, const Words& greenLeft, const Words& blueLeft,
                          const Words& redRight, const Words& greenRight, const Words& blueRight, const Words& alpha) {
    StoreRun<DF_ColorComponentOrder_t::kBgra>(dst, {redLeft, greenLeft, blueLeft}, {redRight, greenRight, blueRight},
                                              alpha);
}

// The alpha argument is ignored, but it gives these functions the one signature through which
// WriteTail calls them.
void baseline::StoreShortARGB(void* dst, int16_t red, int16_t green, int16_t blue, int16_t /*alpha*/) {
    StorePixel(dst, {kOpaque, red, green, blue});
}

void baseline::StoreShortBGRA(void* dst, int16_t red, int16_t green, int16_t blue, int16_t /*alpha*/) {
    StorePixel(dst, {blue, green, red, kOpaque});
}

int COptDCTOutputFormatter_RGB_SHORT::ExtractInterleavedDataFromPlanarDataCSS4220(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                                  uint8_t* dst, unsigned firstRow,
                                                                                  unsigned rowCount,
                                                                                  OutPutFormattingStruct* request) {
    // Goes straight to the 4:2:2 walk without looking at m_info.chroma. If the check fails,
    // nothing is written.
    const int result = CheckRowCall(y, cb, cr, dst);
    if (result == kFormatterOk) Write422({{y, cb, cr}, dst, firstRow, rowCount, OrDefault(request)});
    return result;
}

void COptDCTOutputFormatter_RGB_SHORT::WriteRuns(PlanarRow row, int pixels, uint8_t* dst) const {
    // The choice below knows only two orders, and without this return any other would be stored as
    // BGRA.
    if (!IsAlphaRgb(m_info.componentOrder)) return;
    const auto store =
        m_info.componentOrder == DF_ColorComponentOrder_t::kArgb ? sse2::StoreShortARGB : sse2::StoreShortBGRA;
    // Each pass writes a full run, so pixels must be a multiple of 16.
    for (int x = 0; x < pixels; x += kRunPixels) {
        const ByteRun run = ByteRun::Load(row.From(x));
        Rgb left;
        // Interleaving a luma byte with itself multiplies it by 257: 100, or 0x64, becomes 0x6464,
        // which is 25700.
        Rgb right;
        Convert_YCbCr_to_RGB_for_full_res_SHORT(As<Words>(InterleaveLow(run.luma, run.luma)),
                                                As<Words>(InterleaveHigh(run.luma, run.luma)), m_info.rec601Matrix,
                                                WidenLow(run.cb) - Words(128), WidenLow(run.cr) - Words(128), left.r,
                                                right.r, left.g, right.g, left.b, right.b);
        store(dst + x * Sink::kPixelBytes, left.r, left.g, left.b, right.r, right.g, right.b, Words(kOpaque));
    }
}

/// Both pixels of a pair take its chroma, and the level v stays 256 v.
void COptDCTOutputFormatter_RGB_SHORT::WriteTail(const ByteRun& run, int pixels, uint8_t* dst) const {
    if (!IsAlphaRgb(m_info.componentOrder)) return;
    const auto store =
        m_info.componentOrder == DF_ColorComponentOrder_t::kArgb ? baseline::StoreShortARGB : baseline::StoreShortBGRA;
    using Lanes = std::array<int16_t, 8>;
    // The cast relies on Rgb being three vectors in the order red, green, blue.
    const auto levels = std::bit_cast<std::array<std::array<Lanes, 3>, 2>>(
        TailLevels(RgbMatrixFor(m_info.rec601Matrix), run, run.cb, run.cr));
    for (int x = 0; x < pixels; ++x) {
        // Pixel 11 is lane 3 of the second half. More than 16 pixels would index past the two
        // halves.
        const auto& [red, green, blue] = levels[x / 8];
        store(dst + x * Sink::kPixelBytes, red[x % 8], green[x % 8], blue[x % 8], kOpaque);
    }
}

}  // namespace quarn
