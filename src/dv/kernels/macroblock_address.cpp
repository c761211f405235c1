/*
 * Turns a host buffer and its pixel format into line geometry that hides how the fields are
 * stored. HostPicture describes the whole picture, AddressOf finds a corner in it, and
 * MacroblockPixels joins the two for code that walks pixels directly. The offset to the odd lines
 * is negative when the lower field is stored first, and the corner then lies in that field.
 */
#include "dv/kernels/macroblock_address.h"

#include "zef/pixel_layout.h"

namespace quarn {
namespace {

/// The lines of a plane that starts at `first`. With separate fields, its second part starts `fieldBytes` later.
PictureGeometry LinesOfPlane(uint8_t* first, ptrdiff_t pitch, int lines, FieldStorage storage, ptrdiff_t fieldBytes) {
    switch (storage) {
        case FieldStorage::kUpperFirst: return {first, pitch, fieldBytes, lines};
        case FieldStorage::kLowerFirst: return {first + fieldBytes, pitch, -fieldBytes, lines};
        default: return {first, 2 * pitch, pitch, lines};
    }
}

}  // namespace

HostPicture::HostPicture(const HostBuffer& buffer, const UncompInfo_t& pixelFormat, int frameLines)
    : componentType(pixelFormat.componentType),
      componentOrder(pixelFormat.componentOrder),
      pixelBytes(ComponentsPerPixel(componentOrder) * BytesPerComponent(componentType)),
      columnShift(ReductionShift(pixelFormat.resolution)) {
    const FieldStorage storage = StorageOf(pixelFormat.fieldOrder);
    // The larger shift wins and the two do not add up: a half-size picture of one field halves its
    // lines once.
    lineShift = std::max(columnShift, HoldsOneField(storage) ? 1 : 0);

    const int count = frameLines >> lineShift;
    const ptrdiff_t pitch = buffer.rowBytes != 0 ? buffer.rowBytes : PackedRowBytes(pixelFormat);

    // The remainders come before the high parts: those of the whole picture, or those of each separate field.
    const bool twoPlanes = componentType == DF_ComponentType_t::k10Bit2_8;
    const int rows = HoldsSeparateFields(storage) ? count / 2 : count;
    const ptrdiff_t planeBytes = PlaneBytes(rows, pitch, twoPlanes);
    const ptrdiff_t remainderBytes = planeBytes - rows * pitch;
    // The distance spans remainders, high part and gap, so the same value separates the fields in
    // both planes.
    const ptrdiff_t fieldBytes = planeBytes + buffer.interFieldGap;

    lines = LinesOfPlane(buffer.pixels + remainderBytes, pitch, count, storage, fieldBytes);
    if (twoPlanes) twoBitLines = LinesOfPlane(buffer.pixels, pitch / 4, count, storage, fieldBytes);
}

MacroblockPixels::MacroblockPixels(const HostPicture& picture, const MacroblockAddress& address, DV_ColorSpace sampling)
    : PictureGeometry(picture.lines) {
    const bool wide = sampling == DV_ColorSpace::k411 && !address.special;
    base = address.pixels - std::min<ptrdiff_t>(oddOffset, 0);
    // At full size this gives 32 by 8 for ordinary 4:1:1, 16 by 8 for 4:2:2, and 16 by 16
    // otherwise.
    lines = (wide || sampling == DV_ColorSpace::k422 ? 8 : 16) >> picture.lineShift;
    width = (wide ? 32 : 16) >> picture.columnShift;
}

}  // namespace quarn
