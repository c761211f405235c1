/*
 * Tries one lambda after another and lets Choose rewrite the whole Choice at each, so a Choice
 * holds what the latest pass took. For that reason both searches, once they have bisected, make
 * one more pass at the lambda they settle on. Bracket keeps just the sums and lambdas of its two
 * ends, and that pass turns one of them back into an option per block.
 */
#include "dv/segment/lagrangian.h"

#include "dv/format/dv_error.h"

namespace quarn {
namespace {

/// Every block with options takes pick(block). Returns the sums.
template <class Pick>
RateAndDistortion Choose(std::span<const BlockOptions> blocks, Choice& choice, Pick pick) {
    RateAndDistortion sum;
    choice = {};
    for (size_t i = 0; i < blocks.size(); ++i) {
        // A block without options keeps option 0 and adds nothing; Last would give -1 for it.
        if (blocks[i].count == 0) continue;
        choice.options[i] = pick(blocks[i]);
        sum += blocks[i].at[choice.options[i]];
    }
    choice.bits = static_cast<int>(sum.bits);
    return sum;
}

RateAndDistortion ChooseAt(float lambda, std::span<const BlockOptions> blocks, Choice& choice) {
    return Choose(blocks, choice, [lambda](const BlockOptions& block) { return block.Cheapest(lambda); });
}

int First(const BlockOptions&) { return 0; }
int Last(const BlockOptions& block) { return block.count - 1; }

float FinalLambda(const Bracket& ends, float budget) {
    // The end called over may fit after all: with a budget of 600 and ends of 500 and 300 bits,
    // the one with 500 is taken.
    if (ends.over.bits <= budget) return ends.over.bits <= ends.fit.bits ? ends.fitLambda : ends.overLambda;
    // If no trial has replaced the fitting end, this goes one beyond the last lambda that was
    // over.
    return ends.fitLambda == kUntriedLambda ? ends.overLambda + 1 : ends.fitLambda;
}

}  // namespace

int BlockOptions::Cheapest(float lambda) const {
    const auto cost = [lambda](RateAndDistortion option) { return option.Cost(lambda); };
    return std::ranges::min_element(at.begin(), at.begin() + count, {}, cost) - at.begin();
}

int FewestBits(std::span<const BlockOptions> blocks) {
    Choice choice;
    Choose(blocks, choice, Last);
    return choice.bits;
}

int OptRDThreshold(float budget, std::span<const BlockOptions> blocks, Choice& choice) {
    Bracket ends{.over = Choose(blocks, choice, First), .fit = Choose(blocks, choice, Last)};
    // Last ran after First, so choice already holds the last options here.
    if (ends.fit.bits > budget) return kDVSuccess;
    ends.Bisect(budget, [&](float lambda) { return ChooseAt(lambda, blocks, choice); });
    ChooseAt(FinalLambda(ends, budget), blocks, choice);
    return choice.bits == 0 ? kDVInvalidRateControl : kDVSuccess;
}

int MinLagrangian(float lambda, const BlockOptions& levels, int& level) {
    constexpr float kCostCeiling = 1e10f;
    level = levels.Cheapest(lambda);
    return levels.at[level].Cost(lambda) < kCostCeiling ? kDVSuccess : kDVInvalidRateControl;
}

int ChooseBestQLevel(int budget, std::span<const BlockOptions> blocks, Choice& choice) {
    constexpr float kSteepLambda = 10000;
    // One failure in any trial fails the whole search, even if the final pass succeeds.
    bool admissible = true;
    const auto evaluate = [&](float lambda) {
        return Choose(blocks, choice, [&](const BlockOptions& block) {
            int level = 0;
            admissible &= MinLagrangian(lambda, block, level) == kDVSuccess;
            return level;
        });
    };
    Bracket ends{.over = evaluate(0), .fit = evaluate(kSteepLambda), .fitLambda = kSteepLambda};
    ends.Bisect(budget, evaluate);
    const bool finerFits = ends.over.bits <= budget && ends.fit.bits < ends.over.bits;
    evaluate(ends.fit.bits <= budget && !finerFits ? ends.fitLambda : ends.overLambda);
    return admissible && choice.bits <= budget ? kDVSuccess : kDVInvalidRateControl;
}

}  // namespace quarn
