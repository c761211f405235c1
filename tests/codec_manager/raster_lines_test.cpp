/*
 * Checks three building blocks of the raster converter: the size of a row, the black pattern for a
 * pixel format and the copying of lines. The first and the last are static and called directly,
 * while the black lines need a converter that has negotiated a format. Tables and guard bytes show
 * both what is written and what must be left alone.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "codec_manager/raster_fixture.h"
#include "support/guarded_buffer.h"

namespace quarn::raster {
namespace {

using testing::ElementsAre;

// A format that is not supported gives 0. For type 1024 with order 2, the width is rounded up to
// groups of 48 pixels with 128 bytes each: 720 pixels take 15 groups, or 1920 bytes, and 721 take
// 16, or 2048.
TEST(RasterLines, RowBytesFollowThePixelFormat) {
    const struct {
        int width;
        uint32_t colorSpace, type, order;
        int bytes;
    } cases[] = {
        {720, 4, 1, 1, 1440},   {720, 8, 4, 2, 2880},  {720, 4, 64, 2, 1440},   {720, 4, 32, 1, 5760},
        {720, 2, 1, 4, 2880},   {10, 2, 16, 4096, 80}, {10, 2, 2, 128, 60},     {10, 4, 1, 512, 40},
        {10, 8, 1, 16, 30},     {10, 1, 8, 0, 20},     {720, 4, 1024, 2, 1920}, {721, 4, 1024, 2, 2048},
        {48, 2, 1024, 64, 192}, {720, 2, 1, 1, 0},     {720, 16, 1, 1, 0},      {720, 4, 128, 1, 0},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(CTransmogrifier::CalculateRowBytes(row.width, DF_ColorSpace_t{row.colorSpace},
                                                     DF_ComponentType_t{row.type}, DF_ColorComponentOrder_t{row.order}),
                  row.bytes)
            << &row - cases;
    }
}

TEST(RasterLines, EachFormatHasItsBlackOrSaysWhyNot) {
    using Bytes = std::vector<uint8_t>;
    const struct {
        // Order comes before type here, the other way round from the table of row bytes.
        uint32_t colorSpace, order, type;
        int result;
        Bytes pattern = {};
        // Patterns that cover a pair of pixels fit 6 times, and the odd thirteenth pixel stays as
        // it was. The packed format fills two whole groups of six pixels, 16 bytes each, which is
        // four copies of its 8 bytes.
        int copies = 0;  ///< In a row of 13 pixels.
    } cases[] = {
        {2, 4, 1, 0, {0xFF, 16, 16, 16}, 13},
        {2, 8, 64, 0, {16, 16, 16, 0xFF}, 13},
        {2, 4, 2, 0, {0, 0, 16, 0, 16, 0, 16, 0}, 13},
        {2, 8, 4, 0, {0, 16, 0, 16, 0, 16, 0xFF, 0xFF}, 13},
        {2, 4, 16, 0, {0xFF, 0xFF, 0, 16, 0, 16, 0, 16}, 13},
        {2, 4, 8, 0, {0, 0x40, 0, 0, 0, 0, 0, 0}, 13},
        {2, 8, 8, 0, {0, 0, 0, 0, 0, 0, 0, 0x40}, 13},
        {4, 1, 1, 0, {16, 128, 16, 128}, 6},
        {8, 2, 2, 0, {128, 0, 16, 0, 128, 0, 16, 0}, 6},
        {4, 1, 4, 0, {0, 16, 0, 128, 0, 16, 0, 128}, 6},
        {4, 2, 8, 0, Bytes(8), 6},
        {4, 2, 32, 0, Bytes(16), 6},
        {8, 2, 1024, 0, {0x00, 0x02, 0x01, 0x20, 0x40, 0x00, 0x08, 0x04}, 4},
        {1, 1, 1, 10},
        {2, 1, 1, 11},
        {4, 4, 1, 11},
        {2, 4, 1024, 15},
        {4, 1, 1024, 15},
        {4, 2, 16, 15},
    };
    // Wider than the longest row, 13 pixels of 8 bytes or 104 in all, so each line ends in a gap
    // that must stay untouched.
    constexpr int kPitch = 120, kLines = 3;
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        UncompInfo_t pixels = Pixels(k525i, 1, 1);
        pixels.colorSpace = DF_ColorSpace_t{row.colorSpace};
        pixels.componentOrder = DF_ColorComponentOrder_t{row.order};
        pixels.componentType = DF_ComponentType_t{row.type};
        Rig<CTransmogrifier> rig;
        ASSERT_EQ(rig.Negotiate(k525i, pixels), kCMSuccess);

        // One line more than is asked for, so writing past the last one shows. Where no black
        // exists, the whole block has to keep its guard bytes.
        Bytes lines((kLines + 1) * kPitch, GuardedBuffer::kGuard), expected = lines;
        for (int line = 0; line < kLines; ++line) {
            auto end = expected.begin() + line * kPitch;
            for (int n = 0; n < row.copies; ++n) end = std::ranges::copy(row.pattern, end).out;
        }
        // No lines means nothing to do, so this succeeds with a null address and even for formats
        // that have no black.
        EXPECT_EQ(rig.converter.InsertBlackLines(nullptr, 13, 0, kPitch), kCMSuccess);
        EXPECT_EQ(rig.converter.InsertBlackLines(lines.data(), 13, kLines, kPitch), row.result);
        EXPECT_EQ(lines, expected);
    }
}

TEST(RasterLines, CopyLinesNarrowsAndSwapsButNeverWidens) {
    const auto copy = [](int srcRowBytes, int dstRowBytes, int lines, _zefBool swap, int result = 0) {
        // The source holds three rows of three bytes. The destination has one byte more than three
        // rows of two, and its 0 must survive.
        std::vector<uint8_t> source(9), destination(7);
        std::iota(source.begin(), source.end(), 1);
        EXPECT_EQ(CTransmogrifier::CopyLines(source.data(), srcRowBytes, destination.data(), dstRowBytes, lines, swap),
                  result);
        return destination;
    };
    using enum _zefBool;
    EXPECT_THAT(copy(2, 2, 3, kFalse), ElementsAre(1, 2, 3, 4, 5, 6, 0));
    EXPECT_THAT(copy(3, 2, 3, kFalse), ElementsAre(1, 2, 4, 5, 7, 8, 0));
    // Swapping exchanges neighbouring rows, so 4 5 comes before 1 2. The third row has no partner
    // and stays in place.
    EXPECT_THAT(copy(3, 2, 3, kTrue), ElementsAre(4, 5, 1, 2, 7, 8, 0));
    // A destination row wider than the source row is an error, and nothing is copied.
    EXPECT_THAT(copy(2, 3, 2, kFalse, kCMInvalidArgument), testing::Each(0));
    // Neither true nor false: no byte is copied, yet the call returns 0, as it does for a negative
    // number of lines.
    EXPECT_THAT(copy(2, 2, 3, kUnset), testing::Each(0));
    EXPECT_THAT(copy(2, 2, -2, kTrue), testing::Each(0));
}

}  // namespace
}  // namespace quarn::raster
