/*
 * Works out from a format where each row of a picture lies, and gives that list to GuardedRows to
 * allocate, guard and fill. The format decides the number of rows and their length, while the
 * spacing only moves them apart. Separate fields are laid out one after the other, each with its
 * own plane of remainders in front if the format has one.
 */
#include "fuzz/host_picture.h"

#include "zef/pixel_layout.h"

namespace quarn::fuzz {
namespace {

using Geometry = DF_RasterGeometryType_t;

/// The rows of one field, the black ones included.
int FieldRows(const UncompInfo_t& format) {
    const bool is525 = Is525(format.signalStandard);
    const int black = format.rasterGeometry != Geometry::kWithBlackLines ? 0 : is525 ? 5 : 8;
    if (format.resolution == DF_Resolution_t::kQuarter) return black + (is525 ? 120 : 144);
    // A full-size 525-line field has 5 + 243 = 248 rows with black lines and 240 in the stored
    // raster. A 625-line one has 8 + 288 = 296 with black lines.
    return black + (!is525 ? 288 : format.rasterGeometry == Geometry::kStored ? 240 : 243);
}

size_t RowBytes(const UncompInfo_t& format) {
    const int width = 720 >> ReductionShift(format.resolution);
    const int components =
        format.colorSpace == DF_ColorSpace_t::kMonochrome ? 1 : ComponentsPerPixel(format.componentOrder);
    // Two components per pixel take the whole V210 row, and one takes half of it.
    if (format.componentType == DF_ComponentType_t::kV210) return V210RowBytes(width) / 2 * components;
    return width * components * BytesPerComponent(format.componentType);
}

}  // namespace

// LayOutRows() reads m_pitch and m_gap, so both must stay declared before m_rows.
HostPicture::HostPicture(const UncompInfo_t& format, const Spacing& spacing, std::span<const uint8_t> pattern)
    : m_pitch(RowBytes(format) + spacing.padding),
      m_gap(spacing.gap),
      m_rows(LayOutRows(format), spacing.misalignment, pattern) {}

std::vector<Row> HostPicture::LayOutRows(const UncompInfo_t& format) const {
    const FieldStorage storage = StorageOf(format.fieldOrder);
    const size_t rows = FieldRows(format) * (storage == FieldStorage::kFrame ? 2 : 1);
    const size_t rowBytes = RowBytes(format);
    // Only the stored raster pads its rows of remainders.
    const size_t remainderQuarters = format.rasterGeometry == Geometry::kStored ? m_pitch : rowBytes;

    std::vector<Row> layout;
    size_t start = 0;
    const auto addPlane = [&](size_t pitch, size_t bytes) {
        for (size_t row = 0; row < rows; ++row) layout.push_back({start + row * pitch, bytes});
    };
    for (int field = 0; field < (HoldsSeparateFields(storage) ? 2 : 1); ++field) {
        if (format.componentType == DF_ComponentType_t::k10Bit2_8) {
            // With rows of 1440 bytes and 32 of padding, remainder rows hold 360 bytes and start
            // 360 apart, or 1472 / 4 = 368 in the stored raster.
            addPlane(remainderQuarters / 4, rowBytes / 4);
            start += rows * remainderQuarters / 4;
        }
        addPlane(m_pitch, rowBytes);
        // Padding and gap after the very last row are not part of the buffer, because
        // GuardedRows::Size() stops at that row's last byte.
        start += rows * m_pitch + m_gap;
    }
    return layout;
}

}  // namespace quarn::fuzz
