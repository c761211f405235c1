// DV's weighted transforms in doubles, from the formulas of IEC 61834-2, and the blocks that strain them most.
#pragma once

#include "dv/kernels/kernel_bench.h"
#include "support/exact_dct.h"

namespace quarn {

inline double StandardWeight(DctMode mode, int place) {
    const auto cs = [](int k) { return std::cos(k * std::numbers::pi / 16); };
    const double w[] = {1,
                        cs(4) / (4 * cs(7) * cs(2)),
                        cs(4) / (2 * cs(6)),
                        1 / (2 * cs(5)),
                        7.0 / 8,
                        cs(4) / cs(3),
                        cs(4) / cs(2),
                        cs(4) / cs(1)};
    const int v = place / 8;
    return place == 0 ? 0.25 : w[place % 8] * w[mode == kDct88 ? v : v & ~1] / 2;
}

/// The orthonormal basis function of a place, at sample 8 y + x.
inline double Basis(DctMode mode, int place, int sample) {
    static const auto table = [] {
        std::vector<double> values;
        for (int i = 0; i < 2 * 64 * 64; ++i) {
            const int v = i / 512 % 8;
            const int y = i / 8 % 8;
            const int fieldLine = y / 2;
            const double ofField = DctBasis(v / 2, fieldLine, 4) * (v & y & 1 ? -1 : 1) / std::numbers::sqrt2;
            values.push_back(DctBasis(i / 64 % 8, i % 8) * (i < 64 * 64 ? DctBasis(v, y) : ofField));
        }
        return values;
    }();
    return table[(mode * 64 + place) * 64 + sample];
}

/// From levels to weighted coefficients in scan order.
inline ExactBlock ExactForward(const Block& levels, DctMode mode) {
    ExactBlock coefficients{};
    for (int place = 0; place < 64; ++place) {
        double sum = 0;
        for (int i = 0; i < 64; ++i) sum += (levels[i] - 128) * Basis(mode, place, i);
        coefficients[kScanPosition[mode][place]] = sum * StandardWeight(mode, place);
    }
    return coefficients;
}

/// From weighted coefficients times 64 to unclamped levels.
inline ExactBlock ExactInverse(const Block& coefficients, DctMode mode) {
    ExactBlock levels;
    levels.fill(128);
    for (int place = 0; place < 64; ++place) {
        const double amplitude = coefficients[kScanPosition[mode][place]] / 64.0 / StandardWeight(mode, place);
        for (int i = 0; i < 64; ++i) levels[i] += amplitude * Basis(mode, place, i);
    }
    return levels;
}

/// What a decoder gets for a block that was not quantised.
inline Block CodedExactly(const Block& levels, DctMode mode) {
    Block coded;
    std::ranges::transform(ExactForward(levels, mode), coded.begin(), [](double c) { return 64 * std::lround(c); });
    return coded;
}

inline std::vector<Block> RandomMacroblock(uint32_t modeBits, uint32_t seed) {
    std::vector<Block> blocks;
    for (int b = 0; b < 6; ++b)
        blocks.push_back(CodedExactly(RandomBlock(0, 255, 6 * seed + b), DctMode(modeBits >> b & 1)));
    return blocks;
}

/// Bright where bright(x, y).
template <class Pattern>
Block TwoLevelBlock(int low, int high, Pattern bright) {
    Block block;
    for (int i = 0; i < 64; ++i) block[i] = bright(i % 8, i / 8) ? high : low;
    return block;
}

/// The signs of every basis function, checkerboards at every phase, every pattern of lines, and noise.
inline std::vector<Block> HardBlocks() {
    std::vector<Block> blocks;
    for (int i = 0; i < 4 * 64; ++i) {
        const auto sign = [i](int x, int y) {
            return (Basis(DctMode(i / 64 % 2), i % 64, 8 * y + x) > 0) == (i < 128);
        };
        blocks.push_back(TwoLevelBlock(1, 254, sign));
    }
    for (int size = 3; size <= 6; ++size) {
        for (int phase = 0; phase < 2 * size * size; ++phase) {
            const auto square = [=](int x, int y) {
                return ((x + phase % size) / size + (y + phase / size) / size) % 2;
            };
            blocks.push_back(TwoLevelBlock(16, 235, square));
        }
    }
    for (int lines = 0; lines < 256; ++lines) {
        blocks.push_back(TwoLevelBlock(0, 255, [=](int, int y) { return lines >> y & 1; }));
        blocks.push_back(TwoLevelBlock(0, 255, [=](int x, int y) { return (lines >> y ^ (x + 1) >> 1) & 1; }));
    }
    for (int seed = 0; seed < 100; ++seed) blocks.push_back(RandomBlock(seed, 255 - seed, seed));
    return blocks;
}

}  // namespace quarn
