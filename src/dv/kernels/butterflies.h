// The arithmetic that the forward and the inverse transform share. Both are Lee's fast DCT, written once over a lane
// type: Words for eight lines at a time, or int for one. The kernels differ only in how each product is rounded.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "dv/format/scans.h"
#include "transforms/factor.h"
#include "xplat/simd/words.h"

namespace quarn::kernels {

template <class T>
using Four = std::array<T, 4>;
template <class T>
using Eight = std::array<T, 8>;

struct Multiplier {
    int value;
    int fractionBits;

    constexpr Multiplier operator>>(int bits) const { return {value, fractionBits + bits}; }
};

constexpr Multiplier MultiplierOf(transforms::Factor factor) { return {factor.value, factor.shift}; }

// C_a_b_Nq is 1 / (2 cos(a pi / b)) with q fraction bits.
inline constexpr Multiplier splatW_C_1_4_N15 = MultiplierOf(transforms::kLee1Over4);
inline constexpr Multiplier splatW_C_1_8_N15 = MultiplierOf(transforms::kLee1Over8);
inline constexpr Multiplier splatW_C_3_8_N14 = MultiplierOf(transforms::kLee3Over8);
inline constexpr Multiplier splatW_C_1_16_N14 = MultiplierOf(transforms::kCoarseLee1Over16);
inline constexpr Multiplier splatW_C_3_16_N14 = MultiplierOf(transforms::kCoarseLee3Over16);
inline constexpr Multiplier splatW_C_5_16_N14 = MultiplierOf(transforms::kCoarseLee5Over16);
inline constexpr Multiplier splatW_C_7_16_N13 = MultiplierOf(transforms::kLee7Over16);

enum Rounding {
    kDown,
    // For Words.
    kDownTo2,  ///< Down to a multiple of two.
    kDownTo4,
    kDownTo2InLowLanes,
    // For int: down, after adding this much.
    kPlusQuarter,
    kPlusHalf,
    kPlusOne,
};

/// The roundings of a four-point transform. Product cN is by 1 / (2 cos(N pi / 16)).
struct Rounding4 {
    Rounding c4, c2, c6;
};

/// The roundings of an eight-point transform: its two four-point halves, and the products around the odd one.
struct Rounding8 {
    Rounding4 even, odd;
    Rounding c4, c1, c3, c5, c7;
};

inline constexpr Rounding4 kNearest4{kPlusHalf, kPlusHalf, kPlusHalf};
inline constexpr Rounding8 kNearest8{kNearest4, kNearest4, kPlusHalf, kPlusHalf, kPlusHalf, kPlusHalf, kPlusHalf};

/// x times the multiplier. The constant is shifted into place, never x, which high contrast would overflow; what
/// does not fit the high product is a whole multiple of x.
template <Multiplier kBy, Rounding kRounding>
[[gnu::always_inline]] inline Words Scale(Words x) {
    static_assert(kRounding < kPlusQuarter);
    constexpr int kDroppedBits = kRounding == kDownTo2 ? 1 : kRounding == kDownTo4 ? 2 : 0;
    constexpr int kFactor = kBy.value << (16 - kBy.fractionBits - kDroppedBits);
    constexpr int kWhole = (kFactor + 0x8000) >> 16;

    Words product = MulHigh(x, Words(kFactor));
    if constexpr (kWhole != 0) product = product + (kWhole == 1 ? x : x * Words(kWhole));
    if constexpr (kDroppedBits != 0) product = product << kDroppedBits;
    if constexpr (kRounding == kDownTo2InLowLanes) product = product & Words(~1, ~1, ~1, ~1, ~0, ~0, ~0, ~0);
    return product;
}

template <Multiplier kBy, Rounding kRounding>
int Scale(int x) {
    static_assert(kRounding == kDown || kRounding >= kPlusQuarter);
    constexpr int64_t kBias = kRounding == kDown ? 0 : 1 << (kBy.fractionBits - (kPlusOne - kRounding));
    return static_cast<int>((int64_t{x} * kBy.value + kBias) >> kBy.fractionBits);
}

/// One value for each place of a block.
using BlockTable = std::array<int16_t, kCoefficientsPerBlock>;

/// By DctMode. The sum and the difference of the fields both take the weights of twice their frequency, and the
/// lowest difference, which is no DC, has a weight of its own.
constexpr std::array<BlockTable, 2> WeightsOfBothModes(const BlockTable& weights88, int16_t lowestDifference) {
    BlockTable weights248{};
    for (int place = 0; place < kCoefficientsPerBlock; ++place) weights248[place] = weights88[place & ~8];
    weights248[8] = lowestDifference;
    return {weights88, weights248};
}

template <class T>
constexpr std::array<T, kCoefficientsPerBlock> Transposed(const std::array<T, kCoefficientsPerBlock>& table) {
    std::array<T, kCoefficientsPerBlock> result{};
    for (int i = 0; i < kCoefficientsPerBlock; ++i) result[i] = table[i % 8 * 8 + i / 8];
    return result;
}

[[gnu::always_inline]] inline WordBlock LoadBlock(const int16_t* from) {
    WordBlock block;
    for (int i = 0; i < 8; ++i) block[i] = Words::Load(from + 8 * i);
    return block;
}

[[gnu::always_inline]] inline void StoreBlock(const WordBlock& block, int16_t* to) {
    for (int i = 0; i < 8; ++i) block[i].Store(to + 8 * i);
}

/// to[i] = from[kSource[i]]. Inlined, its loads would become slower extractions from the caller's registers.
template <BlockOrder kSource>
[[gnu::noinline]] void Reorder(const int16_t* from, int16_t* to) {
    const auto row = [from]<size_t kFirst, size_t... kLane>(std::index_sequence<kFirst, kLane...>) {
        __m128i lanes = _mm_setzero_si128();
        ((lanes = _mm_insert_epi16(lanes, from[kSource[kFirst + kLane]], kLane)), ...);
        return Words(lanes);
    };
    [&]<size_t... kRow>(std::index_sequence<kRow...>) {
        (row(std::index_sequence<8 * kRow, 0, 1, 2, 3, 4, 5, 6, 7>()).Store(to + 8 * kRow), ...);
    }
    (std::make_index_sequence<8>());
}

}  // namespace quarn::kernels
