/*
 * Converts macroblocks of R, G and B to interleaved RGB, to 4:2:2 YCbCr of several depths, or to
 * ten-bit YCbCr split over two planes. The templates and the two-plane formatter go through
 * ForEachRgbRun, which checks the call, refuses reduced sizes and hands over each row as a run of
 * pixels with its host address. Eight-bit YCbCr walks the macroblocks itself, since it also serves
 * reduced sizes. In each path the samples pass through a clamp or a colour matrix first, and a
 * sink chosen by component order then stores them.
 */
#include "formatters/simd/compressed_rgb_output_formatters.h"

namespace quarn {
namespace output {
namespace {

using enum DF_ColorComponentOrder_t;

/// Full-scale words keep all of a sample and reach 65535 at level 255. The other types round it to ten bits.
template <class Encoding>
Words LevelsOf(Words samples) {
    // Samples have six fraction bits, so level 255 is 16320 and leaves either branch as 65280. A
    // sample of 100 shows the difference: it becomes 400 here, but 384 once rounded to ten bits.
    // The saturating addition below keeps a large sample from wrapping to a negative one, which
    // the clamp would turn black.
    if (Encoding::kType == DF_ComponentType_t::kShort) return Clamp(samples, Words::Zero(), Words(255 << 6)) << 2;
    return Clamp(AddSaturated(samples, Words(8)) >> 4, Words::Zero(), Words(1023)) << 6;
}

/// Adds the orders of three components to those of an RgbSink, whose pixels it writes without their alpha.
template <class Encoding>
struct AnyRgbSink {
    using Sink = RgbSink<Encoding>;
    static constexpr std::array kOrders = {kBgra, kArgb, kBgr, kRgb};

    template <DF_ColorComponentOrder_t kOrder>
    static void Put(OrderTag<kOrder> order, uint8_t* dst, const RgbRun& levels) {
        if constexpr (IsAlphaRgb(kOrder)) {
            Sink::Put(order, dst, levels);
        } else {
            constexpr size_t kColourBytes = 3 * sizeof(typename Encoding::Component);
            // The four-component order is the one that keeps the colours in sequence: alpha comes
            // first for R G B and last for B G R.
            constexpr auto kWithAlpha = kOrder == kRgb ? kArgb : kBgra;
            std::array<typename Encoding::Component, 4 * kRunPixels> withAlpha;
            Sink::Put(OrderTag<kWithAlpha>{}, reinterpret_cast<uint8_t*>(withAlpha.data()), levels);
            for (int x = 0; x < kRunPixels; ++x) {
                // Skips the leading alpha of A R G B. Pixel 2 of 8-bit R G B is copied from
                // components 9 to 11 to byte 6. Copying exactly three components keeps the last
                // pixel from writing past the run.
                std::memcpy(dst + x * kColourBytes, &withAlpha[4 * x + (kOrder == kRgb)], kColourBytes);
            }
        }
    }
};

}  // namespace

template <class Encoding>
int CompressedRgbToRgb<Encoding>::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                   unsigned count, OutPutFormattingStruct* request) {
    using Sink = AnyRgbSink<Encoding>;
    // The run is taken by value, so its samples can be replaced by levels in place.
    return ForEachRgbRun(mbData, {dst}, count, request, [&](RgbRun run, HostRow row) {
        for (Rgb& eight : run)
            eight = {LevelsOf<Encoding>(eight.r), LevelsOf<Encoding>(eight.g), LevelsOf<Encoding>(eight.b)};
        WithOrder<Sink>(m_info.componentOrder, [&](auto order) { Sink::Put(order, row.pixels, run); });
    });
}

template <class Encoding>
int CompressedRgbToWideYuv<Encoding>::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                       unsigned count,
                                                                       OutPutFormattingStruct* request) {
    using Sink = WideYuvSink<Encoding>;
    // The lowest bit of a level takes no part in 2.14.
    const Words kept(Encoding::kType == DF_ComponentType_t::kUShort2_14 ? 0xFFFE : 0xFFFF);
    return ForEachRgbRun(mbData, {dst}, count, request, [&](const RgbRun& run, HostRow row) {
        const PixelRun levels = Mapped(YCbCrLevels(run, m_info.rec601Matrix, Encoding::kRange),
                                       [kept](Words eight) { return eight & kept; });
        WithOrder<Sink>(m_info.componentOrder, [&](auto order) { Sink::PutLevels(order, row.pixels, levels); });
    });
}

// The member functions are defined in this source file only, so each encoding that a formatter in
// the header derives from needs its line here, or that formatter fails to link.
template class CompressedRgbToRgb<Rgb8>;
template class CompressedRgbToRgb<RgbShort>;
template class CompressedRgbToRgb<Rgb10_6>;
template class CompressedRgbToRgb<Rgb2_14>;
template class CompressedRgbToWideYuv<Yuv10_6>;
template class CompressedRgbToWideYuv<Yuv2_14>;
template class CompressedRgbToWideYuv<YuvFloat>;

}  // namespace output

using namespace output;

int COptDCTRGBOutputFormatter_YUV_UCHAR::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                          unsigned count,
                                                                          OutPutFormattingStruct* request) {
    const auto write = [&](const int16_t* samples, const MacroblockWalk& walk, int x) {
        const int pixels = walk.BandPixels();
        // A resolution that is not full but still has a band of full width is not written. The
        // walk goes on, and the result of the call does not show it.
        if (pixels == kBandPixels && m_info.resolution != DF_Resolution_t::kFull) return;
        WithOrder<Yuv8Sink>(m_info.componentOrder, [&](auto order) {
            for (const WalkRow& row : walk.Rows()) {
                // Cut to whole levels, which leaves the sink nothing to round.
                const PixelRun run = Mapped(YCbCrSamples(LoadRgb(*this, samples, row, pixels), m_info.rec601Matrix),
                                            [](Words eight) { return eight >> 6 << 6; });
                // A reduced band is narrower than a run, so only its `pixels` first pixels may
                // reach the host row.
                PutPart(Yuv8Sink{}, order, dst + row.offset + x * Yuv8Sink::kPixelBytes, run, pixels);
            }
        });
    };
    return ForEachMacroblock<kRgbMacroblockSamples>(mbData, dst, count, request, write);
}

MacroblockWalk COptDCTRGBOutputFormatter_YUV_UCHAR::PlanWalk(const OutPutFormattingStruct& request) {
    // At reduced size a trim always takes the lower band.
    return WalkTrimmedBy(m_info.resolution == DF_Resolution_t::kFull ? m_info.partialRows : kBandRows, request);
}

int COptDCTRGBOutputFormatter_YUV_10Bit_2_8::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                              unsigned count,
                                                                              OutPutFormattingStruct* request) {
    const OutPutFormattingStruct asked = OrDefault(request);
    // `dst` is checked but never written, as the pixels go to the planes of the request. The
    // eight-bit plane is not tested here: it travels as the corner's pixels and is checked along
    // with `mbData` further down.
    if (const int result = CheckCall(dst, asked.pTwoBitPlane); result != kFormatterOk) return result;
    return ForEachRgbRun(
        mbData, {asked.pEightBitPlane, asked.pTwoBitPlane}, count, request, [&](const RgbRun& run, HostRow row) {
            // The two addresses advance at different rates. A pair of pixels has four components
            // with two low bits each, which fill one byte, so the second plane moves by x / 2.
            WithOrder<TwoPlaneSink>(m_info.componentOrder, [&](auto order) {
                TwoPlaneSink{}.Put(order, row.pixels, row.remainders, YCbCrSamples(run, m_info.rec601Matrix));
            });
        });
}

}  // namespace quarn
