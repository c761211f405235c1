/*
 * Checks the forward DCT in its reference and SSE2 forms, at 8 and 10 bits, against an exact
 * transform and against stored fingerprints. Create builds an object for a form, and Forward wraps
 * the order of calls around it: settings first, m_Ready among them, then the choice of transform,
 * then the call itself. The tests of table division and of failing calls also drive the object
 * directly. Buffers filled with kSentinel show which words a call left alone.
 */
#include "transforms/forward_dct.h"

#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

std::unique_ptr<CForwardDCT> Create(Form form) {
    return form.bits == 8 ? form.MakeFactory().NewCForwardDCT8Bit() : form.MakeFactory().NewCForwardDCT10Bit();
}

/// In place.
Block Forward(Form form, _zefBool type2, Block block, bool zigZag = true) {
    const auto dct = Create(form);
    // One block per unit and, in the call below, neither types nor tables, so the coefficients
    // come back undivided.
    dct->settings = {.m_ZigZagOutput = zigZag, .m_BlocksPerUnit = 1, .m_Ready = true};
    EXPECT_EQ(dct->SetForwardDCTFunc(type2), kTransformOk);
    // The block is the function's own copy, so overwriting it leaves the caller's samples intact
    // for the comparison with the exact transform.
    EXPECT_EQ(dct->ForwardDCT(block.data(), block.data(), 1, nullptr, nullptr), kTransformOk);
    return block;
}

constexpr _zefBool kType1 = _zefBool::kFalse, kType2 = _zefBool::kTrue;

TEST(ForwardDct, IsWithinOneOfTheExactTransformAndTwinsAgree) {
    const struct {
        int bits;
        _zefBool type;
        uint32_t fingerprint;
    } kCases[] = {{8, kType1, 0x361F4C23}, {8, kType2, 0x50F50C22}, {10, kType1, 0x973D70D2}};
    for (const auto& test : kCases) {
        // One fingerprint covers the blocks of a case in order. It pins the exact coefficients
        // where the comparison below would let a difference of 1 pass.
        Fingerprint fingerprint;
        for (const Block& samples : HardBlocks(test.bits)) {
            const Block scan = Forward({test.bits, true}, test.type, samples);
            ASSERT_EQ(scan, Forward({test.bits, false}, test.type, samples));
            const ExactBlock exact = DctOf(samples);
            // ZigZagOrder88 maps a raster index to its place in the scan: raster 8, the start of
            // the second row, sits at scan position 2.
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR(scan[ZigZagOrder88[i]], exact[i], 1) << test.bits << " bits, at " << i;
            fingerprint.Add(scan);
        }
        EXPECT_EQ(fingerprint.value, test.fingerprint);
    }
}

TEST(ForwardDct, EachClassHasItsOwnOtherOrder) {
    // A ramp from -64 to 48 has a mean of -8, hence a DC of 64 * -8 / 8 = -64. It is antisymmetric
    // about that mean, so just the frequencies 1, 3, 5 and 7 join the DC, and their positions
    // reveal the order.
    const Block across = BlockOf([](int, int x) { return 16 * x - 64; });
    const Block down = BlockOf([](int y, int) { return 16 * y - 64; });
    const Block across10 = ShiftedLeft(across, 2);
    // Without zig-zag, kReference8 under kType1 puts horizontal frequency u at 8 * u and the
    // vertical frequencies 1, 3, 5, 7 at their bit-reversed places 4, 6, 5, 7; under kType2 it
    // keeps raster order. kSse8 writes zig-zag even when the setting is false. kSse10 then leaves
    // its values eight times larger: -2048 against -256.
    const struct {
        Form form;
        _zefBool type;
        bool zigZag;
        Block samples;
        std::array<int, 5> positions, values;
    } kCases[] = {
        {kSse8, kType1, true, across, {0, 1, 6, 15, 28}, {-64, -291, -30, -9, -2}},
        {kSse8, _zefBool::kUnset, true, across, {0, 1, 6, 15, 28}, {-64, -291, -30, -9, -2}},
        {kSse8, kType2, false, across, {0, 1, 6, 15, 28}, {-64, -292, -30, -9, -2}},
        {kReference8, kType1, true, down, {0, 2, 9, 20, 35}, {-64, -292, -30, -9, -2}},
        {kReference8, kType1, false, across, {0, 8, 24, 40, 56}, {-64, -291, -30, -9, -2}},
        {kReference8, kType1, false, down, {0, 4, 6, 5, 7}, {-64, -292, -30, -9, -2}},
        {kReference8, kType2, false, across, {0, 1, 3, 5, 7}, {-64, -292, -30, -9, -2}},
        {kReference10, kType2, false, across10, {0, 1, 3, 5, 7}, {-256, -1166, -122, -36, -9}},
        {kSse10, kType1, false, across10, {0, 1, 3, 5, 7}, {-2048, -9328, -976, -288, -72}},
    };
    for (const auto& test : kCases) {
        Block expected{};
        // The other 59 coefficients must be exactly 0.
        for (int i = 0; i < 5; ++i) expected[test.positions[i]] = test.values[i];
        EXPECT_EQ(Forward(test.form, test.type, test.samples, test.zigZag), expected) << "case " << &test - kCases;
    }
}

TEST(ForwardDct, DividesEachBlockOfAUnitByTheTableOfItsType) {
    std::array<float, 64> luma, other;
    for (int i = 0; i < 64; ++i) {
        luma[i] = 2;  // Every odd coefficient is a tie.
        other[i] = 0.75f + i;
    }
    // A zero divisor must yield INT16_MIN, whatever the sign of the coefficient.
    other[62] = 0;
    // Type 1 takes the first table, 0 and 3 take the second, and the three types repeat for the
    // second unit.
    const uint8_t types[] = {1, 0, 3};
    const std::vector<int16_t> samples = RandomValues<int16_t>(6 * 64, -128, 127, 1);
    // One block more than two units of three fill, to show a write past the end.
    std::vector<int16_t> output(7 * 64, kSentinel);
    const auto dct = Create(kSse8);
    dct->settings = {.m_ZigZagOutput = false, .m_BlocksPerUnit = 3, .m_Ready = true};

    const FDCTStruct tables{luma.data(), other.data()}, onlyLuma{luma.data(), nullptr};
    // Tables without types, types without tables and a missing second table each fail before the
    // first block is written.
    EXPECT_EQ(dct->ForwardDCT(samples.data(), output.data(), 2, nullptr, &tables), kTransformNullPointer);
    EXPECT_EQ(dct->ForwardDCT(samples.data(), output.data(), 2, types, nullptr), kTransformNullPointer);
    EXPECT_EQ(dct->ForwardDCT(samples.data(), output.data(), 2, types, &onlyLuma), kTransformNullPointer);
    EXPECT_EQ(BlockAt(output.data(), 0), Flat(kSentinel));

    ASSERT_EQ(dct->ForwardDCT(samples.data(), output.data(), 2, types, &tables), kTransformOk);
    for (int k = 0; k < 6; ++k) {
        Block expected = Forward(kSse8, kType1, BlockAt(samples.data(), k));
        const std::array<float, 64>& table = k % 3 ? other : luma;
        // The tables follow the output's order, zig-zag here. The already rounded coefficient is
        // divided, and lrint in its default mode rounds halves to even: 3 / 2 and 5 / 2 both give
        // 2.
        for (int i = 0; i < 64; ++i) expected[i] = table[i] == 0 ? INT16_MIN : std::lrint(expected[i] / table[i]);
        EXPECT_EQ(BlockAt(output.data(), k), expected) << "block " << k;
    }
    EXPECT_EQ(BlockAt(output.data(), 6), Flat(kSentinel));
}

TEST(ForwardDct, WritesNothingWhenItFailsOrHasNothingToDo) {
    for (const Form form : kForms) {
        SCOPED_TRACE(form.Name());
        const auto dct = Create(form);
        Block block = Flat(kSentinel);
        // Readiness is checked before the pointers, or this would report a null pointer.
        EXPECT_EQ(dct->ForwardDCT(nullptr, nullptr, 1, nullptr, nullptr), kTransformNotReady);
        // The other settings keep their defaults, and with those the call succeeds without
        // touching the block.
        dct->settings.m_Ready = true;
        EXPECT_EQ(dct->ForwardDCT(block.data(), block.data(), 1, nullptr, nullptr), kTransformOk);
        dct->settings = {.m_ZigZagOutput = false, .m_BlocksPerUnit = 1, .m_Ready = true};
        EXPECT_EQ(dct->ForwardDCT(block.data(), block.data(), 0, nullptr, nullptr), kTransformOk);
        EXPECT_EQ(dct->ForwardDCT(nullptr, block.data(), 1, nullptr, nullptr), kTransformNullPointer);
        EXPECT_EQ(dct->ForwardDCT(block.data(), nullptr, 1, nullptr, nullptr), kTransformNullPointer);
        // The qualified name bypasses virtual dispatch and runs the base class's own version,
        // which accepts the call and writes nothing.
        EXPECT_EQ(dct->CForwardDCT::ForwardDCT(block.data(), block.data(), 1, nullptr, nullptr), kTransformOk);
        EXPECT_EQ(block, Flat(kSentinel));
    }
}

}  // namespace
}  // namespace quarn::transforms
