/*
 * Checks the full-size inverse DCT: accuracy against an exact transform, agreement of the 10-bit
 * forms, clamping and rounding, mismatch control and block skipping. Each test builds an Inverse
 * for a form, changes its public settings, then calls Area for one block or Run for several blocks
 * or a picture. Settings persist in the object between calls, so a test that needs two modes
 * switches them before each call or builds two objects. In a block area, unsigned output carries
 * levels shifted up to a common 14-bit scale, while signed output carries residuals around 0.
 */
#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

constexpr DF_Resolution_t kFull = DF_Resolution_t::kFull;

TEST(FullInverse, UndoesTheExactTransform) {
    constexpr uint32_t kFingerprints[] = {0x2FBECD60, 0x6B0022D2, 0x7A2507B2, 0x7A2507B2};
    // Taken by reference because &form - kForms below finds the fingerprint; a copy would have no
    // place in the array.
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.Name());
        Inverse inverse(form, kFull);
        Fingerprint fingerprint;
        for (const Block& source : HardBlocks(form.bits)) {
            const Block coefficients = Rounded(DctOf(source));
            // Samples are raised by the middle level and shifted left by 14 - bits: an 8-bit
            // source of 10 is stored as (10 + 128) * 64 = 8832. The check below undoes both steps.
            inverse.settings.m_SignedOutput = 0;
            const Block samples = inverse.Area(coefficients);
            inverse.settings.m_SignedOutput = 1;
            const Block residuals = inverse.Area(coefficients);
            for (int i = 0; i < 64; ++i) {
                ASSERT_NEAR((samples[i] >> (14 - form.bits)) - (1 << (form.bits - 1)), source[i], 1) << "at " << i;
                ASSERT_NEAR(residuals[i], source[i], 1) << "at " << i;
            }
            fingerprint.Add(samples);
            fingerprint.Add(residuals);
        }
        EXPECT_EQ(fingerprint.value, kFingerprints[&form - kForms]);
    }
}

TEST(FullInverse, TenBitTwinsAgree) {
    Inverse reference(kReference10, kFull), sse2(kSse10, kFull);
    for (const Block& source : HardBlocks(10)) {
        const Block coefficients = Rounded(DctOf(source));
        ASSERT_EQ(reference.Area(coefficients), sse2.Area(coefficients));
    }
}

TEST(FullInverse, ClampsSamplesButNotResidualsAndRoundsByLine) {
    // The level is dc / 8 above the middle. 1100 means 137.5 and is clamped to 255; -5000 in ten
    // bits is clamped to 0. A residual of -1100 passes through kReference10, but kSse8 limits
    // -2000 / 8 = -250 to -128. A DC of 4 is half a level, rounded up on even lines and down on
    // odd ones.
    const struct {
        Form form;
        int isSigned, dc;
        std::array<int, 8> lines;
        // 64 for 8-bit samples, 16 for 10-bit ones and 1 for residuals.
        int scale;
    } kCases[] = {
        {kReference8, 0, 4, {129, 128, 129, 128, 129, 128, 129, 128}, 64},
        {kReference8, 0, 1100, {255, 255, 255, 255, 255, 255, 255, 255}, 64},
        {kSse8, 1, -2000, {-128, -128, -128, -128, -128, -128, -128, -128}, 1},
        {kSse10, 0, 36, {516, 517, 516, 516, 517, 516, 516, 516}, 16},
        {kSse10, 0, -5000, {}, 16},
        {kReference10, 1, -8800, {-1100, -1100, -1100, -1100, -1100, -1100, -1100, -1100}, 1},
    };
    for (const auto& test : kCases) {
        Inverse inverse(test.form, kFull);
        inverse.settings.m_SignedOutput = test.isSigned;
        EXPECT_EQ(inverse.Area(DcOnly(test.dc)), BlockOf([&](int y, int) { return test.lines[y] * test.scale; }))
            << test.dc;
    }
}

constexpr std::array<int, 8> Everywhere(int word) { return {word, word, word, word, word, word, word, word}; }

/// The top left 8 x 8 words of a 16 x 16 planar picture that one luma block went to.
Block InPicture(Inverse& inverse, const Block& coefficients) {
    // These settings stay changed on the caller's object.
    inverse.settings.m_MacroblockLayout = 1;
    inverse.settings.m_Width = inverse.settings.m_Height = 16;
    // 256 words of luma and as many again for two chroma planes of half its width.
    std::vector<int16_t> picture(2 * 16 * 16);
    EXPECT_EQ(inverse.Run({coefficients}, picture.data()), kTransformOk);
    return BlockOf([&](int y, int x) { return picture[16 * y + x]; });
}

// A DC of d alone is a level of d / 8 above the middle, rounded by line. Block areas hold 8-bit levels times 64 and
// 10-bit ones times 16, a picture 10-bit levels; residuals are written as they are.
TEST(FullInverse, FlatBlocksTakeTheLevelOfTheirDc) {
    const std::vector<Form> k8Bit = {kReference8, kSse8}, k10Bit = {kReference10, kSse10};
    enum Output { kBlockArea, kPicture };
    // Several cases sit at the ends of a range: 4088 / 8 + 512 = 1023 reaches 10-bit white exactly
    // and -4096 reaches black, while 1024 in eight bits asks for 256 and is clamped to 255.
    const struct {
        std::vector<Form> forms;
        int dc;
        // Whole stored words, with the scale already included, unlike the lines of the test above.
        std::array<int, 8> lines;
        int isSigned = 0;
        Output output = kBlockArea;
        int scaleInput = 1;
    } kCases[] = {
        {k8Bit, 8, Everywhere(129 * 64)},
        {k8Bit, 8, Everywhere(129 * 4), 0, kPicture},
        {k8Bit, 4, {129 * 64, 128 * 64, 129 * 64, 128 * 64, 129 * 64, 128 * 64, 129 * 64, 128 * 64}},
        {k8Bit, 1024, Everywhere(255 * 64)},
        {k8Bit, -1024, Everywhere(0)},
        {k8Bit, -1024, Everywhere(-128), 1},
        // Unscaled input already carries four fraction bits: 1024 means 64.
        {{kSse8}, 1024, Everywhere(136 * 64), 0, kBlockArea, 0},
        {k10Bit, 1024, Everywhere(640 * 16)},
        {k10Bit, 1024, Everywhere(640), 0, kPicture},
        {k10Bit, -4096, Everywhere(0)},
        {k10Bit, 4088, Everywhere(1023 * 16)},
        {k10Bit, -8192, Everywhere(-1024), 1},
        // 4.5 levels above the middle: lines 1 and 4 round the half up, the others down.
        {k10Bit, 36, {516 * 16, 517 * 16, 516 * 16, 516 * 16, 517 * 16, 516 * 16, 516 * 16, 516 * 16}},
        {k10Bit, 36, {4, 5, 4, 4, 5, 4, 4, 4}, 1},
    };
    for (const auto& test : kCases) {
        for (const Form form : test.forms) {
            SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases));
            Inverse inverse(form, kFull);
            inverse.settings.m_SignedOutput = test.isSigned;
            inverse.settings.m_ScaleInput = test.scaleInput;
            const Block words =
                test.output == kPicture ? InPicture(inverse, DcOnly(test.dc)) : inverse.Area(DcOnly(test.dc));
            EXPECT_EQ(words, BlockOf([&](int y, int) { return test.lines[y]; }));
        }
    }
}

TEST(FullInverse, MismatchControlTouchesOnlyEvenSums) {
    // When the coefficients add up to an even number, mismatch control flips the lowest bit of the
    // last one. The sum 4 is even, so coefficient 63 goes from 0 to 1; the sum 5 is odd, so that
    // block stays as it is.
    Inverse plain(kSse8, kFull), controlled(kSse8, kFull);
    controlled.settings.m_MismatchControl = 1;
    // A DC that leaves every sample on the edge between two levels, where the least change shows.
    const Block even = DcOnly(4);
    Block odd = even;
    odd[63] = 1;
    // If the two inputs gave the same samples, the comparisons below would prove nothing.
    ASSERT_NE(plain.Area(even), plain.Area(odd));
    EXPECT_EQ(controlled.Area(even), plain.Area(odd));
    EXPECT_EQ(controlled.Area(odd), plain.Area(odd));
}

TEST(FullInverse, OnlySse2ClassesSkipBlocksAndByTheirOwnPeriod) {
    for (const Form form : kForms) {
        for (const uint32_t period : {0, 3}) {
            Inverse inverse(form, kFull);
            inverse.types[1] = kSkippedBlock;
            // A period of 0 stands for eight types, so blocks 1 and 9 are of the skipped type;
            // with 3, blocks 1, 4 and 7 are.
            inverse.settings.m_BlockTypeCount = period;
            std::vector<int16_t> areas(10 * 64, kSentinel);
            ASSERT_EQ(inverse.Run(std::vector<Block>(10), areas.data()), kTransformOk);
            for (uint32_t k = 0; k < 10; ++k) {
                const bool skipped = form.sse2 && k % (period ? period : 8) == 1;
                // A zero block gives the middle level, and 128 * 64 and 512 * 16 are both 8192.
                // The reference forms write it for the skipped type too.
                EXPECT_EQ(BlockAt(areas.data(), k), Flat(skipped ? kSentinel : 8192)) << form.Name() << ", block " << k;
            }
        }
    }
}

}  // namespace
}  // namespace quarn::transforms
