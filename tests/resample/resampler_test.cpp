/*
 * Checks whole resamplers through the status they return and the calls they make to a recording
 * formatter, rather than through the samples they compute. Most tests run the quality and the
 * draft resolution, each as reference and as SSE2, with a fresh resampler and a small 12 by 2
 * picture. Lack of memory is simulated by a replaced nothrow operator new that draws on a global
 * budget, so a test that lowers the budget has to restore it before going on. The filter banks and
 * the operations that a class does not implement are checked directly.
 */
#include <numeric>
#include <typeinfo>

#include "resample/draft_poly_line.h"
#include "resample/quality_poly_line.h"
#include "resample/resample_fixtures.h"

namespace {

/// How many more requests of the form below succeed.
int allocationsLeft = INT32_MAX;

}  // namespace

// This replaces the nothrow form for the whole test program. Plain new, which the standard
// containers use, does not draw on the budget, so only code that asks with std::nothrow sees a
// shortage. Passing the request on to plain new keeps the ordinary delete valid for the result.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocationsLeft-- > 0 ? operator new(size) : nullptr;
}

namespace quarn {
namespace {

using enum DF_FilterType_t;
using enum DF_Resolution_t;

// The widths 12 and 16 have the same 4 to 3 ratio as draftUp and draftDown, so one set of
// parameters serves both the quality and the draft classes.
ICodecResampleData_t Widening(DF_Resolution_t resolution) {
    return {.direction = ResampleDirection::kUp,
            .inWidth = 12,
            .lines = 2,
            .resolution = resolution,
            .filterType = k960To1280,
            .outWidth = 16,
            .draftUp = 4,
            .draftDown = 3,
            .draftDivisor = 2048,
            .draftTaps = 8};
}

// Two resolutions times two twins reach four classes. The parameters are built anew for each
// check, so a check that takes them by value may change them freely.
void ForAllClasses(auto check) {
    for (const DF_Resolution_t resolution : {kFull, kHalf}) {
        SCOPED_TRACE(resolution == kFull ? "quality" : "draft");
        ForBothTwins([&](bool reference) { check(reference, Widening(resolution)); });
    }
}

/// A call for both lines of a small picture.
struct Call {
    // The band keeps its own pointers and counts, so a test can alter it between two calls on the
    // same object.
    int On(CResampler& resampler) { return resampler.Resample(src.data(), nullptr, &formatter, &band); }

    Planes<int16_t> src{12, 2, 0, 255};
    // With a row width of 0 the rows are recorded empty; these tests look only at the number of
    // calls and their destinations.
    RecordingFormatter<uint8_t> formatter{0};
    std::vector<uint8_t> picture = std::vector<uint8_t>(1 << 16);
    // The picture must be declared before the band, whose initializer takes its address. It has
    // room for two rows of the widest step tested, 10240 bytes.
    FilterStruct band = {.lineCount = 2, .outBase = picture.data()};
};

TEST(Resampler, TheFactoryPicksByResolutionAndBaseline) {
    const auto made = [](bool reference, DF_Resolution_t resolution) -> const std::type_info& {
        const auto resampler = TwinFactory(reference).NewResampler(resolution);
        // For a polymorphic object, typeid gives the class it was created as, not the declared
        // one. The type_info lives as long as the program, so returning a reference to it is fine
        // after the resampler is gone.
        const CResampler& object = *resampler;
        return typeid(object);
    };
    EXPECT_EQ(made(true, kFull), typeid(CBaseQualityPolyLine));
    EXPECT_EQ(made(false, kFull), typeid(COptQualityPolyLine));
    EXPECT_EQ(made(true, kQuarter), typeid(CBaseDraftPolyLine));
    // A resolution of 0 leads to the draft class just as a quarter does.
    EXPECT_EQ(made(false, DF_Resolution_t{0}), typeid(COptiDraftPolyLine));
}

TEST(Resampler, EveryPhaseHasUnitGainAndAMirrorImage) {
    for (const FILTERBANK* bank :
         {&CResampler::m_PreFilter720P, &CResampler::m_PostFilter720P, &CResampler::m_PreFilter1080I[1],
          &CResampler::m_PostFilter1080I[1], &CResampler::m_PreFilter1280_320P, &CResampler::m_PostFilter320_1280P}) {
        for (int phase = 0; phase < bank->phases; ++phase) {
            const auto taps = bank->Taps(phase);
            // The taps of a phase add up to one fixed gain, 512 for banks with one input and 2048
            // for the others, so a flat line keeps its level at every output position.
            EXPECT_EQ(std::reduce(taps.begin(), taps.end()), bank->inputs == 1 ? 512 : 2048);
            // Phase p and phase phases - p lie equally far from a sample on opposite sides, so
            // their taps are each other's reverse. With four phases, 1 pairs with 3 and 2 with
            // itself; the modulo pairs phase 0 with itself.
            const auto mirror = bank->Taps((bank->phases - phase) % bank->phases);
            EXPECT_THAT(Line(mirror.rbegin(), mirror.rend()), testing::ElementsAreArray(taps));
        }
    }
}

TEST(Resampler, WorksOnlyOnceAFilterTypeWasAccepted) {
    ForAllClasses([](bool reference, const ICodecResampleData_t& good) {
        const auto resampler = TwinFactory(reference).NewResampler(good.resolution);
        Call call;
        EXPECT_EQ(call.On(*resampler), 3);
        // The resampler has no filter yet, so a status of 1 instead of 3 shows that null arguments
        // are noticed first.
        EXPECT_EQ(resampler->Resample(nullptr, nullptr, &call.formatter, &call.band), 1);
        EXPECT_EQ(resampler->Resample(call.src.data(), nullptr, &call.formatter, nullptr), 1);
        EXPECT_EQ(resampler->SetResamplerParameters(nullptr), 1);

        ICodecResampleData_t unknown = good;
        unknown.filterType = DF_FilterType_t{5};
        EXPECT_EQ(resampler->SetResamplerParameters(&unknown), 3);
        // The refused parameters are stored all the same, although they do not make the resampler
        // ready.
        EXPECT_EQ(resampler->Parameters().inWidth, 12);
        EXPECT_EQ(call.On(*resampler), 3);
        EXPECT_TRUE(call.formatter.calls.empty());

        EXPECT_EQ(resampler->SetResamplerParameters(&good), 0);
        EXPECT_EQ(call.On(*resampler), 0);
        // The formatter is called once for each of the two lines in the band.
        EXPECT_EQ(call.formatter.calls.size(), 2u);

        // The filters outlive a refusal, but the SSE2 quality samplers would write nothing.
        EXPECT_EQ(resampler->SetResamplerParameters(&unknown), 3);
        EXPECT_EQ(call.On(*resampler), !reference && good.resolution == kFull ? 3 : 0);
    });
}

TEST(Resampler, NeedsSomewhereToWriteUnlessTheBandIsEmpty) {
    ForAllClasses([](bool reference, const ICodecResampleData_t& params) {
        const auto resampler = Configured(reference, params);
        Call call;
        EXPECT_EQ(resampler->Resample(call.src.data(), nullptr, nullptr, &call.band), 1);
        call.band.outBase = nullptr;
        EXPECT_EQ(call.On(*resampler), 1);
        // The output base is still null here, so a status of 0 shows that an empty or negative
        // band is accepted without looking at the destination.
        for (const int count : {0, -1}) {
            call.band.lineCount = count;
            EXPECT_EQ(call.On(*resampler), 0);
        }
        EXPECT_TRUE(call.formatter.calls.empty());
    });
}

TEST(Resampler, StopsAtALineThatTheFormatterRefuses) {
    ForAllClasses([](bool reference, const ICodecResampleData_t& params) {
        Call call;
        call.formatter.result = kFormatterNotReady;
        EXPECT_EQ(call.On(*Configured(reference, params)), 3);
        // One recorded call means that the second line was not tried after the first was refused.
        EXPECT_EQ(call.formatter.calls.size(), 1u);
    });
}

TEST(Resampler, SurvivesALackOfMemory) {
    ForAllClasses([](bool reference, const ICodecResampleData_t& params) {
        // With no budget even the object cannot be made, and the factory returns null. With a
        // budget of one the object exists but gets no buffers: its parameters are still accepted,
        // and the shortage only shows as status 3 from Resample.
        allocationsLeft = 0;
        const auto none = TwinFactory(reference).NewResampler(params.resolution);
        allocationsLeft = 1;
        const auto withoutBuffers = Configured(reference, params);
        // The budget is restored before the checks and before the next round, which build objects
        // of their own.
        allocationsLeft = INT32_MAX;
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(Call().On(*withoutBuffers), 3);
    });
}

TEST(Resampler, StepsByThePackedRowWhereTheHostGivesNone) {
    using enum DF_ComponentType_t;
    using enum DF_ColorSpace_t;
    // At 1280 pixels the packed row is 2 bytes a pixel for 8-bit YCbCr, 4 for 8-bit RGB and 8 for
    // the short and float cases. v210 packs 48 pixels into 128 bytes and rounds up: 27 blocks give
    // 3456. A nonzero rowBytes, as in the last case, is used as it is.
    const struct {
        DF_ComponentType_t type;
        DF_ColorSpace_t space;
        int rowBytes;
        int step;
    } cases[] = {{kUChar, kYCbCr601, 0, 2560}, {kShort, kRgb, 0, 10240},    {kFloat, kYCbCr709, 0, 10240},
                 {kUChar, kRgb, 0, 5120},      {kV210, kYCbCr709, 0, 3456}, {kV210, kYCbCr709, 4000, 4000}};
    ForAllClasses([&](bool reference, ICodecResampleData_t params) {
        params.outWidth = 1280;
        for (const auto& c : cases) {
            params.componentType = c.type;
            params.colorSpace = c.space;
            params.rowBytes = c.rowBytes;
            Call call;
            // The assertion leaves the lambda on failure, before the second recorded call is
            // looked up.
            ASSERT_EQ(call.On(*Configured(reference, params)), 0);
            EXPECT_EQ(call.formatter.calls.at(1).dst - call.picture.data(), c.step);
        }
    });
}

TEST(Resampler, OperationsThatAClassLacksTouchNothing) {
    COptiDraftPolyLine draft;
    const ICodecResampleData_t params = Widening(kHalf);
    draft.SetResamplerParameters(&params);
    // All pointers are null, so an operation that touched its data would crash instead of
    // returning 0. The sampler is a generic parameter because the member pointers differ in type.
    const auto call = [](auto& resampler, auto sampler) {
        return (resampler.*sampler)(nullptr, nullptr, ResampleComponent::kLuma, nullptr, k960To1280);
    };
    EXPECT_EQ(call(draft, &CResampler::PolyPhaseUpSampler), 0);
    EXPECT_EQ(call(draft, &CResampler::PolyPhaseDownSampler), 0);
    EXPECT_EQ(call(draft, &CResampler::PolyPhaseUcharUpSampler), 0);
    for (const auto sampler : {&CResampler::PolyPhaseUcharDownSampler, &CResampler::PolyPhaseUcharDownSampler4_1,
                               &CResampler::PolyPhaseUcharUpSampler4_1, &CResampler::PolyPhaseUcharDownSampler2_1,
                               &CResampler::PolyPhaseUcharUpSampler2_1}) {
        EXPECT_EQ(call(draft, sampler), 0);
    }
    EXPECT_EQ(call(*Configured(true, params), &CResampler::PolyPhaseDownSampler_3To2_FourTap), 0);

    const auto quality = Configured(false, Widening(kFull));
    EXPECT_EQ(call(*quality, &CResampler::PolyPhaseDownSampler_3To2_FourTap), 0);
    EXPECT_EQ(quality->PolyphaseFilter(nullptr, 4, 3, nullptr, nullptr, 1, nullptr, nullptr, 1, nullptr, 1, nullptr),
              0);
    // The qualified name bypasses virtual dispatch and runs the base class's own Resample, which
    // accepts nulls and returns 0.
    EXPECT_EQ(quality->CResampler::Resample(nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace quarn
