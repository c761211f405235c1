/*
 * Prices two ways for a block to shed bits by losing small coefficients. Both number their options
 * from 0, which leaves the block whole, and give each one a bit count and a distortion.
 * DropThresholdOf and Thinned turn a chosen number back into its effect, so they and the pricing
 * loops must share one numbering.
 */
#include "dv/segment/thresholding.h"

#include <cstdlib>

namespace quarn {
namespace {

// Half the step, but at least 1, so that option 1 skips the zero entry of dropCoefThresh. A shift
// of 2 gives 2, and option 1 then reads entry 2, a threshold of 4.
int FirstDropLevel(int quantizer) { return std::max(1 << s_qStep[quantizer][1] >> 1, 1); }

constexpr int kThinningOptions = 2 + kDctAreas;
constexpr int kTailStart = 47;
/// The area whose peak tells how much noise a block has.
constexpr int kNoiseArea = 2;

}  // namespace

int DropThresholdOf(int option, int quantizer) {
    return option == 0 ? 0 : dropCoefThresh[FirstDropLevel(quantizer) + option - 1];
}

BlockOptions DropOptions(const int16_t* coefficients, int quantizer, uint32_t energy) {
    constexpr double kMaskingEnergy = 4096;
    // The last option must land on the last table entry: a first level of 2 gives 8 options, and
    // option 7 reads entry 8.
    const int count = energy == 0 ? 1 : 1 + std::ssize(dropCoefThresh) - FirstDropLevel(quantizer);
    BlockOptions options;
    for (int option = 0; option < count; ++option) {
        const QuantizedBlock quantized(coefficients, quantizer, DropThresholdOf(option, quantizer));
        const float error = quantized.SquaredError();
        const uint32_t hidden = energy / 4;
        // At energy 1024 an error of 200 counts as it is, while 300 exceeds the hidden 256 and
        // counts five times. Zero energy must not reach the division.
        const double weight = energy != 0 && error > hidden ? kMaskingEnergy / energy + 1 : 1;
        options.Add(quantized.CodeBits() + kEndOfBlockCode.length, error * weight);
    }
    return options;
}

bool SuitsThinning(const AreaMaxima& maxima) { return maxima[kNoiseArea] >= 3 && maxima[kNoiseArea] <= 5; }

BlockCoefficients Thinned(const int16_t* coefficients, int option) {
    constexpr int kLowFrequencyNoise = 2;
    BlockCoefficients block;
    std::copy_n(coefficients, block.size(), block.begin());
    if (option > 0) std::fill(block.begin() + kTailStart, block.end(), 0);

    const int peak = AreaMaximaOf(coefficients)[kNoiseArea];
    // Options 0 and 1 never enter this loop; the last option starts at area 0. The peak comes from
    // the uncut input, so the noise limit is the same for every option.
    for (int area = kDctAreas + 1 - option; area < kDctAreas; ++area) {
        const int noise = area >= kNoiseArea ? peak : kLowFrequencyNoise;
        std::replace_if(
            block.begin() + kDctAreaStart[area], block.begin() + kDctAreaStart[area + 1],
            [noise](int value) { return value < 0 && value >= -noise; }, 0);
    }
    return block;
}

BlockOptions ThinningOptions(const int16_t* coefficients, int quantizer) {
    const QuantizedBlock whole(coefficients, quantizer);
    BlockOptions options;
    for (int option = 0; option < kThinningOptions; ++option) {
        const BlockCoefficients thinned = Thinned(coefficients, option);
        // A fresh copy for each option, or the dropped sums would pile up from one option to the
        // next.
        BlockStats stats = whole.Stats();
        whole.ForEachValue([&](int /*run*/, int p) {
            if (thinned[p] == 0) stats.dropped += p >= kTailStart ? whole.Magnitudes()[p] : std::abs(coefficients[p]);
        });
        options.Add(QuantizedBlock(thinned.data(), quantizer).Stats().bits, stats.Distortion());
    }
    return options;
}

}  // namespace quarn
