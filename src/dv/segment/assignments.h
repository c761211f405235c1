// The search gives every block a level, but a macroblock has one QNO and its blocks differ only by class. These tables
// hold the QNO and the classes that come closest to each spread of levels.
#pragma once

#include <array>
#include <cstdint>

namespace quarn {

/// The QNO at which a block in the class that the forward kernel gave it is priced, from the finest level on.
inline constexpr std::array<int, 5> kLevelQno = {15, 12, 8, 4, 0};
inline constexpr int kLevelCount = kLevelQno.size();

struct Assignment {
    uint8_t qno;
    std::array<uint8_t, kLevelCount> classAtLevel;
};

// Both take the finest and the coarsest level in the macroblock, and return a DVError.

int assignQNOAndClassSmallAmpOverQuant(int qmin, int qmax, Assignment& assignment);
/// For a macroblock with big-amplitude blocks, the coarsest of them at level `bmax`. The classes are for the others.
int assignQNOAndClassBigAmpOverQuant(int qmin, int qmax, int bmax, Assignment& assignment);

}  // namespace quarn
