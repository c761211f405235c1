/*
 * Holds the one instantiation of each V210 span formatter, which the header declares extern.
 */
#include "formatters/v210/v210_input_formatters.h"

namespace quarn::reading {

template class SpanInputFormatter<PortableV210Reader>;
template class SpanInputFormatter<SimdV210Reader>;

}  // namespace quarn::reading
