// What the caller of an output formatter says about one call.
#pragma once

#include "formatters/formatter.h"

namespace quarn {

struct OutPutFormattingStruct {
    bool trimPartialMB = false;
    bool fieldSwitch = false;    ///< The macroblock's upper and lower halves each hold one field.
    bool specialMB = false;      ///< The 16 x 16 macroblock at the right edge of a 4:1:1 picture.
    bool ordinary411MB = false;  ///< A 32 x 8 macroblock, held as two 16 x 8 halves.
    bool twoBitPlaneFlag = false;
    uint8_t* pTwoBitPlane = nullptr;  ///< The place of the call in each plane of a two-plane picture.
    uint8_t* pEightBitPlane = nullptr;

    // For planes with half-height chroma.
    bool chromaOnOddRows = false;
    bool progressiveChroma = false;
    uint8_t rowStep = 1;      ///< Destination rows from one output row to the next.
    bool topEdge = false;     ///< There is no chroma row above the call.
    bool bottomEdge = false;  ///< There is none below it.

    /// Where the first field lies in the destination word, for a V210 call of one macroblock. In a 4:1:1 picture, a
    /// macroblock that is not an ordinary one (the right edge) comes with its own word but the phase of the pixel 16
    /// places to its left, and the writer moves that phase on by 16 pixels: at x = 704 it is handed bit 20 and starts
    /// at bit 10. Handed bit 10, it would start one field early.
    V210_BROKEN_LONG v210Phase{};
};

}  // namespace quarn
