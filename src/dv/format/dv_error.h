// The results of the frame codec and its segment coders, and their messages.
#pragma once

#include <string_view>

namespace quarn {

enum DVError : int {
    kDVSuccess = 0,
    kDVUnspecifiedError = -1,
    kDVAllocationFailed = -2,  ///< Also a null frame or picture.
    kDVNotInitialized = -3,
    kDVUnknownColorSpace = -4,
    kDVInputUnaligned = -5,
    kDVOutputUnaligned = -6,
    kDVInvalidRowBytes = -7,
    kDVInvalidInterFieldGap = -8,
    kDVInvalidVideoStandard = -9,
    kDVInvalidBitRate = -10,
    kDVNotSupported = -11,
    kDVInvalidChromaFilterFlag = -12,
    kDVInvalidHeader = -13,
    kDVInvalidMaxQuantLevel = -14,
    kDVInvalidMinQuantLevel = -15,
    kDVInvalidBigAmplitudeLevel = -16,
    kDVInvalidBlocksPerMacroblock = -17,
    kDVInvalidBlocksPerSegment = -18,
    kDVInvalidBitCosts = -19,
    kDVInvalidTentFilterFlag = -20,
    kDVInvalidParameterCode = -21,
    kDVInvalidSymbolIndex = -22,
    kDVInvalidPointer = -23,
    kDVInvalidParameter = -24,
    kDVInvalidCoefficientCount = -25,
    kDVInvalidQuantSteps = -26,
    kDVInvalidCodeIndex = -27,
    kDVVldError = -28,
    kDVInvalidQuantization = -29,
    kDVInvalidRateControl = -30,
    kDVInvalidDctMode = -31,
};

/// The message of a result; a code that is none of the above reads as kDVUnspecifiedError.
std::string_view DVErrorMessage(int code);

}  // namespace quarn
