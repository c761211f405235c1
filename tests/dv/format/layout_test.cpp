/*
 * Checks the geometry of a DV frame: which pixels each macroblock covers, where the last segment
 * ends, and how block numbers turn into picture origins and byte offsets. No codec runs here. The
 * layout functions and the stream description are called directly and compared with worked
 * positions or with sizes taken from the format.
 */
#include <gmock/gmock.h>

#include "dv/format/dif_layout.h"
#include "dv/format/dif_stream_info.h"
#include "dv/format/shuffle.h"
#include "support/dv_formats.h"

namespace quarn {
namespace {

TEST(Shuffle, CoversEachPictureExactlyOnce) {
    for (const DVFormat& format : kAllDVFormats) {
        SCOPED_TRACE(format);
        std::vector<int> covered(kPictureWidth * format.Height());
        for (const macroBlockOffsets& mb : MacroblockPositions(format)) {
            // A normal 4:1:1 macroblock is 32 by 8 pixels and a special one 16 by 16, so both
            // cover 256 pixels. A 4:2:0 one is 16 by 16, and the rest are 16 by 8.
            const int width = format.sampling == DV_ColorSpace::k411 && !mb.special ? 32 : 16;
            const int height = format.sampling == DV_ColorSpace::k420 || mb.special ? 16 : 8;
            // The index below is linear, so a macroblock running over the right edge would wrap
            // onto the next line, and at() would only notice one that ran past the end of the
            // picture.
            ASSERT_LE(mb.x + width, kPictureWidth);
            for (int i = 0; i < width * height; ++i)
                ++covered.at((mb.y + i / width) * kPictureWidth + mb.x + i % width);
        }
        EXPECT_THAT(covered, testing::Each(1));
    }
}

TEST(DifLayout, TheLastSegmentEndsTheFrame) {
    EXPECT_EQ(s_vidSegmentStart[3], 1840);
    for (const DVFormat& format : kAllDVFormats) {
        EXPECT_EQ(s_vidSegmentStart[format.Segments() - 1] + kSegmentBytes, format.FrameBytes());
    }
}

TEST(DIFStreamInfo, GivesMacroblockOrigins) {
    const struct {
        DVFormat format;
        int block, channel;
        macroBlockOffsets expected;
    } cases[] = {
        {k625_420, 5, 0, {288, 112}}, {k625_411, 1, 0, {128, 312}}, {k625_411, 134, 0, {704, 224, 1}},
        {k625_422, 2, 0, {432, 384}}, {k625_422, 2, 1, {432, 408}}, {{}, 2, 1, {416, 408}},
    };
    for (const auto& [format, block, channel, expected] : cases) {
        const DIFStreamInfo stream(format.standard, format.rate, format.sampling);
        macroBlockOffsets origin;
        bool special = false;
        ASSERT_TRUE(stream.GetXandYStartPoint(0, block, &origin.x, &origin.y, &special, channel));
        origin.special = special;
        EXPECT_EQ(origin, expected) << format << " block " << block;
        EXPECT_FALSE(stream.GetXandYStartPoint(0, 135, nullptr, nullptr, nullptr, 0));
        EXPECT_FALSE(stream.GetXandYStartPoint(format.SequencesPerChannel(), 0, nullptr, nullptr, nullptr, 0));
    }
}

TEST(DIFStreamInfo, KeepsTheBlocksOfItsSequences) {
    DIFStreamInfo stream(k525_411.standard, k525_411.rate, k525_411.sampling);
    stream.SetNumDIFSequences(2);
    DIFSequenceInfo* sequence = nullptr;
    EXPECT_FALSE(stream.GetDIFSequenceInfoPtr(2, &sequence));
    EXPECT_FALSE(stream.AssignDIFSequence(2, 0, 0));
    ASSERT_TRUE(stream.GetDIFSequenceInfoPtr(1, &sequence));
    EXPECT_EQ(sequence->GetNumDIFBlocks(), -1);
    EXPECT_FALSE(sequence->AssignDIFBlock(0, 7, 560));

    // The pointer fetched above is read again after this call, so the assignment must fill that
    // same sequence object in place.
    ASSERT_TRUE(stream.AssignDIFSequence(1, 1, 0));
    int position = 0;
    int offset = 0;
    EXPECT_TRUE(sequence->GetDIFBlockNumber(134, &position) && sequence->GetDIFBlockByteOffset(134, &offset));
    EXPECT_FALSE(sequence->GetDIFBlockNumber(135, &position));
    EXPECT_EQ(position, 149);
    // Sequence 1 starts at byte 12000, and its block at position 149 lies 149 * 80 = 11920 bytes
    // further on.
    EXPECT_EQ(offset, 23920);
}

}  // namespace
}  // namespace quarn
