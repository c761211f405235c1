// A host that states no size for a frame vouches for one of the negotiated format, and for no more.
#include "support/frame_lengths.h"
#include "plugin/pictures.h"

namespace quarn {
namespace {

class FrameLengths : public PictureTest {
protected:
    Bytes EncodeScene(const CompInfo_t& format) { return Encode(format, m_pixels, DrawScene(m_pixels)); }

    const CompInfo_t* m_formats[2] = {FindDVFormat(kVcDV25_411, DF_SignalStandard_t::k525),
                                      FindDVFormat(kVcDV50, DF_SignalStandard_t::k525)};
    const Pixels m_pixels{};
};

TEST_F(FrameLengths, NoHeaderTakesADecodePastWhatTheHostVouchedFor) {
    const Bytes frames[] = {EncodeScene(*m_formats[0]), EncodeScene(*m_formats[1])};
    const Bytes pictures[] = {Decode(*m_formats[0], frames[0], m_pixels), Decode(*m_formats[1], frames[1], m_pixels)};
    for (const bool fiftyMbps : {false, true}) {
        const CompInfo_t& format = *m_formats[fiftyMbps];
        ASSERT_EQ(m_codec.Negotiate(format, m_pixels.PackedFormat(format)), kCMSuccess);
        for (const FrameLengthCase& test : kFrameLengthCases) {
            if (test.fiftyMbpsSetUp != fiftyMbps) continue;
            Bytes frame = LaidOut(test, frames[test.fiftyMbpsFrame]);
            GuardedBuffer picture(m_pixels.Size());
            const host::Buffer in{.data = frame.data(), .size = test.stated ? frame.size() : 0};
            const CMError_t result = m_codec.Execute(in, {picture.data(), picture.size()});
            EXPECT_EQ(result == kCMSuccess, test.result == kDVSuccess) << test.what;
            EXPECT_EQ(m_codec.LastError(), test.result) << test.what;

            const std::string named =
                test.result ? "DV:Codec Decode Error " + std::to_string(test.result) + "\nDecode frame failed.\n" : "";
            EXPECT_EQ(m_bundle.TakeMessages(), named) << test.what;
            const Bytes decoded(picture.Span().begin(), picture.Span().end());
            EXPECT_TRUE(test.result ? GuardedBuffer::Untouched(decoded) : decoded == pictures[test.fiftyMbpsFrame])
                << test.what;
            EXPECT_TRUE(picture.GuardsIntact()) << test.what;
        }
    }
}

}  // namespace
}  // namespace quarn
