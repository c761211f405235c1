/*
 * Instantiates the span formatter for the 4:2:2 readers, which including files are told by extern
 * declarations not to do.
 */
#include "formatters/simd/ycbcr_input_formatters.h"

namespace quarn::reading {

template class SpanInputFormatter<YCbCr8Reader>;
template class SpanInputFormatter<TwoPlaneReader>;
template class SpanInputFormatter<YCbCr16Reader<YCbCr2_14>>;
template class SpanInputFormatter<YCbCr16Reader<YCbCr10_6>>;
template class SpanInputFormatter<YCbCrFloatReader>;

}  // namespace quarn::reading
