// How the host's description of a picture becomes the frame codec's.
#pragma once

#include "zef/format_records.h"
#include "zef/results.h"

namespace quarn {

/// The host's field order in terms of the lines that the frame codec stores.
DF_BufferFieldOrder_t CodecFieldOrder(const UncompInfo_t& picture);

/// Refuses the pictures that the frame codec cannot walk, but for those that the raster converter refuses itself. A
/// pixel format that no formatter takes passes, and each of its frames then fails as a codec error, whatever a decoded
/// frame holds. It is more lenient than the offered tables on purpose: Rec.709 input, for one, is coded as it is.
CMError_t CheckPictureFormat(const UncompInfo_t& picture, CodecOperation_t operation);

}  // namespace quarn
