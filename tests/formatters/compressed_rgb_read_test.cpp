/*
 * Checks the input formatters that keep RGB as RGB and split it into blocks for coding, without a
 * YCbCr matrix. Pictures whose levels encode their own position show where a sample came from, and
 * flat pictures show how the ends of a scale are rounded and limited. The SSE2 and portable
 * classes run through the same cases, with separate expectations where their depth or rounding
 * differs.
 */
#include "formatters/input_classes.h"

namespace quarn::input_test {
namespace {

constexpr int kRgbSamples = 768;
constexpr Type kTypes[] = {Type::kUChar, Type::kUShort10_6, Type::kUShort2_14, Type::kShort};

// The chroma setting has to fit the order: the refusal test below shows the portable classes
// turning down an alpha order with Chroma{2}. At ten bits the ceiling of 1023 becomes 511 once the
// samples are centred on zero.
FormatterInfo_t InfoFor(const SourcePicture& picture, Order order, int bits) {
    FormatterInfo_t info = picture.Info(IsAlphaRgb(order) ? Chroma::k444 : Chroma{2});
    info.layout = MacroblockLayout::kThreePlanes;
    info.bitsPerSample = bits;
    if (bits == 10) info.lumaMax = 1023;
    return info;
}

TEST(CompressedRgbRead, EveryComponentLandsInItsBlock) {
    for (const Type type : kTypes) {
        int next = 0;
        for (const Order order : {Order::kArgb, Order::kBgra, Order::kRgb, Order::kBgr}) {
            const auto picture = SourcePicture::OfLevels({type, order}, Geometries(32)[next++], PositionCode);
            for (const bool portable : {false, true}) {
                const InputClass input{{type, order}, portable, true};
                const Samples samples = ReadMacroblocks(*input.New(InfoFor(picture, order, 8)),
                                                        picture.RequestAt(0, 16), 2, 2 * kRgbSamples);
                for (int i = 0; i < 2 * kRgbSamples; ++i) {
                    // A macroblock holds two blocks each of red, green and blue for its upper
                    // eight rows, then the same for the lower eight. Sample 900 is number 132 of
                    // the second macroblock, so it lies in block 2 and is green at x = 20, y = 16.
                    const int block = i / 64 % 12;
                    const int x = i / kRgbSamples * 16 + block % 2 * 8 + i % 8;
                    const double level = PositionCode(x, 16 + block / 6 * 8 + i / 8 % 8, block / 2 % 3) - 128;
                    // The SSE2 classes make ten bits at any depth, and truncate 2.14 to them.
                    const double tolerance = !portable && type == Type::kUShort2_14 ? 1 : 0;
                    // Level 100 is -28 after centring, so the portable class must give -28 and the
                    // SSE2 class -112.
                    ASSERT_NEAR(samples[i], portable ? level : 4 * level, tolerance) << input << ", sample " << i;
                }
            }
        }
    }
}

// Scales work out as follows. A byte of 255 is 4 * 255 - 512 = 508. The 10.6 word 96 is 1.5 steps
// and rounds up to 2, giving -510. In 2.14, 8192 is one half, so 0.5 * 876 + 64 - 512 = -10. The
// value -1 falls just below black, where SSE2 truncates to -449 and the portable class rounds to
// -448.
TEST(CompressedRgbRead, TheEndsOfEachScaleAtTenBits) {
    const struct {
        Type type;
        double stored;
        int sse2, portable;
    } cases[] = {
        {Type::kUChar, 255, 508, 508},       {Type::kUChar, 0, -512, -511},       {Type::kUShort10_6, 65535, 511, 511},
        {Type::kUShort10_6, 96, -510, -510}, {Type::kShort, 65535, 508, 508},     {Type::kShort, 32768, -2, -2},
        {Type::kUShort2_14, 8192, -10, -10}, {Type::kUShort2_14, -1, -449, -448}, {Type::kUShort2_14, 18022, 511, 511},
    };
    for (const auto& c : cases) {
        const SourcePicture picture({c.type, Order::kBgr}, {16, 16}, Flat(c.stored, c.stored, c.stored));
        for (const bool portable : {false, true}) {
            const auto formatter =
                InputClass{{c.type, Order::kBgr}, portable, true}.New(InfoFor(picture, Order::kBgr, 10));
            EXPECT_THAT(ReadMacroblocks(*formatter, picture.RequestAt(0, 0), 1, kRgbSamples),
                        testing::Each(portable ? c.portable : c.sse2))
                << &c - cases;
        }
    }
}

TEST(CompressedRgbRead, PreFillCoversAllTwelveBlocks) {
    const InputClass input{{Type::kUChar, Order::kArgb}, false, true};
    const SourcePicture picture(input.format, {16, 3}, Flat(128, 128, 128));
    FormatterInfo_t info = InfoFor(picture, Order::kArgb, 10);
    info.partialRows = 13;
    InPutFormattingStruct request = picture.RequestAt(0, 0);
    request.preFill = true;
    // Three rows of 16 pixels in three components are mid grey, which is 0 after centring. The 13
    // missing rows keep the fill of 511. The two counts add up to 768, so no sample may be left
    // unwritten.
    const Samples samples = ReadMacroblocks(*input.New(info), request, 1, kRgbSamples);
    EXPECT_EQ(std::ranges::count(samples, 0), 3 * 16 * 3);
    EXPECT_EQ(std::ranges::count(samples, 511), 13 * 16 * 3);
}

TEST(CompressedRgbRead, RefusesWhatItCannotReadAndWritesNothing) {
    for (const Type type : kTypes) {
        for (const bool portable : {false, true}) {
            const InputClass input{{type, Order::kArgb}, portable, true};
            SCOPED_TRACE(testing::Message() << input);
            const auto picture = SourcePicture::OfLevels(input.format, {16, 16}, PositionCode);
            InPutFormattingStruct request;
            std::vector<uint8_t> buffer(2 * kRgbSamples, 1);
            const auto read = [&](const std::unique_ptr<CDCTInputFormatter>& formatter, const uint8_t* src) {
                return formatter->ExtractMBDataFromInterleavedData(src, buffer.data(), 0, 1, &request);
            };
            // One field of otherwise valid settings changes per call, so that field is what causes
            // the refusal. New also expects the settings themselves to be accepted, which means
            // the error has to come from the read.
            const auto readWith = [&](auto change) {
                FormatterInfo_t info = InfoFor(picture, Order::kArgb, 8);
                change(info);
                return read(input.New(info), picture.data());
            };

            EXPECT_EQ(read(input.New(), picture.data()), portable ? kFormatterNotReady : kFormatterNotSupported);
            EXPECT_EQ(read(input.New(InfoFor(picture, Order::kArgb, 8)), nullptr), kFormatterNullPointer);
            EXPECT_EQ(readWith([](auto& info) { info.componentOrder = Order::kYCbYCr; }), kFormatterNotSupported);
            EXPECT_EQ(readWith([](auto& info) { info.fieldOrder = FieldOrder::kLowerOnly; }), kFormatterBadFieldOrder);
            if (portable) {
                EXPECT_EQ(readWith([](auto& info) { info.chroma = Chroma{2}; }), kFormatterNotSupported);
                EXPECT_EQ(readWith([](auto& info) { info.chroma = Chroma::k422; }), type == Type::kUShort2_14 ? 3 : -8);
            }
            EXPECT_EQ(input.New()->ExtractPlanarDataFromInterleavedData(picture.data(), buffer.data(), 0, 2, &request),
                      kFormatterNotSupported);
            // The bytes are compared once after the whole series, so a write by any of the calls
            // above would show here.
            EXPECT_THAT(buffer, testing::Each(1));
        }
    }
}

}  // namespace
}  // namespace quarn::input_test
