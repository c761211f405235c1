// Picture mode: each block is flat at a level of its own, and the whole picture is compared with a drawing.
#include <cstring>

#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

constexpr DF_Resolution_t kFull = DF_Resolution_t::kFull, kHalf = DF_Resolution_t::kHalf,
                          kQuarter = DF_Resolution_t::kQuarter;

/// What a macroblock leaves in one plane: bands from top to bottom, each a digit for every block's width. Two rows
/// joined by '/' take the lines of their band in turns.
using Drawing = std::vector<std::string>;

// `wide` means a macroblock of 32 x 8 samples instead of 16 x 16. Types repeat after eight blocks,
// so a ninth block takes types[0] and lands where block 0 did.
struct Case {
    std::vector<Form> forms;
    int wide, fieldCoded;
    // Luma, then the two chroma planes in memory order. A '.' marks a place that must stay
    // untouched.
    std::array<Drawing, 3> planes;
    std::array<uint8_t, 8> types = {1, 1, 1, 1, 2, 2, 3, 3};
    int blockCount = 8;
};

constexpr int kWidth = 96, kHeight = 48;

// Blocks 0 to 8 get 140 to 220: all different and short of white, so that neither a swap nor
// clipping goes unseen.
int Level(int block) { return 140 + 10 * block; }

/// The macroblock lies in the picture's bottom right corner, where a stray line leaves its plane.
void Check(const Case& test, Form form, DF_Resolution_t resolution, bool oneField) {
    // The width shrinks by `across`. The height shrinks half as much when both fields stay: at
    // half resolution 48 lines remain, against 24 with one field.
    const int across = static_cast<int>(resolution), down = resolution == kFull ? 1 : oneField ? across : across / 2;
    const int sampleBytes = resolution == kFull ? 2 : 1, blockWidth = 8 / across;
    const int width = kWidth / across, height = kHeight / down, lines = (test.wide ? 8 : 16) / down;
    const int offset = (height - lines + 1) * width - (test.wide ? 32 : 16) / across;

    // Both buffers must start out alike, since the untouched parts are compared too.
    GuardedBuffer expected(2 * width * height * sampleBytes), picture(expected.size());
    for (int p = 0; p < 3; ++p) {
        // Luma takes the room of two chroma planes, so these start after 2 and 3 of their own
        // sizes. Halving the offset keeps the line and halves the column, because the pitch is
        // halved too.
        const int pitch = p ? width / 2 : width, origin = p ? (p + 1) * pitch * height + offset / 2 : offset;
        for (int y = 0; y < lines; ++y) {
            std::string row = test.planes[p][y * test.planes[p].size() / lines];
            // Both rows of a pair must be equally long. In "01/23" the slash is at 2, so even
            // lines take "01" and odd ones the two characters from 3 on.
            if (const size_t slash = row.find('/'); slash != row.npos) row = row.substr(y % 2 * (slash + 1), slash);
            for (size_t x = 0; x < row.size() * blockWidth; ++x) {
                if (row[x / blockWidth] == '.') continue;
                // Full size stores 10-bit levels in words, so 140 becomes 560; reduced pictures
                // hold plain bytes. The copy below takes the first bytes of the int, which are the
                // low ones on a little-endian machine.
                const int value = Level(row[x / blockWidth] - '0') * (resolution == kFull ? 4 : 1);
                std::memcpy(expected.data() + (origin + y * pitch + x) * sampleBytes, &value, sampleBytes);
            }
        }
    }

    Inverse inverse(form, resolution);
    inverse.settings.m_MacroblockLayout = 1;
    // The dimensions are those of the full-size picture, also when a reduced one is written.
    inverse.settings.m_Width = kWidth;
    inverse.settings.m_Height = kHeight;
    if (oneField) inverse.KeepField(DF_BufferFieldOrder_t::kLowerOnly);
    inverse.types = test.types;
    // The offset is passed as twice the sample count, except that the 10-bit forms at reduced size
    // take the count itself.
    inverse.layout = {test.wide, resolution == kFull || form.bits == 8 ? 2 * offset : offset, test.fieldCoded};
    std::vector<Block> blocks(test.blockCount);
    // Block 0 gets (140 - 128) * 8 = 96, or 384 in ten bits. That is 48 above 512, and 560 is
    // again 140 * 4.
    for (int k = 0; k < test.blockCount; ++k) blocks[k] = DcOnly((Level(k) - 128) * 8 << (form.bits - 8));
    ASSERT_EQ(inverse.Run(blocks, picture.data()), kTransformOk);
    EXPECT_TRUE(std::ranges::equal(picture.Span(), expected.Span()));
    EXPECT_TRUE(picture.GuardsIntact());
}

const std::vector<Form> k8Bit = {kReference8, kSse8}, k10Bit = {kReference10, kSse10};
constexpr std::array<uint8_t, 8> kAlternating = {1, 1, 1, 1, 2, 3, 2, 3};

TEST(Placement, FullResolution) {
    // For frame-coded macroblocks the 10-bit forms use the two chroma planes in the opposite order
    // to the 8-bit ones. kSse8 lets the types decide which blocks share a plane: with 2 and 3 in
    // turns, 4 and 6 go together, where the other forms keep 4 with 5. In a wide field-coded
    // macroblock the SSE2 forms split each block into two halves side by side.
    const Case kCases[] = {
        {k8Bit, 0, 0, {{{"01", "23"}, {"4", "5"}, {"6", "7"}}}},
        {k10Bit, 0, 0, {{{"01", "23"}, {"6", "7"}, {"4", "5"}}}, kAlternating},
        {k8Bit, 0, 1, {{{"01/23"}, {"4/5"}, {"6/7"}}}},
        {k10Bit, 0, 1, {{{"01/23"}, {"6/7"}, {"4/5"}}}},
        {k8Bit, 1, 0, {{{"0123"}, {"45"}, {"67"}}}},
        {k10Bit, 1, 0, {{{"8123"}, {"67"}, {"45"}}}, kAlternating, 9},
        {{kReference8}, 1, 1, {{{"0123"}, {"45"}, {"67"}}}, kAlternating},
        {{kReference10}, 1, 1, {{{"0123"}, {"67"}, {"45"}}}},
        {{kSse8, kSse10}, 1, 1, {{{"0101/2323"}, {"66/77"}, {"44/55"}}}},
        {{kSse8}, 1, 1, {{{"0101/2323"}, {"55/77"}, {"44/66"}}}, kAlternating},
        {{kSse8}, 0, 0, {{{"01", "23"}, {"4", "."}, {"5", "."}}}, kAlternating, 6},
    };
    for (const Case& test : kCases) {
        for (const Form form : test.forms) {
            SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases));
            Check(test, form, kFull, false);
        }
    }
}

TEST(Placement, ReducedResolution) {
    // Check keeps the lower field when it keeps one, so blocks 2 and 3 alone fill the luma of a
    // field-coded macroblock. The wide layout of kReference8 is the exception and places its
    // blocks as if frame-coded. Type 0 leaves the place of a 10-bit block untouched.
    const Case kCases[] = {
        {k8Bit, 0, 0, {{{"81", "23"}, {"4", "5"}, {"6", "7"}}}, {1, 1, 1, 1, 2, 2, 3, 3}, 9},
        {k10Bit, 0, 0, {{{"0.", "23"}, {"6", "7"}, {"4", "5"}}}, {1, 0, 1, 1, 2, 3, 2, 3}},
        {{kReference8, kSse8, kReference10, kSse10}, 1, 0, {{{"0123"}, {"67"}, {"45"}}}},
        {{kSse8}, 0, 0, {{{"01", "23"}, {"4", "6"}, {"5", "7"}}}, {1, 1, 1, 1, 2, 2, 2, 3}},
        {{kSse8}, 0, 0, {{{"01", "23"}, {"4", "."}, {"5", "."}}}, {1, 1, 1, 1, 2, 3}, 6},
        {{kReference8}, 0, 0, {{{"01", "23"}, {"4", "5"}, {"."}}}, {1, 1, 1, 1, 2, 3}, 6},
        {{kSse8}, 0, 1, {{{"23"}, {"5"}, {"7"}}}},
        {{kReference8}, 0, 1, {{{"23"}, {"7"}, {"5"}}}},
        {{kSse8}, 1, 1, {{{"2323"}, {"77"}, {"55"}}}},
        {{kReference8}, 1, 1, {{{"0123"}, {"67"}, {"45"}}}},
    };
    for (const Case& test : kCases) {
        for (const Form form : test.forms) {
            for (const DF_Resolution_t resolution : {kHalf, kQuarter}) {
                SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases) +
                             (resolution == kHalf ? ", half" : ", quarter"));
                Check(test, form, resolution, true);
                // The 10-bit forms refuse a reduced picture with both fields, and the field-coded
                // drawings hold for one field alone.
                if (form.bits == 8 && !test.fieldCoded) Check(test, form, resolution, false);
            }
        }
    }
}

TEST(Placement, SplitBlocksMoveTheirLaterLinesRight) {
    const Block step = Rounded(DctOf(BlockOf([](int y, int) { return y < 4 ? -100 : 100; })));
    for (const DF_Resolution_t resolution : {kFull, kHalf, kQuarter}) {
        Inverse inverse(kSse8, resolution);
        inverse.settings.m_MacroblockLayout = inverse.layout.wideMacroblock = inverse.layout.fieldCoded = 1;
        inverse.settings.m_Width = inverse.settings.m_Height = 32;
        std::vector<int16_t> words(2 * 32 * 32);
        ASSERT_EQ(inverse.Run({step}, words.data()), kTransformOk);
        // Brings both formats to 8-bit levels: words hold four times the level, while bytes hold
        // it directly at a column reduced with the picture.
        const auto level = [&](int x) {
            return resolution == kFull
                       ? words[x] / 4
                       : reinterpret_cast<const uint8_t*>(words.data())[x / static_cast<int>(resolution)];
        };
        EXPECT_NEAR(level(0), 28, 2);
        EXPECT_NEAR(level(16), 228, 2);
    }
}

TEST(Placement, ResidualsGoToThePictureExceptInTheEightBitReference) {
    for (const Form form : kForms) {
        Inverse inverse(form, kFull);
        inverse.settings.m_MacroblockLayout = inverse.settings.m_SignedOutput = 1;
        inverse.settings.m_Width = inverse.settings.m_Height = 16;
        std::vector<int16_t> picture(2 * 16 * 16, kSentinel);
        ASSERT_EQ(inverse.Run({DcOnly(-80)}, picture.data()), kTransformOk);
        // -80 / 8 is a residual of -10, which kSse8 multiplies by 4 as it does its picture
        // samples.
        EXPECT_EQ(picture[0], form == kSse8 ? -40 : -10) << form.Name();
        // Word 8 starts the second line of a block area, but in a picture it belongs to the
        // neighbouring block, which was not sent.
        EXPECT_EQ(picture[8], form == kReference8 ? -10 : kSentinel) << form.Name();
    }
}

}  // namespace
}  // namespace quarn::transforms
