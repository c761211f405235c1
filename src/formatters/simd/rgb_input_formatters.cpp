/*
 * Instantiates the span formatter once for each of the four RGB pixel formats that the header
 * declares extern.
 */
#include "formatters/simd/rgb_input_formatters.h"

namespace quarn::reading {

template class SpanInputFormatter<RgbReader<Rgb8Pixels>>;
template class SpanInputFormatter<RgbReader<RgbShortPixels>>;
template class SpanInputFormatter<RgbReader<Rgb10_6Pixels>>;
template class SpanInputFormatter<RgbReader<Rgb2_14Pixels>>;

}  // namespace quarn::reading
