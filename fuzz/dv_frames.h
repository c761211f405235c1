// Frames for the decoders: damage chosen by the fuzzer, and the buffer of a caller who states no length.
#pragma once

#include "fuzz/choices.h"

namespace quarn::fuzz {

/// `original` with some of its bytes overwritten, its bits flipped or a segment spread over the picture, and now and
/// then cut short. The empty input leaves it as it is.
Bytes Damaged(Choices& choices, const Bytes& original);

/// What a caller that leaves out the frame's size hands over: a buffer exactly as long as the frame that it vouches
/// for, which holds `frame` cut or filled out with zeros.
Bytes VouchedFrame(const Bytes& frame, size_t vouchedBytes);

}  // namespace quarn::fuzz
