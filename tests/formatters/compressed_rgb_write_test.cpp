/*
 * Checks the output formatters that take macroblocks of coded RGB and write a packed picture,
 * either as RGB or through a matrix as YCbCr. An integer model computes the components for each
 * row of a macroblock and puts them into an expected picture, and the writer's picture has to
 * equal it, gaps and untouched parts included. Other tests compare grey with the ordinary YCbCr
 * writer, pin single colours to known numbers, and confirm that refused calls write nothing.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "formatters/output_model.h"

namespace quarn::output_model {
namespace {

using ::testing::ElementsAre;
using enum DF_Resolution_t;
using Samples = std::vector<int16_t>;
using Pixel = std::array<int, 3>;

constexpr int kCount = 4;  // Every V210 phase, and no whole number of groups.
constexpr int kHeight = 16;
constexpr int kGap = 21;

FormatterInfo_t RgbInfo(const Format& format, int width) {
    FormatterInfo_t info = InfoFor(format, Chroma::k422, width, kHeight);
    info.layout = MacroblockLayout::kThreePlanes;
    return info;
}

// The samples are taken by value, so the caller's copy still feeds the model whatever the writer
// does to its input. The pitch is set again on each call, after any configuration by the caller.
int Write(CDCTOutputFormatter& writer, Samples samples, HostPicture& picture, unsigned count,
          OutPutFormattingStruct request = {}) {
    request.pEightBitPlane = picture.Line(0);
    request.pTwoBitPlane = picture.TwoBitLine(0);
    writer.SetRowBytes(picture.Pitch());
    return writer.ExtractInterleavedDataFromMBData(BytesOf(samples), picture.Line(0), 0, count, &request);
}

/// Row `row` of a macroblock whose blocks are `side` samples square.
std::vector<Pixel> RowOf(const Samples& samples, int macroblock, int row, int side = 8) {
    std::vector<Pixel> pixels;
    for (int x = 0; x < 2 * side; ++x) {
        // The lower half of a macroblock starts at block 6, and green and blue follow red at two
        // and four blocks. With side 8, row 9 and x = 10 of macroblock 1 have red at 768 + 64 * 7
        // + 8 + 2 = 1226. Smaller blocks are packed at the start of their 64 samples.
        const int16_t* red =
            &samples[768 * macroblock + 64 * (row / side * 6 + x / side) + row % side * side + x % side];
        pixels.push_back({red[0], red[128], red[256]});
    }
    return pixels;
}

Values RgbComponents(const Format& format, const std::vector<Pixel>& pixels) {
    const bool redFirst = format.order == Order::kArgb || format.order == Order::kRgb;
    Values out;
    for (Pixel pixel : pixels) {
        // A sample is an 8-bit level times 64, so white is 16320. Full-scale words need 65535
        // there: 4 * 16320 + 255. Other types go through ten bits first, so 1032 becomes 65 * 64 =
        // 4160 while 1031 becomes 4096.
        for (int& s : pixel) s = format.type == Type::kShort ? 4 * s + s / 64 : (s + 8) / 16 * 64;
        AppendRgb(out, {format.type, redFirst ? Order::kArgb : Order::kBgra}, pixel);
        // AppendRgb adds four components including alpha, which comes first in ARGB and last in
        // BGRA. Taking it out again gives the three-component orders.
        if (!IsAlphaRgb(format.order)) out.erase(out.end() - (redFirst ? 4 : 1));
    }
    return out;
}

Values Components(const Format& format, bool baseline, const std::vector<Pixel>& pixels) {
    if (format.IsRgb()) return RgbComponents(format, pixels);
    // Weights are in units of 1/16384. The luma rows sum to 16384 and the chroma rows to zero, so
    // grey gets neutral chroma. The chroma weights already contain the 224/219 gain: 8379 / 16384
    // is half of it.
    const auto weights = format.rec709
                             ? std::array<Pixel, 3>{{{3483, 11718, 1183}, {-1920, -6459, 8379}, {8379, -7611, -768}}}
                             : std::array<Pixel, 3>{{{4899, 9617, 1868}, {-2828, -5551, 8379}, {8379, -7016, -1363}}};
    const auto level = [&](int component, size_t x) {
        // The factor 4 raises samples to 256 steps per 8-bit level. White reaches 4 * 16320 *
        // 16384, about 1.07 billion, which still fits in an int.
        const int sum = 4 * std::inner_product(pixels[x].begin(), pixels[x].end(), weights[component].begin(), 0);
        const int value = ((sum + 8192) >> 14) + (component == 0 ? 0 : 32768);
        if (baseline || format.type == Type::kFloat) return std::clamp(value, 0, 65535);
        const int dropped = format.type == Type::kUChar ? 255 : format.type == Type::kUShort2_14 ? 1 : 0;
        // The limits 256 and 65279 keep the upper byte between 1 and 254. The bits a type cannot
        // hold are cleared here, before chroma is averaged.
        return std::clamp(value, 256, 65279) & ~dropped;
    };
    Row row;
    for (size_t x = 0; x < pixels.size(); ++x) {
        row.y.push_back(level(0, x));
        if (x % 2 != 0) continue;
        // Adding the bool makes the baseline class average the two pixels of a pair. For the other
        // classes both terms are the left pixel, so the right one has no influence.
        row.cb.push_back((level(1, x) + level(1, x + baseline)) / 2);
        row.cr.push_back((level(2, x) + level(2, x + baseline)) / 2);
    }
    return YCbCrComponents(format, row);
}

/// Noise with many samples at either end of the range.
Samples RandomMacroblocks() {
    // The range reaches past both limits, so nearly a fifth of the samples end up at each of them.
    Samples samples = RandomValues<int16_t>(kCount * kRgbMacroblockSamples, -5000, 21000, 1);
    for (int16_t& sample : samples) sample = std::clamp<int16_t>(sample, 0, 16320);
    return samples;
}

struct Shape {
    FieldOrder fieldOrder;
    bool wide;  ///< 32 x 8.
    int trimmedRows;
};

void CheckPicture(const Format& format, bool baseline, Shape shape) {
    SCOPED_TRACE(static_cast<int>(shape.fieldOrder));
    const int width = kCount * (shape.wide ? 32 : 16);
    const FieldStorage storage = StorageOf(shape.fieldOrder);
    const int split = HoldsSeparateFields(storage) ? kHeight / 2 : 0;
    HostPicture written(format, width, kHeight, split, kGap);
    HostPicture expected(format, width, kHeight, split, kGap);
    const Samples samples = RandomMacroblocks();
    for (int mb = 0; mb < kCount; ++mb) {
        for (int row = 0; row < 16 - shape.trimmedRows; ++row) {
            const int line = StoredLine(storage, shape.wide ? row % 8 : row, kHeight);
            if (line < 0) continue;
            Values components = Components(format, baseline, RowOf(samples, mb, row));
            // This has to be computed before zeros are appended, as they would change the size. A
            // zero that completes a three-component word lands where the next block to the right
            // begins, and working from left to right lets that block replace it.
            const int first = static_cast<int>(components.size()) * (shape.wide ? 2 * mb + row / 8 : mb);
            while (baseline && (first + components.size()) % 3 != 0) components.push_back(0);
            expected.Put(line, first, components);
        }
    }
    FormatterInfo_t info = RgbInfo(format, width);
    info.fieldOrder = shape.fieldOrder;
    info.interFieldGap = kGap;
    info.partialRows = shape.trimmedRows;
    const auto writer = NewWriter(format.type, info, baseline, Input::kCodedRgb);
    EXPECT_EQ(Write(*writer, samples, written, kCount, {.trimPartialMB = true, .ordinary411MB = shape.wide}), 0);
    EXPECT_TRUE(written.Equals(expected));
}

TEST(CompressedRgbWrite, EveryFormatAndShapeMatchesTheModel) {
    const auto check = [](const Format& format, bool baseline) {
        CheckPicture(format, baseline, {FieldOrder::kProgressive, true, 0});
        CheckPicture(format, baseline, {FieldOrder::kSeparateLowerFirst, false, 3});
        CheckPicture(format, baseline, {FieldOrder::kLowerOnly, false, 0});
    };
    ForEachWriter(check);
    for (const Type type : {Type::kUChar, Type::kShort, Type::kUShort2_14, Type::kUShort10_6}) {
        for (const Format format : {Format{type, Order::kRgb}, Format{type, Order::kBgr}}) {
            SCOPED_TRACE(format.Name());
            check(format, false);
        }
    }
}

TEST(CompressedRgbWrite, AGreyRampEqualsThatOfTheOrdinaryWriter) {
    Samples rgb(kRgbMacroblockSamples);
    Samples ycbcr(kMacroblockSamples, 128 * 64);
    for (int i = 0; i < 256; ++i) {
        // Staying between 1 and 254 keeps the ramp clear of the limits that Components applies to
        // non-baseline integer YCbCr.
        ycbcr[i] = static_cast<int16_t>(64 * std::clamp(i, 1, 254));
        // The first two luma blocks go to the upper half and the next two to the lower: luma
        // sample 130 becomes red 386, green 514 and blue 642.
        for (const int component : {0, 1, 2}) rgb[i / 128 * 384 + 128 * component + i % 128] = ycbcr[i];
    }
    ForEachWriter([&](const Format& format, bool baseline) {
        HostPicture written(format, 16, kHeight);
        HostPicture expected(format, 16, kHeight);
        // The portable class clears the rest of the last word.
        for (int line = 0; line < kHeight && baseline; ++line) expected.Put(line, 32, Values{0});
        const FormatterInfo_t info = RgbInfo(format, 16);
        EXPECT_EQ(Write(*NewWriter(format.type, info, baseline, Input::kCodedRgb), rgb, written, 1), 0);
        EXPECT_EQ(Write(*NewWriter(format.type, info, baseline), ycbcr, expected, 1), 0);
        EXPECT_TRUE(written.Equals(expected));
    });
}

TEST(CompressedRgbWrite, EightBitYCbCrAtReducedSize) {
    constexpr Format kFormat = {Type::kUChar, Order::kCbYCrY};
    const Samples samples = RandomMacroblocks();
    for (int variant = 0; variant < 8; ++variant) {
        SCOPED_TRACE(variant);
        const OutPutFormattingStruct request = {.trimPartialMB = (variant & 1) != 0,
                                                .ordinary411MB = (variant & 2) != 0};
        const int side = variant < 4 ? 4 : 2;
        HostPicture written(kFormat, kCount * 4 * side, 2 * side);
        HostPicture expected(kFormat, kCount * 4 * side, 2 * side);
        for (int mb = 0; mb < kCount; ++mb) {
            // Twelve missing rows take away exactly the lower blocks at both reduced sizes. Four
            // rows remain at half size and two at quarter size.
            for (int row = 0; row < (request.trimPartialMB ? side : 2 * side); ++row) {
                expected.Put(request.ordinary411MB ? row % side : row,
                             4 * side * (request.ordinary411MB ? 2 * mb + row / side : mb),
                             Components(kFormat, false, RowOf(samples, mb, row, side)));
            }
        }
        FormatterInfo_t info = RgbInfo(kFormat, kCount * 32);
        info.resolution = side == 4 ? kHalf : kQuarter;
        info.partialRows = 12;
        EXPECT_EQ(Write(*NewWriter(kFormat.type, info, false, Input::kCodedRgb), samples, written, kCount, request), 0);
        EXPECT_TRUE(written.Equals(expected));
    }
}

/// The first components of the second row of a flat macroblock, written without a pitch.
template <class Component>
std::vector<Component> FirstComponents(const Format& format, Pixel pixel, bool baseline = false) {
    Samples samples(kRgbMacroblockSamples);
    for (int i = 0; i < kRgbMacroblockSamples; ++i) samples[i] = static_cast<int16_t>(pixel[i / 128 % 3]);
    // No pitch is set, so the writer has to derive one from the width. Reading from the second row
    // shows whether it arrived at the packed row size.
    const size_t row = PackedRowBytes(format.type, format.order, 16) / sizeof(Component);
    std::vector<Component> picture(kHeight * row);
    OutPutFormattingStruct request;
    NewWriter(format.type, RgbInfo(format, 16), baseline, Input::kCodedRgb)
        ->ExtractInterleavedDataFromMBData(BytesOf(samples), BytesOf(picture), 0, 1, &request);
    return {&picture[row], &picture[row + 4]};
}

TEST(CompressedRgbWrite, KnownColoursSaturate) {
    // Red 95 shows the two rounding steps: (95 + 8) / 16 is 6 at ten bits, which is 1.5 at eight
    // and becomes 2. Rounding straight to eight bits would give 1.
    EXPECT_THAT(FirstComponents<uint8_t>({Type::kUChar, Order::kArgb}, {95, -100, 32767}), ElementsAre(255, 2, 0, 255));
    EXPECT_THAT(FirstComponents<uint16_t>({Type::kShort, Order::kRgb}, {8192, -1, 16384}),
                ElementsAre(32896, 0, 65535, 32896));
    EXPECT_THAT(FirstComponents<uint16_t>({Type::kUShort10_6, Order::kBgra}, {1031, 1032, 16320}),
                ElementsAre(65280, 4160, 4096, 65535));
    EXPECT_THAT(FirstComponents<int16_t>({Type::kUShort2_14, Order::kBgr}, {0, 1032, 16320}),
                ElementsAre(17880, 19, -1197, 17880));
    EXPECT_THAT(FirstComponents<int16_t>({Type::kUShort2_14, Order::kYCbYCr}, {8192, 8192, 8192}),
                ElementsAre(8379, 0, 8379, 0));
    EXPECT_EQ(FirstComponents<uint16_t>({Type::kUShort10_6, Order::kCbYCrY}, {0, 0, 16320})[0], 65279);

    // The top two bits of a sample do not count.
    constexpr Format kV210 = {Type::kV210, Order::kCbYCrY, true};
    // With the top bits ignored, -1 counts as 16383 and 0x4000 as 0, which leaves nearly pure red.
    // Its Cr overshoots, so it stops at 65279 / 64 = 1019 here and at 1023 in the baseline class.
    EXPECT_EQ(FirstComponents<int>(kV210, {-1, 0x4000, 0})[0], 392 | 217 << 10 | 1019 << 20);
    EXPECT_EQ(FirstComponents<int>(kV210, {-1, 0x4000, 0}, true)[0], 392 | 217 << 10 | 1023 << 20);
}

TEST(CompressedRgbWrite, WhatAClassDoesNotServeLeavesThePictureAlone) {
    ForEachWriter([](const Format& format, bool baseline) {
        const FormatterInfo_t info = RgbInfo(format, 16);
        Samples samples(kRgbMacroblockSamples);
        HostPicture picture(format, 16, kHeight);
        const auto writer = NewUnconfiguredWriter(format.type, info, baseline, Input::kCodedRgb);
        EXPECT_EQ(Write(*writer, samples, picture, 1), kFormatterNotReady);

        // Each call starts from the valid settings again, so changes do not add up on the shared
        // writer.
        const auto resultWith = [&](auto member, auto value) {
            FormatterInfo_t changed = info;
            changed.*member = value;
            writer->OutputDataFormatSetParameters(&changed);
            return Write(*writer, samples, picture, 1);
        };
        const bool v210 = format.type == Type::kV210;
        if (format.type == Type::kUChar && !format.IsRgb()) {
            EXPECT_EQ(resultWith(&FormatterInfo_t::resolution, DF_Resolution_t{3}), 0);
        } else {
            EXPECT_EQ(resultWith(&FormatterInfo_t::resolution, kHalf), 3);
        }
        if (baseline) {
            EXPECT_EQ(resultWith(&FormatterInfo_t::chroma, Chroma::k411), 3);
        } else if (!v210) {
            EXPECT_EQ(resultWith(&FormatterInfo_t::componentOrder, Order::kAbgr), 0);
        }

        uint8_t* from = BytesOf(samples);
        uint8_t* to = picture.Line(0);
        OutPutFormattingStruct request = RequestFor(picture);
        // A result of 0 does not mean that something was written. The comparison with a fresh
        // picture at the end is what proves that these calls left it alone.
        const int planar = format.IsRgb() || v210 ? 3 : 0;
        EXPECT_EQ(writer->ExtractInterleavedDataFromMBData(nullptr, to, 0, 1, &request), -2);
        EXPECT_EQ(writer->ExtractInterleavedDataFromMBData(from, nullptr, 0, 1, &request), -2);
        EXPECT_EQ(writer->ExtractInterleavedDataFromMBData(from, to, 0, 1, nullptr), -2);
        EXPECT_EQ(writer->ExtractPlanarDataFromMBData(from, to, 0, 1, &request), planar);
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(from, from, from, to, 0, 1, &request), planar);
        EXPECT_EQ(writer->ExtractInterleavedDataFromMixedPlanarData(from, from, to, 0, 1, &request),
                  format.type == Type::kUChar || format.type == Type::kShort ? 0 : planar);
        EXPECT_TRUE(picture.Equals(HostPicture(format, 16, kHeight)));
    });
}

}  // namespace
}  // namespace quarn::output_model
