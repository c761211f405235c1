// Brings the chroma of a 4:1:1 or 4:2:0 macroblock to 4:2:2 in the sample buffer, so that every row of the walk finds
// one Cb and one Cr for each pair of pixels. The results are whole levels; other samplings are left as they are.
#pragma once

#include "formatters/output_request.h"

namespace quarn::output {

/// For the SSE2 kernels, which at full size leave each chroma block folded: slot row k holds columns 0-3 of block rows
/// k and 7 - k, and slot row k + 4 their columns 4-7.
void ExpandFoldedChroma(const Formatter& formatter, int16_t* samples, const OutPutFormattingStruct& request);

/// For the scalar kernel, which stores its blocks row by row and unclamped. Means are rounded down.
void ExpandPlainChroma(const Formatter& formatter, int16_t* samples, const OutPutFormattingStruct& request);

}  // namespace quarn::output
