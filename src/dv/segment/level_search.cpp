#include "dv/segment/level_search.h"

#include "xplat/simd/doubles.h"

namespace quarn {

RateTable::RateTable(int items, int levels) : m_items(items), m_levels(levels) {
    // Items go through two lanes at a time. An odd count (29 at most) gets a partner at index `items` with no bits and
    // no distortion at any level: it adds nothing to the sums and takes level 0, which no block reads.
    if (items % 2 == 0) return;
    for (int level = 0; level < levels; ++level) Set(level, items, {0, 0});
}

/// For an item and the next, one in each half: valueAt(level) at the first level of least distortion + lambda bits. A
/// later level displaces the one held only when strictly cheaper, so a tie keeps the finer level. Lambda is a slope
/// between two points of the table, so ties are the rule, and the product and the sum must each be rounded to a double.
template <class ValueAt>
auto RateTable::Cheapest(int item, double lambda, ValueAt valueAt) const {
    const auto costAt = [&](int level) {
        return Doubles::Load(&m_distortions[level][item]) + Doubles(lambda) * Doubles::Load(&m_bits[level][item]);
    };
    Doubles least = costAt(0);
    Longs chosen = valueAt(0);
    for (int level = 1; level < kMaxPricedLevels && level < m_levels; ++level) {
        const Doubles cost = costAt(level);
        chosen = Select(cost < least, valueAt(level), chosen);
        least = Min(cost, least);
    }
    return chosen;
}

RatePoint RateTable::findMinJLambda(double lambda) const {
    Longs sums = Longs::Zero();
    for (int item = 0; item < m_items; item += 2)
        sums = sums + Cheapest(item, lambda, [&](int level) { return Longs::Load(&m_points[level][item]); });
    RatePoint sum;
    (sums + HighHalves(sums, sums)).StoreLow(&sum);
    return sum;
}

PerBlock<int> RateTable::selectQHat(double lambda) const {
    PerBlock<int> levels{};
    for (int item = 0; item < m_items; item += 2) {
        const Longs pair = Cheapest(item, lambda, [](int level) { return Longs(level); });
        EvenLanes(pair, pair).StoreLow(&levels[item]);
    }
    return levels;
}

PerBlock<int> RateTable::findBestQLevel(int budget) const {
    return selectQHat(SearchLambda(budget, [this](double lambda) { return findMinJLambda(lambda); }));
}

PerBlock<int> performRDOptGroupedDVMEX(const SearchItems& items, int budget) {
    RateTable table(items.count, items.levels);
    for (int level = 0; level < items.levels; ++level) {
        for (int i = 0; i < items.count; ++i)
            table.Set(level, i, {items.bits[level][i], items.weights[i] << 2 * level});
    }
    return table.findBestQLevel(budget);
}

}  // namespace quarn
