/*
 * Checks the inverse DCT that also shrinks a block to half or quarter size. The half-size area
 * with both fields is first measured against an exact reduction; HalfWord then reads such areas as
 * the reference from which field selection, quarter size and stretched output are derived. Flat
 * blocks with levels worked out by hand cover weighting, saturation and bytes in a picture. The
 * last tests settle which unusual settings are served and which are refused. Settings, layout and
 * types are put on an Inverse before Area or Run is called, since those calls read them.
 */
#include "transforms/transform_fixtures.h"

namespace quarn::transforms {
namespace {

constexpr DF_Resolution_t kHalf = DF_Resolution_t::kHalf, kQuarter = DF_Resolution_t::kQuarter;
constexpr uint8_t kChromaBlock = 2;
using enum DF_BufferFieldOrder_t;

/// Without the level shift. Luma is taken between two columns, from the four lowest horizontal frequencies.
double ExactValue(const Block& coefficients, bool luma, int line, int column) {
    double sum = 0;
    for (int u = 0; u < (luma ? 4 : 8); ++u) {
        // Chroma is taken at the even column itself, from all eight frequencies. Column 3
        // therefore means 6.5 for luma and 6 for chroma.
        const double across = DctBasis(u, 2 * column + (luma ? 0.5 : 0));
        for (int v = 0; v < 8; ++v) sum += coefficients[8 * v + u] * across * DctBasis(v, line);
    }
    return sum;
}

/// From an area that holds both fields at half resolution.
int HalfWord(const Block& area, int line, int column) { return area[line % 2 * 16 + line / 2 * 4 + column]; }

TEST(ReducedInverse, StaysNearTheExactReductionAtAnyContrast) {
    // Four different values: unlike the 10-bit twins at full size, no two forms agree bit for bit
    // here.
    constexpr uint32_t kFingerprints[] = {0xD83D9245, 0x1EFCAA85, 0x96E5F255, 0xCC5464F5};
    for (const Form& form : kForms) {
        Inverse inverse(form, kHalf);
        Fingerprint fingerprint;
        // 128 and 64 for 8-bit forms, 512 and 16 for 10-bit ones.
        const double middle = 1 << (form.bits - 1), scale = 1 << (14 - form.bits);
        // The largest error over all blocks and both types is judged once for each form, so a
        // single outlier fails the test.
        double worst = 0;
        for (const Block& source : HardBlocks(form.bits)) {
            const Block coefficients = Rounded(DctOf(source));
            for (const uint8_t type : {kLumaBlock, kChromaBlock}) {
                const Block area = inverse.Area(coefficients, type);
                for (int i = 0; i < 32; ++i) {
                    // The exact value can overshoot black or white at sharp edges, so it is
                    // clamped below as the output is.
                    const double exact = middle + ExactValue(coefficients, type == kLumaBlock, i / 4, i % 4);
                    worst = std::max(
                        worst, std::abs(HalfWord(area, i / 4, i % 4) / scale - std::clamp(exact, 0.0, 2 * middle - 1)));
                }
                fingerprint.Add(area);
            }
        }
        // 10-bit luma has only three fraction bits, and its products truncate.
        EXPECT_LT(worst, form.bits == 8 ? 2.5 : 6) << form.Name();
        EXPECT_EQ(fingerprint.value, kFingerprints[&form - kForms]) << form.Name();
    }
}

/// Coefficients whose reduced lines all differ, in transform order, the one order that field-coded blocks always take.
Block Busy(Inverse& inverse) {
    // Busy is called inside the argument of Area, so this setting is in place before Area runs.
    // The fixed seed gives each object the same coefficients.
    inverse.settings.m_ReorderInput = 0;
    return Noise(-60, 60, 7);
}

TEST(ReducedInverse, KeepsTheChosenLinesInTheirWords) {
    struct Source {
        // `lumaPartner` is the line that quarter-size luma averages with `line`; half size and
        // chroma do not use it.
        int line, lumaPartner;
    };
    // Keeping one field drops every other line of a frame-coded block, but a field-coded block
    // belongs to one field as a whole and keeps all eight. At quarter size a frame-coded block
    // pairs neighbouring lines when both fields stay, and lines two apart, from the same field,
    // when one does. Field-coded blocks pair neighbours again, except in kSse8, which pairs 0 with
    // 2. An empty list of forms stands for all of kForms.
    const struct {
        std::vector<Form> forms;
        DF_Resolution_t resolution;
        DF_BufferFieldOrder_t field;
        int fieldCoded;
        std::vector<Source> stored;
    } kCases[] = {
        {{}, kHalf, kProgressiveUpperOnly, 0, {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        {{}, kHalf, kLowerOnly, 0, {{1, 0}, {3, 0}, {5, 0}, {7, 0}}},
        {{}, kHalf, kLowerOnly, 1, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {1, 0}, {3, 0}, {5, 0}, {7, 0}}},
        {{}, kQuarter, {}, 0, {{0, 1}, {4, 5}, {2, 3}, {6, 7}}},
        {{}, kQuarter, kUpperOnly, 0, {{0, 2}, {4, 6}}},
        {{}, kQuarter, kProgressiveLowerOnly, 0, {{1, 3}, {5, 7}}},
        {{kReference8, kReference10}, kQuarter, kUpperOnly, 1, {{0, 1}, {4, 5}, {2, 3}, {6, 7}}},
        {{kSse10}, kQuarter, kUpperOnly, 1, {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
        {{kSse8}, kQuarter, kUpperOnly, 1, {{0, 2}, {1, 3}, {4, 6}, {5, 7}}},
    };
    for (const auto& test : kCases) {
        for (const Form form : test.forms.empty() ? std::span<const Form>(kForms) : std::span(test.forms)) {
            for (const uint8_t type : {kLumaBlock, kChromaBlock}) {
                // `whole` stays at half size with the default field setting and frame coding, and
                // supplies the words from which the expected area is built.
                Inverse whole(form, kHalf), inverse(form, test.resolution);
                const Block half = whole.Area(Busy(whole), type);
                // A value-initialised field in the table means that the default stays in force.
                if (test.field != DF_BufferFieldOrder_t{}) inverse.KeepField(test.field);
                inverse.layout.fieldCoded = test.fieldCoded;

                // Quarter-size chroma is not averaged: it takes columns 0 and 2 of one half-size
                // line.
                const auto quarterWord = [&](Source from, int x) {
                    if (type != kLumaBlock) return HalfWord(half, from.line, 2 * x);
                    const auto pair = [&](int column) {
                        return HalfWord(half, from.line, column) + HalfWord(half, from.lumaPartner, column);
                    };
                    // Luma is the plain mean of four words, two columns on two lines, with the
                    // fraction dropped.
                    if (form != kSse8 || !test.fieldCoded) return (pair(2 * x) + pair(2 * x + 1)) / 4;
                    // Field-coded kSse8 works on levels and rounds up at each of its averages.
                    // Column pairs that sum to 201 and 207 give 101 and 104, and those give 103,
                    // where the plain mean of the four is 102.
                    return ((pair(2 * x) / 64 + 1) / 2 + (pair(2 * x + 1) / 64 + 1) / 2 + 1) / 2 * 64;
                };
                // Words that no stored line claims must keep the sentinel.
                Block expected = Flat(kSentinel);
                for (size_t i = 0; i < test.stored.size(); ++i) {
                    if (test.resolution == kHalf) {
                        for (int x = 0; x < 4; ++x) expected[4 * i + x] = HalfWord(half, test.stored[i].line, x);
                        continue;
                    }
                    // Two stored lines share a row of eight words: the first two start at words 0
                    // and 2 with their padding at 4 and 6, and the next two follow from word 8.
                    int16_t* words = &expected[i / 2 * 8 + i % 2 * 2];
                    for (int x = 0; x < 2; ++x) words[x] = quarterWord(test.stored[i], x);
                    // Chroma padding repeats the first word of its line twice rather than copying
                    // the pair.
                    const bool padsWithZeros = type == kLumaBlock || (form == kSse8 && test.fieldCoded);
                    words[4] = words[5] = padsWithZeros ? int16_t{0} : words[0];
                }
                EXPECT_EQ(inverse.Area(Busy(inverse), type), expected)
                    << "case " << &test - kCases << ", " << form.Name() << ", type " << +type;
            }
        }
    }
}

TEST(ReducedInverse, SignedOutputGoesBackToFullSize) {
    constexpr int kNone = -1;
    using LineOfRow = std::array<int, 8>;
    constexpr LineOfRow kAll = {0, 1, 2, 3, 4, 5, 6, 7},
                        kNothing = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    const Block coefficients = Noise(-30, 30, 3);
    for (const Form form : kForms) {
        // The 8-bit forms leave the lower field on its own rows, while the 10-bit ones move it up
        // to the even rows.
        const LineOfRow secondField = form.bits == 8 ? LineOfRow{kNone, 1, kNone, 3, kNone, 5, kNone, 7}
                                                     : LineOfRow{1, kNone, 3, kNone, 5, kNone, 7, kNone};
        // With both fields kept, stretched luma is not written at all, whereas chroma fills all
        // eight rows.
        const struct {
            uint8_t type;
            DF_BufferFieldOrder_t field;
            LineOfRow lines;
        } kCases[] = {{kChromaBlock, kInterleavedUpper, kAll},
                      {kLumaBlock, kInterleavedUpper, kNothing},
                      {kLumaBlock, kUpperOnly, {0, kNone, 2, kNone, 4, kNone, 6, kNone}},
                      {kLumaBlock, kLowerOnly, secondField}};
        for (const auto& test : kCases) {
            SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases));
            Inverse whole(form, kHalf), inverse(form, kHalf);
            inverse.KeepField(test.field);
            inverse.settings.m_SignedOutput = 1;
            // `whole` keeps unsigned output, so its words carry the middle level and the scale
            // that are taken off below.
            const Block half = whole.Area(coefficients, test.type), area = inverse.Area(coefficients, test.type);
            // This luma has a rounding of its own.
            const int tolerance = form == kReference8 && test.type == kLumaBlock ? 1 : 0;
            for (int i = 0; i < 64; ++i) {
                const int line = test.lines[i / 8];
                // Each half-size word covers two columns of the stretched block.
                const int word = line == kNone ? kSentinel : HalfWord(half, line, i % 8 / 2);
                // kSse8 leaves the scaled sample as it is, and the other forms turn it back into a
                // residual: in eight bits 12288 becomes (12288 - 8192) >> 6 = 64.
                const bool asWord = line == kNone || form == kSse8;
                ASSERT_NEAR(area[i], asWord ? word : (word - 8192) >> (14 - form.bits), tolerance) << "at " << i;
            }
        }
    }
}

TEST(ReducedInverse, StretchedQuarterLumaIsAveragedBeforeWhiteClipsIt) {
    Inverse inverse(kSse8, kQuarter);
    inverse.KeepField(kLowerOnly);
    inverse.settings.m_SignedOutput = 1;
    // Lines 1 and 3 average 240 on the left and 140 on the right, lines 5 and 7 likewise.
    const Block source = BlockOf([](int y, int x) { return (x < 4 ? 112 : 12) + (y % 4 == 1 ? 60 : -60); });
    const Block area = inverse.Area(Rounded(DctOf(source)));
    for (int i = 0; i < 64; ++i) {
        const int expected = i / 8 % 4 != 1 ? kSentinel : (i % 8 < 4 ? 240 : 140) * 64;
        // On the left the two lines are at 128 + 172 = 300 and at 180. Averaged first they give
        // 240; clipped to 255 first they would give about 217, far outside the tolerance of 5
        // levels.
        EXPECT_NEAR(area[i], expected, 5 * 64) << "at " << i;
    }
}

const std::vector<Form> k8Bit = {kReference8, kSse8}, k10Bit = {kReference10, kSse10};

/// A block of a DC alone, weighted by `weight` unless that is 0.
struct FlatInput {
    int dc;
    int weight = 0;
    int isSigned = 0;
};

Block AreaOf(Form form, uint8_t type, const FlatInput& input) {
    Inverse inverse(form, kHalf);
    const Block weights = Flat(input.weight);
    if (input.weight) inverse.UseWeights(weights, weights);
    // Without weights, a DC of 512 still means 64 levels here. At full size kSse8 reads unscaled
    // input differently and takes 1024 as 8 levels.
    inverse.settings.m_ScaleInput = 0;
    inverse.settings.m_SignedOutput = input.isSigned;
    return inverse.Area(DcOnly(input.dc), type);
}

// Half resolution keeps both fields, the first field's lines first: 8-bit levels times 64 and 10-bit ones times 16 in
// the first 32 words. Stretched output fills all 64.
TEST(ReducedInverse, FlatBlocksTakeTheLevelOfTheirDc) {
    // A run of equal words.
    struct Repeat {
        int count, value;
    };
    const std::vector<uint8_t> kBoth = {kLumaBlock, kChromaBlock};
    const struct {
        std::vector<Form> forms;
        std::vector<uint8_t> types;
        FlatInput input;
        std::vector<Repeat> repeats;
    } kCases[] = {
        // 512 / 8 = 64 levels above the middle.
        {k8Bit, kBoth, {512}, {{32, 192 * 64}}},
        // Half a level above the middle, which the reference rounds down in the second field.
        {{kSse8}, {kLumaBlock}, {4}, {{32, 129 * 64}}},
        {{kReference8}, {kLumaBlock}, {4}, {{16, 129 * 64}, {16, 128 * 64}}},
        // Stretched chroma: the reference writes residual levels, the SSE2 class levels times 64.
        {{kReference8}, {kChromaBlock}, {512, 0, 1}, {{64, 64}}},
        {{kSse8}, {kChromaBlock}, {512, 0, 1}, {{64, 192 * 64}}},
        // 512 + 100 / 8 = 524.5, rounded up.
        {k10Bit, kBoth, {100}, {{32, 525 * 16}}},
        {k10Bit, {kChromaBlock}, {-4000, 0, 1}, {{64, -500}}},
        // 100000 saturates at 32767, which is white, not the dark level that the low 16 bits would give.
        {k10Bit, kBoth, {1000, 100}, {{32, 1023 * 16}}},
    };
    for (const auto& test : kCases) {
        for (const Form form : test.forms) {
            for (const uint8_t type : test.types) {
                SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases) + ", type " +
                             std::to_string(type));
                std::vector<int16_t> expected;
                for (const Repeat& repeat : test.repeats) expected.insert(expected.end(), repeat.count, repeat.value);
                const Block area = AreaOf(form, type, test.input);
                // The comparison stops after the listed words, so the last 32 go unchecked in the
                // unsigned cases.
                EXPECT_EQ(std::vector(area.begin(), area.begin() + expected.size()), expected);
            }
        }
    }
}

TEST(ReducedInverse, EightBitWeightingWrapsInTheReferenceAndSaturatesInSse2) {
    // 20000 times 2 is 40000: -25536 in 16 bits, or 32767 saturated, which is far above white.
    EXPECT_EQ(AreaOf(kReference8, kLumaBlock, {20000, 2}), AreaOf(kReference8, kLumaBlock, {-25536}));
    // The two classes end at opposite extremes: 32767 is clamped to white, while -25536 lies far
    // below black.
    const Block white = AreaOf(kSse8, kLumaBlock, {20000, 2});
    EXPECT_EQ(std::vector(white.begin(), white.begin() + 32), std::vector<int16_t>(32, 255 * 64));
}

// One field of a flat block, as bytes: 10-bit levels lose their two low bits.
TEST(ReducedInverse, FlatBlocksFillTheirPartOfThePicture) {
    constexpr int kWidth = 32, kHeight = 16;
    constexpr uint8_t kUntouched = 0x5A;
    // 512 / 8 + 128 = 192, and 525 / 4 is 131 in whole numbers.
    const struct {
        std::vector<Form> forms;
        int dc, level;
    } kCases[] = {{k8Bit, 512, 192}, {k10Bit, 100, 525 / 4}};
    for (const auto& test : kCases) {
        for (const Form form : test.forms) {
            for (const DF_Resolution_t resolution : {kHalf, kQuarter}) {
                for (const uint8_t type : {kLumaBlock, kChromaBlock}) {
                    SCOPED_TRACE(form.Name() + (resolution == kHalf ? ", half" : ", quarter") + ", type " +
                                 std::to_string(type));
                    Inverse inverse(form, resolution);
                    inverse.KeepField(kUpperOnly);
                    inverse.settings.m_MacroblockLayout = 1;
                    inverse.settings.m_Width = kWidth;
                    inverse.settings.m_Height = kHeight;
                    inverse.types[0] = type;
                    std::vector<uint8_t> picture(2 * kWidth * kHeight, kUntouched), expected = picture;
                    // One field: four lines of four bytes at half resolution, two of two at quarter.
                    const int across = static_cast<int>(resolution), width = 8 / across, lines = width;
                    // The type sets the pitch but not the origin: block 0 starts at the first byte
                    // of the picture even when it is typed as chroma, with its lines half as far
                    // apart.
                    const int pitch = kWidth / across / (type == kLumaBlock ? 1 : 2);
                    for (int y = 0; y < lines; ++y) {
                        std::fill_n(expected.begin() + y * pitch, width, test.level);
                    }
                    ASSERT_EQ(inverse.Run({DcOnly(test.dc)}, picture.data()), kTransformOk);
                    EXPECT_EQ(picture, expected);
                }
            }
        }
    }
}

TEST(ReducedInverse, OtherResolutionsMeanQuarterExceptForFieldCodedLuma) {
    Inverse quarter(kSse8, kQuarter), other(kSse8, DF_Resolution_t{8});
    const Block coefficients = Noise(-60, 60, 5);
    EXPECT_EQ(other.Area(coefficients), quarter.Area(coefficients));
    // Field coding has no such fallback for luma: with this resolution the area is left untouched.
    other.layout.fieldCoded = 1;
    EXPECT_EQ(other.Area(coefficients), Flat(kSentinel));
}

TEST(ReducedInverse, RefusesSettingsThatItDoesNotServe) {
    const std::vector<Form> all(std::begin(kForms), std::end(kForms)), tenBit = {kReference10, kSse10};
    // Static, so that the lambdas below can name it without a capture; with a capture they would
    // not convert to function pointers.
    static const Block kWeights = Flat(1);
    // `refusing` lists the forms that must return kTransformNotReady after the change; an empty
    // list means that each form accepts it. kProgressive is served once the block is field-coded.
    // A scale of 2 is refused just by weighted kSse8 without zig-zag input. Reduced 10-bit
    // pictures need a single field and frame coding. Switching a half-size object to full
    // resolution is refused by kReference8 alone.
    const struct {
        std::vector<Form> refusing;
        void (*change)(Inverse&);
    } kCases[] = {
        {all, [](Inverse& i) { i.KeepField(kProgressive); }},
        {{}, [](Inverse& i) { i.KeepField(kProgressive), i.layout.fieldCoded = 1; }},
        {all, [](Inverse& i) { i.settings.m_ApplyWeights = 2; }},
        {all, [](Inverse& i) { i.settings.m_MacroblockLayout = 2; }},
        {{}, [](Inverse& i) { i.settings.m_ScaleInput = 2; }},
        {{kSse8}, [](Inverse& i) { i.UseWeights(kWeights, kWeights), i.settings.m_ScaleInput = 2; }},
        {{},
         [](Inverse& i) {
             i.UseWeights(kWeights, kWeights), i.settings.m_ScaleInput = 2, i.settings.m_ZigZagInput = 1;
         }},
        {tenBit, [](Inverse& i) { i.settings.m_MacroblockLayout = 1; }},
        {tenBit, [](Inverse& i) { i.KeepField(kUpperOnly), i.settings.m_MacroblockLayout = i.layout.fieldCoded = 1; }},
        {{kReference8}, [](Inverse& i) { i.settings.m_Resolution = DF_Resolution_t::kFull; }},
    };
    for (const auto& test : kCases) {
        for (const Form form : kForms) {
            SCOPED_TRACE(form.Name() + ", case " + std::to_string(&test - kCases));
            Inverse inverse(form, kHalf);
            // For the cases that write a picture. A half-size block with both fields then spans 8
            // lines at a pitch of 8 bytes, which fits into the 128 bytes of `output`.
            inverse.settings.m_Width = inverse.settings.m_Height = 16;
            test.change(inverse);
            const bool refuses = std::ranges::count(test.refusing, form) != 0;
            Block output = Flat(kSentinel);
            EXPECT_EQ(inverse.Run({Block{}}, output.data()), refuses ? kTransformNotReady : kTransformOk);
            // Checks both directions: a refused call writes nothing, and an accepted one must have
            // written something.
            EXPECT_EQ(output == Flat(kSentinel), refuses);
        }
    }
}

}  // namespace
}  // namespace quarn::transforms
