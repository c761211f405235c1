/*
 * Checks the blank frames that the container builds, byte by byte at chosen places, and the
 * functions that detect a format and validate block identifiers. It also covers replacing single
 * sections. There the order counts: a black frame has to exist first, then sections are generated,
 * and only inserting them changes the frame.
 */
#include "dv/frame_container.h"

#include <gmock/gmock.h>

#include "support/dv_formats.h"

namespace quarn {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(BlackFrame, HoldsTheFixedBytesOfItsFormat) {
    const struct {
        DVFormat format;
        bool apt1;
        int sequence, position, byte;
        std::vector<uint8_t> expected;
    } cases[] = {
        {k525_411, false, 0, 0, 0, {0x1F, 0x07, 0x00, 0x3F, 0xF8, 0x78, 0x78, 0x78, 0xFF}},
        {k625_422, true, 15, 0, 0, {0x1F, 0x3F, 0x00, 0xBF, 0x69, 0x79, 0x79, 0x79, 0xFF}},
        {k625_411, true, 5, 2, 35, {0xF0, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 0x0B, 0xFF}},
        {k625_411, true, 6, 2, 43, {0x10, 0x0B}},
        {k625_420, false, 6, 1, 0, {0x3F, 0x67, 0x00, 0x00, 0x00, 0xFF}},
        {k525_422, true, 0, 5, 47, {0xFF, 0x60, 0xFF, 0xFF, 0xC4, 0xFF, 0x61, 0x3F, 0xC8, 0xFC, 0xFF}},
        {k625_420, false, 1, 3, 3, {0x60, 0xFF, 0xFF, 0xE0, 0xFF, 0x61, 0x3F, 0xC8, 0xFD, 0xFF}},
        {k525_411, false, 9, 134, 0, {0x7F, 0x97, 0x08, 0xFF}},
        {k525_411, false, 2, 149, 0, {0x9F, 0x27, 0x86, 0x08, 0x8F, 0x03, 0x49, 0x0D, 0x00, 0xFF}},
        {k525_411, false, 2, 149, 69, {0xFF, 0x00, 0x23, 0x49, 0x0D, 0x00, 0xFF}},
    };
    // One container serves all the formats in turn, so each blank frame must fully replace a
    // predecessor of another size. The new container in the loop shows that the history makes no
    // difference.
    DVFrameContainer container;
    for (const auto& [format, apt1, sequence, position, byte, expected] : cases) {
        SCOPED_TRACE(testing::Message() << format << " sequence " << sequence << " block " << position);
        const auto frame = container.GenBlackFrame(format.rate, format.standard, apt1, format.Channels() == 2);
        ASSERT_EQ(frame.size(), format.FrameBytes());
        EXPECT_TRUE(DVFrameContainer().GenBlackFrame(format) == frame) << "the flags that its format implies";
        // A sequence is 150 blocks of 80 bytes, hence 12000. Sequence 5, block 2, byte 35 is at
        // 60000 + 160 + 35 = 60195.
        EXPECT_THAT(expected, ElementsAreArray(&frame[12000 * sequence + 80 * position + byte], expected.size()));
        EXPECT_EQ(DetectFormat(frame.data(), format.standard), format);
        EXPECT_TRUE(ValidateSequence(frame.data(), format.SequencesPerChannel(), format.Channels() == 2));
    }
    EXPECT_TRUE(container.GenBlackFrame(DVFormat{.rate = DV_Bitrate::k25Mbps}).empty()) << "no standard";
}

TEST(BlackFrame, FailsTheIdentifierCheckWhereItMattersOnly) {
    const struct {
        int position, byte;
        uint8_t flip;
        bool valid;
    } cases[] = {{149, 2, 0x01, false}, {0, 1, 0x08, false}, {4, 0, 0x20, false},
                 {7, 1, 0x10, false},   {7, 0, 0x1F, true},  {22, 1, 0xFF, true}};
    const auto clean = DVFrameContainer().GenBlackFrame(k525_422.rate, k525_422.standard, true, true);
    for (const auto& [position, byte, flip, valid] : cases) {
        // Works on a new copy each time, so that flipped bits do not add up between cases.
        auto frame = clean;
        frame[BlockOffset(19, position) + byte] ^= flip;
        EXPECT_EQ(ValidateSequence(frame.data(), 10, true), valid) << "block " << position << " byte " << byte;
        // Sequence 19 is the last of the second channel, so a check of one channel stops short of
        // the damage and passes.
        EXPECT_TRUE(ValidateSequence(frame.data(), 10, false));
    }
}

TEST(DVFrameContainer, ReplacesSingleSections) {
    DVFrameContainer container;
    EXPECT_FALSE(container.GenDifBlockMacroBlockTable());
    container.GenBlackFrame(k525_411.rate, k525_411.standard, false, false);
    EXPECT_FALSE(container.AllocateSectionBuffer(0xA0));
    // Each sequence has 135 entries, so this is macroblock 11 of sequence 5. Building the black
    // frame has already filled the table.
    const SuperBlockPlace place = container.DifBlockTable()[5 * 135 + 11];
    EXPECT_THAT((std::array{place.row, place.column, place.macroblock}), ElementsAre(1, 1, 2));

    container.GenHeaderSections(true);
    container.GenSubcodeSections(false, true);
    const int sections[] = {kSubcodeSection, 0x10};
    // One unknown section type makes the whole call fail. With a count of 1 only the subcode entry
    // is read and the call succeeds.
    EXPECT_FALSE(container.InsertSomeSections(sections, 2));
    ASSERT_TRUE(container.InsertSomeSections(sections, 1));

    const auto frame = container.Frame();
    // Byte 4 lies in the header block and keeps its old 0xF8, because the new header was generated
    // but not inserted. The other three lie in block 1, which starts at byte 80, and show the new
    // subcode.
    EXPECT_THAT((std::array{frame[4], frame[84], frame[92], frame[108]}), ElementsAre(0xF8, 0x10, 0x01, 0x13));
}

}  // namespace
}  // namespace quarn
