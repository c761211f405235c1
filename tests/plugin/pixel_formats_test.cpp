// The pixel formats against each other, and against what ffmpeg takes them to be.
#include "plugin/pictures.h"
#include "support/frame_lengths.h"
#include "support/peer.h"

namespace quarn {
namespace {

using enum DF_ColorComponentOrder_t;
using enum DF_ComponentType_t;

// The peer reads its raw input as 720x480, so a picture that goes through it must have 480 lines,
// as m_uyvy and the other default-sized Pixels do.
class PixelFormats : public PictureTest {
protected:
    static Bytes PeerConvert(const std::string& from, const Bytes& picture, const std::string& to) {
        return RunPeer(from + " -video_size 720x480", picture,
                       "-sws_flags accurate_rnd+full_chroma_int+full_chroma_inp -f rawvideo " + to);
    }
    static std::string Raw(const std::string& pixelFormat) { return "-f rawvideo -pix_fmt " + pixelFormat; }

    const CompInfo_t& m_dv50 = *FindDVFormat(kVcDV50, DF_SignalStandard_t::k525);
    const Pixels m_uyvy{};
};

// The frames are compared byte for byte, without a tolerance, so every depth must bring the
// encoder exactly the samples that the 8-bit picture brings. V210 is tried in one component order,
// the other two deeper types in both.
TEST_F(PixelFormats, EveryDepthOfYCbCrCodesToTheSameDV50Frame) {
    for (const auto standard : {DF_SignalStandard_t::k525, DF_SignalStandard_t::k625}) {
        const CompInfo_t& format = *FindDVFormat(kVcDV50, standard);
        const auto encode = [&](DF_ComponentType_t type, DF_ColorComponentOrder_t order) {
            const Pixels pixels{FrameLines(format), type, order};
            return Encode(format, pixels, DrawPicture(pixels, PositionCode));
        };
        const Bytes frame = encode(kUChar, kCbYCrY);
        EXPECT_TRUE(encode(kUChar, kYCbYCr) == frame);
        EXPECT_TRUE(encode(kV210, kCbYCrY) == frame);
        for (const auto order : {kCbYCrY, kYCbYCr}) {
            EXPECT_TRUE(encode(k10Bit2_8, order) == frame);
            EXPECT_TRUE(encode(kUShort2_14, order) == frame);
        }
    }
}

TEST_F(PixelFormats, ThoseNotOnOfferStillGiveTheRightPicture) {
    constexpr int kLines = 576;
    const Pixels uyvy{kLines};
    // None of these names a colour space: it follows from the component order through the default
    // in Pixels, so the kBgra and kArgb entries are RGB.
    const Pixels kUnoffered[] = {{kLines, kUShort10_6, kYCbYCr},
                                 {kLines, kUShort10_6, kBgra},
                                 {kLines, kFloat, kCbYCrY},
                                 {.frameLines = kLines, .order = kArgb, .resolution = DF_Resolution_t::kHalf}};
    const Bytes original = DrawScene(uyvy);
    for (const Pixels& pixels : kUnoffered) {
        const Bytes scene = DrawScene(pixels);
        for (const CompressionId id : {kVcDV25_411, kVcDV25_420, kVcDV50}) {
            SCOPED_TRACE(testing::Message() << "case " << &pixels - kUnoffered << ", format " << id);
            const CompInfo_t& format = *FindDVFormat(id, DF_SignalStandard_t::k625);
            // The half-size entry is tried for decoding alone. Its frame comes from the full-size
            // original of the same scene, which is why the two pictures can still be compared.
            const Bytes frame =
                pixels.Reduction() == 1 ? Encode(format, pixels, scene) : Encode(format, uyvy, original);
            // Holds the frame itself against the original first, so that a failure further down
            // can be told apart from a bad frame.
            EXPECT_TRUE(IsNear(uyvy, Decode(format, frame, uyvy), original, CodingLoss(uyvy)));
            for (const bool filter : {false, true}) {
                EXPECT_TRUE(IsNear(pixels, Decode(format, frame, pixels, filter), scene, CodingLoss(pixels)));
            }
        }
    }
}

TEST_F(PixelFormats, OneThatNoFormatterWritesIsRefusedWhateverTheFrameSays) {
    // Whether the frame codec can write a picture depends on the set-up alone, so it refuses one that it cannot
    // before it reads the frame, and even a frame that names no sampling fails for its picture.
    const CompInfo_t& format = *FindDVFormat(kVcDV25_411, DF_SignalStandard_t::k525);
    Bytes frame = Encode(format, m_uyvy, DrawScene(m_uyvy));
    frame[kNoSampling.first] = kNoSampling.second;
    // The first picture can be written, so the frame's missing sampling is what fails it. The
    // second meets the same frame but must give another result and code, which shows that the
    // picture was judged before the frame.
    const std::tuple<Pixels, CMError_t, int> kCases[] = {{m_uyvy, kCMBadColorSpace, kDVUnknownColorSpace},
                                                         {{.type = kUShort}, kCMCodecError, kDVNotSupported}};
    for (const auto& [pixels, result, code] : kCases) {
        SCOPED_TRACE(testing::Message() << "component type " << int(pixels.type));
        // Negotiation accepts both pictures, even the one that cannot be written; the refusal
        // comes from Execute.
        ASSERT_EQ(m_codec.Negotiate(format, pixels.PackedFormat(format)), kCMSuccess);
        GuardedBuffer picture(pixels.Size());
        EXPECT_EQ(m_codec.Execute({.data = frame.data(), .size = frame.size()}, {picture.data(), picture.size()}),
                  result);
        EXPECT_EQ(m_codec.LastError(), code);
        EXPECT_TRUE(GuardedBuffer::Untouched(picture.Span()));
    }
}

TEST_F(PixelFormats, ThePeerReadsOurV210AndWeReadItsOwn) {
    const Pixels v210{.type = kV210};
    // Mild enough to decode within 1..254, to which 8-bit pictures are clipped and V210 is not.
    const Bytes noise = DrawPicture(m_uyvy, [](int x, int y, int c) { return 64 + PositionCode(x, y, c) / 2; });
    const Bytes frame = Encode(m_dv50, m_uyvy, noise);
    EXPECT_TRUE(Encode(m_dv50, v210, PeerConvert(Raw("uyvy422"), noise, "-c:v v210")) == frame);
    // V210 and 8-bit pictures have no bytes in common, so the peer turns both into 10-bit planes
    // before they are compared.
    EXPECT_TRUE(PeerConvert("-f v210", Decode(m_dv50, frame, v210), "-pix_fmt yuv422p10le") ==
                PeerConvert(Raw("uyvy422"), Decode(m_dv50, frame, m_uyvy), "-pix_fmt yuv422p10le"));
}

TEST_F(PixelFormats, ThePeersRgbIsOursOnceItIsInStudioRange) {
    constexpr int kRoundings = 3;  // In levels; the two programs also interpolate chroma differently.
    const Bytes frame = Encode(m_dv50, m_uyvy, DrawScene(m_uyvy));
    const Bytes picture = Decode(m_dv50, frame, m_uyvy);
    for (const auto& [order, name] : {std::pair{kArgb, "argb"}, {kBgra, "bgra"}}) {
        SCOPED_TRACE(name);
        const Pixels rgb{.order = order};
        Bytes theirs = PeerConvert(Raw("uyvy422"), picture, Raw(name));
        // Full range becomes studio range: 0 gives 16 and 255 gives 235. Alpha bytes are scaled
        // along with the colours, but IsNear holds alpha against a constant and does not read it
        // from the expected picture.
        for (uint8_t& level : theirs) level = std::lround(16 + level * 219.0 / 255);
        EXPECT_TRUE(IsNear(rgb, Decode(m_dv50, frame, rgb), theirs, kRoundings));
        // The other direction: the peer's RGB is encoded, decoded as Cb Y Cr Y and held against
        // the picture that the RGB was made from.
        EXPECT_TRUE(IsNear(m_uyvy, Decode(m_dv50, Encode(m_dv50, rgb, theirs), m_uyvy), picture, kRoundings));
    }
}

}  // namespace
}  // namespace quarn
