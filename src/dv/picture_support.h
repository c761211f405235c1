// Which host pictures the frame codec can walk, in each direction.
#pragma once

#include "zef/format_records.h"

namespace quarn {

/// What keeps the frame codec from a picture, the first that applies in this order.
enum class PictureFault {
    kNone,
    kReducedSize,  ///< An encode that is not full size, or a reduced decode that is not 8-bit YCbCr or half-size RGB.
    kOneField,     ///< An encode of one field, which leaves half the frame uncoded.
    kComponentOrder,  ///< YCbCr that is not packed 4:2:2, or RGB without its fourth component.
    kUnknownSize,     ///< Neither full, half nor quarter size.
    kUnknownFieldOrder,
    kSeparateReducedFields,  ///< Portable writers lay reduced lines one after another, so no kernel set takes these.
};

PictureFault FindPictureFault(const UncompInfo_t& picture, CodecOperation_t operation);

}  // namespace quarn
