#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

constexpr DF_Resolution_t kFull = DF_Resolution_t::kFull;

TEST(FullInverse, UndoesTheExactTransform) {
    constexpr uint32_t kFingerprints[] = {0x2FBECD60, 0x6B0022D2, 0x7A2507B2, 0x7A2507B2};
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.Name());
        Inverse inverse(form, kFull);
        Fingerprint fingerprint;
        for (const Block& source : HardBlocks(form.bits)) {
            const Block coefficients = Rounded(DctOf(source));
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
    const struct {
        Form form;
        int isSigned, dc;
        std::array<int, 8> lines;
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

TEST(FullInverse, MismatchControlTouchesOnlyEvenSums) {
    Inverse plain(kSse8, kFull), controlled(kSse8, kFull);
    controlled.settings.m_MismatchControl = 1;
    // A DC that leaves every sample on the edge between two levels, where the least change shows.
    const Block even = DcOnly(4);
    Block odd = even;
    odd[63] = 1;
    ASSERT_NE(plain.Area(even), plain.Area(odd));
    EXPECT_EQ(controlled.Area(even), plain.Area(odd));
    EXPECT_EQ(controlled.Area(odd), plain.Area(odd));
}

TEST(FullInverse, OnlySse2ClassesSkipBlocksAndByTheirOwnPeriod) {
    for (const Form form : kForms) {
        for (const uint32_t period : {0, 3}) {
            Inverse inverse(form, kFull);
            inverse.types[1] = kSkippedBlock;
            inverse.settings.m_BlockTypeCount = period;
            std::vector<int16_t> areas(10 * 64, kSentinel);
            ASSERT_EQ(inverse.Run(std::vector<Block>(10), areas.data()), kTransformOk);
            for (uint32_t k = 0; k < 10; ++k) {
                const bool skipped = form.sse2 && k % (period ? period : 8) == 1;
                EXPECT_EQ(BlockAt(areas.data(), k), Flat(skipped ? kSentinel : 8192)) << form.Name() << ", block " << k;
            }
        }
    }
}

}  // namespace
}  // namespace quarn::transforms
