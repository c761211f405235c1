// The SSE2 input formatters that turn RGB into YCbCr.
#pragma once

#include "formatters/simd/rgb_readers.h"

namespace quarn {
namespace reading {

// These keep each including file from instantiating the templates itself. A pixel format added
// here needs a matching instantiation in the source file, or its users fail to link.
extern template class SpanInputFormatter<RgbReader<Rgb8Pixels>>;
extern template class SpanInputFormatter<RgbReader<RgbShortPixels>>;
extern template class SpanInputFormatter<RgbReader<Rgb10_6Pixels>>;
extern template class SpanInputFormatter<RgbReader<Rgb2_14Pixels>>;

}  // namespace reading

// The four classes add no members, so their behaviour comes wholly from the pixel format given to
// the reader.
class COptDCTInputFormatter_RGB_UCHAR : public reading::SpanInputFormatter<reading::RgbReader<reading::Rgb8Pixels>> {};
class COptDCTInputFormatter_RGB_SHORT
    : public reading::SpanInputFormatter<reading::RgbReader<reading::RgbShortPixels>> {};
class COptDCTInputFormatter_RGB_USHORT_10_6
    : public reading::SpanInputFormatter<reading::RgbReader<reading::Rgb10_6Pixels>> {};
class COptDCTInputFormatter_RGB_USHORT_2_14
    : public reading::SpanInputFormatter<reading::RgbReader<reading::Rgb2_14Pixels>> {};

}  // namespace quarn
