// What the fuzzers of the loaded bundle share: the bundle, and frames from its own encoder.
#pragma once

#include "fuzz/choices.h"
#include "fuzz/host_picture.h"
#include "host/bundle.h"
#include "support/offered_pairs.h"

namespace quarn::fuzz {

struct Seed {
    const CompInfo_t* format;
    Bytes frame;
};

struct Rig {
    explicit Rig(const std::filesystem::path& bundlePath);

    /// Mostly a frame of the given format, and otherwise of any.
    const Seed& ChooseSeed(Choices& choices, const CompInfo_t& format) const;

    host::Bundle bundle;
    host::Module entryPoints;
    const std::vector<OfferedPair> encodePairs = OfferedPairs(DVEncodeMap);
    const std::vector<OfferedPair> decodePairs = OfferedPairs(DVDecodeMap);
    /// Cb Y Cr Y rows that go from flat to full-scale noise, for pictures of any format.
    const Bytes pattern;
    std::vector<Seed> seeds;
};

/// Each fuzzer defines this. No object of the bundle or of the host may outlive a call.
void Play(Rig& rig, Choices& choices);

}  // namespace quarn::fuzz
