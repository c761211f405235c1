// Builds the black frame that every encoded frame starts as: it supplies the identifiers and all that is not video.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dv/format/dif_layout.h"
#include "dv/format/shuffle.h"

namespace quarn {

/// Holds the payloads of each section apart, and interleaves them into a frame.
class DVFrameContainer {
public:
    using Pack = std::span<uint8_t, 5>;

    /// A whole frame, or none when memory runs out. `apt1` marks the professional formats; `fifty`, not the rate,
    /// decides the number of channels. Any standard but 525 lines is taken as 625.
    std::vector<uint8_t> GenBlackFrame(DV_Bitrate, DV_VideoStandard standard, bool apt1, bool fifty);
    /// The frame of a format, FrameBytes() long; none when memory runs out or the format names no standard.
    std::vector<uint8_t> GenBlackFrame(const DVFormat& format);

    // The steps of GenBlackFrame, for the frame size that it last set.
    bool AllocateSectionBuffer(int type);
    void GenHeaderSections(bool apt1);
    /// `flag` sets bit 4 in the number of every third sync block.
    void GenSubcodeSections(bool apt1, bool flag);
    void GenVAUXSections(bool fifty);
    void GenVideoSourcePack(Pack out, bool fifty) const;
    void GenVideoSourceControlPack(Pack out) const;
    void GenAudioSections();
    void GenBlackVideoSections();
    bool GenDifBlockMacroBlockTable();
    /// Writes the blocks of the listed sections into Frame(); the others stay as they are.
    bool InsertSomeSections(const int* types, int count);

    std::span<const uint8_t> Frame() const { return m_frame; }
    /// What each video block of a channel carries.
    std::span<const SuperBlockPlace> DifBlockTable() const { return m_difBlockTable; }

private:
    static constexpr int kSectionCount = 5;

    bool HasFormat() const { return m_format.standard != DV_VideoStandard::kNone; }
    std::vector<uint8_t> Build(const DVFormat& format, bool apt1);
    /// Fills a section with ones, then calls write(payload, sequence within its channel, block number) for each block.
    template <class Write>
    void FillSection(DifSection section, Write write);

    DVFormat m_format;
    std::array<std::vector<uint8_t>, kSectionCount> m_payloads;
    std::vector<uint8_t> m_frame;
    std::vector<SuperBlockPlace> m_difBlockTable;
};

}  // namespace quarn
