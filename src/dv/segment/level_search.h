// The Lagrangian search: a level for every item, such that the bits meet a budget at the least distortion. An item is
// a block, or the blocks of a macroblock that must share a level.
#pragma once

#include <cmath>

#include "dv/segment/segment_layout.h"

namespace quarn {

/// Levels count from the first that was priced, and each has twice the quantiser step of the one before.
inline constexpr int kMaxPricedLevels = 4;
template <class T>
using ByLevelAndItem = std::array<PerBlock<T>, kMaxPricedLevels>;

struct RatePoint {
    int bits;
    int distortion;
};

/// Narrows lambda down along the convex hull of the points that evaluate(lambda) gives.
template <class Evaluate>
double SearchLambda(int budget, Evaluate evaluate) {
    constexpr int kMaxIterations = 15;
    constexpr int kCloseEnoughBits = 10;

    RatePoint over = evaluate(0.0);
    if (over.bits < budget) return 0;
    double fitLambda = 10000;
    RatePoint fit = evaluate(fitLambda);

    double previous = 0;
    for (int iteration = 1; over.bits != fit.bits; ++iteration) {
        const double lambda = std::abs(static_cast<double>(over.distortion - fit.distortion) / (over.bits - fit.bits));
        if (lambda == previous) break;
        const RatePoint point = evaluate(lambda);
        if (point.bits == fit.bits) break;

        const int spare = budget - point.bits;
        if (spare > 0 && spare < kCloseEnoughBits) return lambda;
        if (iteration == kMaxIterations) return spare < 0 ? previous : lambda;
        (spare < 0 ? over : fit) = point;
        if (spare >= 0) fitLambda = lambda;
        previous = lambda;
    }
    return fitLambda;
}

/// The bits and the distortion of every item at every level.
class RateTable {
public:
    RateTable(int items, int levels);

    void Set(int level, int item, RatePoint point) {
        m_points[level][item] = point;
        m_bits[level][item] = point.bits;
        m_distortions[level][item] = point.distortion;
    }

    /// The sums when each item takes the first level with the least distortion + lambda bits.
    RatePoint findMinJLambda(double lambda) const;
    /// Those levels.
    PerBlock<int> selectQHat(double lambda) const;
    /// The levels at the lambda that SearchLambda finds.
    PerBlock<int> findBestQLevel(int budget) const;

private:
    template <class ValueAt>
    auto Cheapest(int item, double lambda, ValueAt valueAt) const;

    int m_items;
    int m_levels;
    ByLevelAndItem<RatePoint> m_points;
    ByLevelAndItem<double> m_bits;
    ByLevelAndItem<double> m_distortions;
};

struct SearchItems {
    int count;
    int levels;
    ByLevelAndItem<int> bits;
    PerBlock<int> weights;
    PerBlock<int> itemOfBlock;
};

/// The level of each item, taking its distortion to be its weight times the square of the step.
PerBlock<int> performRDOptGroupedDVMEX(const SearchItems& items, int budget);

}  // namespace quarn
