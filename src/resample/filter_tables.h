// The coefficients of every resampler. A phase sums to 2048 unless something else is said.
#pragma once

#include "resample/filter_bank.h"

namespace quarn::resample {

// A sum is shifted right by this many bits to undo the scale, as 1 << 11 is 2048.
inline constexpr int kBankBits = 11;

// Narrowing

inline constexpr FILTERBANK k3To2 =
    MakeBank(3, 7,
             {{0, {11, 0, -47, 82, 0, -248, 546, 1360, 546, -248, 0, 82, -47, 0, 11}},
              {1, {0, 17, -34, 0, 107, -184, 0, 1118, 1118, 0, -184, 107, 0, -34, 17, 0}}});

// The outputs lie at 0, 4/3 and 8/3 of a group. Behind seven copies of the first sample, the
// second phase puts 1383 on sample 1 and 968 on sample 2, and the third mirrors it.
inline constexpr FILTERBANK k4To3 =
    MakeBank(4, 7,
             {{0, {-12, 34, -43, 0, 119, -292, 449, 1538, 449, -292, 119, 0, -43, 34, -12}},
              {1, {-12, 19, 0, -61, 142, -170, 0, 1383, 968, -256, 0, 85, -73, 29, 0, -6}},
              {2, {-6, 0, 29, -73, 85, 0, -256, 968, 1383, 0, -170, 142, -61, 0, 19, -12}}});

inline constexpr FILTERBANK k4To1 =
    MakeBank(4, 7, {{0, {-38, -5, 48, 116, 189, 255, 300, 318, 300, 255, 189, 116, 48, -5, -38}}});

inline constexpr FILTERBANK k2To1 = MakeBank(2, 3, {{0, {8, 160, 503, 706, 503, 160, 8}}});

// No tap falls before its group, so the edge is 0. The second phase covers samples 1 to 3, which
// takes in the first sample of the next group, or a repeat at the end of the line.
inline constexpr FILTERBANK kDraft3To2 = MakeBank(3, 0, {{0, {498, 1499, 51}}, {1, {51, 1499, 498}}});

// Widening

inline constexpr FILTERBANK k2To3 =
    MakeBank(2, 7,
             {{0, {0, 0, 0, 0, 0, 0, 0, 2048, 0, 0, 0, 0, 0, 0, 0}},
              {0, {-6, 16, -33, 59, -100, 170, -312, 836, 1691, -402, 205, -119, 71, -40, 21, -9}},
              {1, {-9, 21, -40, 71, -119, 205, -402, 1691, 836, -312, 170, -100, 59, -33, 16, -6}}});

// Phase 0 copies sample 0 unchanged. The others lie at 0.75, 1.5 and 2.25 of the group, so the one
// at 1.5 weighs samples 1 and 2 equally, with 1270 each.
inline constexpr FILTERBANK k3To4 = MakeBank(3, 3,
                                             {{0, {0, 0, 0, 2048, 0, 0, 0}},
                                              {0, {-13, 62, -182, 577, 1834, -307, 109, -32}},
                                              {1, {-30, 117, -333, 1270, 1270, -333, 117, -30}},
                                              {2, {-32, 109, -307, 1834, 577, -182, 62, -13}}});

// The phases of this bank sum to 1024, so its sums need a shift of 10 bits and not of kBankBits.
inline constexpr int k1To2Bits = 10;
inline constexpr FILTERBANK k1To2 = MakeBank(1, 1, {{0, {90, 844, 90}}, {0, {-15, 527, 527, -15}}});

/// For a line in which three zeros follow every sample. Its phases sum to 512.
inline constexpr FILTERBANK kStuffed1To4 = MakeBank(1, 1,
                                                    {{0, {0, 0, 0, 23, 0, 0, 0, 466, 0, 0, 0, 23, 0, 0, 0}},
                                                     {1, {0, 0, -23, 0, 0, 0, 413, 0, 0, 0, 131, 0, 0, 0, -9}},
                                                     {2, {0, -23, 0, 0, 0, 279, 0, 0, 0, 279, 0, 0, 0, -23, 0}},
                                                     {3, {-9, 0, 0, 0, 131, 0, 0, 0, 413, 0, 0, 0, -23, 0, 0}}});
inline constexpr int kStuffedBits = 9;
inline constexpr int kStuffedZeros = 3;

/// The same filter for a plain line, on the scale of the other banks.
inline constexpr FILTERBANK k1To4 = [] {
    FILTERBANK bank{.inputs = 1, .edge = 1};
    for (int phase = 0; phase < kStuffed1To4.phases; ++phase) {
        const std::span<const int32_t> stuffed = kStuffed1To4.Taps(phase);
        std::array<int32_t, 4> taps{};
        // Keeps the taps that meet real samples: every fourth one from index 3 - phase. Phase 1
        // takes entries 2, 6, 10 and 14, which are -23, 413, 131 and -9. Phase 0 finds only three,
        // and its last tap stays zero.
        for (size_t k = kStuffedZeros - phase, tap = 0; k < stuffed.size(); k += kStuffedZeros + 1) {
            taps[tap++] = stuffed[k] * (1 << (kBankBits - kStuffedBits));
        }
        // The offset is 0 for each phase, because the taps left over meet the same four samples:
        // the one before the group, its own, and the next two.
        bank.AddPhase(0, taps);
    }
    return bank;
}();

// Draft widening: a row for each phase, the tap of the newest sample first. Some rows sum to 2047 or 2049.

inline constexpr int kPreCompTaps = 8;
using PreCompTable = std::span<const int16_t>;

// The phase selects the row, and later rows lean towards newer samples: row 0 gives 960 to the
// neighbour older than the peak, row 3 to the newer one. The last column is zero, so seven taps do
// the work.
inline constexpr int16_t kPreComp3To4[4 * kPreCompTaps] = {
    9,  -5,   -141, 1402, 960,  -203, 26, 0,  //
    18, -72,  87,   1667, 478,  -157, 28, 0,  //
    28, -157, 478,  1667, 87,   -72,  18, 0,  //
    26, -203, 960,  1402, -141, -5,   9,  0,
};

inline constexpr int16_t kPreComp2To3[3 * kPreCompTaps] = {
    10, -13,  -114, 1460, 876,  -198, 26, 0,  //
    22, -112, 263,  1702, 263,  -112, 22, 0,  //
    26, -198, 876,  1460, -114, -13,  10, 0,
};

inline constexpr PreCompTable preCompFilter720UpTo960 = kPreComp3To4;
inline constexpr PreCompTable preCompFilter360UpTo480 = kPreComp3To4;
inline constexpr PreCompTable preCompFilter480UpTo640 = kPreComp3To4;
inline constexpr PreCompTable preCompFilter240UpTo320 = kPreComp3To4;
inline constexpr PreCompTable preCompFilter640UpTo960 = kPreComp2To3;
inline constexpr PreCompTable preCompFilter320UpTo480 = kPreComp2To3;

}  // namespace quarn::resample
