// A host that states no size for a frame vouches for one of the negotiated format, and for no more.
#include "support/frame_lengths.h"
#include "plugin/pictures.h"

namespace quarn {
namespace {

class FrameLengths : public PictureTest {
protected:
    Bytes EncodeScene(const CompInfo_t& format) { return Encode(format, m_pixels, DrawScene(m_pixels)); }

    const CompInfo_t& m_dv25 = *FindDVFormat(kVcDV25_411, DF_SignalStandard_t::k525);
    const Pixels m_pixels{};
};

TEST_F(FrameLengths, NoHeaderTakesADecodePastWhatTheHostVouchedFor) {
    const Bytes frames[] = {EncodeScene(m_dv25), EncodeScene(*FindDVFormat(kVcDV50, DF_SignalStandard_t::k525))};
    ASSERT_EQ(m_codec.Negotiate(m_dv25, m_pixels.PackedFormat(m_dv25)), kCMSuccess);
    GuardedBuffer picture(m_pixels.Size());
    for (const FrameLengthCase& test : kFrameLengthCases) {
        Bytes frame = LaidOut(test, frames[test.fiftyMbps]);
        const host::Buffer in{.data = frame.data(), .size = test.stated ? frame.size() : 0};
        const CMError_t result = m_codec.Execute(in, {picture.data(), picture.size()});
        EXPECT_EQ(result == kCMSuccess, test.result == kDVSuccess) << test.what;
        EXPECT_EQ(m_codec.LastError(), test.result) << test.what;
        const std::string named =
            test.result ? "DV:Codec Decode Error " + std::to_string(test.result) + "\nDecode frame failed.\n" : "";
        EXPECT_EQ(m_bundle.TakeMessages(), named) << test.what;
    }
    EXPECT_TRUE(picture.GuardsIntact());
}

}  // namespace
}  // namespace quarn
