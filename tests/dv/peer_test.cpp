// Our frames in another program, and other people's frames in ours.
#include "support/peer.h"

#include "support/frame_codec.h"

namespace quarn {
namespace {

ByteVector PeerEncode(const ByteVector& uyvy, const DVFormat& format) {
    // Two channels mean 4:2:2; otherwise the sampling alone tells 4:2:0 from 4:1:1.
    const char* sampling = format.Channels() == 2 ? "422" : format.sampling == DV_ColorSpace::k420 ? "420" : "411";
    const std::string raster = format.Is625() ? "-s 720x576 -r 25" : "-s 720x480 -r 30000/1001";
    // The input is packed 4:2:2 for each format, so the peer reduces the chroma itself. The ildct
    // flag lets it choose the interlaced transform per block.
    return RunPeer("-f rawvideo -pix_fmt uyvy422 " + raster, uyvy,
                   std::string("-c:v dvvideo -flags +ildct -f rawvideo -pix_fmt yuv") + sampling + "p");
}

// Compares two planar pictures, in which the luma plane comes first and both chroma planes follow.
struct Likeness {
    double luma, chroma, all;

    Likeness(const ByteVector& a, const ByteVector& b, const DVFormat& format) : all(Psnr(a, b)) {
        // Luma takes 720 * 480 = 345600 bytes in a 525-line picture. The minimum with both sizes
        // keeps the iterators below in range when the peer returns too little or nothing.
        const auto split = std::min<ptrdiff_t>({kPictureWidth * format.Height(), std::ssize(a), std::ssize(b)});
        luma = Psnr({a.begin(), a.begin() + split}, {b.begin(), b.begin() + split});
        chroma = Psnr({a.begin() + split, a.end()}, {b.begin() + split, b.end()});
    }

    friend std::ostream& operator<<(std::ostream& out, const Likeness& psnr) {
        return out << psnr.all << " dB (luma " << psnr.luma << ", chroma " << psnr.chroma << ")";
    }
};

/// Returns the peer's planes.
ByteVector ExpectBothDecodersAgree(const ByteVector& frame, const DVFormat& format) {
    ByteVector theirs = PeerDecode(frame);
    // Levels 0 and 255 are reserved in our pictures.
    for (uint8_t& sample : theirs) sample = std::clamp<uint8_t>(sample, 1, 254);

    // Our decoder gives a packed picture, so it is brought to the peer's planes before the two are
    // compared.
    const Likeness agreement(CodedSamples(FrameCodec(format).Decode(frame), format), theirs, format);
    std::cout << format << ": the decoders agree to " << agreement << "\n";
    // The floors differ because chroma may stray further between the decoders than luma.
    EXPECT_GE(agreement.luma, 48);
    EXPECT_GE(agreement.chroma, 40);
    return theirs;
}

// The encoders are compared over all samples. Ours weighs every block alike, whereas the peer's streams code chroma a
// step coarser and spend those bits on luma.
TEST(Peer, ReadsOurFramesAndWeReadItsAndOursAreAsGood) {
    for (const DVFormat& format : kAllDVFormats) {
        SCOPED_TRACE(format);
        const ByteVector picture = BusyPicture(format.Height());
        const ByteVector source = CodedSamples(picture, format);
        // Both streams are scored on the peer's decoding, so the difference between the two scores
        // comes from the encoders. Each call also checks that our decoder agrees on that stream.
        const Likeness ours(source, ExpectBothDecodersAgree(FrameCodec(format).Encode(picture), format), format);
        const Likeness theirs(source, ExpectBothDecodersAgree(PeerEncode(picture, format), format), format);
        std::cout << format << ": our encoder " << ours << ", the peer's " << theirs << "\n";
        // Ours may fall at most 1.5 dB behind.
        EXPECT_GE(ours.all, theirs.all - 1.5);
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

    // Called directly because an error is a valid outcome here; either result is accepted as long
    // as nothing is written outside the picture.
    const int result = codec->DecodeFrame(damaged.data(), picture.data(), damaged.size(), 0);

    std::cout << "result " << result << "\n";
    EXPECT_TRUE(result == kDVSuccess || result == kDVVldError) << result;
    EXPECT_TRUE(picture.GuardsIntact());
    const ByteVector clean = ReadSample("camcorder-clean.dv");
    // The codec that met the damage must decode the next frame just as a fresh one does, which
    // shows that no state was left behind.
    EXPECT_EQ(codec.Decode(clean), FrameCodec(k525_411).Decode(clean));
}

}  // namespace
}  // namespace quarn
