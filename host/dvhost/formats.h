// dvhost formats.
#pragma once

#include "host/bundle.h"

namespace quarn::host {

/// Prints what the bundle registered and a table of the compressed formats that its codec offers.
void PrintFormats(Bundle& bundle);

}  // namespace quarn::host
