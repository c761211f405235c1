// Moves the format records to and from the parameters of a host data format, each member under its key.
#pragma once

#include "zef/codec_interfaces.h"
#include "zef/format_records.h"

namespace quarn {

/// A member whose key the format does not supply keeps its value.
void ReadProperties(IDataFormat& format, UncompInfo_t& info);
void ReadProperties(IDataFormat& format, CompInfo_t& info);

void WriteProperties(IDataFormat& format, UncompInfo_t info);
void WriteProperties(IDataFormat& format, CompInfo_t info);

}  // namespace quarn
