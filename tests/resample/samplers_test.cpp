/*
 * Runs the eight line samplers one line at a time and compares them with a separate model, with
 * known responses and with a sine wave. A Filter ties a sampler to its bank, type and ratio;
 * Sample runs it on buffers of exact size, and Model predicts both the output and what the call
 * leaves in the input. Most tests expect the reference and the SSE2 form to agree to the last bit;
 * the others pin down where they differ, namely beyond the output width and under an unknown
 * filter type.
 */
#include <cmath>
#include <numbers>

#include "resample/resample_fixtures.h"

namespace quarn {
namespace {

using enum DF_FilterType_t;
using enum ResampleComponent;
using testing::Each;

enum Sampler { kUp16, kDown16, kUp8, kDown8, kUp8By4, kDown8By4, kUp8By2, kDown8By2 };

// Each group of `inputs` samples yields `phases` outputs. These two numbers size the buffers and
// drive the model, so they have to agree with the bank where there is one.
struct Filter {
    Sampler sampler;
    const FILTERBANK* bank;
    DF_FilterType_t type;
    int phases;
    int inputs;

    bool TakesWords() const { return sampler == kUp16 || sampler == kDown16; }
    // An incomplete last group still yields all its phases: 7 samples at 3 to 4 make 3 groups and
    // 12 outputs. An empty line yields none.
    int Outputs(int samples) const { return (samples + inputs - 1) / inputs * phases; }
};

const Filter kWords3To4 = {kUp16, &CResampler::m_PostFilter720P, k960To1280, 4, 3};
// The array decays to a pointer to its first bank. Like its neighbours, this constant takes only
// an address, so it does not depend on the bank being initialised already.
const Filter kWords2To3 = {kUp16, CResampler::m_PostFilter1080I, k1280To1920, 3, 2};
const Filter kWords1To4 = {kUp16, &CResampler::m_PostFilter320_1280P, k320To1280, 4, 1};
const Filter kWords4To3 = {kDown16, &CResampler::m_PreFilter720P, k480To640, 3, 4};
const Filter kWords3To2 = {kDown16, CResampler::m_PreFilter1080I, k1280To1920, 2, 3};
const Filter kWords4To1 = {kDown16, &CResampler::m_PreFilter1280_320P, k320To1280, 1, 4};
// The 2 to 1 and 1 to 2 samplers get no bank and a zero type, since their ratio is fixed.
const Filter kBytes1To2 = {kUp8By2, nullptr, {}, 2, 1};
const Filter kBytes2To1 = {kDown8By2, nullptr, {}, 1, 2};

Filter Through(Sampler sampler, Filter filter) {
    filter.sampler = sampler;
    return filter;
}

std::vector<Filter> AllFilters() {
    std::vector<Filter> all = {kBytes1To2, kBytes2To1, Through(kUp8By4, kWords1To4), Through(kDown8By4, kWords4To1)};
    // Every ratio with a bank is run through the word sampler and again through the general byte
    // sampler. With the four fixed-ratio filters that makes 16.
    for (const Filter& up : {kWords3To4, kWords2To3, kWords1To4}) all.insert(all.end(), {up, Through(kUp8, up)});
    for (const Filter& down : {kWords4To3, kWords3To2, kWords4To1}) {
        all.insert(all.end(), {down, Through(kDown8, down)});
    }
    return all;
}

std::string Name(const Filter& filter) {
    return testing::PrintToString(std::tuple(int{filter.sampler}, filter.inputs, filter.phases));
}

struct Options {
    ResampleComponent component = kLuma;
    int inputUnsigned = 0;
    // Far wider than any line sampled here, so the output width limits nothing unless a test
    // lowers it.
    int outWidth = 1 << 20;
    int result = kResampleOk;
};

// The input is kept because the word samplers round and limit it in place, while the byte samplers
// must leave it alone.
struct Sampled {
    Line out;
    Line in;  ///< After the call.
};

// Fills the output beforehand, so that a call that wrote nothing can be recognised.
constexpr int kUnwritten = 77;

/// Both lines have their exact size, so that the sanitizers see any access beyond them.
Sampled Sample(bool reference, const Filter& filter, const Line& line, Options options = {}) {
    const int count = static_cast<int>(line.size());
    // Chroma lines are half the picture width, rounded down. The odd width 2 * count + 1 therefore
    // still gives count samples: 7 becomes 15, and 15 / 2 is 7.
    const auto resampler = Configured(reference, {.inWidth = options.component == kLuma ? count : 2 * count + 1,
                                                  .filterType = k960To1280,
                                                  .outWidth = options.outWidth,
                                                  .inputUnsigned = options.inputUnsigned});
    // The element types are deduced from the member pointer, so one lambda serves all signatures.
    // Both buffers take their element size from Out, and the casts supply the pointer types that
    // the sampler declares.
    const auto run = [&]<class In, class Out>(
                         int (CResampler::*sampler)(In*, Out*, ResampleComponent, const FILTERBANK*, DF_FilterType_t)) {
        using Stored = std::conditional_t<sizeof(Out) == 1, uint8_t, int16_t>;
        std::vector<Stored> in(line.begin(), line.end());
        std::vector<Stored> out(filter.Outputs(count), kUnwritten);
        EXPECT_EQ((*resampler.*sampler)(reinterpret_cast<In*>(in.data()), reinterpret_cast<Out*>(out.data()),
                                        options.component, filter.bank, filter.type),
                  options.result);
        return Sampled{{out.begin(), out.end()}, {in.begin(), in.end()}};
    };
    switch (filter.sampler) {
        case kUp16: return run(&CResampler::PolyPhaseUpSampler);
        case kDown16: return run(&CResampler::PolyPhaseDownSampler);
        case kUp8: return run(&CResampler::PolyPhaseUcharUpSampler);
        case kDown8: return run(&CResampler::PolyPhaseUcharDownSampler);
        case kUp8By4: return run(&CResampler::PolyPhaseUcharUpSampler4_1);
        case kDown8By4: return run(&CResampler::PolyPhaseUcharDownSampler4_1);
        case kUp8By2: return run(&CResampler::PolyPhaseUcharUpSampler2_1);
        default: return run(&CResampler::PolyPhaseUcharDownSampler2_1);
    }
}

// A model in doubles

Line ModelSums(const Filter& filter, const Line& line) {
    // These taps add up to 2048 in each phase, whereas the banks with one input add up to 512. The
    // model therefore brings its own taps for them and shares one scale with the other filters.
    const std::vector<Line> byFour = {
        {92, 1864, 92}, {-92, 1652, 524, -36}, {-92, 1116, 1116, -92}, {-36, 524, 1652, -92}};
    const std::vector<Line> byTwo = {{180, 1688, 180}, {-30, 1054, 1054, -30}};
    const auto sum = [&](int group, int phase) {
        // This test comes first because a filter with one input may have no bank. Its taps begin
        // one sample before the current one.
        if (filter.inputs == 1) return SumAt(line, group - 1, (filter.phases == 4 ? byFour : byTwo)[phase]);
        // The seven taps are centred on the first sample of the group and also add up to 2048.
        if (!filter.bank) return SumAt(line, group - 3, {8, 160, 503, 706, 503, 160, 8});
        const FILTERBANK& bank = *filter.bank;
        const auto taps = bank.coefficients.begin() + bank.start[phase];
        // The bank counts offsets from a point `edge` samples before the group, so edge is taken
        // off again. With an offset and an edge of 64, the taps start at the group itself.
        return SumAt(line, group + bank.offset[phase] - bank.edge, Line(taps, taps + bank.taps[phase]));
    };
    Line sums;
    // A last group that is cut short is still filtered in full, with the final sample repeated, to
    // match Filter::Outputs.
    for (int group = 0; group < std::ssize(line); group += filter.inputs) {
        for (int phase = 0; phase < filter.phases; ++phase) sums.push_back(sum(group, phase));
    }
    return sums;
}

Line Map(Line line, auto function) {
    for (int& sample : line) sample = static_cast<int>(function(sample));
    return line;
}

Sampled Model(const Filter& filter, const Line& line, int inputUnsigned) {
    // Word samples are four times the byte level and the taps add up to 2048, so dividing by 8192
    // gives signed byte levels. Halves round away from zero.
    const auto level = [](int sum) { return std::clamp<long>(std::lround(sum / 8192.0), -128, 127); };
    const auto filtered = [&](const Line& from, auto finish) { return Map(ModelSums(filter, from), finish); };
    if (filter.TakesWords()) {
        // Only the upsampler takes off the offset of unsigned input; the downsampler's input is
        // signed already.
        const int zero = filter.sampler == kUp16 ? 512 * inputUnsigned : 0;
        // Limiting comes before rounding to a multiple of 4, so 507 ends up as 508, and 102
        // becomes 104. The sampler leaves this rounded line in its input, so it is returned as the
        // expected one.
        const Line in = Map(line, [=](int v) { return 4 * std::lround(std::clamp(v - zero, -508, 507) / 4.0); });
        if (filter.sampler == kUp16) {
            // The upper limit of 504 keeps the result within 4 to 1016 once 512 is added. The
            // downsampler below stays signed and may reach 507.
            return {filtered(in, [&](int sum) { return std::clamp(4 * level(sum), -508L, 504L) + 512; }), in};
        }
        return {filtered(in, [&](int sum) { return std::clamp(4 * level(sum), -508L, 507L); }), in};
    }
    if (filter.sampler == kDown8) {
        // Bytes are moved to the signed word scale and limited, so 0 becomes -508 and comes out as
        // 1. The caller's line itself stays unchanged.
        const Line centred = Map(line, [](int v) { return std::clamp(4 * v - 512, -508, 507); });
        return {filtered(centred, [&](int sum) { return level(sum) + 128; }), line};
    }
    // This path limits its output to 1 to 254 instead. The 320 to 1280 type does not take it and
    // falls through to the full range below.
    if (filter.sampler == kUp8 && filter.type != k320To1280) {
        const Line centred = Map(line, [](int v) { return 4 * v - 512; });
        return {filtered(centred, [&](int sum) { return std::clamp(level(sum) + 128, 1L, 254L); }), line};
    }
    // Uncentred bytes need only the tap gain of 2048 taken out. Halves round up, and the result
    // may use all of 0 to 255.
    return {filtered(line, [](int sum) { return std::clamp(std::floor(sum / 2048.0 + 0.5), 0.0, 255.0); }), line};
}

TEST(Samplers, BothFormsGiveTheModelOnNoiseOfAnyLength) {
    for (const Filter& filter : AllFilters()) {
        // The lengths include the empty line, lines shorter than the taps and many that are no
        // multiple of the group size. They also decide between chroma and luma and between signed
        // and unsigned input.
        for (const int count : {0, 1, 2, 3, 7, 16, 33, 240, 719, 1025, 4099}) {
            SCOPED_TRACE(Name(filter) + " of " + std::to_string(count));
            const Options options = {.component = count % 3 == 0 ? kCr : kLuma, .inputUnsigned = count % 2};
            Line line = RandomValues<int>(count, filter.TakesWords() ? -600 : 0, filter.TakesWords() ? 1100 : 255, 9);
            // The extremes of int16_t show whether the limits hold before any arithmetic can wrap.
            // Two samples are replaced, so the line must be long enough.
            if (filter.TakesWords() && count > 5) line[4] = INT16_MIN, line[5] = INT16_MAX;
            const Sampled expected = Model(filter, line, options.inputUnsigned);
            ForBothTwins([&](bool reference) {
                const Sampled got = Sample(reference, filter, line, options);
                EXPECT_EQ(got.out, expected.out);
                EXPECT_EQ(got.in, expected.in);
            });
        }
    }
}

TEST(Samplers, KeepAFlatLineFlatWithinTheirRanges) {
    // Pairs of input level and expected output, covering the rounding to multiples of 4 (101 to
    // 100, 102 to 104) and both ends of each range.
    const auto levels = [](const Filter& filter) -> std::vector<std::pair<int, int>> {
        if (filter.sampler == kUp16) return {{600, 600}, {0, 4}, {1023, 1016}};
        if (filter.sampler == kDown16) return {{101, 100}, {102, 104}, {-102, -104}, {507, 507}, {-600, -508}};
        const bool legal = filter.sampler == kUp8 && filter.type != k320To1280;
        return {{0, legal || filter.sampler == kDown8 ? 1 : 0}, {100, 100}, {255, legal ? 254 : 255}};
    };
    for (const Filter& filter : AllFilters()) {
        SCOPED_TRACE(Name(filter));
        ForBothTwins([&](bool reference) {
            for (const auto& [in, out] : levels(filter)) {
                EXPECT_THAT(Sample(reference, filter, Line(50, in), {.inputUnsigned = 1}).out, Each(out));
            }
        });
    }
}

TEST(Samplers, PutEveryOutputOfASlowWaveWhereItBelongs) {
    // The wave swings from 28 to 228 and so stays clear of every limit. At its steepest it changes
    // by about 4.2 a sample, so an output half a sample out of place misses by about 2.1, more
    // than the tolerance.
    const auto wave = [](double x) { return 128 + 100 * std::sin(x * 2 * std::numbers::pi / 150); };
    for (const Filter& filter : AllFilters()) {
        SCOPED_TRACE(Name(filter));
        const int scale = filter.TakesWords() ? 4 : 1;
        // The downsampler's words are signed, so 512 is taken off the input and added back to its
        // output before comparing.
        const int zero = filter.sampler == kDown16 ? 512 : 0;
        Line line(300);
        for (int x = 0; x < 300; ++x) line[x] = scale * static_cast<int>(std::lround(wave(x))) - zero;
        const Line out = Sample(false, filter, line, {.inputUnsigned = 1}).out;
        // Eight outputs at each end are skipped, as the repeated end samples bend the wave there.
        // Adding 8 to j, rather than subtracting it from the size, avoids unsigned wrap-around.
        for (size_t j = 8; j + 8 < out.size(); ++j) {
            // Output j belongs at input position j * inputs / phases; at 3 to 4, output 8 lies on
            // sample 6.
            ASSERT_NEAR(1.0 * (out[j] + zero) / scale, wave(1.0 * j * filter.inputs / filter.phases), 1.25) << j;
        }
    }
}

TEST(Samplers, GiveTheKnownResponsesToImpulsesAndSteps) {
    const auto pulse = [](int count, int ground, int first, int length, int level) {
        Line line(count, ground);
        std::fill_n(line.begin() + first, length, level);
        return line;
    };
    // `first` is the index of the first output compared. In the 1 to 4 case the impulse at sample
    // 4 peaks at output 16 with 1864 * 255 / 2048 = 232. An impulse on sample 0 is repeated before
    // the line, so 2 to 1 gives (8 + 160 + 503 + 706) * 200 / 2048 = 134.
    const struct {
        Filter filter;
        Line in;
        int first;
        Line out;
    } cases[] = {
        {kBytes1To2, {0, 100}, 0, {9, 50, 91, 101}},
        {kBytes1To2, pulse(8, 0, 4, 4, 255), 0, {0, 0, 0, 0, 0, 0, 22, 128, 233, 255, 255, 255, 255, 255, 255, 255}},
        {Through(kUp8By4, kWords1To4), pulse(8, 0, 4, 1, 255), 11, {0, 11, 65, 139, 206, 232, 206, 139, 65, 11, 0}},
        {kWords3To2, pulse(1920, 0, 3, 1, 400), 0, {0, 0, 264, 0, 0, 0}},
        {kWords3To2, pulse(1920, 0, 0, 1, 400), 0, {332}},
        {kWords4To3, pulse(1280, 0, 1270, 10, 400), 948, {4, -8, 16, -36, 144, 444, 380, 412, 396, 404, 400, 400}},
        {Through(kDown8By4, kWords4To1), pulse(32, 0, 4, 1, 200), 0, {11, 31, 11}},
        {Through(kDown8By4, kWords4To1), pulse(32, 0, 0, 1, 200), 0, {116, 12}},
        {kBytes2To1, pulse(16, 0, 4, 1, 200), 0, {0, 16, 69, 16, 0}},
        {kBytes2To1, pulse(16, 0, 0, 1, 200), 0, {134, 16}},
        {Through(kDown8, kWords4To3), pulse(32, 128, 4, 1, 228), 0, {128, 128, 128, 203, 128, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.filter));
        ForBothTwins([&](bool reference) {
            const Line out = Sample(reference, c.filter, c.in).out;
            EXPECT_EQ(Line(out.begin() + c.first, out.begin() + c.first + c.out.size()), c.out);
        });
    }
}

TEST(Samplers, OnlyTheReferenceLeavesOutputsBeyondTheWidthUnfinished) {
    // An output width of 5 means 2 chroma samples, while the whole group yields 3. In the
    // reference the third keeps 4 * 127 = 508, without the final limit and, when upsampling,
    // without the added 512.
    const Options options = {.component = kCb, .outWidth = 5};
    EXPECT_EQ(Sample(true, kWords2To3, {508, 508}, options).out, (Line{1016, 1016, 508}));
    EXPECT_EQ(Sample(false, kWords2To3, {508, 508}, options).out, (Line{1016, 1016, 1016}));
    EXPECT_EQ(Sample(true, kWords4To3, {508, 508}, options).out, (Line{507, 507, 508}));
    EXPECT_EQ(Sample(false, kWords4To3, {508, 508}, options).out, (Line{507, 507, 507}));
}

TEST(Samplers, WalkACallersOwnBank) {
    // The longest group, edge and offset, taps that fill the record, and a phase without any.
    FILTERBANK longest{.inputs = 64, .edge = 64};
    longest.AddPhase(64, RandomValues<int32_t>(63, -100, 160, 1));
    longest.AddPhase(0, {});
    // A line of 2500 makes 40 groups of 64, the last with only 4 samples of its own. The phase
    // without taps has a sum of 0.
    const Filter own = {kDown16, &longest, k960To1280, 2, 64};
    const FILTERBANK stuffed = CResampler::m_PostFilter320_1280P;
    const Line line = RandomValues<int>(2500, 0, 255, 2);
    ForBothTwins([&](bool reference) {
        EXPECT_EQ(Sample(reference, own, line).out, Model(own, line, 0).out);
        const Filter byFour = {kUp8By4, &stuffed, {}, 4, 1};
        EXPECT_EQ(Sample(reference, byFour, line).out, Model(byFour, line, 0).out);
    });
}

TEST(Samplers, RefuseAMalformedBank) {
    // Each entry spoils one field of a good bank. The offset of 65 is one more than the 64
    // accepted in the test above, and 32768 is one more than int16_t can hold.
    const auto faults = std::to_array<void (*)(FILTERBANK&)>({
        [](FILTERBANK& bank) { bank.phases = 12; },
        [](FILTERBANK& bank) { bank.inputs = 0; },
        [](FILTERBANK& bank) { bank.edge = -1; },
        [](FILTERBANK& bank) { bank.offset[2] = 65; },
        [](FILTERBANK& bank) { bank.taps[2] = 33; },
        [](FILTERBANK& bank) { bank.coefficients[0] = 32768; },
    });
    for (const auto fault : faults) {
        // A fresh copy for each fault keeps the shared bank intact and the faults apart.
        FILTERBANK bank = CResampler::m_PreFilter720P;
        fault(bank);
        for (const Sampler sampler : {kDown16, kDown8}) {
            // The output is sized by the ratio given here, not by the spoiled bank. A normal run
            // of the word sampler would round the input of 1 to 0, so finding 1 shows that the
            // bank is refused before the input is touched.
            const Sampled got = Sample(false, {sampler, &bank, k960To1280, 3, 4}, Line(8, 1), {.result = 3});
            EXPECT_THAT(got.out, Each(kUnwritten));
            EXPECT_THAT(got.in, Each(1));
        }
    }
}

TEST(Samplers, OnlyTheReferenceFiltersUnderAnUnknownType) {
    const Line line = RandomValues<int>(12, 0, 255, 3);
    for (Filter filter : {kWords3To4, kWords1To4, kWords4To3, Through(kUp8, kWords3To4), Through(kDown8, kWords4To3)}) {
        // The model chooses its path by type, so it has to run before the type is replaced.
        const Line expected = Model(filter, line, 0).out;
        filter.type = DF_FilterType_t{5};
        EXPECT_EQ(Sample(true, filter, line).out, expected);
        // The SSE2 form still returns kResampleOk here, which is what the default options expect,
        // so only the untouched output and input reveal that it did nothing.
        const Sampled sse2 = Sample(false, filter, line);
        EXPECT_THAT(sse2.out, Each(kUnwritten));
        EXPECT_EQ(sse2.in, line);
    }
}

}  // namespace
}  // namespace quarn
