// The one walk behind the samplers: a line that goes on for ever, a bank, and a rule that turns sums into samples.
//
// The line passes through a window on the stack, so it may have any length and alignment, and nothing is shared.
#pragma once

#include <cstddef>

#include "resample/filter_bank.h"

namespace quarn::resample {

/// The walk takes a bank whose group, edge and offsets are no longer than this.
inline constexpr int kLongestStep = 64;
bool CanWalk(const FILTERBANK& bank);

/// Neighbouring groups of a line.
struct Stretch {
    /// The count of groups is a multiple of this.
    static constexpr int kGroupsAtOnce = 4;
    /// So many samples can be read from the start of any group.
    static constexpr int kReach = kLongestStep + FILTERBANK::kMostCoefficients + 1;

    const int16_t* samples;
    int stride;
    int groups;
};

/// Writes the sum of every phase of every group, in the order of the outputs.
using SumFunction = void (*)(const FILTERBANK& bank, Stretch stretch, int32_t* sums);
void PlainSums(const FILTERBANK& bank, Stretch stretch, int32_t* sums);
void Sse2Sums(const FILTERBANK& bank, Stretch stretch, int32_t* sums);

/// `at(0)` to `at(count - 1)`, between copies of the first and of the last.
template <class At>
struct PaddedLine {
    int count;
    At at;

    static int Stride(const FILTERBANK& bank) { return bank.inputs; }

    void Read(const FILTERBANK& bank, ptrdiff_t position, std::span<int16_t> window) const {
        const ptrdiff_t first = position - bank.edge;
        const ptrdiff_t begin = std::clamp<ptrdiff_t>(-first, 0, std::ssize(window));
        const ptrdiff_t end = std::clamp<ptrdiff_t>(count - first, begin, std::ssize(window));
        std::ranges::fill(window.first(begin), at(0));
        for (ptrdiff_t i = begin; i < end; ++i) window[i] = at(first + i);
        std::ranges::fill(window.subspan(end), at(count - 1));
    }
};
template <class At>
PaddedLine(int, At) -> PaddedLine<At>;

/// Bytes that lie kStep apart, as they are.
template <int kStep = 1>
auto ByteLine(const uint8_t* samples, int count) {
    return PaddedLine{count, [samples](ptrdiff_t i) -> int16_t { return samples[i * kStep]; }};
}

/// Halves go up.
template <int kBits>
constexpr auto kRoundToByte =
    [](int32_t sum) { return static_cast<uint8_t>(std::clamp((sum + (1 << (kBits - 1))) >> kBits, 0, 255)); };

struct FilterWalk {
    SumFunction sum;
    const FILTERBANK& bank;

    /// Writes `finish(sum)` for each phase of the first `groups` groups.
    template <class Line, class Sample, class Finish>
    void Run(const Line& line, int groups, Sample* out, Finish finish) const {
        constexpr int kWindow = 1024;
        std::array<int16_t, kWindow + Stretch::kReach> window;
        std::array<int32_t, kWindow> sums;

        const int stride = line.Stride(bank);
        const int most = kWindow / std::max(stride, bank.phases) & -Stretch::kGroupsAtOnce;
        for (ptrdiff_t position = 0; groups > 0; groups -= most, position += most * stride) {
            const int wanted = std::min(groups, most);
            const int summed = (wanted + Stretch::kGroupsAtOnce - 1) & -Stretch::kGroupsAtOnce;
            line.Read(bank, position, std::span(window).first(summed * stride + Stretch::kReach));
            sum(bank, {window.data(), stride, summed}, sums.data());
            out = std::transform(sums.begin(), sums.begin() + wanted * bank.phases, out, finish);
        }
    }
};

}  // namespace quarn::resample
