// The frame codec's own interface takes any picture record, and walks only those that its formatters can.
#include <sanitizer/asan_interface.h>

#include <new>

#include "support/frame_codec.h"

namespace quarn {
namespace {

using Order = DF_ColorComponentOrder_t;
using Fields = DF_BufferFieldOrder_t;
using Size = DF_Resolution_t;
using Space = DF_ColorSpace_t;
using Type = DF_ComponentType_t;

/// A heap block of exactly a picture or a frame, filled with noise, and a guard area behind it. Under
/// AddressSanitizer any touch of the guard is a report; elsewhere it is found by its bytes.
class Room {
public:
    explicit Room(size_t bytes)
        : m_bytes(bytes),
          m_block(New(bytes + kGuardBytes)),
          m_noise(RandomValues<uint8_t>(bytes + kGuardBytes, 0, 255, 7)) {
        std::ranges::copy(m_noise, m_block.get());
        ASAN_POISON_MEMORY_REGION(Guard(), kGuardBytes);
    }
    ~Room() { ASAN_UNPOISON_MEMORY_REGION(Guard(), kGuardBytes); }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    uint8_t* data() { return m_block.get(); }
    std::span<uint8_t> Span() { return {m_block.get(), m_bytes}; }

    bool Untouched() const { return GuardIntact() && std::equal(m_block.get(), Guard(), m_noise.begin()); }

    bool GuardIntact() const {
        ASAN_UNPOISON_MEMORY_REGION(Guard(), kGuardBytes);
        const bool intact = std::equal(Guard(), Guard() + kGuardBytes, m_noise.begin() + m_bytes);
        ASAN_POISON_MEMORY_REGION(Guard(), kGuardBytes);
        return intact;
    }

private:
    static constexpr size_t kGuardBytes = 4096;
    static constexpr std::align_val_t kAlignment{16};

    struct Free {
        void operator()(uint8_t* block) const { ::operator delete[](block, kAlignment); }
    };

    static std::unique_ptr<uint8_t[], Free> New(size_t bytes) {
        return std::unique_ptr<uint8_t[], Free>(static_cast<uint8_t*>(::operator new[](bytes, kAlignment)));
    }

    uint8_t* Guard() const { return m_block.get() + m_bytes; }

    size_t m_bytes;
    std::unique_ptr<uint8_t[], Free> m_block;
    ByteVector m_noise;
};

constexpr UncompInfo_t Picture(Space space, Order order, Type type, Size size = Size::kFull,
                               Fields fields = Fields::kInterleavedUpper) {
    return {
        .colorSpace = space, .componentOrder = order, .resolution = size, .componentType = type, .fieldOrder = fields};
}

struct Case {
    const char* what;
    bool encode;
    DVFormat format;
    UncompInfo_t picture;
    int expected;
};

constexpr bool kEncode = true, kDecode = false;
constexpr Space kYCbCr = Space::kYCbCr601, kRgb = Space::kRgb;

const Case kCases[] = {
    {"half-size YCbCr encode", kEncode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kHalf), -11},
    {"quarter-size YCbCr encode", kEncode, k525_422, Picture(kYCbCr, Order::kYCbYCr, Type::kUChar, Size::kQuarter),
     -11},
    {"half-size RGB encode", kEncode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar, Size::kHalf), -11},
    {"RGB encode", kEncode, k525_411, Picture(kRgb, Order::kRgb, Type::kUChar), -11},
    {"BGR encode", kEncode, k525_422, Picture(kRgb, Order::kBgr, Type::kUChar), -11},
    {"upper field encode", kEncode, k525_411,
     Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size::kFull, Fields::kUpperOnly), -11},
    {"lower field RGB encode", kEncode, k525_422,
     Picture(kRgb, Order::kBgra, Type::kUChar, Size::kFull, Fields::kProgressiveLowerOnly), -11},
    {"size 0 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size{0}), -11},
    {"size 3 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar, Size{3}), -11},
    {"size 8 decode", kDecode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar, Size{8}), -11},
    {"YCbCr decode in an RGB order", kDecode, k525_422, Picture(kYCbCr, Order::kArgb, Type::kUChar), -11},
    {"unpacked YCbCr decode", kDecode, k525_411, Picture(Space::kYCbCr709, Order::kYCbCr, Type::kUChar), -11},
    {"half-size V210 decode", kDecode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kV210, Size::kHalf), -11},
    {"quarter-size 2.14 decode", kDecode, k525_422,
     Picture(kYCbCr, Order::kCbYCrY, Type::kUShort2_14, Size::kQuarter, Fields::kUpperOnly), -11},
    {"half-size signed RGB decode", kDecode, k525_411, Picture(kRgb, Order::kBgra, Type::kShort, Size::kHalf), -11},
    {"quarter-size RGB decode", kDecode, k525_411, Picture(kRgb, Order::kArgb, Type::kUChar, Size::kQuarter), -11},
    {"BGR decode", kDecode, k525_422, Picture(kRgb, Order::kBgr, Type::kUChar), -11},

    {"YCbCr encode", kEncode, k525_411, Picture(kYCbCr, Order::kCbYCrY, Type::kUChar), 0},
    {"separate fields of 2.14 RGB encode", kEncode, k525_422,
     Picture(kRgb, Order::kBgra, Type::kUShort2_14, Size::kFull, Fields::kSeparateLowerFirst), 0},
    {"V210 encode", kEncode, k525_422, Picture(kYCbCr, Order::kCbYCrY, Type::kV210), 0},
    {"quarter-size upper field decode", kDecode, k525_411,
     Picture(kYCbCr, Order::kYCbYCr, Type::kUChar, Size::kQuarter, Fields::kUpperOnly), 0},
    {"half-size RGB decode", kDecode, k525_422, Picture(kRgb, Order::kBgra, Type::kUChar, Size::kHalf), 0},
    {"lower field 10-bit decode", kDecode, k525_411,
     Picture(kYCbCr, Order::kCbYCrY, Type::k10Bit2_8, Size::kFull, Fields::kLowerOnly), 0},
    {"ARGB decode", kDecode, k525_422, Picture(kRgb, Order::kArgb, Type::kUChar), 0},
};

TEST(FrameCodec, WalksOnlyThePicturesThatItTakes) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        const ByteVector honest = FrameCodec(test.format).Encode(BusyPicture(test.format.Height()));
        FrameCodec codec(test.format, test.picture);
        Room picture(codec.PictureBytes());
        Room frame(test.format.FrameBytes());
        if (!test.encode) std::ranges::copy(honest, frame.data());
        const ByteVector given(frame.data(), frame.data() + frame.Span().size());

        const int result = test.encode ? codec->EncodeFrame(frame.data(), picture.data(), 0, 0, nullptr)
                                       : codec->DecodeFrame(frame.data(), picture.data(), honest.size(), 0);
        EXPECT_EQ(result, test.expected);
        EXPECT_EQ(codec->GetLastError(), result);
        EXPECT_TRUE(picture.GuardIntact());
        EXPECT_TRUE(frame.GuardIntact());
        if (test.expected != 0) {
            EXPECT_TRUE(picture.Untouched());
            EXPECT_TRUE(std::ranges::equal(frame.Span(), given));
        }
    }
}

}  // namespace
}  // namespace quarn
