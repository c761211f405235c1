// The reference decoder's one step: a block goes on in one bit area, until either of them ends.
#pragma once

#include <cstdint>

namespace quarn {

struct AreaAccount {
    const uint8_t* bytes = nullptr;
    int bits = 0;
    int bitsUsed = 0;

    bool Full() const { return bitsUsed == bits; }
};

struct BlockAccount {
    int16_t* coefficients = nullptr;
    const uint16_t* qTable = nullptr;  ///< The left shift of each position.
    int nextPosition = 1;
    bool complete = false;
    int leftoverCount = 0;
    uint32_t leftoverBits = 0;  ///< The beginning of a code that the last area cut off, right-aligned.
};

// All return a DVError.

/// Starts a block in its own area: reads the header, sets bit `blockIndex` of the mask to its mode, and refuses every
/// code that no encoder should write.
int DecodeCodeWordsFirstPass(AreaAccount& area, BlockAccount& block, int qno, int blockIndex, uint32_t& dctModeMask);
/// Goes on in a borrowed area. A run that leaves the block ends it.
int DecodeCodeWordsOpt(AreaAccount& area, BlockAccount& block);

// The same step with the tables that are indexed by a byte. These check their accounts, and read no header.

/// As strict as the first pass.
int DecodeCodeWordsFirstPass(AreaAccount* area, BlockAccount* block);
/// As strict, and refuses to carry more than twelve bits over.
int DecodeCodeWordsOpt(AreaAccount* area, BlockAccount* block);
/// Lenient, and stores the values as they were quantised.
int DecodeCodeWords(AreaAccount* area, BlockAccount* block);

}  // namespace quarn
