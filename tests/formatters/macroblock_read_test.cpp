/*
 * Checks the input formatters that turn packed pictures into macroblocks of Y, Cr and Cb blocks,
 * across the classes, chroma layouts and field arrangements. The first half is about addresses:
 * pictures store a code of their own position, OriginOf says which pixel a sample belongs to, and
 * Holds compares the two. It also covers partial macroblocks, spacing and refusals. The second
 * half is about values: ReadStored reads raw stored numbers under chosen settings, for comparison
 * with known results, a ramp or the portable twin.
 */
#include <limits>

#include "formatters/input_classes.h"
#include "support/guarded_buffer.h"

namespace quarn::input_test {
namespace {

using testing::Each;
using testing::ElementsAre;

// Describes one macroblock. The number of blocks must be width * height / 64 luma blocks plus an
// equal number for Cr and Cb, because OriginOf derives the chroma blocks from that difference. The
// special flag goes into the request, not the settings.
struct Shape {
    Chroma chroma;
    MacroblockLayout layout;
    bool special;
    int width, height, blocks;
};

constexpr Shape k422{Chroma::k422, MacroblockLayout::k50Mbps, false, 16, 8, 4};
constexpr Shape kTall422{Chroma::k422, MacroblockLayout::k25Mbps, false, 16, 16, 8};
constexpr Shape k420{Chroma::k420, MacroblockLayout::k25Mbps, false, 16, 16, 6};
constexpr Shape k411{Chroma::k411, MacroblockLayout::k25Mbps, false, 32, 8, 6};
constexpr Shape kEdge411{Chroma::k411, MacroblockLayout::k25Mbps, true, 16, 16, 6};
constexpr Shape kShapes[] = {k422, kTall422, k420, k411, kEdge411};

struct Origin {
    int x, y, component;
};

/// The pixel of the macroblock that a sample of the buffer comes from.
Origin OriginOf(const Shape& shape, int sample) {
    const int block = sample / 64, row = sample / 8 % 8, column = sample % 8;
    const int lumaBlocks = shape.width * shape.height / 64;
    // Luma blocks run left to right, then down. The 32 x 8 shape has four in one line, while the
    // 16 x 16 shapes have two lines of two.
    const int across = shape.width / 8;
    if (block < lumaBlocks) return {block % across * 8 + column, block / across * 8 + row, 0};

    const int blocksEach = (shape.blocks - lumaBlocks) / 2;
    // Cr blocks come before the Cb blocks.
    const int component = block < lumaBlocks + blocksEach ? 2 : 1;
    if (shape.chroma == Chroma::k422) return {2 * column, block % blocksEach * 8 + row, component};
    if (shape.chroma == Chroma::k420) return {2 * column, row / 2 * 4 + row % 2 + (component == 1 ? 2 : 0), component};
    // In a macroblock 16 pixels wide, four chroma samples already span the width, so columns 4 to
    // 7 continue eight lines below. Column 5 of row 2 comes from x = 4, y = 10. At 32 pixels the
    // quotient stays 0.
    return {4 * column % shape.width, row + 4 * column / shape.width * 8, component};
}

FormatterInfo_t InfoFor(const SourcePicture& picture, const Shape& shape) {
    FormatterInfo_t info = picture.Info(shape.chroma);
    info.layout = shape.layout;
    return info;
}

InPutFormattingStruct RequestFor(const SourcePicture& picture, const Shape& shape, int x = 0, int y = 0) {
    InPutFormattingStruct request = picture.RequestAt(x, y);
    request.specialMB = shape.special;
    return request;
}

testing::AssertionResult Holds(const Samples& samples, const InputClass& input, const Shape& shape,
                               const PixelFunction& level, int x, int y) {
    for (int i = 0; i < std::ssize(samples); ++i) {
        // The remainder keeps the lookup within the macroblock. Samples past its last block are
        // expected to be unwritten, which is how slack between macroblocks gets checked.
        const Origin from = OriginOf(shape, i % (64 * shape.blocks));
        const double expected =
            i < 64 * shape.blocks ? input.Expected(level, x + from.x, y + from.y, from.component) : kUnwritten;
        if (std::abs(samples[i] - expected) > input.Tolerance()) {
            return testing::AssertionFailure()
                   << input << ", chroma " << static_cast<int>(shape.chroma) << " at " << x << "," << y << ": sample "
                   << i << " is " << samples[i] << ", not " << expected;
        }
    }
    return testing::AssertionSuccess();
}

TEST(MacroblockRead, EverySampleComesFromItsPixel) {
    for (const InputClass& input : AllInputClasses()) {
        for (const SourceGeometry& geometry : Geometries(96)) {
            SCOPED_TRACE(static_cast<int>(geometry.fieldOrder));
            const auto picture = SourcePicture::OfLevels(input.format, geometry, PositionCode);
            for (const Shape& shape : kShapes) {
                const auto formatter = input.New(InfoFor(picture, shape));
                // The last macroblocks of the picture, which start in each of the three V210 phases.
                const int y = geometry.height - shape.height;
                // V210 packs six pixels in a group. Starting at 48, 64 and 80, the narrow shapes
                // begin at pixels 0, 4 and 2 of one, and the wide shape reaches the same three
                // phases from 0, 32 and 64.
                for (int x = geometry.width - 3 * shape.width; x < geometry.width; x += shape.width) {
                    const Samples samples = ReadMacroblocks(*formatter, RequestFor(picture, shape, x, y));
                    ASSERT_TRUE(Holds(samples, input, shape, PositionCode, x, y));
                }
            }
        }
    }
}

TEST(MacroblockRead, ANewPitchOrGapHoldsFromTheNextCall) {
    const InputClass input{{Type::kUChar, Order::kCbYCrY}};
    const auto picture = SourcePicture::OfLevels(input.format, Geometries()[2], PositionCode);
    const FormatterInfo_t info = InfoFor(picture, k420);
    const auto formatter = input.New(info);

    // A pitch of zero does not fit this padded picture, so the samples have to be wrong even
    // though the read itself succeeds.
    formatter->SetRowBytes(0);
    EXPECT_FALSE(Holds(ReadMacroblocks(*formatter, picture.RequestAt(0, 0)), input, k420, PositionCode, 0, 0));
    // The gap is changed once before and once after the pitch, so the result must not depend on
    // which setter ran last.
    formatter->SetInterFieldGap(0);
    formatter->SetRowBytes(info.encodeRowBytes);
    formatter->SetInterFieldGap(info.interFieldGap);
    EXPECT_TRUE(Holds(ReadMacroblocks(*formatter, picture.RequestAt(0, 0)), input, k420, PositionCode, 0, 0));
}

TEST(MacroblockRead, WithoutFieldAddressingOneFieldIsThePicture) {
    for (const Type type : {Type::kUChar, Type::k10Bit2_8}) {
        const InputClass input{{type, Order::kYCbYCr}};
        for (const SourceGeometry& geometry : Geometries()) {
            const auto picture = SourcePicture::OfLevels(input.format, geometry, PositionCode);
            FormatterInfo_t info = InfoFor(picture, kEdge411);
            info.separateFields = false;
            const int field = geometry.fieldOrder == FieldOrder::kSeparateLowerFirst ? 1 : 0;
            const auto level = [&](int x, int y, int c) { return PositionCode(x, 2 * y + field, c); };
            EXPECT_TRUE(
                Holds(ReadMacroblocks(*input.New(info), RequestFor(picture, kEdge411)), input, kEdge411, level, 0, 0));
        }
    }
}

TEST(MacroblockRead, SeveralMacroblocksAdvanceByTheirWidth) {
    for (const InputClass& input : AllInputClasses()) {
        const auto picture = SourcePicture::OfLevels(input.format, {.width = 96, .height = 16}, PositionCode);
        for (const Shape& shape : kShapes) {
            // Macroblocks normally follow each other without a gap. The SSE2 class for 8-bit YCbCr
            // keeps 512 samples for a macroblock of any shape, so 4:2:0 uses 384 and leaves 128
            // untouched. The SSE2 2.8 class takes 768 for six blocks.
            int stride = 64 * shape.blocks;
            if (!input.portable && input.Is(Type::kUChar, false)) stride = 512;
            if (!input.portable && input.Is(Type::k10Bit2_8, false) && shape.blocks == 6) stride = 768;

            const Samples all =
                ReadMacroblocks(*input.New(InfoFor(picture, shape)), RequestFor(picture, shape), 3, 3 * stride);
            for (int i = 0; i < 3; ++i) {
                const Samples one(all.begin() + i * stride, all.begin() + (i + 1) * stride);
                ASSERT_TRUE(Holds(one, input, shape, PositionCode, i * shape.width, 0));
            }
        }
    }
}

TEST(MacroblockRead, APartialMacroblockReadsNoMissingRowAndFillsOnlyItsOwnBlocks) {
    for (const InputClass& input : AllInputClasses()) {
        for (const int missing : {3, 12, 16, 40}) {
            // More rows can be missing than a macroblock has, so the count stops at zero. The
            // picture itself still gets one row, which must then not be read.
            const int rows = std::max(16 - missing, 0);
            const auto picture =
                SourcePicture::OfLevels(input.format, {.width = 32, .height = std::max(rows, 1)}, Flat(60, 60, 60));
            for (const Shape& shape : kShapes) {
                SCOPED_TRACE(testing::Message() << input << ", " << missing << " missing, " << shape.blocks);
                FormatterInfo_t info = InfoFor(picture, shape);
                info.partialRows = missing;
                InPutFormattingStruct request = RequestFor(picture, shape);
                request.preFill = true;
                const Samples samples = ReadMacroblocks(*input.New(info), request, 1, 64 * shape.blocks);

                EXPECT_EQ(samples[0], rows > 0 ? 60 : 127);
                for (int i = 0; i < shape.width * shape.height; ++i) {
                    // A row that exists may still hold the fill of 127, since some classes drop
                    // more than they need to. A missing row must hold nothing else.
                    const bool exists = OriginOf(shape, i).y < rows;
                    ASSERT_TRUE(samples[i] == 127 || (exists && samples[i] == 60)) << i;
                }
            }
        }
    }
}

// Counts how many rows of 16 samples were read in the first pair of luma blocks and in the second.
// With 3 of 16 rows missing, 13 remain as 8 and 5: the 2.14 class reads them all, but the 8-bit
// one reads 4 of the last 5. In the 32 x 8 shape the pairs lie side by side, so 6 and 6 means six
// full lines, while 8 and 4 means the right half was cut shorter.
TEST(MacroblockRead, EachClassTrimsByItsOwnRule) {
    const struct {
        InputClass input;
        Shape shape;
        int missing, first, second;
    } cases[] = {
        {{{Type::kUChar, Order::kYCbYCr}}, k420, 3, 8, 4},     {{{Type::kUShort2_14, Order::kYCbYCr}}, k420, 3, 8, 5},
        {{{Type::kShort, Order::kArgb}}, k411, 4, 8, 4},       {{{Type::k10Bit2_8, Order::kYCbYCr}}, k411, 4, 8, 8},
        {{{Type::kUChar, Order::kArgb}}, k411, 4, 6, 6},       {{{Type::kUChar, Order::kArgb}}, k420, 11, 5, 0},
        {{{Type::kUChar, Order::kArgb}, true}, k420, 4, 8, 0}, {{{Type::kV210, Order::kCbYCrY}}, k411, 4, 8, 8},
    };
    for (const auto& c : cases) {
        const auto picture = SourcePicture::OfLevels(c.input.format, {}, Flat(60, 60, 60));
        FormatterInfo_t info = InfoFor(picture, c.shape);
        info.partialRows = c.missing;
        InPutFormattingStruct request = RequestFor(picture, c.shape);
        request.preFill = true;
        const Samples samples = ReadMacroblocks(*c.input.New(info), request);
        EXPECT_EQ(std::count(&samples[0], &samples[128], 60), 16 * c.first) << c.input;
        EXPECT_EQ(std::count(&samples[128], &samples[256], 60), 16 * c.second) << c.input;
    }
}

TEST(MacroblockRead, RefusesWhatItCannotReadAndWritesNothing) {
    for (const InputClass& input : AllInputClasses()) {
        SCOPED_TRACE(testing::Message() << input);
        const auto picture = SourcePicture::OfLevels(input.format, {}, PositionCode);
        const auto formatter = input.New();
        InPutFormattingStruct request = picture.RequestAt(0, 0);
        Samples samples(kMacroblockSamples, kUnwritten);
        auto* buffer = reinterpret_cast<uint8_t*>(samples.data());
        const auto read = [&](const uint8_t* src, uint8_t* to, unsigned count = 1) {
            return formatter->ExtractMBDataFromInterleavedData(src, to, 0, count, &request);
        };
        // The SSE2 class for floats has no test for missing settings and fails on the field order
        // instead.
        const bool checksReady = input.portable || input.format.type != Type::kFloat;
        EXPECT_EQ(read(picture.data(), buffer), checksReady ? kFormatterNotReady : kFormatterBadFieldOrder);

        FormatterInfo_t info = picture.Info(Chroma{16});
        formatter->InputDataFormatSetParameters(&info);
        // An unknown chroma value is reported as an error by the portable class for full-scale RGB
        // words only. The others return 0, and the check of the buffer at the end shows that they
        // wrote nothing.
        EXPECT_EQ(read(picture.data(), buffer), input.portable && input.Is(Type::kShort, true) ? 3 : 0);

        info.chroma = Chroma::k420;
        formatter->InputDataFormatSetParameters(&info);
        EXPECT_EQ(read(picture.data(), buffer, 0), kFormatterOk);

        info.fieldOrder = FieldOrder::kUpperOnly;
        formatter->InputDataFormatSetParameters(&info);
        EXPECT_EQ(read(picture.data(), buffer), kFormatterBadFieldOrder);
        // The field order is still a bad one here, so the test for null pointers has to come first
        // in the formatter.
        EXPECT_EQ(read(picture.data(), nullptr), kFormatterNullPointer);
        request.pTwoBitPlane = nullptr;
        // The 2.8 type keeps its low bits in a plane of their own. For it the null plane in the
        // request has to be enough, even with a valid main plane.
        EXPECT_EQ(read(input.format.type == Type::k10Bit2_8 ? picture.data() : nullptr, buffer), kFormatterNullPointer);
        EXPECT_THAT(samples, Each(kUnwritten));
    }
}

TEST(MacroblockRead, TheFactoryKnowsNoOtherCombinations) {
    // A combination without a class yields a null pointer. Full-scale words exist as RGB only, 2.8
    // as YCbCr only, and coded RGB needs an RGB format.
    EXPECT_FALSE(Factory().NewCDCTInputFormatter(Type::kUChar, DF_ColorSpace_t{1}));
    EXPECT_TRUE(Factory().NewCDCTInputFormatter(Type::kUChar, DF_ColorSpace_t::kYCbCr709));
    EXPECT_FALSE((InputClass{{Type::kShort, Order::kYCbYCr}}.New()));
    EXPECT_FALSE((InputClass{{Type::k10Bit2_8, Order::kArgb}}.New()));
    EXPECT_FALSE((InputClass{{Type::kUChar, Order::kYCbYCr}, false, true}.New()));
}

// Values

struct Settings {
    int bits = 8;
    bool clip = true;
    bool levelShift = false;
    bool rec601 = true;
    bool tentFilter = false;
    Shape shape = k422;
};

// The function supplies numbers as they are stored, not 8-bit levels. A picture of 32 x 16 is
// large enough for one macroblock of any shape.
Samples ReadStored(const InputClass& input, const PixelFunction& stored, const Settings& settings) {
    const SourcePicture picture(input.format, {.width = 32, .height = 16}, stored);
    FormatterInfo_t info = InfoFor(picture, settings.shape);
    info.bitsPerSample = settings.bits;
    info.rec601Matrix = settings.rec601;
    info.tentFilter = settings.tentFilter;
    if (!settings.clip) {
        // A ceiling of 2000 is above the ten-bit range, so any limit that still shows up in a
        // result comes from the class itself.
        info.lumaMin = info.chromaMin = 0;
        info.lumaMax = info.chromaMax = 2000;
    }
    InPutFormattingStruct request = RequestFor(picture, settings.shape);
    request.noLevelShift = !settings.levelShift;
    return ReadMacroblocks(*input.New(info), request);
}

// Pins rounding and limits to worked values. V210 at nine bits halves with rounding, so 401
// becomes 201 and, centred, -55. In 10.6 the low bits are cut off, and 401 * 64 + 63 stays 401. A
// float luma of 0.5 is 0.5 * 219 + 16 = 125.5 and gives 126, while a NaN ends at the lower limit
// of 1.
TEST(MacroblockRead, FlatColoursGiveTheirKnownSamples) {
    // Marks cases that apply to one implementation only, usually because the twins round
    // differently. At nine bits, for example, the SSE2 class leaves an 8-bit luma of 100 as it is
    // and the portable one doubles it.
    enum Classes { kBoth, kSse2, kPortable };
    constexpr Order kYuv = Order::kCbYCrY, kRgb = Order::kBgra;
    constexpr Settings kOpen{.clip = false}, kTenBits{.bits = 10, .clip = false};
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        SourceFormat format;
        std::array<double, 3> stored;
        // Listed as Y, Cb, Cr, although the buffer holds Cr first.
        std::array<int, 3> expected;
        Settings settings = {};
        Classes classes = kBoth;
    } cases[] = {
        {{Type::kUChar, kYuv}, {0, 255, 128}, {1, 254, 128}},
        {{Type::kUChar, kYuv}, {0, 255, 128}, {-127, 126, 0}, {.levelShift = true}},
        {{Type::kUChar, kYuv}, {255, 1, 128}, {508, -508, 0}, {.bits = 10, .clip = false, .levelShift = true}},
        {{Type::kUChar, kYuv}, {100, 7, 8}, {100, 7, 8}, {.bits = 9}, kSse2},
        {{Type::kUChar, kYuv}, {100, 7, 8}, {200, 14, 16}, {.bits = 9}, kPortable},
        {{Type::k10Bit2_8, kYuv}, {1023, 401, 402}, {256, 100, 101}, kOpen},
        {{Type::kV210, kYuv}, {1023, 401, 402}, {256, -55, -55}, {.bits = 9, .clip = false, .levelShift = true}},
        {{Type::kUShort10_6, kYuv}, {65535, 401 * 64 + 63, 64}, {1023, 401, 1}, kTenBits},
        {{Type::kUShort2_14, kYuv}, {32767, 8192, -8192}, {256, 240, 16}, kOpen},
        {{Type::kUShort2_14, kYuv}, {-32768, 32767, -32768}, {0, 256, 0}, kOpen},
        {{Type::kFloat, kYuv}, {0.5, 0.5, -0.5}, {126, 240, 16}},
        {{Type::kFloat, kYuv}, {kNan, 1e30, -1e30}, {1, 254, 1}},
        {{Type::kUChar, kRgb}, {235, 16, 16}, {81, 90, 240}},
        {{Type::kUChar, kRgb}, {16, 235, 16}, {173, 42, 26}, {.rec601 = false}},
        {{Type::kUChar, kRgb}, {16, 16, 235}, {32, 240, 118}, {.rec601 = false}},
        {{Type::kUChar, kRgb}, {255, 0, 0}, {76, 84, 254}},
        {{Type::kUChar, kRgb}, {255, 255, 0}, {226, 1, 149}, {.tentFilter = true}},
        {{Type::kUChar, kRgb}, {200, 200, 200}, {200, 128, 128}, {.tentFilter = true, .shape = k420}},
        {{Type::kUChar, kRgb}, {200, 200, 200}, {199, 128, 128}, {.tentFilter = true, .shape = k411}, kSse2},
        {{Type::kUChar, kRgb}, {200, 200, 200}, {797, 510, 510}, {10, false, false, true, true, k411}, kSse2},
        {{Type::kShort, kRgb}, {51400, 51400, 51400}, {200, 128, 128}, {.tentFilter = true, .shape = k411}, kSse2},
        {{Type::kShort, kRgb}, {60160, 60160, 60160}, {234, 128, 128}, {}, kSse2},
        {{Type::kShort, kRgb}, {32768, 32768, 32768}, {510, 512, 512}, kTenBits, kSse2},
        {{Type::kShort, kRgb}, {65408, 65408, 65408}, {256, 128, 128}, kOpen, kPortable},
        {{Type::kUShort10_6, kRgb}, {65535, 65535, 65535}, {1024, 512, 512}, kTenBits},
        {{Type::kUShort2_14, kRgb}, {16384, 16384, 16384}, {235, 128, 128}},
        {{Type::kUShort2_14, kRgb}, {18432, 18432, 18432}, {256, 128, 128}, kOpen},
        {{Type::kUShort2_14, kRgb}, {-32768, -32768, -32768}, {0, 128, 128}, kOpen},
    };
    for (const auto& c : cases) {
        for (const bool portable : {false, true}) {
            if (c.classes == (portable ? kSse2 : kPortable)) continue;
            const Samples samples =
                ReadStored({c.format, portable}, Flat(c.stored[0], c.stored[1], c.stored[2]), c.settings);
            // Cb is the last block and Cr the one before it: 192 and 128 in a macroblock of four
            // blocks. This holds for shapes with a single block of each, so a tall 4:2:2 case
            // would need another offset.
            const int cb = 64 * (c.settings.shape.blocks - 1);
            EXPECT_EQ((std::array<int, 3>{samples[0], samples[cb], samples[cb - 64]}), c.expected)
                << "case " << &c - cases << (portable ? ", portable" : ", SSE2");
        }
    }
}

TEST(MacroblockRead, AllLevelsPassExactlyThroughEveryYCbCrType) {
    // Luma counts from 0 to 255 over 16 x 16 pixels. Chroma is read at even x, so Cb gets the even
    // levels and Cr, one higher, the odd ones. Clipping has to be off, or 0 and 255 would come
    // back as 1 and 254.
    const auto ramp = [](int x, int y, int c) { return c == 0 ? 16 * y + x : 16 * y + x + c - 1; };
    for (const InputClass& input : AllInputClasses()) {
        if (input.format.IsRgb()) continue;
        const auto stored = [&](int x, int y, int c) { return StoredValue(input.format, ramp(x % 16, y, c), c); };
        EXPECT_TRUE(Holds(ReadStored(input, stored, {.clip = false, .shape = kTall422}), input, kTall422, ramp, 0, 0));
    }
}

TEST(MacroblockRead, OnNoiseYCbCrTwinsAgreeAndRgbTwinsAreWithinTwoLevels) {
    const auto noise = RandomValues<int>(32 * 16 * 3, 0, 65535, 1);
    for (const InputClass& input : AllInputClasses()) {
        if (input.portable) continue;
        // YCbCr has to match exactly. RGB may differ by two levels because the twins round their
        // matrix arithmetic differently.
        const auto near = testing::FloatNear(input.format.IsRgb() ? 2 : 0);
        const auto stored = [&](int x, int y, int c) {
            const int word = noise[(32 * y + x) * 3 + c];
            // Maps words to floats between -1 and about 1.18, which reaches past both ends of the
            // usual range and so exercises the limits too.
            return input.format.type == Type::kFloat ? word / 30000.0 - 1 : word;
        };
        for (const Shape& shape : kShapes) {
            const Samples portable = ReadStored({input.format, true}, stored, {.shape = shape});
            EXPECT_THAT(ReadStored(input, stored, {.shape = shape}), testing::Pointwise(near, portable)) << input;
        }
    }
}

TEST(MacroblockRead, TheTentFilterSmoothsChromaWithinARow) {
    const auto redOrBlue = [](auto isRed) {
        // A pixel is either pure red, whose Cb is 90, or pure blue, whose Cb is 240. Intermediate
        // values can therefore only come from filtering.
        return [=](int x, int, int c) { return c == (isRed(x) ? 0 : 2) ? 235 : 16; };
    };
    const auto cbRow = [](bool portable, const PixelFunction& level, const Shape& shape) {
        const SourceFormat format{Type::kUShort10_6, Order::kArgb};
        const auto stored = [&](int x, int y, int c) { return StoredValue(format, level(x, y, c), c); };
        const Samples samples = ReadStored({format, portable}, stored, {.tentFilter = true, .shape = shape});
        // Takes the first row of the last block, which is Cb.
        return Samples(&samples[64 * (shape.blocks - 1)], &samples[64 * (shape.blocks - 1) + 8]);
    };
    const auto stripes = redOrBlue([](int x) { return x % 2 == 0; });
    const auto edgeAt8 = redOrBlue([](int x) { return x < 8; });
    const auto edgeAt16 = redOrBlue([](int x) { return x < 16; });

    // The weights are 1, 2, 1 over neighbouring pixels. In the stripes that gives (240 + 2 * 90 +
    // 240) / 4 = 165. The first pixel has no left neighbour and stands in for it, so (3 * 90 +
    // 240) / 4 = 127.5, which the twins round to different sides.
    EXPECT_THAT(cbRow(false, stripes, k422), ElementsAre(128, 165, 165, 165, 165, 165, 165, 165));
    EXPECT_THAT(cbRow(true, stripes, k422), ElementsAre(127, 165, 165, 165, 165, 165, 165, 165));
    // At the edge, the sample at x = 8 sees one red neighbour: (90 + 3 * 240) / 4 = 202.5. The
    // sample at x = 6 sees red pixels only and stays at 90.
    EXPECT_THAT(cbRow(false, edgeAt8, k420), ElementsAre(90, 90, 90, 90, 203, 240, 240, 240));
    // Only the portable filter reaches from one half of a 4:1:1 row into the other.
    EXPECT_THAT(cbRow(false, edgeAt16, k411), ElementsAre(90, 90, 90, 90, 240, 240, 240, 240));
    EXPECT_THAT(cbRow(true, edgeAt16, k411), ElementsAre(90, 90, 90, 90, 202, 240, 240, 240));
}

}  // namespace
}  // namespace quarn::input_test
