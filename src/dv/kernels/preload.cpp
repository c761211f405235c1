/*
 * Fills the decode or the encode half of a KernelPreload from a host buffer, its pixel format and
 * the DV format, ready for the transform kernels.
 */
#include "dv/kernels/preload.h"

#include "zef/pixel_layout.h"

namespace quarn {

void IDCT_Preload(KernelPreload& preload, const HostBuffer& buffer, const UncompInfo_t& pixelFormat, DVFormat format) {
    const bool separateFields = HoldsSeparateFields(StorageOf(pixelFormat.fieldOrder));
    const bool hasGap = buffer.interFieldGap != 0;
    // With separate fields, k10Bit2_8 and a gap of 0, clip254 comes out true and clip254Planar
    // false; with a gap both are true.
    const bool twoPlanes = pixelFormat.componentType == DF_ComponentType_t::k10Bit2_8;
    preload.decode = {.picture = HostPicture(buffer, pixelFormat, format.Height()),
                      .sampling = format.sampling,
                      .blocks = BlocksPerMacroblock(format.rate),
                      .fieldOrder = pixelFormat.fieldOrder,
                      .hasGap = hasGap,
                      .clip254 = separateFields && (hasGap || twoPlanes),
                      .clip254Planar = separateFields && hasGap};
}

void FDCT_Preload(KernelPreload& preload, const HostBuffer& buffer, const UncompInfo_t& pixelFormat, DVFormat format) {
    // Assigning a whole new EncodePreload puts the members not named here back to their defaults.
    preload.encode = {.picture = HostPicture(buffer, pixelFormat, format.Height()),
                      .sampling = format.sampling,
                      .blocks = BlocksPerMacroblock(format.rate)};
}

}  // namespace quarn
