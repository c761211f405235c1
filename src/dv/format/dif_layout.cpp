/*
 * Checks that a frame is laid out as DV and reads its rate and sampling from two of its bytes.
 * ValidateSequence walks the sequences of both channels and has the blocks of each compared with
 * the identifiers that belong to their places. DetectFormat does not look at identifiers, and
 * takes the standard from its caller.
 */
#include "dv/format/dif_layout.h"

namespace quarn {
namespace {

constexpr auto kRoles = [] {
    std::array<DifBlockRole, kDifBlocksPerSequence> roles{};
    for (int position = 0; position < kDifBlocksPerSequence; ++position) roles[position] = RoleOfBlock(position);
    return roles;
}();

bool HasIdentifiers(const uint8_t* block, int sequence, int channel) {
    int difference = 0;
    for (const DifBlockRole& role : kRoles) {
        const auto id = BlockIdentifier(role, sequence, channel);
        // Setting the arbitrary bits makes first bytes such as 0x9A and 0x9F equal for video.
        // Differences pile up in one value that stays zero only if all blocks match.
        if (role.section != kAudioSection) {
            difference |= ((block[0] | kArbitraryIdentifierBits) ^ id[0]) | (block[1] ^ id[1]) | (block[2] ^ id[2]);
        }
        block += kDifBlockBytes;
    }
    return difference == 0;
}

}  // namespace

bool ValidateSequence(const uint8_t* frame, int numSequences, bool secondChannel) {
    const int sequences = secondChannel ? 2 * numSequences : numSequences;
    for (int i = 0; i < sequences; ++i) {
        // With ten sequences per channel, i = 13 is sequence 3 of channel 1.
        if (!HasIdentifiers(frame + BlockOffset(i, 0), i % numSequences, i / numSequences)) return false;
    }
    return true;
}

DVFormat DetectFormat(const uint8_t* frame, DV_VideoStandard standard) {
    constexpr int kApplicationByte = 4;                // In the header block.
    constexpr int kSourceTypeByte = kFormatBytes - 1;  // In the video source pack of the third VAUX block.
    enum Application { kConsumer = 0, kProfessional = 1 };

    // This test comes first, so the application byte has no say in a 50 Mb/s frame.
    if ((frame[kSourceTypeByte] & 0x1F) == kSourceType422) return {standard, DV_Bitrate::k50Mbps, DV_ColorSpace::k422};

    DVFormat format{standard, DV_Bitrate::k25Mbps, DV_ColorSpace::kNone};
    const int application = frame[kApplicationByte] & 0x07;
    if (application == kConsumer) format.sampling = format.Is625() ? DV_ColorSpace::k420 : DV_ColorSpace::k411;
    if (application == kProfessional) format.sampling = DV_ColorSpace::k411;
    return format;
}

}  // namespace quarn
