// The portable macroblock writers against the readers and each other. Their pixels are checked with their twins'.
#include <gmock/gmock.h>

#include "formatters/input_classes.h"
#include "formatters/reference/pair_functions.h"
#include "formatters/reference/portable_model.h"

namespace quarn::output_model::portable {
namespace {

using input_test::InputClass;
using input_test::Samples;
using ::testing::ElementsAre;

// Round trips

/// Whether a sampling keeps this component of this pixel.
bool IsSampled(Chroma chroma, int x, int y, int component) {
    if (component == 0) return true;
    // In 4:2:0 the two chroma components take turns by pairs of lines. Of each four lines, 0 and 1
    // keep component 2 while 2 and 3 keep component 1, both at even pixels.
    if (chroma == Chroma::k420) return x % 2 == 0 && y / 2 % 2 == (component == 1 ? 1 : 0);
    // 4:1:1 keeps chroma at pixels 0, 4, 8 and so on. Pixel 2 therefore has none there, though it
    // has in 4:2:2.
    return x % (chroma == Chroma::k411 ? 4 : 2) == 0;
}

/// Reads each macroblock of `from` and writes it to the same place in `to`, as a lossless codec would.
void Transcode(const SourcePicture& from, CDCTInputFormatter& reader, CDCTOutputFormatter& writer, uint8_t* to) {
    const FormatterInfo_t& info = writer.Info();
    // Carries a pointer into the picture over to the same offset in the copy, so both must have
    // the same row bytes and plane layout.
    const auto inCopy = [&](const uint8_t* place) { return to + (place - from.data()); };
    // The body sets `width` before the loop adds it. In a 4:1:1 frame of 720 pixels the macroblock
    // at 672 is 32 wide, but at 704 there is no room for 32, so the last column uses special
    // macroblocks of 16.
    for (int x = 0, width = 0; x < info.frameWidth; x += width) {
        const bool wide = info.chroma == Chroma::k411 && x + 32 <= info.frameWidth;
        width = wide ? 32 : 16;
        for (int y = 0; y < info.frameHeight; y += wide || info.chroma == Chroma::k422 ? 8 : 16) {
            InPutFormattingStruct read = from.RequestAt(x, y);
            read.specialMB = info.chroma == Chroma::k411 && !wide;
            Samples samples = input_test::ReadMacroblocks(reader, read);
            // The writers take samples with six fraction bits, so a level of 235 goes in as 15040.
            // Even 255 gives 16320, which still fits in an int16_t.
            for (int16_t& sample : samples) sample = static_cast<int16_t>(sample * 64);
            // The kernel gives Cb its own pair of slots.
            if (info.chroma != Chroma::k422)
                std::copy_n(&samples[5 * kSlotSamples], kSlotSamples, &samples[6 * kSlotSamples]);

            OutPutFormattingStruct write = {.specialMB = read.specialMB,
                                            .ordinary411MB = wide,
                                            .pTwoBitPlane = inCopy(read.pTwoBitPlane),
                                            .pEightBitPlane = inCopy(read.pEightBitPlane)};
            // A failed ASSERT_EQ leaves just this function. The caller still compares the copy and
            // reports the pixels that were not written.
            ASSERT_EQ(writer.ExtractInterleavedDataFromMBData(BytesOf(samples), write.pEightBitPlane, 0, 1, &write), 0);
        }
    }
}

/// Whether the 4:2:2 reader finds in `copy` what it finds in the picture, wherever the sampling has kept it.
testing::AssertionResult ReadsTheSame(CDCTInputFormatter& reader, const SourcePicture& picture, const uint8_t* copy,
                                      Chroma chroma) {
    // RGB goes through a matrix and back, and its rounding may move a sample by one. YCbCr is
    // merely repacked and has to match exactly.
    const int tolerance = IsAlphaRgb(reader.Info().componentOrder) ? 1 : 0;
    for (int y = 0; y < reader.Info().frameHeight; y += 8) {
        for (int x = 0; x < reader.Info().frameWidth; x += 16) {
            InPutFormattingStruct request = picture.RequestAt(x, y);
            const Samples before = input_test::ReadMacroblocks(reader, request);
            // The second reading uses the same request with both plane pointers moved by their
            // offsets into the copy, so the two readings differ in nothing but the bytes they
            // find.
            request.pEightBitPlane = copy + (request.pEightBitPlane - picture.data());
            request.pTwoBitPlane = copy + (request.pTwoBitPlane - picture.data());
            const Samples after = input_test::ReadMacroblocks(reader, request);
            for (int i = 0; i < 4 * kSlotSamples; ++i) {
                // Slots 0 and 1 hold luma, slot 2 holds Cr and slot 3 holds Cb. Hence 4 - 2 gives
                // component 2 and 4 - 3 gives component 1.
                const int component = i < 2 * kSlotSamples ? 0 : 4 - i / kSlotSamples;
                // A chroma sample stands for two pixels, so column 1 of its block is pixel 2,
                // which 4:1:1 drops. For luma the doubled x is wrong but has no effect, as
                // IsSampled accepts component 0 at once.
                if (!IsSampled(chroma, 2 * (i % 8), i / 8 % 8, component)) continue;
                if (std::abs(after[i] - before[i]) <= tolerance) continue;
                return testing::AssertionFailure()
                       << "sample " << i << " at " << x << "," << y << " is " << after[i] << ", not " << before[i];
            }
        }
    }
    return testing::AssertionSuccess();
}

// Sends a picture through a reader and a writer of the sampling under test, then reads the
// original and the copy with a 4:2:2 reader. It also checks that the writer left the bytes around
// the copy and the padding between its pixels alone.
void CheckRoundTrip(SourceFormat format, const SourceGeometry& geometry, Chroma chroma, const PixelFunction& level) {
    const auto picture = SourcePicture::OfLevels(format, geometry, level);
    const auto infoFor = [&](Chroma sampling) {
        FormatterInfo_t info = picture.Info(sampling);
        // The limits span all 8-bit levels, because AllLevelsComeBackExactly sends 0 to 255 and
        // expects no level to be cut.
        info.lumaMin = info.chromaMin = 0;
        info.lumaMax = info.chromaMax = 255;
        info.resolution = DF_Resolution_t::kFull;
        info.colorSpace = format.IsRgb() ? DF_ColorSpace_t::kRgb : DF_ColorSpace_t::kYCbCr601;
        // Reader and writer share one pitch, which Transcode relies on when it reuses offsets.
        info.decodeRowBytes = info.encodeRowBytes;
        return info;
    };
    const InputClass input = {format, true};
    GuardedBuffer copy(picture.size());
    Transcode(picture, *input.New(infoFor(chroma)), *New(Input::kPlain, format.type, infoFor(chroma)), copy.data());
    EXPECT_TRUE(ReadsTheSame(*input.New(infoFor(Chroma::k422)), picture, copy.data(), chroma)) << input;
    EXPECT_TRUE(copy.GuardsIntact());

    // A picture of zeros shows which bytes are padding, or else alpha.
    const SourcePicture zeros(format, geometry, input_test::Flat(0, 0, 0));
    int changed = 0;
    for (size_t i = 0; i < copy.size(); ++i) changed += zeros.data()[i] != 0 && copy.data()[i] != GuardedBuffer::kGuard;
    // Padding has to keep the guard value, so YCbCr counts no changes. RGB writers do fill in
    // alpha, one component for each pixel: a picture of 32 by 16 with two-byte components counts
    // 1024 bytes.
    EXPECT_EQ(changed, format.IsRgb() ? geometry.width * geometry.height * BytesPerComponent(format.type) : 0) << input;
}

TEST(PortableMacroblocks, APictureSurvivesReaderAndWriter) {
    // RGB is kept pale, so that no pixel clips when it takes its neighbours' chroma.
    const PixelFunction pale = [](int x, int y, int c) { return 96 + std::floor(PositionCode(x, y, c) / 4); };
    for (const Format& format : Formats()) {
        // CheckRoundTrip receives just the type and the order and chooses the colour space itself,
        // so a Rec. 709 entry would run like its Rec. 601 twin.
        if (format.rec709) continue;
        for (const SourceGeometry& geometry : input_test::Geometries()) {
            for (const Chroma chroma : {Chroma::k411, Chroma::k420, Chroma::k422}) {
                SCOPED_TRACE("fields " + std::to_string(static_cast<int>(geometry.fieldOrder)) + " chroma " +
                             std::to_string(static_cast<int>(chroma)));
                CheckRoundTrip({format.type, format.order}, geometry, chroma, format.IsRgb() ? pale : PositionCode);
            }
        }
    }
}

TEST(PortableMacroblocks, AllLevelsComeBackExactly) {
    // Over 32 by 16 pixels, luma takes each of the 256 levels twice and each chroma component
    // takes each level once. Dividing x by 2 gives both pixels of a pair the same chroma, so none
    // is lost. The step of 85 keeps the components apart: at x = 10, y = 3 they are 53, 138 and
    // 223.
    const PixelFunction ramp = [](int x, int y, int component) { return (y * 16 + x / 2 + 85 * component) % 256; };
    for (const Type type : {Type::kUShort2_14, Type::kFloat, Type::kUChar}) {
        CheckRoundTrip({type, Order::kYCbYCr}, {.width = 32, .height = 16}, Chroma::k422, ramp);
    }
}

// Several macroblocks, and reduced ones

TEST(PortableMacroblocks, TheTwoPlanePointersMoveOnByTheTrueWidth) {
    constexpr Format kFormat = {Type::k10Bit2_8, Order::kYCbYCr};
    HostPicture picture(kFormat, 64, 8);
    OutPutFormattingStruct request = RequestFor(picture);
    // An ordinary 4:1:1 macroblock is 32 pixels wide, so two of them fill the row of 64. The
    // samples stay zero, since the test looks at the pointers alone.
    request.ordinary411MB = true;
    Samples samples(2 * kMacroblockSamples);
    New(Input::kPlain, kFormat.type, InfoFor(kFormat, Chroma::k411, 64, 8))
        ->ExtractInterleavedDataFromMBData(BytesOf(samples), picture.Line(0), 0, 2, &request);
    // The writer moves the pointers in the request itself. In this plane 64 pixels take two bytes
    // each.
    EXPECT_EQ(request.pEightBitPlane - picture.Line(0), 128);
    // Two pixels have four components of two bits, which is one byte, so 64 pixels take 32.
    EXPECT_EQ(request.pTwoBitPlane - picture.TwoBitLine(0), 32);
}

TEST(PortableMacroblocks, EveryFormatHasReducedSizes) {
    for (const Format& format : Formats()) {
        for (const int size : {4, 2}) {
            SCOPED_TRACE(format.Name() + " blocks of " + std::to_string(size));
            // Two macroblocks side by side, each 2 * size pixels wide and size lines high once
            // reduced. The info below still gives the full size of 32 by 8.
            HostPicture written(format, 4 * size, size);
            HostPicture expected(format, 4 * size, size);
            FormatterInfo_t info = InfoFor(format, Chroma::k422, 32, 8);
            info.resolution = static_cast<DF_Resolution_t>(8 / size);
            info.fieldOrder = FieldOrder::kUpperOnly;
            info.decodeRowBytes = written.Pitch();
            // 16320 is 255 * 64, the highest level with six fraction bits.
            Samples samples = RandomValues<int16_t>(2 * kMacroblockSamples, 0, 16320, 1);
            OutPutFormattingStruct request = RequestFor(written);
            New(Input::kPlain, format.type, info)
                ->ExtractInterleavedDataFromMBData(BytesOf(samples), written.Line(0), 0, 2, &request);

            for (int i = 0; i < 2 * size; ++i) {
                const auto block = [&](int slot) {
                    const int16_t* first =
                        &samples[i / size * kMacroblockSamples + slot * kSlotSamples + i % size * size];
                    return Values(first, first + size);
                };
                // Slot 3 is Cb and slot 2 is Cr. The luma of slot 1 is joined on below, as the
                // right half of the line.
                Row row = {block(0), block(3), block(2)};
                std::ranges::copy(block(1), std::back_inserter(row.y));
                expected.Put(i % size, i / size * 2 * size * ComponentsPerPixel(format.order),
                             MacroblockComponents(format, row));
            }
            EXPECT_TRUE(written.Equals(expected));
        }
    }
}

// Macroblocks that hold RGB

constexpr Chroma kThreeComponents{2};

// The sampling has to suit the output order: 4:2:2 for YCbCr, 4:4:4 for RGB with alpha and
// kThreeComponents for plain RGB. RefusalsWriteNothing shows that other pairings are turned down.
FormatterInfo_t CodedRgbInfo(const Format& format, int width) {
    const bool ycbcr = IsPacked422(format.order);
    FormatterInfo_t info = InfoFor(format,
                                   ycbcr                      ? Chroma::k422
                                   : IsAlphaRgb(format.order) ? Chroma::k444
                                                              : kThreeComponents,
                                   width, 16);
    info.layout = MacroblockLayout::kThreePlanes;
    return info;
}

/// Macroblocks side by side, from the sample of each component of each pixel.
Samples CodedRgb(int count, auto sampleAt) {
    Samples samples(count * kRgbMacroblockSamples);
    for (int i = 0; i < std::ssize(samples); ++i) {
        // A macroblock is twelve blocks: left and right of R, then of G, then of B for the upper
        // eight lines, and the same again for the lower eight. Block 9 is therefore the
        // right-hand, lower block of G.
        const int block = i / kSlotSamples % 12;
        samples[i] =
            sampleAt(i / kRgbMacroblockSamples * 16 + block % 2 * 8 + i % 8, block / 6 * 8 + i / 8 % 8, block / 2 % 3);
    }
    return samples;
}

void CheckCodedRgb(const Format& format, const PixelFunction& level, auto rowAt) {
    SCOPED_TRACE(format.Name());
    HostPicture written(format, 32, 16);
    HostPicture expected(format, 32, 16);
    FormatterInfo_t info = CodedRgbInfo(format, 32);
    info.decodeRowBytes = written.Pitch();
    Samples samples = CodedRgb(2, [&](int x, int y, int c) { return 64 * level(x, y, c); });
    OutPutFormattingStruct request = RequestFor(written);
    EXPECT_EQ(New(Input::kCodedRgb, format.type, info)
                  ->ExtractInterleavedDataFromMBData(BytesOf(samples), written.Line(0), 0, 2, &request),
              0);
    for (int y = 0; y < 16; ++y) expected.Put(y, 0, rowAt(y));
    EXPECT_TRUE(written.Equals(expected));
}

TEST(PortableCodedRgb, EveryComponentLandsInItsPixel) {
    for (const Type type : {Type::kUChar, Type::kShort, Type::kUShort10_6, Type::kUShort2_14}) {
        for (const Order order : {Order::kRgb, Order::kBgr, Order::kArgb, Order::kBgra}) {
            CheckCodedRgb({type, order}, PositionCode, [&](int y) {
                Values row;
                for (int x = 0; x < 32; ++x) {
                    Values pixel;
                    // Alpha is opaque, which is 16384 in 2.14. It goes in first, so that the
                    // reversal below puts it last for kBgra.
                    if (IsAlphaRgb(order)) pixel.push_back(type == Type::kUShort2_14 ? 16384 : 0xFFFF);
                    for (int c = 0; c < 3; ++c) {
                        const int level = static_cast<int>(PositionCode(x, y, c));
                        // In kShort, 255 has to reach 65535, hence 257. The other types take the
                        // level with eight fraction bits, where 255 is 65280.
                        pixel.push_back(RgbComponent(type, level * (type == Type::kShort ? 257 : 256)));
                    }
                    if (order == Order::kBgr || order == Order::kBgra) std::ranges::reverse(pixel);
                    row.insert(row.end(), pixel.begin(), pixel.end());
                }
                return row;
            });
        }
    }
}

TEST(PortableCodedRgb, GreyIsItsOwnLuma) {
    // Eight lines of 32 pixels run through all 256 levels.
    const PixelFunction grey = [](int x, int y, int) { return (32 * y + x) % 256; };
    for (const Format& format : Formats()) {
        if (format.IsRgb()) continue;
        CheckCodedRgb(format, grey, [&](int y) {
            // Equal R, G and B give that level as luma and no colour under either standard, so one
            // expected row serves both. The chroma centre is 128 * 256 = 32768.
            Row row = {{}, Values(16, 32768), Values(16, 32768)};
            for (int x = 0; x < 32; ++x) row.y.push_back(256 * static_cast<int>(grey(x, y, 0)));
            return YCbCrRow(format, row);
        });
    }
}

using RgbSamples = std::array<int, 3>;

/// The first four components of a macroblock whose pixels alternate between two colours.
template <class Component>
std::vector<Component> FromCodedRgb(const Format& format, RgbSamples even, RgbSamples odd) {
    Samples samples = CodedRgb(1, [&](int x, int, int c) { return (x % 2 == 0 ? even : odd)[c]; });
    // Room for four components a pixel, the most that an order here needs. The four that are kept
    // are one pixel with alpha, or two pixels of 4:2:2 with their shared chroma.
    std::vector<Component> pixels(16 * 16 * 4);
    OutPutFormattingStruct request;
    New(Input::kCodedRgb, format.type, CodedRgbInfo(format, 16))
        ->ExtractInterleavedDataFromMBData(BytesOf(samples), BytesOf(pixels), 0, 1, &request);
    pixels.resize(4);
    return pixels;
}

TEST(PortableCodedRgb, KnownColours) {
    constexpr Order kYuyv = Order::kYCbYCr;
    constexpr RgbSamples kRed = {235 * 64, 16 * 64, 16 * 64};
    // Its Cr is about 258 and is clamped to 255. The mean with black's 128 is 191.5, which becomes
    // 191; without the earlier clamp it would be 193.
    constexpr RgbSamples kFullRed = {255 * 64, 0, 0};
    constexpr RgbSamples kBlack = {0, 0, 0};
    EXPECT_THAT(FromCodedRgb<uint8_t>({Type::kUChar, kYuyv}, kRed, kRed), ElementsAre(81, 90, 81, 240));
    // 16014 is not a multiple of 64, so these words are not cut to ten bits as the RGB ones below
    // are.
    EXPECT_THAT(FromCodedRgb<uint16_t>({Type::kUShort10_6, kYuyv, true}, kRed, kRed),
                ElementsAre(16014, 26198, 16014, 61440));
    // In 2.14 one is 16384, so red's luma is 0.299 * 16384, or 4899, and its Cr of one half is
    // 8192.
    EXPECT_THAT(FromCodedRgb<int16_t>({Type::kUShort2_14, kYuyv}, kRed, kRed), ElementsAre(4899, -2765, 4899, 8192));

    // Each pixel's chroma is clamped before the mean, which rounds down, or in 2.14 towards zero.
    EXPECT_THAT(FromCodedRgb<uint8_t>({Type::kUChar, kYuyv}, kFullRed, kBlack), ElementsAre(76, 106, 0, 191));
    // Half of -2765 is -1382.5, which becomes -1382. Black here is level 0, which lies 16 below
    // video black, so its luma is -16 / 219 of one, or -1197.
    EXPECT_THAT(FromCodedRgb<int16_t>({Type::kUShort2_14, kYuyv}, kRed, kBlack), ElementsAre(4899, -1382, -1197, 4096));
    EXPECT_THAT(FromCodedRgb<float>({Type::kFloat, kYuyv}, kRed, kBlack),
                testing::Pointwise(testing::FloatNear(1e-4F), {0.299F, -0.16875F / 2, -16.F / 219, 0.25F}));

    // Level 0, level 1.5 and nearly 256. As bytes they give 1, 2 and 255: zero is raised to 1, the
    // half rounds up and the top is clamped. The 10.6 words drop what lies below ten bits, so
    // 65520 becomes 65472.
    constexpr RgbSamples kEnds = {0, 96, 16380};
    EXPECT_THAT(FromCodedRgb<uint8_t>({Type::kUChar, Order::kArgb}, kEnds, kEnds), ElementsAre(255, 1, 2, 255));
    EXPECT_THAT(FromCodedRgb<uint16_t>({Type::kShort, Order::kArgb}, kEnds, kEnds), ElementsAre(65535, 0, 385, 65535));
    EXPECT_THAT(FromCodedRgb<uint16_t>({Type::kUShort10_6, Order::kArgb}, kEnds, kEnds),
                ElementsAre(65535, 0, 384, 65472));
    // The last value also starts from 65472, as 65520 would give 17950.
    EXPECT_THAT(FromCodedRgb<int16_t>({Type::kUShort2_14, Order::kArgb}, kEnds, kEnds),
                ElementsAre(16384, -1197, -1085, 17936));
}

TEST(PortableCodedRgb, RefusalsWriteNothing) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.Name());
        FormatterInfo_t info = CodedRgbInfo(format, 16);
        const auto writer = NewUnconfigured(Input::kCodedRgb, format.type, info);
        GuardedBuffer buffer(4096);
        uint8_t* any = buffer.data();
        OutPutFormattingStruct request = {.pTwoBitPlane = any, .pEightBitPlane = any};
        const auto write = [&](uint8_t* from) {
            return writer->ExtractInterleavedDataFromMBData(from, any, 0, 1, &request);
        };
        EXPECT_EQ(write(any), kFormatterNotReady);

        // Each pair breaks the match between sampling and order that CodedRgbInfo sets up.
        const std::pair<Chroma, Order> misfits[] = {{kThreeComponents, format.order},
                                                    {Chroma::k444, Order::kBgr},
                                                    {Chroma::k444, Order::kYCbYCr},
                                                    {Chroma::k420, format.order}};
        for (const auto& misfit : misfits) {
            std::tie(info.chroma, info.componentOrder) = misfit;
            writer->OutputDataFormatSetParameters(&info);
            // The null check comes before the check of the format, since the same misfit gives a
            // different code with a real pointer.
            EXPECT_EQ(write(nullptr), kFormatterNullPointer);
            EXPECT_EQ(write(any), kFormatterNotSupported);
        }

        // kFormatterOk does not mean that anything was written here. These calls have no work to
        // do, and the buffer must still be untouched at the end.
        const int planar = format.IsRgb() ? kFormatterNotSupported : kFormatterOk;
        const int mixed = format.type == Type::kUChar || format.type == Type::kShort ? kFormatterOk : planar;
        EXPECT_EQ(writer->ExtractPlanarDataFromMBData(any, any, 0, 1, &request), planar);
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(any, any, any, any, 0, 1, &request), planar);
        EXPECT_EQ(writer->ExtractInterleavedDataFromMixedPlanarData(any, any, any, 0, 1, &request), mixed);
        EXPECT_TRUE(GuardedBuffer::Untouched(buffer.Span()));
    }
}

// Single pairs

TEST(PairFunctions, TwoPlanes) {
    // The samples have six fraction bits. The whole part goes to the byte plane and the top two
    // fraction bits to the remainders: 30 * 64 + 32 gives 30 and 0b10.
    const uint16_t y[] = {10 * 64, 30 * 64 + 32};
    const uint16_t cb = 20 * 64 + 16;
    const uint16_t cr = 40 * 64 + 48;
    std::array<uint8_t, 4> high{};
    uint8_t remainders = 0;
    // Positions in the output of the first luma, Cb, the second luma and Cr. Position 0 has the
    // lowest two bits of the remainders, so Cb's 01 stands last in the expected value.
    const uint16_t uyvy[] = {1, 0, 3, 2};
    EXPECT_EQ(YUVtoYUV10_2_8(high.data(), &remainders, uyvy, y, &cb, &cr), 0b10'11'00'01);
    EXPECT_THAT(high, ElementsAre(20, 10, 40, 30));

    const uint16_t yvyu[] = {0, 3, 2, 1};
    // This variant takes 16-bit samples and keeps their top ten bits. 640 is 2 * 256 + 128, so it
    // gives the byte 2 and the remainder 0b10.
    EXPECT_EQ(YUVtoYUV10_2_8_16Bit(high.data(), &remainders, yvyu, y, &cb, &cr), 0b00'10'00'10);
    EXPECT_THAT(high, ElementsAre(2, 10, 7, 5));
    EXPECT_EQ(remainders, 0b00'10'00'10);
}

TEST(PairFunctions, Rgb) {
    // Red, and then grey half-way to its opposite two samples on.
    const uint16_t y[] = {81 * 64, 235 * 64};
    // The odd pixel takes the mean of entries 0 and 2, which is 128 for both components and so
    // makes it grey. The 0 between them would tint it if the offset were misread.
    const uint16_t cb[] = {90 * 64, 0, 166 * 64};
    const uint16_t cr[] = {240 * 64, 0, 16 * 64};
    const uint16_t rgba[] = {3, 0, 1, 2};
    std::array<uint8_t, 8> bytes{};
    YUVtoRGB8(bytes.data(), rgba, y, cb, cr, 2, _zefBool::kTrue);
    EXPECT_THAT(bytes, ElementsAre(235, 16, 15, 0, 235, 235, 235, 0));
    // With an offset of 0 the second pixel keeps the first one's chroma, and kFalse picks the Rec.
    // 709 matrix, which turns the same samples into 254, 37, 12.
    YUVtoRGB8(bytes.data(), rgba, y, cb, cr, 0, _zefBool::kFalse);
    EXPECT_THAT(bytes, ElementsAre(254, 37, 12, 0, 255, 191, 166, 0));

    std::array<uint16_t, 8> words{};
    for (const auto convert : {YUVtoRGB_SHORT, YUVtoRGB_USHORT_10_6}) {
        // Filling with ones shows that the alpha of 0 is really written.
        words.fill(1);
        convert(words.data(), rgba, y, cb, cr, 2, _zefBool::kTrue);
        EXPECT_THAT(words, ElementsAre(938 * 64, 62 * 64, 61 * 64, 0, 60160, 60160, 60160, 0));
    }
    YUVtoRGBA_USHORT_S214(words.data(), rgba, y, cb, cr, 2, _zefBool::kTrue);
    EXPECT_THAT(words, ElementsAre(16347, 65536 - 37, 65536 - 56, 0, 16384, 16384, 16384, 0));
}

}  // namespace
}  // namespace quarn::output_model::portable
