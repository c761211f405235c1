/*
 * Computes the raw sums of taps times samples for neighbouring groups of a padded line, which
 * FilterWalk then finishes into samples. PlainSums makes one output at a time, while Sse2Sums
 * makes those of four groups together, in the same order. Neither checks its bank, so CanWalk has
 * to accept it beforehand: an offset or a tap count out of range would lead outside the window or
 * the coefficients.
 */
#include "resample/filter_walk.h"

#include <numeric>
#include <utility>

#include "xplat/simd/words.h"

namespace quarn::resample {
namespace {

constexpr int kLanes = 8;

constexpr bool Within(int value, int low, int high) { return value >= low && value <= high; }

/// The taps of a bank as 16-bit rows of one length, a whole number of vectors.
struct TapRows {
    explicit TapRows(const FILTERBANK& bank) {
        for (int phase = 0; phase < bank.phases; ++phase) {
            rows[phase] = {};
            std::ranges::copy(bank.Taps(phase), rows[phase].begin());
            // Rounds up to a multiple of eight, so 15 taps become 16. The zeros behind the taps
            // cancel the extra samples.
            length = std::max(length, (bank.taps[phase] + kLanes - 1) & -kLanes);
        }
    }

    std::array<std::array<int16_t, FILTERBANK::kMostCoefficients + 1>, FILTERBANK::kMostPhases> rows;
    int length = 0;
};

/// One output of the groups that are summed at once.
struct Output {
    const int16_t* taps;
    int firstSample;
};

Longs FourDotProducts(const int16_t* samples, const Output* outputs, int length) {
    std::array<Longs, 4> parts = {Longs::Zero(), Longs::Zero(), Longs::Zero(), Longs::Zero()};
    for (int k = 0; k < length; k += kLanes) {
        for (int i = 0; i < 4; ++i) {
            // Reads up to 64 samples from an output's first one, whether or not real taps meet
            // them, so the window must reach that far beyond the largest offset.
            const Words window = Words::Load(samples + outputs[i].firstSample + k);
            parts[i] = parts[i] + MultiplyAdd(window, Words::Load(outputs[i].taps + k));
        }
    }
    // Two rounds of adding pairs leave one sum for each of the four outputs, in their order.
    const auto addPairs = [](Longs a, Longs b) { return EvenLanes(a, b) + OddLanes(a, b); };
    return addPairs(addPairs(parts[0], parts[1]), addPairs(parts[2], parts[3]));
}

}  // namespace

bool CanWalk(const FILTERBANK& bank) {
    if (!Within(bank.phases, 1, FILTERBANK::kMostPhases)) return false;
    if (!Within(bank.inputs, 1, kLongestStep) || !Within(bank.edge, 0, kLongestStep)) return false;
    for (int phase = 0; phase < bank.phases; ++phase) {
        // The taps must end within the 63 coefficients: 15 of them may start at 48 at the latest,
        // and more than 63 leave no valid start.
        const int lastStart = FILTERBANK::kMostCoefficients - std::max(bank.taps[phase], 0);
        if (!Within(bank.offset[phase], 0, kLongestStep) || !Within(bank.start[phase], 0, lastStart)) return false;
    }
    return std::ranges::all_of(bank.coefficients, [](int32_t tap) { return std::in_range<int16_t>(tap); });
}

void PlainSums(const FILTERBANK& bank, Stretch stretch, int32_t* sums) {
    for (int group = 0; group < stretch.groups; ++group) {
        for (int phase = 0; phase < bank.phases; ++phase) {
            const std::span<const int32_t> taps = bank.Taps(phase);
            const int16_t* samples = stretch.samples + group * stretch.stride + bank.offset[phase];
            *sums++ = std::inner_product(taps.begin(), taps.end(), samples, 0);
        }
    }
}

void Sse2Sums(const FILTERBANK& bank, Stretch stretch, int32_t* sums) {
    // Four groups fill whole vectors of sums, whatever the number of phases.
    constexpr int kGroups = Stretch::kGroupsAtOnce;
    const TapRows taps(bank);
    std::array<Output, kGroups * FILTERBANK::kMostPhases> outputs;
    int count = 0;
    for (int group = 0; group < kGroups; ++group) {
        for (int phase = 0; phase < bank.phases; ++phase) {
            // Positions count from the first of the four groups, so one list serves every block.
            outputs[count++] = {taps.rows[phase].data(), group * stretch.stride + bank.offset[phase]};
        }
    }
    for (int group = 0; group < stretch.groups; group += kGroups) {
        const int16_t* samples = stretch.samples + group * stretch.stride;
        for (int i = 0; i < count; i += 4, sums += 4) FourDotProducts(samples, &outputs[i], taps.length).Store(sums);
    }
}

}  // namespace quarn::resample
