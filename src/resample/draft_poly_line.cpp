/*
 * Widens 8-bit planes line by line into work buffers and hands each finished line to the
 * formatter. Resample checks the parameters, then calls the virtual Widen once for each line of
 * the band. The base class feeds samples through a delay line, where a phase decides when one is
 * taken in and when one is written, while the derived class runs constant banks through
 * FilterWalk. The buffers hold a single line, so it must be written out before the next is
 * widened.
 */
#include "resample/draft_poly_line.h"

#include <numeric>

#include "resample/filter_tables.h"
#include "resample/filter_walk.h"

namespace quarn {
namespace {

using namespace resample;

constexpr int kHalfSizeWidth = 960;
constexpr int kFourTapWidth = 1440;

/// The samples that a delay line must take in beyond the one under the middle of the filter.
constexpr int LookAhead(int taps) { return taps / 2 - 1; }

/// Starting the phase half way centres the outputs on the inputs.
constexpr int FirstPhase(int up) { return up + up / 2; }

/// The bank that gives what a delay line does with the table, when it makes a sample for each row from `down` samples.
constexpr FILTERBANK BankOf(PreCompTable table, int down) {
    const int up = static_cast<int>(table.size()) / kPreCompTaps;
    // Outputs below this phase come before the middle of the filter has reached the first sample.
    // With up = 4 it is 16, so phases 6, 9, 12 and 15 are dropped and 18 is the first kept.
    const int firstKept = up * (LookAhead(kPreCompTaps) + 1);
    FILTERBANK bank{.inputs = down, .edge = kPreCompTaps / 2};
    for (int phase = FirstPhase(up); bank.phases < up; phase += down) {
        if (phase < firstKept) continue;
        std::array<int32_t, kPreCompTaps> taps{};
        // A table row starts at the newest sample, but a bank runs from the oldest one on.
        std::ranges::reverse_copy(table.subspan(phase % up * kPreCompTaps, kPreCompTaps), taps.begin());
        bank.AddPhase((phase - firstKept) / up, taps);
    }
    return bank;
}

// The kept phases 18, 21, 24 and 27 select rows 2, 1, 0 and 3, at offsets 0, 1, 2 and 2.
constexpr FILTERBANK kDraft3To4 = BankOf(kPreComp3To4, 3);
constexpr FILTERBANK kDraft2To3 = BankOf(kPreComp2To3, 2);

/// One line of one plane on its way through the delay line.
struct DelayedLine {
    DelayedLine(const uint8_t* in, uint8_t* out, int samples, int up)
        : src(in), dst(out), count(samples), remaining(samples), phase(FirstPhase(up)) {
        delayLine.fill(*in);
    }

    std::array<int16_t, kPreCompTaps> delayLine;
    const uint8_t* src;
    uint8_t* dst;
    int count;
    int remaining;
    int phase;
    int produced = 0;
};

}  // namespace

int CBaseDraftPolyLine::Resample(int16_t* src, int16_t* /*dst*/, CDCTOutputFormatter* formatter,
                                 const FilterStruct* lines) {
    if (!src || !formatter || !lines) return kResampleNullPointer;
    // DelayedLine reads the first byte of its plane at once, so even a chroma line must hold a
    // sample.
    const bool fits = InSamples(Component::kCb) > 0 && m_params.outWidth <= WorkBuffers::kDraftSamples;
    if (!Ready() || !fits || !CanWiden()) return kResampleNotSupported;
    if (m_params.componentType == DF_ComponentType_t::k10Bit2_8) return kResampleNotSupported;
    if (lines->lineCount > 0 && !lines->outBase) return kResampleNullPointer;

    const output::PlanarRowOf<uint8_t> wide = {m_work->draftLuma.data(), m_work->draftCb.data(),
                                               m_work->draftCr.data()};
    for (int line = lines->firstLine; line - lines->firstLine < lines->lineCount; ++line) {
        Widen(PlanarLine(reinterpret_cast<const uint8_t*>(src), m_params.inWidth, line), wide);
        if (!WriteLine(*formatter, wide, lines->outBase + line * PositiveRowStep())) return kResampleNotSupported;
    }
    return kResampleOk;
}

bool CBaseDraftPolyLine::CanWiden() const {
    const int up = m_params.draftUp;
    const int down = m_params.draftDown;
    // A phase below up selects a row, so the table needs at least up rows. More than eight taps
    // would overrun the delay line.
    if (up <= 0 || up > std::ssize(m_preCompFilter) / kPreCompTaps || m_params.draftTaps > kPreCompTaps) return false;
    // A step of zero would keep PolyphaseFilter in its loop for ever.
    if (down <= 0 || down > WorkBuffers::kDraftSamples || m_params.draftDivisor <= 0) return false;
    return int64_t{m_params.inWidth} * up <= int64_t{WorkBuffers::kDraftSamples} * down;
}

void CBaseDraftPolyLine::Widen(output::PlanarRow in, output::PlanarRowOf<uint8_t> out) {
    DelayedLine y(in.y, out.y, InSamples(Component::kLuma), m_params.draftUp);
    DelayedLine cb(in.cb, out.cb, InSamples(Component::kCb), m_params.draftUp);
    DelayedLine cr(in.cr, out.cr, InSamples(Component::kCr), m_params.draftUp);
    const auto step = [this](DelayedLine& line) {
        PolyphaseFilter(line.delayLine.data(), m_params.draftUp, m_params.draftDown, &line.phase, &line.remaining,
                        line.count, &line.src, &line.dst, 1, m_preCompFilter.data(), m_params.draftDivisor,
                        &line.produced);
    };
    // Luma runs on for LookAhead repeats of its last sample, which brings that sample under the
    // middle.
    const auto lumaIsLeft = [&] { return y.remaining + LookAhead(m_params.draftTaps) > 0; };

    while (lumaIsLeft()) {
        step(cb);
        step(y);
        step(cr);
        if (lumaIsLeft()) step(y);
    }
    // Chroma looks as far ahead as luma, in half as many steps.
    if (m_params.draftUp > m_params.draftDown) {
        // With eight taps, 8 luma samples need 11 steps, which the loop makes in 6 rounds. Their 4
        // chroma samples need 4 + 3 = 7 steps, so one is still owed.
        step(cb);
        step(cr);
    }
}

int CBaseDraftPolyLine::FillDelayLine(int16_t* delayLine, int taps, int up, int* phase, int* remaining,
                                      const uint8_t** src, int step) {
    for (; *phase >= up; *phase -= up) {
        // Shifts from the oldest entry down; the other way round would spread entry 0 over the
        // whole line.
        for (int k = taps - 1; k > 0; --k) delayLine[k] = delayLine[k - 1];
        delayLine[0] = **src;
        if (--*remaining > 0) *src += step;
    }
    return kResampleOk;
}

int CBaseDraftPolyLine::PolyphaseFilter(int16_t* delayLine, int up, int down, int* phase, int* remaining, int count,
                                        const uint8_t** src, uint8_t** dst, int step, const int16_t* coefficients,
                                        int divisor, int* produced) {
    const int taps = m_params.draftTaps;
    FillDelayLine(delayLine, taps, up, phase, remaining, src, step);
    const bool centred = count - *remaining > LookAhead(taps);
    // The phase advances even while outputs are withheld, or the first one written would use the
    // wrong row. With up = 4 and down = 3, phase 0 gives outputs at 0 and 3, then stops at 6,
    // which calls for one more sample.
    for (; *phase < up; *phase += down) {
        if (!centred) continue;
        const int sum = std::inner_product(delayLine, delayLine + taps, coefficients + *phase * taps, 0);
        **dst = static_cast<uint8_t>(std::clamp((sum + divisor / 2) / divisor, 0, 255));
        *dst += step;
        ++*produced;
    }
    return kResampleOk;
}

void COptiDraftPolyLine::Widen(output::PlanarRow in, output::PlanarRowOf<uint8_t> out) {
    using enum DF_FilterType_t;
    const bool byThirds = m_params.filterType == k960To1280 || m_params.filterType == k480To640;
    const FILTERBANK& bank = byThirds ? kDraft3To4 : kDraft2To3;
    const int width = m_params.resolution == DF_Resolution_t::kHalf ? kHalfSizeWidth : kHalfSizeWidth / 2;

    const auto widen = [&](const uint8_t* from, uint8_t* to, Component component, int outputs) {
        const int groups = outputs / bank.phases;
        // For 960 outputs at 3:4, 240 groups take 720 samples. Any input beyond them is cut off,
        // so the look-ahead repeats the last sample used, as it does for a shorter line.
        const int samples = std::min(InSamples(component), groups * bank.inputs);
        FilterWalk{Sse2Sums, bank}.Run(ByteLine(from, samples), groups, to, kRoundToByte<kBankBits>);
    };
    widen(in.y, out.y, Component::kLuma, width);
    widen(in.cb, out.cb, Component::kCb, width / 2);
    widen(in.cr, out.cr, Component::kCr, width / 2);
}

// Runs kDraft3To2 whatever bank is passed in, and packs its outputs as bytes into the 16-bit
// buffer.
int COptiDraftPolyLine::PolyPhaseDownSampler_3To2_FourTap(const int16_t* in, int16_t* out, Component component,
                                                          const FILTERBANK*, DF_FilterType_t) {
    const auto narrow = [out](const auto& line) {
        FilterWalk{Sse2Sums, kDraft3To2}.Run(line, kDraft3To2.Groups(line.count), reinterpret_cast<uint8_t*>(out),
                                             kRoundToByte<kBankBits>);
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(in);
    if (component == Component::kLuma) {
        narrow(ByteLine(bytes, kFourTapWidth));
    } else {
        narrow(ByteLine<2>(bytes, kFourTapWidth / 2));
    }
    return kResampleOk;
}

}  // namespace quarn
