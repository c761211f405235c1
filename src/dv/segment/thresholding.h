// Saving bits without touching the quantiser: the options of a block that gives up its small coefficients.
#pragma once

#include "dv/segment/lagrangian.h"
#include "dv/segment/quantized_block.h"

namespace quarn {

/// Coefficients of a magnitude below the threshold are dropped.
inline constexpr std::array<uint8_t, 9> dropCoefThresh = {0, 2, 4, 6, 8, 10, 12, 14, 16};

/// Option 0 drops nothing; the others begin at the quantiser's finest step, which drops that much anyway.
int DropThresholdOf(int option, int quantizer);

/// The distortion is the squared error, weighted up where the block has too little energy to hide it.
BlockOptions DropOptions(const int16_t* coefficients, int quantizer, uint32_t energy);

/// Thinning suits a block with a little noise in its middle frequencies.
bool SuitsThinning(const AreaMaxima& maxima);

/// Option 1 cuts the tail of the scan off, and each later one drops the small negative values of one more area.
BlockCoefficients Thinned(const int16_t* coefficients, int option);
BlockOptions ThinningOptions(const int16_t* coefficients, int quantizer);

}  // namespace quarn
