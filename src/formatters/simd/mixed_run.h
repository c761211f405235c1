// Reads mixed planes run by run. No line buffer lies between the planes and a sink, so that one formatter may serve
// several such calls at once.
#pragma once

#include "formatters/mixed_rows.h"
#include "formatters/simd/sink.h"
#include "formatters/vector_converter.h"

namespace quarn::output {

/// Sixteen 4:2:2 pixels as whole levels.
using LevelRun = conversion::Run;

/// The length of a line in the planes, and of a full-size row: only whole runs are written.
inline int MixedPixels(const FormatterInfo_t& info) { return info.frameWidth / kRunPixels * kRunPixels; }

inline LevelRun LoadRun(const MixedRow& row, int x) {
    const Bytes luma = Bytes::Load(row.y + x);
    const Words pairs = As<Words>(Average(Bytes::Load(row.cbCr + x), Bytes::Load(row.otherCbCr + x)));
    return {WidenLow(luma), WidenHigh(luma), pairs & Words(0xFF), ShiftRightUnsigned(pairs, 8)};
}

}  // namespace quarn::output
