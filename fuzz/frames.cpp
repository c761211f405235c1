// Decodes damaged frames, their size stated or not, into any offered format. The input is the damage, so the empty one
// is a frame of our encoder.
#include "fuzz/dv_frames.h"
#include "fuzz/rig.h"

namespace quarn::fuzz {

void Play(Rig& rig, Choices& choices) {
    const OfferedPair& pair = choices.Among(rig.decodePairs);
    const Seed& seed = rig.ChooseSeed(choices, *pair.format);
    const Spacing spacing{.padding = choices.Below(32), .gap = choices.Below(32), .misalignment = choices.Below(16)};
    const bool chromaFilter = choices.ConsumeBool();
    const bool goesOn = choices.OneIn(8);
    const Bytes damaged = Damaged(choices, seed.frame);
    const bool statesSize = !choices.OneIn(4);

    const auto negotiated = [&] {
        host::Codec codec = rig.bundle.CreateCodec();
        REQUIRE(codec.Negotiate(*pair.format, pair.picture) == kCMSuccess);
        return codec;
    };
    const auto decode = [&](host::Codec& codec, const Bytes& given) {
        const HostPicture picture(pair.picture, spacing, rig.pattern);
        Bytes frame = statesSize ? given : VouchedFrame(given, pair.format->maxCompressedFrameSize);
        const host::Buffer in{
            .data = frame.data(), .size = statesSize ? frame.size() : 0, .chromaFilter = chromaFilter};
        const CMError_t result = codec.Execute(in, picture.Describe());
        REQUIRE((result == kCMSuccess) == (codec.LastError() == 0));
        return result == kCMSuccess ? picture.Contents() : Bytes();
    };

    host::Codec codec = negotiated();
    decode(codec, damaged);
    if (!goesOn) return;

    host::Codec fresh = negotiated();
    const Bytes next = decode(codec, seed.frame);
    // A sound frame of the negotiated standard decodes, unless the host has cut it to the negotiated length.
    const bool cut = !statesSize && seed.frame.size() > pair.format->maxCompressedFrameSize;
    REQUIRE(!next.empty() || seed.format->signalStandard != pair.format->signalStandard || cut);
    REQUIRE(next == decode(fresh, seed.frame));
}

}  // namespace quarn::fuzz
