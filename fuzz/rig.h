// What the fuzzers share: the loaded bundle, frames from its own encoder, and ways to choose.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/host_picture.h"
#include "host/bundle.h"
#include "support/offered_pairs.h"

/// Stops the run, so that the fuzzer keeps the input.
#define REQUIRE(condition) ((condition) ? void() : quarn::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace quarn::fuzz {

[[noreturn]] void Fail(const char* condition, const char* file, int line);

/// The fuzzer's input, read as a row of decisions. One that has run out gives the first choice of each.
class Choices : public FuzzedDataProvider {
public:
    using FuzzedDataProvider::FuzzedDataProvider;

    bool Any() { return remaining_bytes() > 0; }
    size_t Below(size_t count) { return ConsumeIntegralInRange<size_t>(0, count - 1); }
    bool OneIn(size_t count) { return Below(count) == count / 2; }
    uint32_t Word() { return ConsumeIntegral<uint32_t>(); }
    const auto& Among(const auto& range) { return range[Below(std::size(range))]; }
};

struct Seed {
    const CompInfo_t* format;
    Bytes frame;
};

/// What a host that leaves out the frame's size hands over: a buffer exactly as long as a frame of the negotiated
/// format, which holds `frame` cut or filled out with zeros.
Bytes VouchedFrame(const Bytes& frame, const CompInfo_t& negotiated);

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
