// The three things done with a plan: open a window into the host's buffer, copy a picture in, copy one out.
#pragma once

#include "codec_manager/raster_plan.h"

namespace quarn::raster {

/// What a buffer descriptor says about a picture.
struct Buffer {
    uint8_t* address = nullptr;
    uint32_t size = 0;  ///< 0 when it is not stated.
    uint32_t rowBytes = 0;
    uint32_t gap = 0;  ///< Bytes between the two stored fields.
    /// The black lines carry time code, which a picture that reaches that far up takes along.
    _zefBool passVitc = _zefBool::kFalse;
};

/// Whether the plan's raster fits in the host's rows and in its stated size.
bool HoldsRaster(const Plan& plan, const Buffer& host);

/// The codec's lines where they lie in the host's buffer.
Buffer Window(const Plan& plan, const Buffer& host);

/// The codec's lines packed into the intermediate buffer.
Buffer PackedPicture(const Plan& plan, uint8_t* intermediate);

/// Fills the packed picture from the host's, with black where the host has no line.
void CopyIn(const Plan& plan, const Buffer& host, const Buffer& codec);

/// Completes the host's raster: black around the codec's lines, which are copied unless they came through a window.
void CopyOut(const Plan& plan, const Buffer& codec, const Buffer& host);

}  // namespace quarn::raster
