// Reads a macroblock of 8-bit 4:2:2 or RGB pixels without a formatter.
#pragma once

#include "dv/kernels/preload.h"

namespace quarn::kernels {

bool CanReadPixels(const HostPicture& picture);

/// Fills the sample buffer with levels 1..254 that have kGuardBits fraction bits. Chroma is picked, not filtered.
void ReadPixels(KernelPreload& preload, const MacroblockAddress& address);

}  // namespace quarn::kernels
