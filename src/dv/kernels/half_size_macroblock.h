// A macroblock decoded straight to half size, from which all the reduced vector kernels start.
#pragma once

#include "dv/kernels/inverse_transform.h"

namespace quarn::kernels {

/// Four lines of 8-bit levels, all from one field. Each has four columns in its low lanes; 4:1:1 chroma, which is
/// narrow already, keeps all eight.
using HalfSizeBlock = Four<Words>;
using HalfSizeMacroblock = std::array<HalfSizeBlock, kMaxBlocksPerMacroblock>;

/// The SSE2 half-size kernel rounds one product of its four-column blocks more coarsely than the other kernels.
enum class HalfSizeRounding { kFine, kCoarse };

template <HalfSizeRounding kRounding>
void DecodeToHalfSize(const CodedMacroblock& macroblock, const DecodePreload& decode, HalfSizeMacroblock& blocks);

}  // namespace quarn::kernels
