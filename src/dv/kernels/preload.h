// The context that the transform kernels of one codec work in.
#pragma once

#include <array>
#include <cstdint>

#include "dv/kernels/macroblock_address.h"

namespace quarn {

struct DecodePreload {
    HostPicture picture;
    DV_ColorSpace sampling{};
    int blocks = 0;  ///< In a macroblock; the last two are Cr and Cb.
    DF_BufferFieldOrder_t fieldOrder{};
    bool hasGap = false;         ///< The host gave a gap, whatever its field order.
    bool clip254 = false;        ///< Something lies between two separate fields: levels stop at 254.
    bool clip254Planar = false;  ///< The same on the planar path, for which a 2-bit plane there does not count.

    int LumaBlocks() const { return blocks - 2; }
};

struct EncodePreload {
    HostPicture picture;
    DV_ColorSpace sampling{};
    int blocks = 0;

    // For trying a transform on its own. FDCT_Preload clears them.
    bool directSamples = false;  ///< The picture is the 64 levels of block 0, as words, and no mode is decided.
    bool forcedMode = false;     ///< The scalar kernel decides no mode.
    DctMode defaultMode = kDct88;
};

struct alignas(32) KernelPreload {
    /// The macroblock that kernel and formatter hand to each other.
    std::array<int16_t, kMacroblockSamples> samples{};
    DecodePreload decode;
    EncodePreload encode;

    int16_t* Slot(int index) { return samples.data() + index * kSlotSamples; }
    uint8_t* MacroblockData() { return reinterpret_cast<uint8_t*>(samples.data()); }
};

/// Each points the kernels of its direction at a buffer and leaves the other direction alone. They take a few dozen
/// instructions, and are run for every frame.
void IDCT_Preload(KernelPreload& preload, const HostBuffer& buffer, const UncompInfo_t& pixelFormat, DVFormat format);
void FDCT_Preload(KernelPreload& preload, const HostBuffer& buffer, const UncompInfo_t& pixelFormat, DVFormat format);

}  // namespace quarn
