// The SSE2 input formatters for 4:2:2 YCbCr.
#pragma once

#include "formatters/simd/ycbcr_readers.h"

namespace quarn {
namespace reading {

// Code that includes this header links to the instantiations in the .cpp file, so a reader listed
// here needs its definition there too.
extern template class SpanInputFormatter<YCbCr8Reader>;
extern template class SpanInputFormatter<TwoPlaneReader>;
extern template class SpanInputFormatter<YCbCr16Reader<YCbCr2_14>>;
extern template class SpanInputFormatter<YCbCr16Reader<YCbCr10_6>>;
extern template class SpanInputFormatter<YCbCrFloatReader>;

}  // namespace reading

// These classes add no members of their own. The reader given as the argument decides how the
// bytes of a span are split and scaled.
class COptDCTInputFormatter_YUV_UCHAR : public reading::SpanInputFormatter<reading::YCbCr8Reader> {};
class COptInputFormatter_YUV_10Bit_2_8 : public reading::SpanInputFormatter<reading::TwoPlaneReader> {};
class COptInputFormatter_YUV_USHORT_2_14
    : public reading::SpanInputFormatter<reading::YCbCr16Reader<reading::YCbCr2_14>> {};
class COptDCTInputFormatter_YUV_USHORT_10_6
    : public reading::SpanInputFormatter<reading::YCbCr16Reader<reading::YCbCr10_6>> {};
class COptDCTInputFormatter_YUV_FLOAT : public reading::SpanInputFormatter<reading::YCbCrFloatReader> {};

}  // namespace quarn
