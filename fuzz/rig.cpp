/*
 * Sets up one rig for the whole process, with a frame encoded by the bundle for each entry of
 * DVCompInfo, and passes every input to Play() as a source of choices. After each input the bundle
 * must be ready to unload and the host's object count must be back at its earlier value, so a leak
 * shows at the input that caused it.
 */
#include "fuzz/rig.h"

#include <algorithm>

#include "host/data_format.h"

namespace quarn::fuzz {
namespace {

/// Never destroyed, because libFuzzer reads the bundle's counters until the process ends.
Rig* g_rig = nullptr;

}  // namespace

Rig::Rig(const std::filesystem::path& bundlePath)
    : bundle(bundlePath), entryPoints(bundlePath), pattern(RisingNoise()) {
    host::Codec codec = bundle.CreateCodec();
    for (const CompInfo_t& format : DVCompInfo) {
        const UncompInfo_t pixels = host::PlainPictureFormat(format);
        Bytes frame(format.maxCompressedFrameSize);
        REQUIRE(codec.Negotiate(pixels, format) == kCMSuccess);
        REQUIRE(codec.Execute(HostPicture(pixels, {}, pattern).Describe(), {frame.data()}) == kCMSuccess);
        seeds.push_back({&format, std::move(frame)});
    }
}

const Seed& Rig::ChooseSeed(Choices& choices, const CompInfo_t& format) const {
    const auto own = std::ranges::find_if(seeds, [&](const Seed& seed) {
        return seed.format->vcID == format.vcID && seed.format->signalStandard == format.signalStandard;
    });
    // The search result is dereferenced only after the check for end(). The reference points into
    // `seeds`, which must not grow while it is used.
    return choices.OneIn(4) || own == seeds.end() ? choices.Among(seeds) : *own;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Resolving the link finds the bundle beside the executable, whatever the working directory
    // is.
    g_rig = new Rig(std::filesystem::read_symlink("/proc/self/exe").replace_filename("CMQuarnDVCodec.plenk"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int hostObjects = host::g_liveObjects;
    Choices choices(data, size);
    Play(*g_rig, choices);
    REQUIRE(g_rig->bundle.CanUnload());
    REQUIRE(host::g_liveObjects == hostObjects);
    return 0;
}

}  // namespace quarn::fuzz
