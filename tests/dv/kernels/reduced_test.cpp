/*
 * Checks the half-size and quarter-size inverse kernels, first against a floating-point model and
 * then against one another. ExpectedSlots builds the model from an exact inverse transform, and
 * ExpectSlots compares it with the samples a kernel leaves in its bench. The later tests form a
 * chain: the SSE2 kernel with a factory formatter vouches for the MMX one, whose packed output
 * then vouches for the RGB one through StudioRgb. The last test checks the RGB conversion alone,
 * on random samples.
 */
#include <gmock/gmock.h>

#include "dv/kernels/exact_transforms.h"
#include "factory/factory.h"

namespace quarn {
namespace {

using enum DF_Resolution_t;
using enum DF_BufferFieldOrder_t;
using enum DF_ColorComponentOrder_t;

/// Line y of a block at four columns, from its four lowest horizontal frequencies.
double HalfSizeLuma(const ExactBlock& levels, int y, int x) {
    double sum = 0;
    for (int h = 0; h < 4; ++h) {
        // The first two factors project the line onto frequency h, and the third evaluates that
        // wave midway between two full-size pixels: column x = 1 is taken at 2.5, between pixels 2
        // and 3. Frequencies from 4 up are left out, as four columns cannot carry them.
        for (int i = 0; i < 8; ++i) sum += levels[8 * y + i] * DctBasis(h, i) * DctBasis(h, 2 * x + 0.5);
    }
    return sum;
}

/// What each slot of a reduced macroblock should hold, in levels.
std::vector<std::vector<double>> ExpectedSlots(const ExactBlock& levels, DV_ColorSpace sampling, bool half, int field) {
    const auto clamped = [](double level) { return std::clamp(level, 0.0, 255.0); };
    std::vector<double> luma(half ? 16 : 4);
    for (int i = 0; i < 16; ++i) {
        // Half size keeps all 16 values of the field's four lines. Quarter size adds each value as
        // a fourth of its 2x2 group: i = 13, row 3 and column 1, goes to sample 2. Clamping comes
        // before the averaging, so an overshoot cannot offset its neighbours.
        luma[half ? i : i / 8 * 2 + i % 4 / 2] +=
            clamped(HalfSizeLuma(levels, i / 4 * 2 + field, i % 4)) / (half ? 1 : 4);
    }
    // The luma slots are all alike because the test decodes one coded block for the whole
    // macroblock.
    std::vector<std::vector<double>> slots(sampling == DV_ColorSpace::k422 ? 2 : 4, luma);

    const int size = half ? 4 : 2;
    // Chroma is picked at these steps, not averaged. In 4:1:1 at half size a slot takes every
    // column and every second line; at quarter size, every second column and every fourth line.
    const int columnStep = (sampling == DV_ColorSpace::k411 ? 4 : 8) / size;
    const int lineStep = half || sampling == DV_ColorSpace::k420 ? 2 : 4;
    for (int component = 0; component < 2; ++component) {
        for (int corner = 0; corner < 64; ++corner) {
            if (corner / 8 % (size * lineStep) != 0 || corner % 8 % (size * columnStep) != 0) continue;
            std::vector<double>& slot = slots.emplace_back();
            for (int i = 0; i < size * size; ++i) {
                slot.push_back(clamped(levels[corner + 8 * (i / size * lineStep + field) + i % size * columnStep]));
            }
        }
    }
    return slots;
}

// Samples are in 64ths of a level. All eight slots are checked, also those the kernel should leave
// alone: their count is 0, so their first sample must still be the mark. In a filled slot the mark
// must follow the last sample, which catches a kernel that writes too much.
void ExpectSlots(KernelBench& bench, const std::vector<std::vector<double>>& expected) {
    for (size_t slot = 0; slot < 8; ++slot) {
        const Block samples = bench.Slot(slot);
        const size_t count = slot < expected.size() ? expected[slot].size() : 0;
        for (size_t i = 0; i < count; ++i) ASSERT_NEAR(samples[i] / 64.0, expected[slot][i], 1.8) << slot << ' ' << i;
        ASSERT_EQ(samples[count], KernelBench::kUnwritten) << slot;
    }
}

TEST(ReducedKernels, MatchTheStandardOnOneFieldOfTheHardestBlocks) {
    const std::vector<Block> blocks = HardBlocks();
    for (const DVFormat format : {k525_411, k625_420, k525_422}) {
        KernelBench benches[] = {KernelBench(format, {.fields = kLowerOnly}),
                                 KernelBench(format, {.fields = kUpperOnly})};
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(testing::Message() << format << ", block " << i);
            // Four blocks in a row meet every pairing of mode and field; block 6, for example, has
            // mode 0 and field 1.
            const auto mode = DctMode(i % 2);
            const int field = i / 2 % 2;
            const Block coded = CodedExactly(blocks[i], mode);
            const ExactBlock levels = ExactInverse(coded, mode);
            for (const bool half : {true, false}) {
                // Mode 1 sets all six mode bits and mode 0 none. Both sizes share a bench, and
                // quarter size expects the mark at sample 4, where half size has just written, so
                // Decode has to renew the marks.
                benches[field].Decode(half ? IDCT_HalfRes_IntelSSE2_Intrinsics : IDCT_QuarterRes_IntelSSE_Intrinsics,
                                      {coded}, mode * 0x3F);
                // A failed ASSERT leaves only ExpectSlots itself; this wrapper ends the test as
                // well.
                ASSERT_NO_FATAL_FAILURE(
                    ExpectSlots(benches[field], ExpectedSlots(levels, format.sampling, half, field)));
            }
        }
    }
}

TEST(ReducedKernels, QuarterSizeAveragesDownAndThenAcrossRoundingUp) {
    KernelBench half;
    KernelBench quarter;
    const std::vector<Block> blocks = RandomMacroblock(0x3F, 1);
    half.Decode(IDCT_HalfRes_IntelSSE2_Intrinsics, blocks, 0x3F);
    quarter.Decode(IDCT_QuarterRes_IntelSSE_Intrinsics, blocks, 0x3F);
    for (int i = 0; i < 16; ++i) {
        // A half-size slot is four samples wide, so each quarter-size sample covers two columns
        // and two lines, and the next row of them starts 8 samples on.
        const int16_t* group = half.preload.Slot(i / 4) + i % 4 / 2 * 8 + i % 2 * 2;
        // Averages two lines and rounds to a whole level before the columns are joined. With
        // levels 10 over 11 beside 10 over 10, the columns give 11 and 10 and the result is 11,
        // whereas one average of all four, 10.25, would give 10.
        const auto down = [group](int x) { return (group[x] + group[x + 4] + 64) / 128; };
        EXPECT_EQ(quarter.Slot(i / 4)[i % 4], (down(0) + down(1) + 1) / 2 * 64);
    }
}

TEST(ReducedKernels, TheMmxOneWritesWhatTheFormatterWould) {
    constexpr int kRowBytes = 731;
    const std::vector<Block> blocks = RandomMacroblock(0b100101, 2);
    for (const auto& [format, origin] : kMacroblockShapes) {
        for (const PixelFormat pixels : {PixelFormat{.order = kYCbYCr, .resolution = kHalf, .fields = kUpperOnly},
                                         PixelFormat{.order = kCbYCrY, .resolution = kHalf, .fields = kLowerOnly}}) {
            SCOPED_TRACE(testing::Message() << format << " at " << origin.x);
            KernelBench expected(format, pixels, kRowBytes);
            const auto formatter =
                Factory().NewCDCTOutputFormatter(pixels.type, kHalf, _zefBool::kFalse, DF_ColorSpace_t::kYCbCr601);
            const FormatterInfo_t info = FormatterInfoFor(format, pixels, kRowBytes, 0);
            formatter->OutputDataFormatSetParameters(&info);
            IDCT_HalfRes_IntelSSE2_Intrinsics(expected.Coded(blocks, 0b100101), expected.preload,
                                              AddressOf(expected.preload.decode.picture, origin), *formatter);

            KernelBench bench(format, pixels, kRowBytes);
            bench.Decode(IDCT_HalfRes_IntelSSE_Intrinsics, blocks, 0b100101, origin);
            // The bench's own writer must not have been called, since this kernel stores its
            // pixels itself.
            EXPECT_TRUE(bench.writer.destinations.empty());
            // Covers 32 whole lines with the 11 bytes of padding after each 720, so a write past
            // the line's end shows too.
            for (int i = 0; i < 32 * kRowBytes; ++i) {
                ASSERT_NEAR(bench.buffer.data()[i], expected.buffer.data()[i], 1)
                    << i / kRowBytes << ' ' << i % kRowBytes;
            }
        }
    }
}

/// R, G and B by the formula of Rec.601, on the scale of luma.
std::array<double, 3> StudioRgb(double y, double cb, double cr) {
    // Chroma spans 224 steps where luma spans 219, hence the ratio. Y = 81, Cb = 128 and Cr = 240
    // give a red difference of about 153.5, so R is 234.5, G is 2.8 and B stays 81.
    const double blue = (cb - 128) * 1.772 * 219 / 224;
    const double red = (cr - 128) * 1.402 * 219 / 224;
    std::array rgb = {y + red, y - (0.299 * red + 0.114 * blue) / 0.587, y + blue};
    for (double& level : rgb) level = std::clamp(level, 0.0, 255.0);
    return rgb;
}

/// Pixel x of a line of Y Cb Y Cr; an odd one lies between two chroma samples.
template <class Sample>
std::array<double, 3> StudioRgbOfPixel(const Sample* line, int x, int width, double scale) {
    const Sample* left = line + x / 2 * 4;
    // For an even x this is the pair on the left again. Pixel 5 averages pairs 2 and 3, while the
    // last pixel of a line has no right neighbour and uses its own pair twice.
    const Sample* right = line + std::min(x + 1, width - 1) / 2 * 4;
    return StudioRgb(line[2 * x] / scale, (left[1] + right[1]) / scale / 2, (left[3] + right[3]) / scale / 2);
}

TEST(ReducedKernels, TheRgbOneConvertsWhatTheMmxOneWrites) {
    const std::vector<Block> blocks = RandomMacroblock(0b011001, 3);
    for (const auto& [format, origin] : kMacroblockShapes) {
        KernelBench packed(format, {.order = kYCbYCr, .resolution = kHalf, .fields = kUpperOnly});
        packed.Decode(IDCT_HalfRes_IntelSSE_Intrinsics, blocks, 0b011001, origin);
        // These are half-size dimensions: an ordinary 4:1:1 macroblock is 16 by 4 pixels, the
        // special one at the right edge 8 by 8.
        const int width = format == k525_411 && !origin.special ? 16 : 8;
        const int lines = format == k625_420 || origin.special ? 8 : 4;
        for (const auto order : {kArgb, kBgra}) {
            KernelBench bench(format, {.order = order, .resolution = kHalf, .fields = kUpperOnly});
            bench.Decode(IDCT_HalfRes_RGB_IntelSSE_Intrinsics, blocks, 0b011001, origin);
            for (int i = 0; i < width * lines; ++i) {
                const int start = (origin.y / 2 + i / width) * 360 + origin.x / 2;
                const auto rgb = StudioRgbOfPixel(packed.buffer.data() + 2 * start, i % width, width, 1);
                uint8_t* pixel = bench.buffer.data() + 4 * (start + i % width);
                // Brings both orders to A, R, G, B for the checks below.
                if (order == kBgra) std::reverse(pixel, pixel + 4);
                EXPECT_EQ(pixel[0], 0);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[1 + c], rgb[c], 1.5);
                // Wipes each checked pixel, so that after the loop any byte that is not the guard
                // value was written outside the macroblock.
                std::fill_n(pixel, 4, GuardedBuffer::kGuard);
            }
            EXPECT_TRUE(GuardedBuffer::Untouched(bench.buffer.Span().first(1440 * 32)));
        }
    }
}

TEST(AssignToOutput, ConvertsLinesOfGroupsToBothDepths) {
    for (const auto& [format, origin] : kMacroblockShapes) {
        for (const bool deep : {false, true}) {
            // The deep case is also the half-size one, hence the shift by one in everything below;
            // the other case covers separate fields.
            const PixelFormat pixels = deep ? PixelFormat{kArgb, DF_ComponentType_t::kUShort2_14, kHalf}
                                            : PixelFormat{.order = kBgra, .fields = kSeparateLowerFirst};
            KernelBench bench(format, pixels);
            std::ranges::copy(RandomValues<int16_t>(512, 0, 255 * 64, 4), bench.preload.samples.begin());
            const int shift = deep ? 1 : 0;
            const int width = (format == k525_411 && !origin.special ? 32 : 16) >> shift;
            const int lines = (format == k625_420 || origin.special ? 16 : 8) >> shift;
            const HostPicture& picture = bench.preload.decode.picture;
            EXPECT_EQ(AssignToOutput(bench.preload, AddressOf(picture, origin)), width * lines / 4);

            for (int i = 0; i < width * lines; ++i) {
                const int y = i / width;
                // Lines keep their full-size spacing in the samples even at half size, so the
                // shift doubles the step from 2 * width samples to 4 * width.
                const auto rgb = StudioRgbOfPixel(&bench.preload.samples[2 * width * y << shift], i % width, width, 64);
                // Finds the pixel through the line table instead of AddressOf, so a wrong address
                // cannot cancel out.
                const uint8_t* pixel = picture.lines.Line((origin.y >> shift) + y) +
                                       ((origin.x >> shift) + i % width) * picture.pixelBytes;
                int16_t words[4];
                std::memcpy(words, pixel, sizeof words);
                EXPECT_EQ(deep ? words[0] : pixel[3], 0);
                // Deep components hold 1.0 as 16384, which maps 0 to luma level 16 and 16384 to
                // 235, the scale of the expected values.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(deep ? 16 + words[1 + c] * 219 / 16384.0 : pixel[2 - c], rgb[c], 0.6);
            }
        }
    }
}

}  // namespace
}  // namespace quarn
