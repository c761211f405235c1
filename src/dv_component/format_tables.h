// What the DV codec offers the host, and what its errors are called there.
#pragma once

#include <array>

#include "codec_manager/codec_caps.h"
#include "dv/format/dv_error.h"
#include "zef/results.h"

namespace quarn {

extern const std::array<CompInfo_t, 10> DVCompInfo;
extern const std::array<UncompInfo_t, 55> DVUncompInfo;
extern const std::array<FormatPairing, 20> DVEncodeMap;
extern const std::array<FormatPairing, 34> DVDecodeMap;

/// A row of DVCompInfo, or null.
const CompInfo_t* FindDVFormat(uint32_t vcID, DF_SignalStandard_t standard);

struct ErrorTranslation {
    DVError code;
    CMError_t result;
};

extern const std::array<ErrorTranslation, 30> DVCodecErrorTable;

/// For failures only: a code that the table lacks is kCMCodecError.
CMError_t TranslateDVError(int code);

}  // namespace quarn
