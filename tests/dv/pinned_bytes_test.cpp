// The exact bytes of the codec. They are the same with every compiler and word size, and no tuning may move them.
#include "support/frame_codec.h"

namespace quarn {
namespace {

/// FNV-1a, continued from `hash`.
uint32_t Hash(const ByteVector& bytes, uint32_t hash) {
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 16777619U;
    return hash;
}

/// Bands of noise that grow from nothing to full scale, so that the rate search meets every case.
ByteVector RisingNoise(int lines) {
    ByteVector picture = RandomValues<uint8_t>(2 * kPictureWidth * lines, 0, 255, 5);
    for (int i = 0; i < std::ssize(picture); ++i) {
        const int x = i / 2 % kPictureWidth;
        const int strength = x % 144 / 16 * (x % 144 / 16) * 4 >> (i / (2 * kPictureWidth) / 48 % 2);
        picture[i] = 128 + ((picture[i] - 128) * strength >> 8);
    }
    return picture;
}

std::vector<UncompInfo_t> PixelFormats() {
    using enum DF_ComponentType_t;
    std::vector<UncompInfo_t> formats;
    UncompInfo_t pixels = kUyvy;
    for (const DF_ColorSpace_t space :
         {DF_ColorSpace_t::kYCbCr601, DF_ColorSpace_t::kYCbCr709, DF_ColorSpace_t::kRgb}) {
        const bool rgb = space == DF_ColorSpace_t::kRgb;
        pixels.colorSpace = space;
        pixels.componentOrder = rgb ? DF_ColorComponentOrder_t::kBgra : kUyvy.componentOrder;
        for (const auto type :
             rgb ? std::vector{kUChar, kUShort2_14, kShort} : std::vector{kUChar, kUShort2_14, k10Bit2_8, kV210}) {
            pixels.componentType = type;
            formats.push_back(pixels);
        }
    }
    return formats;
}

struct Hashes {
    uint32_t encoded = 0;       ///< From 8-bit YCbCr.
    uint32_t decoded = 0;       ///< Into every pixel format, with and without the chroma filter.
    uint32_t encodedAgain = 0;  ///< From each of those.
    uint32_t reduced = 0;

    void Add(const ByteVector& picture, const DVFormat& format) {
        const ByteVector frame = FrameCodec(format).Encode(picture);
        encoded = Hash(frame, encoded);
        for (const UncompInfo_t& pixels : PixelFormats()) {
            FrameCodec codec(format, pixels);
            const ByteVector plain = codec.Decode(frame);
            codec->SetCustomCodecParameter(CodecParameterCode::kChromaFilterDVDecode, 1);
            decoded = Hash(codec.Decode(frame), Hash(plain, decoded));
            if (pixels.colorSpace != DF_ColorSpace_t::kYCbCr709) encodedAgain = Hash(codec.Encode(plain), encodedAgain);
        }
        UncompInfo_t small = kUyvy;
        small.fieldOrder = DF_BufferFieldOrder_t::kUpperOnly;
        for (const DF_Resolution_t size : {DF_Resolution_t::kHalf, DF_Resolution_t::kQuarter}) {
            small.resolution = size;
            reduced = Hash(FrameCodec(format, small).Decode(frame), reduced);
        }
    }
};

void ExpectHashes(const DVFormat& format, const Hashes& expected) {
    Hashes actual;
    actual.Add(BusyPicture(format.Height()), format);
    actual.Add(RisingNoise(format.Height()), format);
    EXPECT_EQ(actual.encoded, expected.encoded);
    EXPECT_EQ(actual.decoded, expected.decoded);
    EXPECT_EQ(actual.encodedAgain, expected.encodedAgain);
    EXPECT_EQ(actual.reduced, expected.reduced);
}

TEST(PinnedBytes, Of411) { ExpectHashes(k525_411, {0x126CA299, 0xF15F1A6F, 0xBB945EEF, 0xB590B223}); }
TEST(PinnedBytes, Of420) { ExpectHashes(k625_420, {0xFB406FFC, 0xFC38D70C, 0x14490111, 0x2EE38A85}); }
TEST(PinnedBytes, Of422) { ExpectHashes(k525_422, {0xC59801EF, 0x751AA04C, 0xA142AF5F, 0x6E212365}); }

}  // namespace
}  // namespace quarn
