#include "fuzz/host_picture.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>

#include "zef/pixel_layout.h"

namespace quarn::fuzz {
namespace {

using Geometry = DF_RasterGeometryType_t;

/// The rows of one field, the black ones included.
int FieldRows(const UncompInfo_t& format) {
    const bool is525 = Is525(format.signalStandard);
    const int black = format.rasterGeometry != Geometry::kWithBlackLines ? 0 : is525 ? 5 : 8;
    if (format.resolution == DF_Resolution_t::kQuarter) return black + (is525 ? 120 : 144);
    return black + (!is525 ? 288 : format.rasterGeometry == Geometry::kStored ? 240 : 243);
}

size_t RowBytes(const UncompInfo_t& format) {
    const int width = 720 >> ReductionShift(format.resolution);
    const int components =
        format.colorSpace == DF_ColorSpace_t::kMonochrome ? 1 : ComponentsPerPixel(format.componentOrder);
    if (format.componentType == DF_ComponentType_t::kV210) return V210RowBytes(width) / 2 * components;
    return width * components * BytesPerComponent(format.componentType);
}

}  // namespace

HostPicture::HostPicture(const UncompInfo_t& format, const Spacing& spacing, std::span<const uint8_t> pattern)
    : m_gap(spacing.gap) {
    LayOutRows(format, spacing.padding);
    m_size = m_rows.back().offset + m_rows.back().bytes;
    m_memory = std::make_unique_for_overwrite<uint8_t[]>(spacing.misalignment + m_size);
    m_data = m_memory.get() + spacing.misalignment;
    GuardSpaces();

    size_t next = 0;
    for (const Row& row : m_rows) {
        for (size_t done = 0; done < row.bytes;) {
            const size_t count = std::min(row.bytes - done, pattern.size() - next);
            std::memcpy(m_data + row.offset + done, &pattern[next], count);
            done += count;
            next = (next + count) % pattern.size();
        }
    }
}

void HostPicture::LayOutRows(const UncompInfo_t& format, size_t padding) {
    const FieldStorage storage = StorageOf(format.fieldOrder);
    const size_t rows = FieldRows(format) * (storage == FieldStorage::kFrame ? 2 : 1);
    const size_t rowBytes = RowBytes(format);
    m_pitch = rowBytes + padding;
    // Only the stored raster pads its rows of remainders.
    const size_t remainderQuarters = format.rasterGeometry == Geometry::kStored ? m_pitch : rowBytes;

    size_t start = 0;
    const auto addPlane = [&](size_t pitch, size_t bytes) {
        for (size_t row = 0; row < rows; ++row) m_rows.push_back({start + row * pitch, bytes});
    };
    for (int field = 0; field < (HoldsSeparateFields(storage) ? 2 : 1); ++field) {
        if (format.componentType == DF_ComponentType_t::k10Bit2_8) {
            addPlane(remainderQuarters / 4, rowBytes / 4);
            start += rows * remainderQuarters / 4;
        }
        addPlane(m_pitch, rowBytes);
        start += rows * m_pitch + m_gap;
    }
}

void HostPicture::GuardSpaces() const {
    // A space can be gigabytes long, and is guarded at its ends.
    constexpr size_t kGuardBytes = 4096;
    for (size_t row = 1; row < m_rows.size(); ++row) {
        const size_t begin = m_rows[row - 1].offset + m_rows[row - 1].bytes, end = m_rows[row].offset;
        const size_t bytes = std::min(end - begin, kGuardBytes);
        ASAN_POISON_MEMORY_REGION(m_data + begin, bytes);
        ASAN_POISON_MEMORY_REGION(m_data + end - bytes, bytes);
    }
}

Bytes HostPicture::Contents() const {
    // No row is longer than the last. AddressSanitizer's memcpy is many times as fast as the memmove of std::copy.
    const size_t pitch = m_rows.back().bytes;
    Bytes contents(m_rows.size() * pitch);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        std::memcpy(&contents[row * pitch], m_data + m_rows[row].offset, m_rows[row].bytes);
    }
    return contents;
}

}  // namespace quarn::fuzz
