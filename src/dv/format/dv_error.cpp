/*
 * Turns a result code into its message by using the negated code as an index into a constant
 * table.
 */
#include "dv/format/dv_error.h"

#include <array>

namespace quarn {
namespace {

// Entry n is the message of code -n. Hosts show and match these texts, misspellings included.
constexpr std::array<std::string_view, 1 - kDVInvalidDctMode> _ErrorString = {
    "DV Opertion Successful",
    "DV Error: Unspecified Error",
    "DV Error: Memory Allocation Failed",
    "DV Error: InitializeCodec hasn't been done",
    "DV Error: Unable to determine colorSpace from frame header on decode",
    "DV Error: Input Buffer Unaligned",
    "DV Error: Output Buffer Unaligned",
    "DV Error: Invalid Set Row Bytes",
    "DV Error: Invalid Inter Field Gap",
    "DV Error: Invalid Video Standard",
    "DV Error: Invalid Bit Rate",
    "DV Error: Codec Operation Not Supported",
    "DV Error: Invalid Chroma Filter Flag for DV Decode",
    "DV Error: Invalid DV Video Header",
    "DV Error: Invalid Maximum Quantization Level",
    "DV Error: Invalid Minimum Quantization Level",
    "DV Error: Invalid Maximum Quantization Level for Big Amplitude DCT",
    "DV Error: Invalid Number of DCTs in a MacroBlock",
    "DV Error: Invalid Total Number of DCTs in a VideoSegment",
    "DV Error: Invalid BitCosts collected for a VideoSegment",
    "DV Error: Invalid Tent Filter Flag",
    "DV Error: Invalid Parameter Code",
    "DV Error: Invalid SymbolIndex Value",
    "DV Error: Invalid pointer",
    "DV Error: Invalid Parameter",
    "DV Error: Invalid Number of DCT Coefficients",
    "DV Error: Invalid Quantization Steps",
    "DV Error: Invalid CodeIndex Value",
    "DV Error: VLD Error",
    "DV Error: Invalid Quantization",
    "DV Error: Inavalid RateControl",
    "DV Error: Invalid DCTMode",
};

}  // namespace

std::string_view DVErrorMessage(int code) {
    // The range is tested before the code is negated, so the index stays between 0 and 31. Code
    // -13 reads entry 13, while 5 or -40 falls back to entry 1. The table's size and this test
    // both hang on kDVInvalidDctMode being the last code. A new code after it needs both changed,
    // along with a message at the matching place in the table.
    const bool known = code <= kDVSuccess && code >= kDVInvalidDctMode;
    // The view refers to a string literal, so it stays valid for the whole run and the caller has
    // nothing to free.
    return _ErrorString[known ? -code : -kDVUnspecifiedError];
}

}  // namespace quarn
