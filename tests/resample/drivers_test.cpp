/*
 * Runs bands of three-plane pictures through two implementations of the resampler, a reference and
 * an SSE2 one, and expects the same rows from both except where a table lists separate results. A
 * recording formatter catches the rows and the addresses they were meant for. Draft rows are
 * checked against a model written out here, quality rows against the reference's own line sampler
 * called directly. Further tests cover result codes, row placement for each field order, and
 * finally whole host pictures written by real formatters.
 */
#include "resample/draft_poly_line.h"
#include "resample/resample_fixtures.h"

namespace quarn {
namespace {

using enum DF_BufferFieldOrder_t;
using enum DF_FilterType_t;
using enum DF_Resolution_t;
using enum ResampleComponent;
using testing::Each;

constexpr int kLines = 4;

/// Resamples the lines from the second on.
template <class Sample>
auto Record(bool reference, const ICodecResampleData_t& params, Planes<Sample> src) {
    RecordingFormatter<Sample> formatter(params.outWidth);
    std::vector<uint8_t> picture(1 << 16);
    const FilterStruct band = {.firstLine = 1, .lineCount = kLines - 1, .outBase = picture.data()};
    EXPECT_EQ(Configured(reference, params)->Resample(src.data(), nullptr, &formatter, &band), 0);
    std::vector<std::array<Line, 3>> rows(kLines);
    for (int line = 1; line < kLines; ++line) rows[line] = formatter.calls.at(line - 1).rows;
    return rows;
}

// Gives the driver both planes and a formatter to write to, so that the result depends on the
// parameters and not on a missing destination.
int ResultOf(bool reference, const ICodecResampleData_t& params) {
    // A width of 1 is among the refused cases, and the planes are then made two samples wide.
    Planes<int16_t> src(std::max(params.inWidth, 2), params.lines, 0, 255);
    // Room for the widest accepted case: four lines of 57600 luma samples and as many chroma
    // samples take 460800 of the 524288 elements.
    std::vector<int16_t> dst(1 << 19);
    RecordingFormatter<uint8_t> formatter(0);
    const FilterStruct band = {.lineCount = 1, .outBase = reinterpret_cast<uint8_t*>(dst.data())};
    return Configured(reference, params)->Resample(src.data(), dst.data(), &formatter, &band);
}

// Draft

ICodecResampleData_t Draft(DF_FilterType_t type, DF_Resolution_t resolution, int width) {
    // Each group of up - 1 samples becomes up samples. Multiplying before dividing keeps the width
    // exact: 720 * 4 / 3 is 960, and 640 * 3 / 2 is 960 too.
    const int up = type == k1280To1920 ? 3 : 4;
    return {.inWidth = width,
            .lines = kLines,
            .resolution = resolution,
            .filterType = type,
            .outWidth = width * up / (up - 1),
            .draftUp = up,
            .draftDown = up - 1,
            .draftDivisor = 2048,
            .draftTaps = 8};
}

// Computes a draft line directly from the taps, without the delay line and running phase that the
// filter carries along. Each group of three samples gives four, or each group of two gives three.
Line DraftModel(const Line& line, int up) {
    struct Phase {
        int centre;
        Line taps;
    };
    // The taps of the first two phases mirror each other, as do those of the last two. Their sums
    // are 2049 and 2048, close enough to the divisor that a flat line keeps its level.
    const std::vector<Phase> fourPhases = {{0, {18, -72, 87, 1667, 478, -157, 28}},
                                           {1, {28, -157, 478, 1667, 87, -72, 18}},
                                           {2, {26, -203, 960, 1402, -141, -5, 9}},
                                           {2, {9, -5, -141, 1402, 960, -203, 26}}};
    // Two mirrored phases and a symmetric one, with sums of 2047, 2047 and 2048.
    const std::vector<Phase> threePhases = {{0, {26, -198, 876, 1460, -114, -13, 10}},
                                            {0, {10, -13, -114, 1460, 876, -198, 26}},
                                            {1, {22, -112, 263, 1702, 263, -112, 22}}};
    Line out;
    for (int group = 0; group < std::ssize(line); group += up - 1) {
        for (const Phase& phase : up == 4 ? fourPhases : threePhases) {
            // The fourth tap falls on the phase's centre, hence the 3. Adding 1024 rounds to
            // nearest. Division truncates towards zero, which makes no difference for negative
            // sums, as they are clamped to 0 anyway.
            out.push_back(std::clamp((SumAt(line, group + phase.centre - 3, phase.taps) + 1024) / 2048, 0, 255));
        }
    }
    return out;
}

TEST(DraftDriver, BothClassesGiveTheModelAtTheSixWideningsAndKeepFlatLinesFlat) {
    for (const ICodecResampleData_t& params :
         {Draft(k960To1280, kHalf, 720), Draft(k960To1280, kQuarter, 360), Draft(k480To640, kHalf, 480),
          Draft(k480To640, kQuarter, 240), Draft(k1280To1920, kHalf, 640), Draft(k1280To1920, kQuarter, 320)}) {
        SCOPED_TRACE(params.inWidth);
        const Planes<uint8_t> src(params.inWidth, kLines, 0, 255);
        ForBothTwins([&](bool reference) {
            const auto rows = Record(reference, params, src);
            // Flat lines show whether rounding absorbs tap sums that miss 2048 by one: (254 * 2049
            // + 1024) / 2048 and (254 * 2047 + 1024) / 2048 are both 254.
            const auto flat = Record(reference, params, Planes<uint8_t>(params.inWidth, kLines, 254, 254));
            for (int plane = 0; plane < 3; ++plane) {
                EXPECT_THAT(flat[1][plane], Each(254));
                for (int line = 1; line < kLines; ++line) {
                    EXPECT_EQ(rows[line][plane], DraftModel(src.Row(plane, line), params.draftUp));
                }
            }
        });
    }
}

TEST(DraftDriver, RefusesWhatItCannotFilterOrWrite) {
    using Params = ICodecResampleData_t;
    // A result of 0 means success and 3 a refusal. The SSE2 class accepts changed ratios, taps and
    // divisors that the reference refuses; the last three cases are refused by both.
    const struct {
        void (*change)(Params&);
        int reference;
        int sse2;
    } cases[] = {
        {[](Params& p) { p.filterType = k320To1280; }, 3, 0},
        {[](Params& p) { p.filterType = k1280To1920; }, 3, 0},
        {[](Params& p) { p.draftTaps = 9; }, 3, 0},
        {[](Params& p) { p.draftUp = 5; }, 3, 0},
        {[](Params& p) { p.draftUp = 0; }, 3, 0},
        {[](Params& p) { p.draftDown = 0; }, 3, 0},
        {[](Params& p) { p.draftDown = INT32_MAX; }, 3, 0},
        {[](Params& p) { p.draftDivisor = 0; }, 3, 0},
        {[](Params& p) { p.draftDown = 1; }, 3, 0},
        {[](Params& p) { p.inWidth = 1464; }, 0, 0},
        {[](Params& p) { p.inWidth = 1466; }, 3, 0},
        {[](Params& p) { p.inWidth = 1; }, 3, 3},
        {[](Params& p) { p.outWidth = 1954; }, 3, 3},
        {[](Params& p) { p.componentType = DF_ComponentType_t::k10Bit2_8; }, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Params params = Draft(k960To1280, kHalf, 720);
        // The change comes after Draft has derived the other fields, so they keep their values: an
        // inWidth of 1464 still goes with an outWidth of 960.
        c.change(params);
        EXPECT_EQ(ResultOf(true, params), c.reference);
        EXPECT_EQ(ResultOf(false, params), c.sse2);
    }
}

// With a step of 2 the input samples are 10 and 21, and 99 is passed over. The two phases give a
// sample itself and the mean of two neighbours: 4, (4 + 10) / 2 = 7, 10, (10 + 21) / 2 rounded to
// 16, 21, and then 21 again because the input has run out. The zeros between the outputs must
// stay.
TEST(DraftFilter, StepsThroughInterleavedSamplesAndRepeatsTheLast) {
    CBaseDraftPolyLine draft;
    const ICodecResampleData_t params = {.filterType = k960To1280, .draftTaps = 2};
    draft.SetResamplerParameters(&params);
    const std::vector<uint8_t> in = {10, 99, 21};
    const int16_t linear[] = {0, 2, 1, 1};
    std::vector<uint8_t> out(12);
    std::array<int16_t, 2> delayLine = {4, 0};
    const uint8_t* src = in.data();
    uint8_t* dst = out.data();
    int phase = 2, remaining = 2, produced = 0;
    for (int i = 0; i < 3; ++i) {
        // Position, phase and counts carry over from call to call. Each call adds two outputs and
        // takes one input, and the repeated sample counts too, so remaining goes from 2 to -1.
        draft.PolyphaseFilter(delayLine.data(), 2, 1, &phase, &remaining, 2, &src, &dst, 2, linear, 2, &produced);
    }
    EXPECT_EQ(out, (std::vector<uint8_t>{4, 0, 7, 0, 10, 0, 16, 0, 21, 0, 21, 0}));
    EXPECT_EQ(produced, 6);
    EXPECT_EQ(remaining, -1);
}

TEST(DraftFilter, FourTapsNarrowLumaAndInterleavedChroma) {
    for (const int step : {1, 2}) {
        // Luma takes all 1440 bytes. Chroma takes every second one of 1439, which makes 720
        // samples and ends on a sample of its own component.
        const auto in = RandomValues<uint8_t>(1441 - step, 0, 255, 4);
        Line line;
        for (size_t i = 0; i < in.size(); i += step) line.push_back(in[i]);
        std::vector<uint8_t> expected;
        for (int i = 0; i < std::ssize(line); i += 3) {
            // Three samples give two. No clamp is needed, since the weights are positive and add
            // up to 2048, so 255 stays 255. The second output reaches one sample into the next
            // group.
            expected.push_back((SumAt(line, i, {498, 1499, 51}) + 1024) / 2048);
            expected.push_back((SumAt(line, i + 1, {51, 1499, 498}) + 1024) / 2048);
        }
        // Chroma is read interleaved but written closely packed: 720 samples give 480.
        std::vector<uint8_t> out(960 / step);
        COptiDraftPolyLine().PolyPhaseDownSampler_3To2_FourTap(reinterpret_cast<const int16_t*>(in.data()),
                                                               reinterpret_cast<int16_t*>(out.data()),
                                                               step == 1 ? kLuma : kCb, nullptr, {});
        EXPECT_EQ(out, expected);
    }
}

// Quality

ICodecResampleData_t Quality(ResampleDirection direction, DF_FilterType_t type, int inWidth, int outWidth) {
    // Both widths are passed in, as some ratios here are not exact: 26 to 34 is not quite 3 to 4,
    // and 26 samples do not fill whole groups of three.
    return {.direction = direction, .inWidth = inWidth, .lines = kLines, .filterType = type, .outWidth = outWidth};
}

/// What the reference sampler makes of one line of a plane, cut to the width.
Line Sampled(const ICodecResampleData_t& params, const FILTERBANK& bank, const Planes<int16_t>& src, int plane,
             int line) {
    const Line row = src.Row(plane, line);
    std::vector<int16_t> in(row.begin(), row.end());
    // Four times the input is enough for the widest ratio, 320 to 1280, and leaves room for a last
    // group that runs past the width.
    std::vector<int16_t> out(4 * in.size());
    const bool up = params.direction == ResampleDirection::kUp;
    const auto sampler = up ? &CResampler::PolyPhaseUpSampler : &CResampler::PolyPhaseDownSampler;
    (*Configured(true, params).*sampler)(in.data(), out.data(), plane == 0 ? kLuma : kCb, &bank, params.filterType);
    // Chroma lines are half as long as luma lines.
    return {out.begin(), out.begin() + (plane == 0 ? params.outWidth : params.outWidth / 2)};
}

// One pair of widths used in both directions: `post` is the filter bank for widening from narrow
// to wide, `pre` the one for narrowing back.
struct Ratio {
    DF_FilterType_t type;
    int narrow;
    int wide;
    const FILTERBANK& post;
    const FILTERBANK& pre;
};

// In the last two the last group of a line reaches beyond the width.
const Ratio kRatios[] = {
    {k960To1280, 960, 1280, CResampler::m_PostFilter720P, CResampler::m_PreFilter720P},
    {k1280To1920, 1280, 1920, CResampler::m_PostFilter1080I[0], CResampler::m_PreFilter1080I[0]},
    {k320To1280, 320, 1280, CResampler::m_PostFilter320_1280P, CResampler::m_PreFilter1280_320P},
    {k480To640, 26, 34, CResampler::m_PostFilter720P, CResampler::m_PreFilter720P},
    {k1280To1920, 22, 32, CResampler::m_PostFilter1080I[0], CResampler::m_PreFilter1080I[0]},
};

TEST(QualityDriver, WidensEachLineOfEachPlane) {
    for (const Ratio& ratio : kRatios) {
        SCOPED_TRACE(ratio.narrow);
        const auto params = Quality(ResampleDirection::kUp, ratio.type, ratio.narrow, ratio.wide);
        const Planes<int16_t> src(ratio.narrow, kLines, -512, 511);
        ForBothTwins([&](bool reference) {
            const auto rows = Record(reference, params, src);
            for (int line = 1; line < kLines; ++line) {
                for (int plane = 0; plane < 3; ++plane) {
                    // Sampled asks the reference whichever twin is under test, so the SSE2 rows
                    // must match it exactly.
                    EXPECT_EQ(rows[line][plane], Sampled(params, ratio.post, src, plane, line));
                }
            }
        });
    }
}

TEST(QualityDriver, NarrowsABandIntoPlanesAndLeavesTheOtherLines) {
    for (const Ratio& ratio : kRatios) {
        SCOPED_TRACE(ratio.narrow);
        const auto params = Quality(ResampleDirection::kDown, ratio.type, ratio.wide, ratio.narrow);
        ForBothTwins([&](bool reference) {
            Planes<int16_t> src(ratio.wide, kLines, -512, 511);
            // 999 lies outside the source's range of -512 to 511 and marks the samples that nobody
            // has written.
            Planes<int16_t> dst(ratio.narrow, kLines, 999, 999);
            const FilterStruct band = {.firstLine = 1, .lineCount = 2};
            // Narrowing delivers planes, so without a destination it gives 1, a different result
            // from the 3 for bad parameters.
            EXPECT_EQ(Configured(reference, params)->Resample(src.data(), nullptr, nullptr, &band), 1);
            ASSERT_EQ(Configured(reference, params)->Resample(src.data(), dst.data(), nullptr, &band), 0);
            for (int plane = 0; plane < 3; ++plane) {
                for (int line : {0, 3}) EXPECT_THAT(dst.Row(plane, line), Each(999));
                for (int line : {1, 2}) EXPECT_EQ(dst.Row(plane, line), Sampled(params, ratio.pre, src, plane, line));
            }
        });
    }
}

// The accepted and refused input widths are two apart, 484 and 486 or 76800 and 76802, which pins
// each limit to an even step. The output width is checked by itself, negative values included.
TEST(QualityDriver, RefusesLinesTooLongForItsBuffers) {
    using enum ResampleDirection;
    ForBothTwins([](bool reference) {
        EXPECT_EQ(ResultOf(reference, Quality(kUp, k320To1280, 484, 1936)), 0);
        EXPECT_EQ(ResultOf(reference, Quality(kUp, k320To1280, 486, 1936)), 3);
        EXPECT_EQ(ResultOf(reference, Quality(kUp, k320To1280, 484, 1942)), 3);
        EXPECT_EQ(ResultOf(reference, Quality(kUp, k320To1280, 484, -2)), 3);
        EXPECT_EQ(ResultOf(reference, Quality(kDown, k960To1280, 76800, 57600)), 0);
        EXPECT_EQ(ResultOf(reference, Quality(kDown, k960To1280, 76802, 57600)), 3);
    });
}

/// The offsets of lines 2 to 5 of eight: of the row, in the 2-bit plane and in the 8-bit plane. They go in two bands,
/// of which the second starts at an odd line.
std::array<Line, 3> Places(bool reference, ICodecResampleData_t params, bool planesApart = false) {
    params.direction = ResampleDirection::kUp;
    params.inWidth = 6;
    params.lines = 8;
    params.filterType = k960To1280;
    params.outWidth = 8;
    Planes<int16_t> src(6, 8, 0, 0);
    std::vector<uint8_t> memory(4000);
    uint8_t* base = memory.data() + 1000;
    uint8_t* twoBitPlane = planesApart ? base + 1000 : nullptr;
    RecordingFormatter<int16_t> formatter(0);
    for (const FilterStruct& band : {FilterStruct{2, 1, twoBitPlane, base}, {3, 3, twoBitPlane, base}}) {
        EXPECT_EQ(Configured(reference, params)->Resample(src.data(), nullptr, &formatter, &band), 0);
    }
    std::array<Line, 3> places;
    for (const auto& call : formatter.calls) {
        places[0].push_back(call.dst - base);
        places[1].push_back(call.request.pTwoBitPlane - base);
        places[2].push_back(call.request.pEightBitPlane - base);
    }
    return places;
}

TEST(QualityDriver, PlacesRowsByFieldOrder) {
    const struct {
        ICodecResampleData_t params;
        Line rows;
        // Defaults to the reference's rows, so a case names these only where the two classes
        // differ.
        Line sse2Rows = rows;
    } cases[] = {
        {{.fieldOrder = kInterleavedLower}, {32, 48, 64, 80}},
        {{.fieldOrder = kSeparateUpperFirst}, {16, 80, 32, 96}},
        {{.fieldGap = 100, .bufferLines = 20, .fieldOrder = kProgressiveLowerFirst}, {180, 16, 196, 32}},
        {{.fieldGap = -1, .bufferLines = 20, .fieldOrder = kSeparateUpperFirst}, {16, 80, 32, 96}, {16, 176, 32, 192}},
        {{.fieldGap = 100, .fieldOrder = kLowerOnly}, {16, 16, 32, 32}},
        {{.fieldOrder = kProgressiveUpperOnly}, {32, 48, 64, 80}},
        {{.fieldOrder = kInterleavedLower, .wholeFrame = 0}, {64, 96, 128, 160}},
        {{.fieldOrder = kSeparateLowerFirst, .wholeFrame = 0}, {32, 48, 64, 80}},
        {{.rowBytes = -20}, {-40, -60, -80, -100}, {32, 48, 64, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Places(true, c.params)[0], c.rows);
        EXPECT_EQ(Places(false, c.params)[0], c.sse2Rows);
    }
}

TEST(QualityDriver, PlacesRowsInBothPlanesOfATwoPlanePicture) {
    const ICodecResampleData_t fields = {.fieldGap = 8, .fieldOrder = kSeparateUpperFirst};
    ForBothTwins([&](bool reference) {
        EXPECT_EQ(Places(reference, {})[1], (Line{8, 12, 16, 20}));
        EXPECT_EQ(Places(reference, {})[2], (Line{64, 80, 96, 112}));
        EXPECT_EQ(Places(reference, fields)[1], (Line{4, 92, 8, 96}));
        EXPECT_EQ(Places(reference, fields)[2], (Line{32, 120, 48, 136}));
        EXPECT_EQ(Places(reference, fields, true)[1], (Line{1004, 1094, 1008, 1098}));
        EXPECT_EQ(Places(reference, fields, true)[2], (Line{16, 106, 32, 122}));
    });
}

// Through real formatters

/// Widens all but the first line into a host picture of Cb Y Cr Y components, each the sample times `scale`. It may
/// follow a plane of remainders.
template <class Component, class Sample>
void CheckHostPicture(bool reference, const ICodecResampleData_t& params, Planes<Sample> src, double scale) {
    const auto tenBitIn = sizeof(Sample) == 1 ? _zefBool::kFalse : _zefBool::kTrue;
    const auto formatter =
        TwinFactory(reference).NewCDCTOutputFormatter(params.componentType, kFull, tenBitIn, params.colorSpace);
    ASSERT_NE(formatter, nullptr);
    const FormatterInfo_t info = {.chroma = DF_ChromaSubSampling_t::k422,
                                  .fieldOrder = kInterleavedUpper,
                                  .componentOrder = DF_ColorComponentOrder_t::kCbYCrY,
                                  .resolution = kFull,
                                  .frameHeight = kLines,
                                  .frameWidth = static_cast<uint16_t>(params.outWidth)};
    ASSERT_EQ(formatter->OutputDataFormatSetParameters(&info), 0);

    const int rowLength = 2 * params.outWidth;
    const int remainders = params.componentType == DF_ComponentType_t::k10Bit2_8 ? kLines * rowLength / 4 : 0;
    // The expected rows come from the reference even when the other twin is tested.
    const auto rows = Record(true, params, src);
    std::vector<Component> expected(remainders + rowLength, 1);
    // Remainders of the lines in the band must be written as zeros, even if the samples had ten
    // bits.
    if (remainders != 0) std::fill(&expected[rowLength / 4], &expected[remainders], 0);
    for (int line = 1; line < kLines; ++line) {
        for (int x = 0; x < params.outWidth; ++x) {
            // Even columns take Cb and odd ones Cr, each before its luma, which gives Cb Y Cr Y.
            // The cast drops the fraction: 1023 * 0.25 becomes 255.
            expected.push_back(static_cast<Component>(rows[line][1 + x % 2][x / 2] * scale));
            expected.push_back(static_cast<Component>(rows[line][0][x] * scale));
        }
    }
    std::vector<Component> picture(expected.size(), 1);
    const FilterStruct band = {1, kLines - 1, nullptr, reinterpret_cast<uint8_t*>(picture.data())};
    ASSERT_EQ(Configured(reference, params)->Resample(src.data(), nullptr, formatter.get(), &band), 0);
    EXPECT_EQ(picture, expected);
}

TEST(Drivers, WidenABandIntoAHostPicture) {
    ForBothTwins([](bool reference) {
        auto draft = Draft(k480To640, kQuarter, 240);
        auto quality = Quality(ResampleDirection::kUp, k1280To1920, 1280, 1920);
        const Planes<uint8_t> bytes(240, kLines, 60, 200);
        const Planes<int16_t> words(1280, kLines, -512, 511);
        CheckHostPicture<uint8_t>(reference, draft, bytes, 1);
        CheckHostPicture<uint8_t>(reference, quality, words, 0.25);
        draft.componentType = quality.componentType = DF_ComponentType_t::kUShort10_6;
        // The scale moves a sample to the top of the 16-bit word: 256 for eight bits, and 64 for
        // the ten bits of the quality path.
        CheckHostPicture<uint16_t>(reference, draft, bytes, 256);
        CheckHostPicture<uint16_t>(reference, quality, words, 64);
        // The draft path is left out here because both of its classes refuse k10Bit2_8.
        quality.componentType = DF_ComponentType_t::k10Bit2_8;
        CheckHostPicture<uint8_t>(reference, quality, words, 0.25);
    });
}

}  // namespace
}  // namespace quarn
