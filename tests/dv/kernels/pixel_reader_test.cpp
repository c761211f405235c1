/*
 * Feeds the same noise through the factory's formatters and through the kernels that read pixels
 * themselves, and expects the same samples or coefficients. The YCbCr test compares whole
 * transformed segments, with the SSE2 kernel and its formatter as the reference. The RGB test
 * stops before the transform and compares samples, since there the two paths differ in precision.
 */
#include "dv/kernels/pixel_reader.h"

#include <gmock/gmock.h>

#include "dv/kernels/kernel_bench.h"
#include "factory/factory.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_ColorComponentOrder_t;

// An odd pitch, 11 bytes more than 720 pixels of four bytes, and an odd gap leave most lines
// unaligned and expose a reader that assumes packed lines.
constexpr int kRowBytes = 2891;
constexpr int kGap = 37;

// The formatter learns the layout in a second step after its creation. Pitch and gap are the
// constants the benches use, so both paths walk the same lines.
std::unique_ptr<CDCTInputFormatter> FormatterFor(DVFormat format, PixelFormat pixels, DF_ColorSpace_t space) {
    auto formatter = Factory().NewCDCTInputFormatter(pixels.type, space);
    const FormatterInfo_t info = FormatterInfoFor(format, pixels, kRowBytes, kGap);
    formatter->InputDataFormatSetParameters(&info);
    return formatter;
}

TEST(PixelReader, GivesTheMmxSetTheSameSegmentAsTheFormatterGivesTheSse2Set) {
    for (const auto& [format, origin] : kMacroblockShapes) {
        for (const PixelFormat pixels : {PixelFormat{.order = kYCbYCr}, PixelFormat{.fields = kSeparateUpperFirst},
                                         PixelFormat{.fields = kSeparateLowerFirst}}) {
            SCOPED_TRACE(testing::Message() << format << " at " << origin.x << ", fields " << int(pixels.fields));
            KernelBench bench(format, pixels, kRowBytes, kGap);
            bench.FillWithNoise(1440);
            auto origins = KernelBench::kOrigins;
            // Only the fourth macroblock takes the shape under test; the others keep their usual
            // places.
            origins[3] = origin;
            TransformedSegment expected;
            FDCT_IntelSSE2({origins.data(), FormatterFor(format, pixels, DF_ColorSpace_t::kYCbCr601).get()},
                           bench.preload, expected);

            EXPECT_EQ(FDCT_IntelSSE_Intrinsics({origins.data()}, bench.preload, bench.segment), kFormatterOk);
            EXPECT_EQ(bench.segment.coefficients, expected.coefficients);
            EXPECT_EQ(bench.segment.modes, expected.modes);
            EXPECT_EQ(bench.segment.energies, expected.energies);
            EXPECT_EQ(bench.segment.classes, expected.classes);

            // This kernel writes its single macroblock to the start of the segment, over the
            // results checked above, so it has to run after those checks.
            FDCT_IntelSSE2_Intrinsics(AddressOf(bench.preload.encode.picture, origin), bench.preload, bench.segment);
            // Skips the blocks of three macroblocks to reach the fourth. Its first four blocks are
            // compared, and a difference of one is allowed because this kernel need not round
            // alike.
            const int16_t* fourth = expected.Block(3 * BlocksPerMacroblock(format.rate));
            for (int i = 0; i < 4 * 64; ++i) ASSERT_NEAR(bench.segment.coefficients[i], fourth[i], 1);
        }
    }
}

TEST(PixelReader, ConvertsRgbLikeTheFormatterButKeepsTheFraction) {
    for (const auto& [format, origin] : kMacroblockShapes) {
        for (const auto order : {kArgb, kBgra}) {
            KernelBench bench(format, {order}, kRowBytes, kGap);
            bench.FillWithNoise(2880);
            const MacroblockAddress address = AddressOf(bench.preload.encode.picture, origin);
            InPutFormattingStruct request = InputRequestFor(address);
            FormatterFor(format, {order}, DF_ColorSpace_t::kRgb)
                ->ExtractMBDataFromInterleavedData(address.pixels, bench.preload.MacroblockData(), 0, 1, &request);
            // A copy is needed because ReadPixels writes to the same samples.
            const auto levels = bench.preload.samples;

            kernels::ReadPixels(bench.preload, address);
            for (int i = 0; i < 64 * BlocksPerMacroblock(format.rate); ++i) {
                // The reader works in sixteenths of a level and the formatter in whole levels.
                // Rounding to a whole level costs up to 0.5, which leaves 0.1 for differences in
                // the conversion.
                ASSERT_NEAR(bench.preload.samples[i] / 16.0, levels[i], 0.6) << format << ' ' << i;
            }
            // At least one sample must lie between whole levels; a reader that rounded first would
            // pass the comparison above but fail here.
            EXPECT_THAT(bench.Slot(0), testing::Contains(testing::Truly([](int sample) { return sample % 16 != 0; })));
        }
    }
}

}  // namespace
}  // namespace quarn
