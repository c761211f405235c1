// Our frames in another program, and other people's frames in ours.
#include "support/peer.h"

#include "support/frame_codec.h"

namespace quarn {
namespace {

ByteVector PeerEncode(const ByteVector& uyvy, const DVFormat& format) {
    const char* sampling = format.Channels() == 2 ? "422" : format.sampling == DV_ColorSpace::k420 ? "420" : "411";
    const std::string raster = format.Is625() ? "-s 720x576 -r 25" : "-s 720x480 -r 30000/1001";
    return RunPeer("-f rawvideo -pix_fmt uyvy422 " + raster, uyvy,
                   std::string("-c:v dvvideo -flags +ildct -f rawvideo -pix_fmt yuv") + sampling + "p");
}

/// The Cb plane and then the Cr plane of the samples that a decoded picture holds as they were coded.
ByteVector CodedChroma(const ByteVector& uyvy, const DVFormat& format) {
    const int step = format.sampling == DV_ColorSpace::k411 ? 8 : 4;
    ByteVector planes;
    for (const int byte : {0, 2}) {
        for (int y = 0; y < format.Height(); ++y) {
            const bool holdsCb = y % 4 >= 2;
            if (format.sampling == DV_ColorSpace::k420 && holdsCb != (byte == 0)) continue;
            for (int i = byte; i < 2 * kPictureWidth; i += step) planes.push_back(uyvy[2 * kPictureWidth * y + i]);
        }
    }
    return planes;
}

/// Returns the peer's luma.
ByteVector ExpectBothDecodersAgree(const ByteVector& frame, const DVFormat& format) {
    const ByteVector ours = FrameCodec(format).Decode(frame);
    ByteVector theirs = PeerDecode(frame);
    // The levels that we reserve.
    for (uint8_t& sample : theirs) sample = std::clamp<uint8_t>(sample, 1, 254);
    const auto chroma = theirs.begin() + std::min(kPictureWidth * format.Height(), static_cast<int>(theirs.size()));
    ByteVector luma(theirs.begin(), chroma);

    const double lumaAgreement = Psnr(LumaOfUyvy(ours), luma);
    const double chromaAgreement = Psnr(CodedChroma(ours, format), {chroma, theirs.end()});
    EXPECT_GE(lumaAgreement, 48);
    EXPECT_GE(chromaAgreement, 40);
    std::cout << format << ": the decoders agree to " << lumaAgreement << " and " << chromaAgreement << " dB\n";
    return luma;
}

TEST(Peer, ReadsOurFramesAndWeReadItsAndOursAreAsGood) {
    for (const DVFormat& format : kAllDVFormats) {
        SCOPED_TRACE(format);
        const ByteVector picture = BusyPicture(format.Height());
        const ByteVector luma = LumaOfUyvy(picture);
        const double ours = Psnr(luma, ExpectBothDecodersAgree(FrameCodec(format).Encode(picture), format));
        const double theirs = Psnr(luma, ExpectBothDecodersAgree(PeerEncode(picture, format), format));
        std::cout << format << ": luma " << ours << " dB, the peer's " << theirs << " dB\n";
        EXPECT_GE(ours, theirs - 3);
    }
}

TEST(Camcorder, ACleanFrameDecodesAsThePeerShowsIt) {
    const ByteVector frame = ReadSample("camcorder-clean.dv");
    if (frame.empty()) GTEST_SKIP() << "DV_SAMPLES names no folder of samples";
    ExpectBothDecodersAgree(frame, k525_411);
}

TEST(Camcorder, ADamagedFrameGivesAPictureOrAnErrorAndSpoilsNoOther) {
    ByteVector damaged = ReadSample("camcorder-damaged.dv");
    if (damaged.empty()) GTEST_SKIP() << "DV_SAMPLES names no folder of samples";
    FrameCodec codec(k525_411);
    GuardedBuffer picture(codec.PictureBytes());

    const int result = codec->DecodeFrame(damaged.data(), picture.data(), damaged.size(), 0);

    std::cout << "result " << result << "\n";
    EXPECT_TRUE(result == kDVSuccess || result == kDVVldError) << result;
    EXPECT_TRUE(picture.GuardsIntact());
    const ByteVector clean = ReadSample("camcorder-clean.dv");
    EXPECT_EQ(codec.Decode(clean), FrameCodec(k525_411).Decode(clean));
}

}  // namespace
}  // namespace quarn
