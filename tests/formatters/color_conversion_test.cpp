/*
 * Checks conversion between the 601 and 709 YCbCr matrices, both for separate planes and for
 * macroblocks. A converter is set up with the colour space it must produce, fed noise or a few
 * known samples, and compared with a floating-point calculation, the output model or fixed
 * numbers. On ten-bit planes BaseColorConversion is also the reference that OptColorConversion has
 * to equal bit for bit.
 */
#include "formatters/color_conversion.h"

#include <gmock/gmock.h>

#include "formatters/output_model.h"

namespace quarn::output_model {
namespace {

using enum DF_ColorSpace_t;
using Plane10 = std::vector<uint16_t>;

// The space names the target: kYCbCr709 turns 601 input into 709, and kYCbCr601 does the reverse.
// The settings are a local that ends with this call, so the converter must not hold on to their
// address.
template <class Converter>
Converter ConverterTo(DF_ColorSpace_t space, int width) {
    FormatterInfo_t info;
    info.colorSpace = space;
    info.frameWidth = width;
    Converter converter;
    converter.SetParameters(&info);
    return converter;
}

/// Through R, G and B; the chroma is centred.
std::array<double, 3> Exact(bool to709, double y, double cb, double cr) {
    const double kr[] = {0.299, 0.2126};
    const double kb[] = {0.114, 0.0722};
    const int from = !to709;
    const int to = to709;
    // Chroma spans 224 steps where luma spans 219, hence the ratio. The black offset may stay in
    // y, because the three weights sum to one and carry it through unchanged.
    const double r = y + 2 * (1 - kr[from]) * cr * 219 / 224;
    const double b = y + 2 * (1 - kb[from]) * cb * 219 / 224;
    const double g = (y - kr[from] * r - kb[from] * b) / (1 - kr[from] - kb[from]);
    const double luma = kr[to] * r + kb[to] * b + (1 - kr[to] - kb[to]) * g;
    return {luma, (b - luma) / (2 * (1 - kb[to])) * 224 / 219, (r - luma) / (2 * (1 - kr[to])) * 224 / 219};
}

TEST(ColorConversion, TenBitTwinsAgreeAndFollowTheMatrices) {
    constexpr int kWidth = 20006;
    const Plane10 y = RandomValues<uint16_t>(kWidth, 0, 1023, 1);
    const Plane10 cb = RandomValues<uint16_t>(kWidth / 2, 0, 1023, 2);
    const Plane10 cr = RandomValues<uint16_t>(kWidth / 2, 0, 1023, 3);
    for (const DF_ColorSpace_t space : {kYCbCr709, kYCbCr601, kRgb}) {
        std::array<Plane10, 3> base = {Plane10(kWidth), Plane10(kWidth / 2), Plane10(kWidth / 2)};
        EXPECT_EQ(ConverterTo<BaseColorConversion>(space, kWidth)
                      .PerformPlanarColorConversion_10Bit(y.data(), cb.data(), cr.data(), base[0].data(),
                                                          base[1].data(), base[2].data()),
                  0);
        std::array opt = {y, cb, cr};
        // Bits above the ten of a sample must not count, so the result still has to equal that of
        // the clean input. The planes are also converted in place.
        for (Plane10& plane : opt) plane.front() |= 0xF000;
        ConverterTo<OptColorConversion>(space, kWidth)
            .PerformPlanarColorConversion_10Bit(opt[0].data(), opt[1].data(), opt[2].data(), opt[0].data(),
                                                opt[1].data(), opt[2].data());
        EXPECT_EQ(opt, base);

        if (space == kRgb) {
            EXPECT_EQ(base, (std::array{y, cb, cr}));
            continue;
        }
        for (int x = 0; x < kWidth; ++x) {
            // Luma cancels out of the two colour differences, so both pixels of a pair expect the
            // same chroma. Rounding costs up to half a level, which leaves the converter 0.02 for
            // errors of its own.
            const auto exact = Exact(space == kYCbCr709, y[x], cb[x / 2] - 512, cr[x / 2] - 512);
            ASSERT_NEAR(base[0][x], std::clamp(exact[0], 0., 1023.), 0.52);
            ASSERT_NEAR(base[1][x / 2], std::clamp(exact[1] + 512, 0., 1023.), 0.52);
            ASSERT_NEAR(base[2][x / 2], std::clamp(exact[2] + 512, 0., 1023.), 0.52);
        }
    }
}

TEST(ColorConversion, EightBitRowsGoBothWays) {
    const auto convert = [](DF_ColorSpace_t space) {
        std::vector<uint8_t> row = {100, 100, 240, 128};
        // Towards 709 the source has r = 100, g = 62.3 and b = 294, which weigh up to a luma of
        // 87. Holding blue to 255 on the way would give 84, so intermediate values must stay
        // unclamped.
        ConverterTo<OptColorConversion>(space, 2).PerformPlanarColorConversion_8Bit(&row[0], &row[2], &row[3], &row[0],
                                                                                    &row[2], &row[3]);
        return row;
    };
    EXPECT_THAT(convert(kYCbCr709), ::testing::ElementsAre(87, 87, 242, 136));
    EXPECT_THAT(convert(kYCbCr601), ::testing::ElementsAre(111, 111, 239, 120));
}

TEST(ColorConversion, NullPointersEndTheCall) {
    Plane10 row(16, 2000);
    uint16_t* any = row.data();
    const auto base = ConverterTo<BaseColorConversion>(kYCbCr709, 16);
    EXPECT_EQ(base.PerformPlanarColorConversion_10Bit(any, any, any, any, any, nullptr), 1);
    // The base class stops at a null last argument, while OptColorConversion converts with that
    // same null in the macroblock test below.
    base.PerformColorConversion(any, any, 1, nullptr);
    const auto opt = ConverterTo<OptColorConversion>(kYCbCr709, 16);
    opt.PerformPlanarColorConversion_10Bit(any, nullptr, any, any, any, any);
    opt.PerformColorConversion(nullptr, any, 1, nullptr);
    EXPECT_EQ(row, Plane10(16, 2000));
}

TEST(ColorConversion, MacroblocksPairEachLumaWithItsChromaAtEverySize) {
    constexpr int kStride = 256;
    for (const int size : {8, 4, 2}) {
        FormatterInfo_t info = InfoFor({Type::kUChar, Order::kYCbYCr, true}, Chroma::k422, 16, 8);
        info.resolution = static_cast<DF_Resolution_t>(8 / size);
        OptColorConversion converter;
        converter.SetParameters(&info);
        const Plane10 in = RandomValues<uint16_t>(2 * kStride, 0, 16320, size);
        Plane10 out(in.size());
        converter.PerformColorConversion(in.data(), out.data(), 2, nullptr);

        // Slots 0 and 1 are the left and right luma blocks, slot 2 is Cr and slot 3 is Cb. They
        // lie 64 samples apart whatever the block size.
        const auto rowOf = [&](const Plane10& samples, int start) {
            const auto block = [&](int slot) {
                return Values(samples.begin() + start + 64 * slot, samples.begin() + start + 64 * slot + size);
            };
            Row row = {block(0), block(3), block(2)};
            for (const int sample : block(1)) row.y.push_back(sample);
            return row.Mapped([](int sample) { return sample >> 4; });
        };
        for (int row = 0; row < 2 * size; ++row) {
            // Small blocks are packed at the start of their slot: at size 4, row 5 is row 1 of the
            // second macroblock and starts at 256 + 4 = 260.
            const int start = row / size * kStride + row % size * size;
            const Row expected = ConvertedTo709(rowOf(in, start), 10);
            const Row got = rowOf(out, start);
            EXPECT_EQ(std::tie(got.y, got.cb, got.cr), std::tie(expected.y, expected.cb, expected.cr))
                << "size " << size;
        }
    }
}

}  // namespace
}  // namespace quarn::output_model
