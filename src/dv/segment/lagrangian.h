// The Lagrangian choosers of the reference and the alternative encoders. Every block has a few ways to be coded; each
// takes the one with the least distortion + lambda bits, and a bisection finds the lambda that meets the budget.
#pragma once

#include <cmath>
#include <span>

#include "dv/segment/quantization.h"
#include "dv/segment/segment_layout.h"

namespace quarn {

/// What one choice costs, or many together. Bit counts are far too small to be rounded.
struct RateAndDistortion {
    float bits = 0;
    float distortion = 0;

    float Cost(float lambda) const { return distortion + lambda * bits; }
    void operator+=(RateAndDistortion other) {
        bits += other.bits;
        distortion += other.distortion;
    }
};

/// The ways to code a block, from the finest on. A block with none takes no part in a search.
struct BlockOptions {
    std::array<RateAndDistortion, kShiftRowCount> at{};
    int count = 0;

    void Add(int bits, float distortion) { at[count++] = {static_cast<float>(bits), distortion}; }
    /// The first with the least cost.
    int Cheapest(float lambda) const;
};

/// The lambda of an end that no trial has moved yet.
inline constexpr float kUntriedLambda = 1e10f;

/// Two points of the convex hull: one that is over the budget and one that fits, if there are such.
struct Bracket {
    RateAndDistortion over;
    RateAndDistortion fit;
    float overLambda = 0;
    float fitLambda = kUntriedLambda;

    /// Tries the slope between the ends, with evaluate(lambda), until that finds nothing new.
    template <class Evaluate>
    void Bisect(float budget, Evaluate evaluate) {
        constexpr int kMaxIterations = 16;
        constexpr double kLeastLambda = 1e-20;
        constexpr double kLeastStep = 0.001;

        float previous = 0;
        for (int iteration = 0; iteration < kMaxIterations && over.bits != fit.bits; ++iteration) {
            const float lambda = std::abs((over.distortion - fit.distortion) / (over.bits - fit.bits)) + kLeastLambda;
            if (std::abs(lambda - previous) < kLeastStep) break;
            const RateAndDistortion point = evaluate(lambda);
            if (point.bits == fit.bits) break;
            (point.bits > budget ? over : fit) = point;
            (point.bits > budget ? overLambda : fitLambda) = previous = lambda;
        }
    }
};

struct Choice {
    PerBlock<int> options{};
    int bits = 0;
};

/// The bits when every block takes its last option.
int FewestBits(std::span<const BlockOptions> blocks);

// The choosers return a DVError.

/// When not even the last options fit, they are chosen all the same.
int OptRDThreshold(float budget, std::span<const BlockOptions> blocks, Choice& choice);
/// The same, but a negative budget admits everything.
inline int OptRDBlended(int budget, std::span<const BlockOptions> blocks, Choice& choice) {
    return OptRDThreshold(static_cast<uint32_t>(budget), blocks, choice);
}
/// For the table of the statistics collectors, in which the cheap blocks have no options.
inline int OptRDBlended_New(int budget, const PerBlock<BlockOptions>& blocks, Choice& choice) {
    return OptRDBlended(budget, blocks, choice);
}

/// Fails when no level has a cost that can be meant.
int MinLagrangian(float lambda, const BlockOptions& levels, int& level);
/// A level for every block, whatever QNO that would take. Fails, with the choice made, if it is over the budget.
int ChooseBestQLevel(int budget, std::span<const BlockOptions> blocks, Choice& choice);

}  // namespace quarn
