// The description of a polyphase filter, and the means to write one down as constant data.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace quarn {

/// A filter that turns each group of `inputs` samples into `phases` samples.
struct FILTERBANK {
    static constexpr int kMostPhases = 11;
    static constexpr int kMostCoefficients = 63;

    int32_t phases = 0;
    int32_t inputs = 0;
    int32_t edge = 0;                           ///< Copies of the first sample that stand before the line.
    std::array<int32_t, kMostPhases> offset{};  ///< Of a phase's first tap from its group, in that padded line.
    std::array<int32_t, kMostPhases> start{};   ///< Of a phase's taps among the coefficients.
    std::array<int32_t, kMostPhases> taps{};
    std::array<int32_t, kMostCoefficients> coefficients{};

    /// A last group that is not whole counts too.
    constexpr int Groups(int samples) const { return samples > 0 ? (samples - 1) / inputs + 1 : 0; }
    constexpr int64_t Outputs(int samples) const { return int64_t{phases} * Groups(samples); }

    constexpr std::span<const int32_t> Taps(int phase) const {
        if (taps[phase] <= 0) return {};
        return std::span(coefficients).subspan(start[phase], taps[phase]);
    }

    constexpr void AddPhase(int firstTap, std::span<const int32_t> values) {
        offset[phases] = firstTap;
        start[phases] = phases == 0 ? 0 : start[phases - 1] + taps[phases - 1];
        taps[phases] = static_cast<int32_t>(values.size());
        std::ranges::copy(values, coefficients.begin() + start[phases]);
        ++phases;
    }
};

namespace resample {

struct Phase {
    int offset;
    std::initializer_list<int32_t> taps;
};

constexpr FILTERBANK MakeBank(int inputs, int edge, std::initializer_list<Phase> phases) {
    FILTERBANK bank{.inputs = inputs, .edge = edge};
    for (const Phase& phase : phases) bank.AddPhase(phase.offset, phase.taps);
    return bank;
}

}  // namespace resample
}  // namespace quarn
