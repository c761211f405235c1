// The base of the formatters that write host pixels.
#pragma once

#include "formatters/formatter.h"

namespace quarn {

/// What the caller of an output formatter says about one call.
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

    V210_BROKEN_LONG v210Phase{};
};

/// Results are FormatterResult codes.
class CDCTOutputFormatter : public Formatter {
public:
    virtual int OutputDataFormatSetParameters(const FormatterInfo_t* info) {
        SetParameters(info);
        m_ready = true;
        return kFormatterOk;
    }

    /// Writes `count` decoded macroblocks side by side, the first at `dst`. The samples may be changed.
    virtual int ExtractInterleavedDataFromMBData(uint8_t* /*mbData*/, uint8_t* /*dst*/, unsigned, unsigned /*count*/,
                                                 OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    virtual int ExtractPlanarDataFromMBData(uint8_t* /*mbData*/, uint8_t* /*dst*/, unsigned, unsigned /*count*/,
                                            OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Writes rows from three planes.
    virtual int ExtractInterleavedDataFromPlanarData(uint8_t* /*y*/, uint8_t* /*cb*/, uint8_t* /*cr*/, uint8_t* /*dst*/,
                                                     unsigned /*firstRow*/, unsigned /*rowCount*/,
                                                     OutPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Writes rows from a luma plane and a plane of Cb, Cr pairs.
    virtual int ExtractInterleavedDataFromMixedPlanarData(uint8_t* /*y*/, uint8_t* /*cbCr*/, uint8_t* /*dst*/,
                                                          unsigned /*firstRow*/, unsigned /*rowCount*/,
                                                          OutPutFormattingStruct*) {
        return kFormatterOk;
    }
};

}  // namespace quarn
