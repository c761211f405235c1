// The frame codec's own interface takes any picture record, and walks only those that its formatters can, whichever
// kernel set runs.
#include "support/frame_codec.h"
#include "support/kernel_sets.h"

namespace quarn {
namespace {

using Order = DF_ColorComponentOrder_t;
using Fields = DF_BufferFieldOrder_t;
using Size = DF_Resolution_t;
using Space = DF_ColorSpace_t;
using Type = DF_ComponentType_t;

// The defaults describe a full-size picture with interleaved fields, so a row of the table names a
// size or field order only where that matters.
constexpr UncompInfo_t Picture(Space space, Order order, Type type, Size size = Size::kFull,
                               Fields fields = Fields::kInterleavedUpper) {
    return {
        .colorSpace = space, .componentOrder = order, .resolution = size, .componentType = type, .fieldOrder = fields};
}

// One call on the codec: its direction, the format of the frame, the picture record, and the
// result that each kernel set must return.
struct Case {
    const char* what;
    bool encode;
    DVFormat format;
    UncompInfo_t picture;
    int expected;
};

constexpr bool kEncode = true, kDecode = false;
constexpr Space kYCbCr = Space::kYCbCr601, kRgb = Space::kRgb;

// Refused records come first, accepted ones after the blank line. Some differ in little: half-size
// RGB decodes with interleaved fields but not with separate ones, quarter size decodes as YCbCr
// but not as RGB, and both reduced sizes are refused for encoding. Sizes 0, 3 and 8 and field
// order 3 are made from bare numbers, because an enumeration can hold values that its user never
// meant to pass.
const Case kCases[] = {
    {"half-size YCbCr encode", kEncode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kHalf),
     kDVNotSupported},
    {"quarter-size YCbCr encode", kEncode, k525_422, Picture(kYCbCr, Order::kYCbYCr, Type::kUChar, Size::kQuarter),
     kDVNotSupported},
    {"half-size RGB encode", kEncode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar, Size::kHalf),
     kDVNotSupported},
    {"RGB encode", kEncode, k525_411, Picture(kRgb, Order::kRgb, Type::kUChar), kDVNotSupported},
    {"BGR encode", kEncode, k525_422, Picture(kRgb, Order::kBgr, Type::kUChar), kDVNotSupported},
    {"upper field encode", kEncode, k525_411,
     Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kFull, Fields::kUpperOnly), kDVNotSupported},
    {"lower field RGB encode", kEncode, k525_422,
     Picture(kRgb, Order::kBgra, Type::kUChar, Size::kFull, Fields::kProgressiveLowerOnly), kDVNotSupported},
    {"size 0 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size{0}), kDVNotSupported},
    {"size 3 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size{3}), kDVNotSupported},
    {"size 8 decode", kDecode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar, Size{8}), kDVNotSupported},
    {"YCbCr decode in an RGB order", kDecode, k525_422, Picture(kYCbCr, Order::kArgb, Type::kUChar), kDVNotSupported},
    {"unpacked YCbCr decode", kDecode, k525_411, Picture(Space::kYCbCr709, Order::kYCbCr, Type::kUChar),
     kDVNotSupported},
    {"half-size V210 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kV210, Size::kHalf),
     kDVNotSupported},
    {"quarter-size 2.14 decode", kDecode, k525_422,
     Picture(kYCbCr, Order::kCbYCrY, Type::kUShort2_14, Size::kQuarter, Fields::kUpperOnly), kDVNotSupported},
    {"half-size signed RGB decode", kDecode, k525_411, Picture(kRgb, Order::kBgra, Type::kShort, Size::kHalf),
     kDVNotSupported},
    {"quarter-size RGB decode", kDecode, k525_411, Picture(kRgb, Order::kArgb, Type::kUChar, Size::kQuarter),
     kDVNotSupported},
    {"BGR decode", kDecode, k525_422, Picture(kRgb, Order::kBgr, Type::kUChar), kDVNotSupported},
    {"YCbCr encode without a formatter", kEncode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kShort),
     kDVNotSupported},
    {"YCbCr decode without a formatter", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kShort),
     kDVNotSupported},
    {"field order 3 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kFull, Fields{3}),
     kDVNotSupported},
    {"half-size separate fields decode", kDecode, k525_411,
     Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kHalf, Fields::kSeparateUpperFirst), kDVNotSupported},
    {"half-size separate fields RGB decode", kDecode, k525_411,
     Picture(kRgb, Order::kArgb, Type::kUChar, Size::kHalf, Fields::kSeparateUpperFirst), kDVNotSupported},
    {"half-size progressive separate fields RGB decode", kDecode, k625_420,
     Picture(kRgb, Order::kBgra, Type::kUChar, Size::kHalf, Fields::kProgressiveLowerFirst), kDVNotSupported},

    {"YCbCr encode", kEncode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar), kDVSuccess},
    {"separate fields of 2.14 RGB encode", kEncode, k525_422,
     Picture(kRgb, Order::kBgra, Type::kUShort2_14, Size::kFull, Fields::kSeparateLowerFirst), kDVSuccess},
    {"V210 encode", kEncode, k525_422, Picture(kYCbCr, Order::kCbYCrY, Type::kV210), kDVSuccess},
    {"quarter-size upper field decode", kDecode, k525_411,
     Picture(kYCbCr, Order::kYCbYCr, Type::kUChar, Size::kQuarter, Fields::kUpperOnly), kDVSuccess},
    {"half-size RGB decode", kDecode, k525_422, Picture(kRgb, Order::kBgra, Type::kUChar, Size::kHalf), kDVSuccess},
    {"lower field 10-bit decode", kDecode, k525_411,
     Picture(kYCbCr, Order::kCbYCrY, Type::k10Bit2_8, Size::kFull, Fields::kLowerOnly), kDVSuccess},
    {"ARGB decode", kDecode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar), kDVSuccess},
};

// Runs the whole table once per kernel set. Each case gets its own codec and its own guarded
// buffers, so neither an error nor a stray write can carry over into the next one.
TEST(FrameCodec, WalksOnlyThePicturesThatItTakes) {
    // The frames come from the SSE2 set, so that only the set that decodes them varies.
    struct Frame {
        DVFormat format;
        ByteVector bytes;
    };
    std::vector<Frame> frames;
    // Searches anew on each call, since push_back may move the frames and would make a kept
    // iterator invalid.
    const auto frameOf = [&](const DVFormat& format) { return std::ranges::find(frames, format, &Frame::format); };
    for (const Case& test : kCases) {
        // One frame per format is enough, as the rows share only a few formats. Rows that encode
        // add theirs too, which keeps the lookup in the second loop free of special cases.
        if (frameOf(test.format) == frames.end()) {
            frames.push_back({test.format, FrameCodec(test.format).Encode(BusyPicture(test.format.Height()))});
        }
    }
    for (const KernelSet set : kEveryKernelSet) {
        // Installed for the loop body only, and before the codecs are made, so each of them is
        // created and used under this set.
        const UsingSet installed(set);
        for (const Case& test : kCases) {
            SCOPED_TRACE(testing::Message() << NameOf(set) << ": " << test.what);
            // The first loop stored a frame for the format of every row, so the search cannot end
            // at end().
            const ByteVector& honest = frameOf(test.format)->bytes;
            FrameCodec codec(test.format, test.picture);
            // The size is asked for refused records as well, so PictureBytes has to cope with each
            // record in the table.
            GuardedBuffer picture(codec.PictureBytes());
            // The noise serves twice: as the picture to encode, and as known content that shows
            // whether a decode has written. The fixed seed gives every set the same input.
            const ByteVector noise = RandomValues<uint8_t>(picture.size(), 0, 255, 7);
            std::ranges::copy(noise, picture.data());
            GuardedBuffer frame(test.format.FrameBytes());
            if (!test.encode) std::ranges::copy(honest, frame.data());
            // Taken after the optional copy, so it holds the honest frame for a decode and the
            // buffer's initial content for an encode.
            const ByteVector given(frame.data(), frame.data() + frame.size());

            // Both directions take the frame first and the picture second; the frame is the output
            // of one and the input of the other.
            const int result = test.encode ? codec->EncodeFrame(frame.data(), picture.data(), 0, 0, nullptr)
                                           : codec->DecodeFrame(frame.data(), picture.data(), honest.size(), 0);
            EXPECT_EQ(result, test.expected);
            // The stored error must match on success too, not only after a refusal.
            EXPECT_EQ(codec->GetLastError(), result);
            // Checked for accepted pictures as well: a formatter that walks too far for a reduced
            // size or a single field would hit the guards.
            EXPECT_TRUE(picture.GuardsIntact());
            EXPECT_TRUE(frame.GuardsIntact());
            // A refusal has to come before any work, so both buffers must be unchanged, the output
            // as much as the input. For accepted pictures only the result and the guards are
            // checked here, not the pixels.
            if (test.expected != kDVSuccess) {
                EXPECT_TRUE(std::ranges::equal(picture.Span(), noise));
                EXPECT_TRUE(std::ranges::equal(frame.Span(), given));
            }
        }
    }
}

}  // namespace
}  // namespace quarn
