// The order of the 80-byte DIF blocks in a frame, their identifiers, and what a frame says about its own format.
#pragma once

#include <array>
#include <cstdint>

#include "dv/format/dv_format.h"

namespace quarn {

/// The top three bits of a block's first byte.
enum DifSection : int {
    kHeaderSection = 0x00,
    kSubcodeSection = 0x20,
    kVauxSection = 0x40,
    kAudioSection = 0x60,
    kVideoSection = 0x80,
};

inline constexpr int kDifIdentifierBytes = 3;
inline constexpr int kVideoBlocksPerSequence = kSegmentsPerSequence * kMacroblocksPerSegment;

// A sequence opens with a header, two subcode and three VAUX blocks; nine groups of one audio and fifteen video blocks
// follow.
inline constexpr int kFirstSubcodeBlock = 1;
inline constexpr int kFirstVauxBlock = 3;
inline constexpr int kFirstAudioBlock = 6;
inline constexpr int kVideoBlocksPerGroup = 15;

struct DifBlockRole {
    DifSection section;
    int number;  ///< Among the blocks of that section in the sequence.
};

constexpr DifBlockRole RoleOfBlock(int position) {
    if (position < kFirstSubcodeBlock) return {kHeaderSection, 0};
    if (position < kFirstVauxBlock) return {kSubcodeSection, position - kFirstSubcodeBlock};
    if (position < kFirstAudioBlock) return {kVauxSection, position - kFirstVauxBlock};
    const int group = (position - kFirstAudioBlock) / (kVideoBlocksPerGroup + 1);
    const int place = (position - kFirstAudioBlock) % (kVideoBlocksPerGroup + 1);
    if (place == 0) return {kAudioSection, group};
    return {kVideoSection, group * kVideoBlocksPerGroup + place - 1};
}

constexpr int PositionOfVideoBlock(int number) { return kFirstAudioBlock + 1 + number + number / kVideoBlocksPerGroup; }

/// Sequences count through both channels.
constexpr int BlockOffset(int sequence, int position) { return sequence * kSequenceBytes + position * kDifBlockBytes; }

/// The byte offset of every video segment of the largest frame. No segment straddles an audio block.
inline constexpr auto s_vidSegmentStart = [] {
    constexpr DVFormat kLargest{DV_VideoStandard::k625_50, DV_Bitrate::k50Mbps, DV_ColorSpace::k422};
    std::array<int32_t, kLargest.Segments()> starts{};
    for (int i = 0; i < kLargest.Segments(); ++i) {
        const int firstBlock = i % kSegmentsPerSequence * kMacroblocksPerSegment;
        starts[i] = BlockOffset(i / kSegmentsPerSequence, PositionOfVideoBlock(firstBlock));
    }
    return starts;
}();

/// The bits of a block's first byte that a recorder may use as it likes. We set them all.
inline constexpr uint8_t kArbitraryIdentifierBits = 0x1F;

constexpr std::array<uint8_t, kDifIdentifierBytes> BlockIdentifier(DifBlockRole role, int sequence, int channel) {
    return {static_cast<uint8_t>(role.section | kArbitraryIdentifierBits),
            static_cast<uint8_t>(sequence << 4 | channel << 3 | 0x07), static_cast<uint8_t>(role.number)};
}

/// Whether every block but the audio ones carries the identifier of its place. `numSequences` is per channel.
bool ValidateSequence(const uint8_t* frame, int numSequences, bool secondChannel);

/// The source type in the video source pack of a 50 Mb/s frame.
inline constexpr uint8_t kSourceType422 = 0x04;

/// The bytes that DetectFormat reads lie within this many.
inline constexpr unsigned kFormatBytes = 452;

/// The rate and sampling that a frame of the given standard states. The sampling is kNone when the frame belongs to an
/// application that we do not know.
DVFormat DetectFormat(const uint8_t* frame, DV_VideoStandard standard);

}  // namespace quarn
