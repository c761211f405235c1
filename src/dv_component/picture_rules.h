// How the host's description of a picture becomes the frame codec's.
#pragma once

#include "zef/format_records.h"
#include "zef/results.h"

namespace quarn {

/// The host's field order in terms of the lines that the frame codec stores.
DF_BufferFieldOrder_t CodecFieldOrder(const UncompInfo_t& picture);

/// Refuses the pictures that the frame codec cannot walk. It is more lenient than the offered tables on purpose:
/// Rec.709 input, for one, is coded as it is.
CMError_t CheckPictureFormat(const UncompInfo_t& picture, CodecOperation_t operation);

}  // namespace quarn
