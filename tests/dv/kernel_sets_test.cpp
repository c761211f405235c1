// Whole frames with the two kernel sets that the detector never asks for.
#include "support/kernel_sets.h"
#include "dv/segment/video_segment_intel.h"
#include "support/frame_codec.h"
#include "support/peer.h"

namespace quarn {
namespace {

// The three formats differ in how they subsample chroma and 625 lines make a taller picture, so
// every test draws its picture from format.Height().
constexpr DVFormat kEachSampling[] = {k525_411, k625_420, k525_422};

/// Two lines of white strokes on black.
ByteVector TitleOnBlack(int lines) {
    // Filling with 128 makes all chroma neutral, and the loop then writes only the odd bytes,
    // which are luma.
    ByteVector picture(2 * kPictureWidth * lines, 128);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool inTitle = x > 100 && x < 620 && y > 200 && y < 290 && y % 50 < 37;
            // Slanted strokes are 4 pixels wide, repeat every 19 and shift one pixel left every
            // third line. Bars 3 lines high cross them every 17 lines and cover 25 of each 38
            // pixels.
            const bool onStroke = (x + y / 3) % 19 < 4 || (y % 50 % 17 < 3 && x % 38 < 25);
            picture[2 * (y * kPictureWidth + x) + 1] = inTitle && onStroke ? 235 : 16;
        }
    }
    return picture;
}

/// Slopes so gentle that it hardly matters which samples a reduction keeps.
ByteVector Gradients(int lines) {
    ByteVector picture(2 * kPictureWidth * lines);
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            uint8_t* pixel = &picture[2 * (y * kPictureWidth + x)];
            // Even pixels carry Cb and odd ones Cr, so the two slope in different directions.
            // Chroma stays within 98 to 158 and luma within 86 to 166, so nothing wraps in a byte.
            pixel[0] = 128 + 30 * std::sin((x % 2 ? x + y : x - y) / 50.0);
            pixel[1] = 126 + 40 * std::sin((x + y / 2.0) / 60);
        }
    }
    return picture;
}

/// The portable formatters leave alpha at 0.
ByteVector Colours(ByteVector picture, const UncompInfo_t& pixels) {
    // Alpha is cleared in both pictures of a comparison, so that it can't lower the PSNR. Byte 0
    // of a pixel is alpha in ARGB, the only RGB order used here.
    if (!IsAlphaRgb(pixels.componentOrder)) return picture;
    for (size_t i = 0; i < picture.size(); i += 4) picture[i] = 0;
    return picture;
}

UncompInfo_t Argb() {
    UncompInfo_t pixels = kUyvy;
    pixels.colorSpace = DF_ColorSpace_t::kRgb;
    pixels.componentOrder = DF_ColorComponentOrder_t::kArgb;
    return pixels;
}

class KernelSets : public testing::TestWithParam<KernelSet> {
protected:
    ByteVector Encode(const DVFormat& format, const UncompInfo_t& pixels, const ByteVector& picture) const {
        // The set stays chosen while the codec is built and while it runs, and is put back on
        // return. Codecs that the tests make themselves therefore run with the SSE2 set.
        const UsingSet set(GetParam());
        return FrameCodec(format, pixels).Encode(picture);
    }

    ByteVector Decode(const DVFormat& format, const UncompInfo_t& pixels, const ByteVector& frame) const {
        const UsingSet set(GetParam());
        return FrameCodec(format, pixels).Decode(frame);
    }
};

TEST_P(KernelSets, ComeWithTheirOwnForwardKernelAndSegmentCoderUntilTheSse2SetIsBack) {
    {
        const UsingSet set(GetParam());
        const bool scalar = GetParam() == KernelSet::kScalar;
        EXPECT_EQ(DVCodecHighPerfRoutines::sFDCT_Fcn, scalar ? FDCT_NonAsm : FDCT_IntelSSE_Intrinsics);
        const auto coder = DVCodecHighPerfRoutines::NewDVVideoSegment(DV_Bitrate::k25Mbps);
        EXPECT_EQ(dynamic_cast<DVVideoSegment_Intel*>(coder.get()) == nullptr, scalar);
    }
    EXPECT_EQ(DVCodecHighPerfRoutines::sFDCT_Fcn, FDCT_IntelSSE2);
    EXPECT_FALSE(DVCodecHighPerfRoutines::IsScalar());
}

TEST_P(KernelSets, EncodeFramesThatThePeerReadsAndThatLookLikeTheSse2Ones) {
    for (const DVFormat& format : kEachSampling) {
        for (const auto draw : {BusyPicture, TitleOnBlack}) {
            SCOPED_TRACE(testing::Message() << format << (draw == TitleOnBlack ? " title" : " busy"));
            const ByteVector picture = draw(format.Height());
            const ByteVector frame = Encode(format, kUyvy, picture);
            FrameCodec sse2(format);
            const ByteVector ours = CodedSamples(sse2.Decode(frame), format);
            const ByteVector source = CodedSamples(picture, format);
            // The SSE2 set's own round trip is the yardstick, since the loss depends on the format
            // and the picture.
            const double usual = Psnr(CodedSamples(sse2.Decode(sse2.Encode(picture)), format), source);
            EXPECT_GE(Psnr(PeerDecode(frame), ours), 52);
            // The reference coder leaves bits unused rather than improve on what is already invisible.
            EXPECT_GE(Psnr(ours, source), std::min(usual - 2, 46.0));
        }
    }
}

TEST_P(KernelSets, EncodeRgbLikeTheSse2Set) {
    for (const DVFormat& format : kEachSampling) {
        SCOPED_TRACE(format);
        FrameCodec sse2(format, Argb());
        // The RGB source is itself a decoded DV frame, so its chroma has already been through the
        // format's subsampling once.
        const ByteVector picture = sse2.Decode(FrameCodec(format).Encode(BusyPicture(format.Height())));
        const double usual = Psnr(sse2.Decode(sse2.Encode(picture)), picture);
        // The SSE2 set decodes on both sides, which leaves the encoder as the only difference.
        EXPECT_GE(Psnr(sse2.Decode(Encode(format, Argb(), picture)), picture), usual - 1);
    }
}

TEST_P(KernelSets, DecodeCloseToTheSse2SetAtEveryOfferedSize) {
    for (const DVFormat& format : kEachSampling) {
        ByteVector picture = BusyPicture(format.Height());
        std::copy_n(TitleOnBlack(format.Height()).begin(), picture.size() / 2, picture.begin());
        const ByteVector detailed = FrameCodec(format).Encode(picture);
        const ByteVector smooth = FrameCodec(format).Encode(Gradients(format.Height()));

        for (UncompInfo_t pixels : {kUyvy, Argb()}) {
            for (const auto size : {DF_Resolution_t::kFull, DF_Resolution_t::kHalf, DF_Resolution_t::kQuarter}) {
                SCOPED_TRACE(testing::Message() << format << ", colour space " << static_cast<int>(pixels.colorSpace)
                                                << ", size 1/" << static_cast<int>(size));
                if (IsAlphaRgb(pixels.componentOrder) && size == DF_Resolution_t::kQuarter) continue;  // Not offered.
                pixels.resolution = size;
                // The scalar set reduces by picking samples, and from the other field.
                const bool picks = GetParam() == KernelSet::kScalar && size != DF_Resolution_t::kFull;
                // Samples picked from neighbouring places differ little on a gentle slope, so a
                // reduced scalar picture can still be compared, though with a limit of 45 instead
                // of 50.
                const ByteVector& frame = picks ? smooth : detailed;
                const ByteVector usual = Colours(FrameCodec(format, pixels).Decode(frame), pixels);
                EXPECT_GE(Psnr(Colours(Decode(format, pixels, frame), pixels), usual), picks ? 45 : 50);
            }
        }
    }
}

TEST_P(KernelSets, EncodeSpecksOfFullContrastNoiseOnBlack) {
    for (const DVFormat& format : kEachSampling) {
        SCOPED_TRACE(format);
        ByteVector picture = TitleOnBlack(format.Height());
        const ByteVector noise = RandomValues<uint8_t>(picture.size(), 0, 1, 2);
        for (int y = 0; y < format.Height(); ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                const int luma = 2 * (y * kPictureWidth + x) + 1;
                if (x / 8 % (1 + y / 64) == 0 && y / 8 % 2 == 0) picture[luma] = 255 * noise[luma];
            }
        }
        FrameCodec sse2(format);
        const double usual = Psnr(sse2.Decode(sse2.Encode(picture)), picture);
        EXPECT_GE(Psnr(sse2.Decode(Encode(format, kUyvy, picture)), picture), usual - 2);
    }
}

// The SSE2 set is absent because it is what the others are measured against.
INSTANTIATE_TEST_SUITE_P(Other, KernelSets, testing::Values(KernelSet::kMmx, KernelSet::kScalar),
                         [](const auto& set) { return std::string(NameOf(set.param)); });

}  // namespace
}  // namespace quarn
