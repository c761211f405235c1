// The base of the formatters that read host pixels.
#pragma once

#include "formatters/formatter.h"

namespace quarn {

/// What a forward kernel says about the macroblock that it asks for.
struct InPutFormattingStruct {
    bool preFill = false;  ///< Start a partial macroblock from mid-grey.
    bool noLevelShift = false;
    bool specialMB = false;                 ///< The 16 x 16 macroblock at the right edge of a 4:1:1 picture.
    const uint8_t* pTwoBitPlane = nullptr;  ///< The macroblock's place in each plane of a two-plane picture.
    const uint8_t* pEightBitPlane = nullptr;
    V210_BROKEN_LONG v210Phase{};
};

/// Results are FormatterResult codes.
class CDCTInputFormatter : public Formatter {
public:
    int InputDataFormatSetParameters(const FormatterInfo_t* info) {
        SetParameters(info);
        m_ready = true;
        return kFormatterOk;
    }

    /// Reads `count` neighbouring macroblocks, the first at `src`, into sample buffers.
    virtual int ExtractMBDataFromInterleavedData(const uint8_t* /*src*/, uint8_t* /*mbData*/, unsigned,
                                                 unsigned /*count*/, InPutFormattingStruct*) {
        return kFormatterOk;
    }

    /// Reads a band of the picture that starts at `src` into the same rows of a Y, a Cb and a Cr plane.
    virtual int ExtractPlanarDataFromInterleavedData(const uint8_t* /*src*/, uint8_t* /*planes*/, unsigned /*firstRow*/,
                                                     unsigned /*endRow*/, InPutFormattingStruct*) {
        return kFormatterOk;
    }
};

}  // namespace quarn
