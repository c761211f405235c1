/*
 * Builds a black DV frame in two stages. Build stores the format, gives each section a payload
 * buffer full of ones, and lets the Gen steps write the few bytes that differ. InsertSomeSections
 * then interleaves the payloads into m_frame and puts an identifier in front of each. The steps
 * take their sizes from m_format and the buffers, so both must be set up before they run. Running
 * out of memory shows as false between the steps and as an empty vector to the caller.
 */
#include "dv/frame_container.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace quarn {
namespace {

constexpr int kPayloadBytes = kDifBlockBytes - kDifIdentifierBytes;
constexpr uint8_t kNoInformation = 0xFF;

constexpr std::array<int, 5> kSections = {kHeaderSection, kSubcodeSection, kVauxSection, kAudioSection, kVideoSection};
// Read through IndexOf, so entry k must belong to the section whose type, shifted right by five,
// is k.
constexpr std::array<int, 5> kBlocksOfSection = {1, 2, 3, 9, kVideoBlocksPerSequence};

bool IsSection(int type) { return std::ranges::find(kSections, type) != kSections.end(); }
constexpr int IndexOf(int section) { return section >> 5; }

// Narrows each value to a byte and checks no bounds: the caller must leave room for the whole
// list.
void Put(uint8_t* to, std::initializer_list<int> bytes) {
    for (const int byte : bytes) *to++ = static_cast<uint8_t>(byte);
}

// The filler reaches only the items that are added; those already there keep their values. When
// memory runs out the vector stays unchanged.
template <class T>
bool Resize(std::vector<T>& items, int count, T filler) {
    try {
        items.resize(count, filler);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

std::vector<uint8_t> DVFrameContainer::GenBlackFrame(DV_Bitrate, DV_VideoStandard standard, bool apt1, bool fifty) {
    return Build({standard == DV_VideoStandard::k525_60 ? standard : DV_VideoStandard::k625_50,
                  fifty ? DV_Bitrate::k50Mbps : DV_Bitrate::k25Mbps},
                 apt1);
}

std::vector<uint8_t> DVFrameContainer::GenBlackFrame(const DVFormat& format) {
    // Consumer DV is 4:1:1 at 525 lines and 4:2:0 at 625; everything else is a professional format.
    const bool apt1 = format.Channels() == 2 || (format.Is625() && format.sampling == DV_ColorSpace::k411);
    return Build(format, apt1);
}

std::vector<uint8_t> DVFrameContainer::Build(const DVFormat& format, bool apt1) {
    m_format = format;
    const bool fifty = format.Channels() == 2;
    // With the old buffers dropped, the allocation below sets every byte to ones, whatever an
    // earlier frame left behind.
    m_payloads = {};
    if (!std::ranges::all_of(kSections, [this](int type) { return AllocateSectionBuffer(type); })) return {};

    GenHeaderSections(apt1);
    GenSubcodeSections(apt1, false);
    GenVAUXSections(fifty);
    GenAudioSections();
    GenDifBlockMacroBlockTable();
    GenBlackVideoSections();

    std::vector<uint8_t> frame;
    // The caller gets a copy, so m_frame stays behind for Frame() and for later calls of
    // InsertSomeSections.
    if (InsertSomeSections(kSections.data(), kSectionCount) && Resize(frame, m_format.FrameBytes(), kNoInformation)) {
        std::ranges::copy(m_frame, frame.begin());
    }
    return frame;
}

bool DVFrameContainer::AllocateSectionBuffer(int type) {
    if (!HasFormat() || !IsSection(type)) return false;
    // Counts the sequences of all channels. A buffer that already has this size keeps its
    // contents, so InsertSomeSections can call this again without wiping what the Gen steps wrote.
    const int blocks = m_format.Sequences() * kBlocksOfSection[IndexOf(type)];
    return Resize(m_payloads[IndexOf(type)], blocks * kPayloadBytes, kNoInformation);
}

template <class Write>
void DVFrameContainer::FillSection(DifSection section, Write write) {
    std::vector<uint8_t>& payloads = m_payloads[IndexOf(section)];
    std::ranges::fill(payloads, kNoInformation);
    const int perSequence = kBlocksOfSection[IndexOf(section)];
    const int blocks = static_cast<int>(payloads.size()) / kPayloadBytes;
    for (int i = 0; i < blocks; ++i) {
        // The buffer runs through the channels one after the other, and the remainder makes them
        // alike. With 12 sequences per channel and 3 blocks per sequence, i = 40 is sequence 13 of
        // the frame, so write gets sequence 1 and block 1.
        write(&payloads[i * kPayloadBytes], i / perSequence % m_format.SequencesPerChannel(), i % perSequence);
    }
}

void DVFrameContainer::GenHeaderSections(bool apt1) {
    FillSection(kHeaderSection, [&](uint8_t* payload, int, int) {
        // The standard, then the application of the track and of its audio, video and subcode areas.
        const int area = apt1 ? 0x79 : 0x78;
        Put(payload, {m_format.Is625() ? 0xBF : 0x3F, apt1 ? 0x69 : 0xF8, area, area, area});
    });
}

void DVFrameContainer::GenSubcodeSections(bool apt1, bool flag) {
    constexpr int kSyncBlocks = 6;
    constexpr int kSyncBlockBytes = 8;
    FillSection(kSubcodeSection, [&](uint8_t* payload, int sequence, int block) {
        const int firstHalf = sequence < m_format.SequencesPerChannel() / 2 ? 0x80 : 0;
        for (int i = 0; i < kSyncBlocks; ++i) {
            const int number = block * kSyncBlocks + i;
            const bool namesApplication = number == 0 || number == 6 || number == 11;
            // The two blocks number their sync blocks 0 to 11 between them. Numbers 0, 6 and 11
            // carry apt1 and the rest carry 7: in sequence 0 with apt1 set, number 6 starts with
            // 0x90 and number 7 with 0xF0.
            const int application = namesApplication ? apt1 : 7;
            const int mark = flag && number % 3 == 0 ? 0x10 : 0;
            Put(payload + i * kSyncBlockBytes, {firstHalf | application << 4, mark | number});
        }
    });
}

void DVFrameContainer::GenVAUXSections(bool fifty) {
    FillSection(kVauxSection, [&](uint8_t* payload, int sequence, int block) {
        // The two packs are the sequence's packs 39 and 40 when it is even, 0 and 1 when it is odd.
        constexpr int kPacksPerBlock = 15;
        // Pack 39 falls in block 2 at place 9, which is byte 45, and pack 40 follows at byte 50.
        // Packs 0 and 1 open block 0. Either pair lies within one block, so a single visit writes
        // both.
        const int pack = sequence % 2 == 0 ? 39 : 0;
        if (block != pack / kPacksPerBlock) return;
        uint8_t* source = payload + pack % kPacksPerBlock * Pack::extent;
        GenVideoSourcePack(Pack(source, Pack::extent), fifty);
        GenVideoSourceControlPack(Pack(source + Pack::extent, Pack::extent));
    });
}

void DVFrameContainer::GenVideoSourcePack(Pack out, bool fifty) const {
    Put(out.data(), {0x60, 0xFF, 0xFF, (m_format.Is625() ? 0xE0 : 0xC0) | (fifty ? kSourceType422 : 0), 0xFF});
}

void DVFrameContainer::GenVideoSourceControlPack(Pack out) const {
    Put(out.data(), {0x61, 0x3F, 0xC8, m_format.Is625() ? 0xFD : 0xFC, 0xFF});
}

void DVFrameContainer::GenAudioSections() { std::ranges::fill(m_payloads[IndexOf(kAudioSection)], kNoInformation); }

void DVFrameContainer::GenBlackVideoSections() {
    FillSection(kVideoSection, [](uint8_t* payload, int, int) {
        payload[0] = 0x08;  // No error; quantiser 8.
        // The four luma areas are 14 bytes apart and the two chroma areas start at 57 and 67. Only
        // the first five bytes of each are written; the rest keep the ones from FillSection.
        for (const int luma : {1, 15, 29, 43}) Put(payload + luma, {0x8F, 0x03, 0x49, 0x0D, 0x00});
        Put(payload + 57, {0x00, 0x13, 0x49, 0x0D, 0x00});
        Put(payload + 67, {0x00, 0x23, 0x49, 0x0D, 0x00});
    });
}

bool DVFrameContainer::GenDifBlockMacroBlockTable() {
    const int sequences = m_format.SequencesPerChannel();
    const int blocks = sequences * kVideoBlocksPerSequence;
    if (!HasFormat() || !Resize(m_difBlockTable, blocks, {})) return false;
    for (int i = 0; i < blocks; ++i) {
        // With 10 sequences, entry 1220 is block 5 of sequence 9: its slot is 0, so the row wraps
        // from 11 to 1, the column is 2 and the macroblock is 1.
        m_difBlockTable[i] = PlaceOfVideoBlock(i / kVideoBlocksPerSequence, i % kVideoBlocksPerSequence, sequences);
    }
    return true;
}

bool DVFrameContainer::InsertSomeSections(const int* types, int count) {
    // A negative count is taken as an empty list, which still sizes the frame but writes no block.
    const std::span<const int> listed(types, std::max(count, 0));
    if (!std::ranges::all_of(listed, [this](int type) { return AllocateSectionBuffer(type); })) return false;
    if (!Resize(m_frame, m_format.FrameBytes(), kNoInformation)) return false;

    const int perChannel = m_format.SequencesPerChannel();
    for (int position = 0; position < kDifBlocksPerSequence; ++position) {
        const DifBlockRole role = RoleOfBlock(position);
        if (std::ranges::find(listed, role.section) == listed.end()) continue;
        const int section = IndexOf(role.section);
        for (int sequence = 0; sequence < m_format.Sequences(); ++sequence) {
            uint8_t* block = &m_frame[BlockOffset(sequence, position)];
            // Payloads are found by the sequence within the frame, the identifier by channel and
            // sequence within it. With 12 sequences per channel, sequence 13 reads the fourteenth
            // group of payloads but is labelled sequence 1 of channel 1.
            const int payload = (sequence * kBlocksOfSection[section] + role.number) * kPayloadBytes;
            std::ranges::copy(BlockIdentifier(role, sequence % perChannel, sequence / perChannel), block);
            std::copy_n(&m_payloads[section][payload], kPayloadBytes, block + kDifIdentifierBytes);
        }
    }
    return true;
}

}  // namespace quarn
