// The look-up tables for writing and pricing the variable-length code.
#pragma once

#include <span>

#include "dv/segment/code_list.h"

namespace quarn {

template <class T>
using ByMagnitude = std::array<T, kMaxAmplitude + 1>;

/// The longest run of zeros that a coefficient can follow.
inline constexpr int kLongestRun = 62;

/// CodeFor(run, magnitude): its length, with three rows of zeros after the last run, and its bits.
extern const std::array<ByMagnitude<uint8_t>, kLongestRun + 4> DVTabCost;
extern const std::array<ByMagnitude<uint32_t>, kLongestRun + 1> dv_enc_tables_new;
inline constexpr std::span<const ByMagnitude<uint32_t>, kListedRuns> dv_enc_tables{dv_enc_tables_new.data(),
                                                                                   kListedRuns};

/// In s_maxRunLength: this magnitude has no code but the escape.
inline constexpr uint16_t kNoRunHasACode = 0xFFFF;

/// The listed codes alone, for the encoders that split a pair themselves.
struct ListedCodeTables {
    /// By code index; the negative variant of a signed code follows the positive one. Spare entries have -1 bits.
    std::array<uint32_t, 2 * kCodeWordCount> codeWord;
    std::array<int, 2 * kCodeWordCount> numBits;
    ByRunAndAmplitude<int> index;                              ///< -1 for a pair that is not listed.
    std::array<std::array<uint32_t, 32>, kListedRuns> packed;  ///< length << 16 | bits; 0 if not listed.
    ByRunAndAmplitude<uint8_t> cost;                           ///< Of every pair, split or not.
    ByMagnitude<uint16_t> maxRun;
};

extern const ListedCodeTables kListedCodeTables;
inline constexpr const auto& s_codeWordTable = kListedCodeTables.codeWord;
inline constexpr const auto& s_codeWordNumBits = kListedCodeTables.numBits;
inline constexpr const auto& s_runAmpToIndexLUT = kListedCodeTables.index;
inline constexpr const auto& s_encodeTable = kListedCodeTables.packed;
inline constexpr const auto& s_bitCostTable = kListedCodeTables.cost;
inline constexpr const auto& s_maxRunLength = kListedCodeTables.maxRun;

}  // namespace quarn
