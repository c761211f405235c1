// A host that states no size for a frame vouches for one of the negotiated format, and for no more.
#include "support/frame_lengths.h"
#include "plugin/pictures.h"

namespace quarn {
namespace {

// Holds one 25 Mbps and one 50 Mbps format at 525 lines. The order counts, because the test picks
// a format with a bool as the index.
class FrameLengths : public PictureTest {
protected:
    Bytes EncodeScene(const CompInfo_t& format) { return Encode(format, m_pixels, DrawScene(m_pixels)); }

    const CompInfo_t* m_formats[2] = {FindDVFormat(kVcDV25_411, DF_SignalStandard_t::k525),
                                      FindDVFormat(kVcDV50, DF_SignalStandard_t::k525)};
    const Pixels m_pixels{};
};

// Encodes and decodes one scene in each format for reference, then lets RunFrameLengthCases call
// back to negotiate a format and to decode a frame of a given length.
TEST_F(FrameLengths, NoHeaderTakesADecodePastWhatTheHostVouchedFor) {
    const Bytes frames[] = {EncodeScene(*m_formats[0]), EncodeScene(*m_formats[1])};
    const Bytes pictures[] = {Decode(*m_formats[0], frames[0], m_pixels), Decode(*m_formats[1], frames[1], m_pixels)};
    // The assertion leaves just this lambda, which has to return void for it to compile.
    const auto setUp = [&](bool fiftyMbps) {
        const CompInfo_t& format = *m_formats[fiftyMbps];
        ASSERT_EQ(m_codec.Negotiate(format, m_pixels.PackedFormat(format)), kCMSuccess);
    };
    RunFrameLengthCases(frames, pictures, setUp, [&](uint8_t* frame, unsigned length, std::span<uint8_t> picture) {
        const CMError_t result = m_codec.Execute({.data = frame, .size = length}, {picture.data(), picture.size()});
        const int code = m_codec.LastError();
        // The result of the call and the codec's last error must agree on whether the decode
        // worked.
        EXPECT_EQ(result == kCMSuccess, code == kDVSuccess);
        // An error code of 0 must leave no message. Any other has to appear by number, followed by
        // the line that reports the failed frame.
        const std::string named =
            code ? "DV:Codec Decode Error " + std::to_string(code) + "\nDecode frame failed.\n" : "";
        EXPECT_EQ(m_bundle.TakeMessages(), named);
        return code;
    });
}

}  // namespace
}  // namespace quarn
