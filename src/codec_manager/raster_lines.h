// Work on whole lines of pixels: their length, painting them black and copying them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zef/format_records.h"
#include "zef/results.h"

namespace quarn::raster {

/// Evenly spaced lines in memory.
struct Lines {
    uint8_t* first = nullptr;
    ptrdiff_t pitch = 0;

    Lines From(int line) const { return {first + line * pitch, pitch}; }
};

/// The bytes in a row without padding, for any pixel format of the host; 0 for an unknown one.
int RowBytes(int width, DF_ColorSpace_t colorSpace, DF_ComponentType_t type, DF_ColorComponentOrder_t order);

inline int RowBytes(int width, const UncompInfo_t& format) {
    return RowBytes(width, format.colorSpace, format.componentType, format.componentOrder);
}

/// Paints lines black in one pixel format.
class BlackPainter {
public:
    BlackPainter() = default;
    explicit BlackPainter(const UncompInfo_t& format);

    /// Why the format has no black. Such a painter leaves the lines as they are.
    CMError_t Error() const { return m_error; }

    /// Pixels that do not fill a last pair, or a last V210 group of six, are left alone.
    void Paint(Lines lines, int count, int width) const;

private:
    CMError_t ChooseRgb(const UncompInfo_t& format);
    CMError_t ChooseYCbCr(const UncompInfo_t& format);
    void SetPattern(std::array<uint32_t, 4> components, int componentBytes, int pixels);

    std::array<uint8_t, 16> m_pattern{};
    int m_patternBytes = 0;
    int m_patternPixels = 1;
    CMError_t m_error = kCMSuccess;
};

// A count below 1 touches nothing.
void CopyRows(Lines from, Lines to, int count, size_t rowBytes);
void ZeroRows(Lines lines, int count);

}  // namespace quarn::raster
