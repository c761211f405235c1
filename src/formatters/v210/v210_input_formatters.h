// The input formatters for V210.
#pragma once

#include "formatters/v210/v210_readers.h"

namespace quarn {
namespace reading {

extern template class SpanInputFormatter<PortableV210Reader>;
extern template class SpanInputFormatter<SimdV210Reader>;

}  // namespace reading

class CBaseInputFormatterYUV_V210 : public reading::SpanInputFormatter<reading::PortableV210Reader> {};
class COptDCTInputFormatter_YUV_V210 : public reading::SpanInputFormatter<reading::SimdV210Reader> {};

}  // namespace quarn
