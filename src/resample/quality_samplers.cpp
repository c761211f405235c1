/*
 * Filters single lines through polyphase banks, either as 16-bit words or as bytes. A sampler
 * chooses a bank, a view of its input line and a function that finishes a filter sum, and
 * FilterWalk brings the three together. The word samplers and the general byte samplers work on
 * centred samples, while the byte samplers for ratios of 2 and 4 start from the bytes themselves.
 * The word samplers prepare their input in place, so the caller's line is changed afterwards.
 */
#include "resample/filter_tables.h"
#include "resample/quality_poly_line.h"

namespace quarn {
namespace {

using namespace resample;

// A centred sample is an 8-bit level less 128, times four.
constexpr int kLevelBits = 2;
constexpr int kLevel = 1 << kLevelBits;
constexpr int kMidLevel = 128;
constexpr int kZero = kMidLevel * kLevel;
// With 512 added back, -508 and 507 are 4 and 1019, and 504 is 1016.
constexpr int kLowest = -508;
constexpr int kHighest = 507;
constexpr int kHighestWidened = 504;

/// Halves go away from zero.
template <int kBits>
constexpr int RoundSymmetrically(int value) {
    // The shift rounds down, so a negative value gets one less than the half: with two bits, -2
    // gives (-2 + 2 - 1) >> 2 = -1, mirroring 2, which gives 1, while -1 gives 0.
    return (value + (1 << (kBits - 1)) - (value < 0)) >> kBits;
}

/// On 16 bits, the only signed lanes for which SSE2 has a minimum and a maximum.
constexpr int16_t Limit(int16_t value, int16_t low, int16_t high) { return std::min(std::max(value, low), high); }

/// The level, less 128, of a sum of centred samples.
constexpr int16_t CentredLevel(int32_t sum) {
    // One shift drops both the fraction of the weights and the factor of four, so the sum is
    // rounded only once.
    return static_cast<int16_t>(std::clamp(RoundSymmetrically<kBankBits + kLevelBits>(sum), -kMidLevel, kMidLevel - 1));
}

// Level 0 becomes -512, 128 becomes 0 and 255 becomes 508.
constexpr int16_t Centred(uint8_t level) { return static_cast<int16_t>(level * kLevel - kZero); }

// The stuffed bank is known by its address, so a copy of it counts only if the type is k320To1280.
bool IsStuffed(const FILTERBANK* bank, DF_FilterType_t type) {
    return type == DF_FilterType_t::k320To1280 || bank == &CResampler::m_PostFilter320_1280P;
}

/// Bytes with three zeros after each. The copies of the first also have three zeros before each.
struct StuffedLine {
    int count;
    const uint8_t* samples;

    // Counted in stuffed positions, zeros included, not in input samples.
    static int Stride(const FILTERBANK& bank) { return bank.inputs + kStuffedZeros; }

    void Read(const FILTERBANK& bank, ptrdiff_t position, std::span<int16_t> window) const {
        for (int16_t& sample : window) sample = At(position++, bank.edge);
    }

    int16_t At(ptrdiff_t position, int edge) const {
        constexpr int kSpacing = kStuffedZeros + 1;
        constexpr int kEdgeSpacing = kStuffedZeros + kSpacing;
        // A copy before the line takes seven positions, with its sample in the middle. With an
        // edge of 2 the copies lie at positions 3 and 10 and the line starts at 14, so 15 holds a
        // zero and 18 holds samples[1].
        const ptrdiff_t inLine = position - edge * kEdgeSpacing;
        if (inLine < 0) return position % kEdgeSpacing == kStuffedZeros ? samples[0] : 0;
        // Past the end the last sample repeats at the same spacing: with 5 samples, inLine 20
        // would be index 5 and is held at 4.
        return inLine % kSpacing == 0 ? samples[std::min<ptrdiff_t>(inLine / kSpacing, count - 1)] : 0;
    }
};

}  // namespace

// Refuses a bank before any output is written. `finish` turns a sum into an output sample, so
// rounding, limits and offset are the caller's choice.
int CBaseQualityPolyLine::Walk(const auto& line, const FILTERBANK& bank, auto* out, auto finish) const {
    if (!CanWalk(bank)) return kResampleNotSupported;
    FilterWalk{Sums(), bank}.Run(line, bank.Groups(line.count), out, finish);
    return kResampleOk;
}

// Sixteen bits

int CBaseQualityPolyLine::SampleWords(int16_t* in, int16_t* out, Component component, const FILTERBANK& bank,
                                      WordRanges ranges) const {
    // Comes before the loop so that a refused call leaves the input line as it was.
    if (!CanWalk(bank)) return kResampleNotSupported;
    const int count = InSamples(component);
    for (int i = 0; i < count; ++i) {
        // The limits move with the zero of the input: around 512 they are 4 and 1019, and the
        // subtraction brings both cases to -508..507.
        const int sample = Limit(in[i], kLowest + ranges.inputZero, kHighest + ranges.inputZero) - ranges.inputZero;
        // Rounds to a whole 8-bit level but keeps the scale of four: 505 becomes 504, and 506
        // becomes 508.
        in[i] = static_cast<int16_t>(RoundSymmetrically<kLevelBits>(sample) * kLevel);
    }
    FilterWalk{Sums(), bank}.Run(PaddedLine{count, [in](ptrdiff_t i) { return in[i]; }}, bank.Groups(count), out,
                                 [](int32_t sum) { return static_cast<int16_t>(CentredLevel(sum) * kLevel); });
    // Samples past the smaller of the two counts get neither limits nor offset and stay centred.
    for (int16_t& sample : std::span(out, std::min<int64_t>(bank.Outputs(count), FinishedSamples(component)))) {
        // Widened samples end up in 4..1016. Narrowed ones stay around 0, where a 508 becomes 507.
        sample = static_cast<int16_t>(Limit(sample, kLowest, ranges.highest) + ranges.outputZero);
    }
    return kResampleOk;
}

int CBaseQualityPolyLine::PolyPhaseUpSampler(int16_t* in, int16_t* out, Component component, const FILTERBANK* bank,
                                             DF_FilterType_t type) {
    // A type that is not served reports success, with the output unwritten.
    if (!Serves(type)) return kResampleOk;
    const WordRanges ranges = {m_params.inputUnsigned == 1 ? kZero : 0, kHighestWidened, kZero};
    return SampleWords(in, out, component, IsStuffed(bank, type) ? k1To4 : *bank, ranges);
}

int CBaseQualityPolyLine::PolyPhaseDownSampler(int16_t* in, int16_t* out, Component component, const FILTERBANK* bank,
                                               DF_FilterType_t type) {
    if (!Serves(type)) return kResampleOk;
    // Narrowing takes its input as centred on 0, whatever inputUnsigned says.
    return SampleWords(in, out, component, *bank, {.inputZero = 0, .highest = kHighest, .outputZero = 0});
}

// Eight bits

int CBaseQualityPolyLine::PolyPhaseUcharUpSampler(const int8_t* in, int8_t* out, Component component,
                                                  const FILTERBANK* bank, DF_FilterType_t type) {
    if (!Serves(type)) return kResampleOk;
    const auto* from = reinterpret_cast<const uint8_t*>(in);
    auto* to = reinterpret_cast<uint8_t*>(out);
    // Leaves before any centring, so the limits below don't apply. Passing the member's own
    // address, even if only the type matched, selects the k1To4 branch there.
    if (IsStuffed(bank, type)) return PolyPhaseUcharUpSampler4_1(from, to, component, &m_PostFilter320_1280P, type);

    const PaddedLine line{InSamples(component), [from](ptrdiff_t i) { return Centred(from[i]); }};
    return Walk(line, *bank, to, [](int32_t sum) {
        // Holds the output to 1..254: -128 is raised to -127 and 127 lowered to 126 before 128 is
        // added.
        return static_cast<uint8_t>(Limit(CentredLevel(sum), kLowest / kLevel, kHighestWidened / kLevel) + kMidLevel);
    });
}

int CBaseQualityPolyLine::PolyPhaseUcharDownSampler(const uint8_t* in, uint8_t* out, Component component,
                                                    const FILTERBANK* bank, DF_FilterType_t type) {
    if (!Serves(type)) return kResampleOk;
    // Here the input is limited, not the output: byte 0 gives -512, held at -508, and 255 gives
    // 508, held at 507.
    const PaddedLine line{InSamples(component), [in](ptrdiff_t i) { return Limit(Centred(in[i]), kLowest, kHighest); }};
    return Walk(line, *bank, out, [](int32_t sum) { return static_cast<uint8_t>(CentredLevel(sum) + kMidLevel); });
}

// Like the other samplers for ratios of 2 and 4, this one doesn't ask Serves about the type.
int CBaseQualityPolyLine::PolyPhaseUcharUpSampler4_1(const uint8_t* in, uint8_t* out, Component component,
                                                     const FILTERBANK* bank, DF_FilterType_t) {
    const int count = InSamples(component);
    // The same result, without the products of the zeros.
    if (bank == &m_PostFilter320_1280P) return Walk(ByteLine(in, count), k1To4, out, kRoundToByte<kBankBits>);
    // Any other bank must have weights for the zeros too, scaled by kStuffedBits.
    return Walk(StuffedLine{count, in}, *bank, out, kRoundToByte<kStuffedBits>);
}

int CBaseQualityPolyLine::PolyPhaseUcharDownSampler4_1(const uint8_t* in, uint8_t* out, Component component,
                                                       const FILTERBANK* bank, DF_FilterType_t) {
    return Walk(ByteLine(in, InSamples(component)), *bank, out, kRoundToByte<kBankBits>);
}

int CBaseQualityPolyLine::PolyPhaseUcharUpSampler2_1(const uint8_t* in, uint8_t* out, Component component,
                                                     const FILTERBANK*, DF_FilterType_t) {
    // The bank passed in is ignored. k1To2 has a scale of its own, so its sums need k1To2Bits
    // here.
    return Walk(ByteLine(in, InSamples(component)), k1To2, out, kRoundToByte<k1To2Bits>);
}

int CBaseQualityPolyLine::PolyPhaseUcharDownSampler2_1(const uint8_t* in, uint8_t* out, Component component,
                                                       const FILTERBANK*, DF_FilterType_t) {
    return Walk(ByteLine(in, InSamples(component)), k2To1, out, kRoundToByte<kBankBits>);
}

}  // namespace quarn
