// Runs a file of pictures or of DV frames through the bundle's codec.
#pragma once

#include <optional>
#include <stdexcept>

#include "host/bundle.h"
#include "host/dvhost/pictures.h"

namespace quarn::host {

/// The command line asks for something that makes no sense.
struct UsageError : std::runtime_error {
    using runtime_error::runtime_error;
};

struct Job {
    std::string input;
    std::string output;
    // A decode takes what is missing from the first frame.
    std::optional<CompressionId> format;
    std::optional<DF_SignalStandard_t> standard;

    PixelFormat pixels = PixelFormats().at("uyvy");
    DF_Resolution_t resolution = DF_Resolution_t::kFull;
    DF_ColorSpace_t matrix = DF_ColorSpace_t::kYCbCr601;
    bool chromaFilter = false;
};

/// Both name each frame that the codec refuses on standard error and go on; the output repeats what came before it, as
/// far as the codec wrote nothing new. Anything short of a full success is thrown in the end.
void Encode(Bundle& bundle, const Job& job);
void Decode(Bundle& bundle, const Job& job);

}  // namespace quarn::host
