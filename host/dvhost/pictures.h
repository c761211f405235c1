// The raw pictures that dvhost reads and writes: packed rows, top to bottom, fields interleaved.
#pragma once

#include <map>
#include <span>
#include <string>

#include "zef/format_records.h"

namespace quarn::host {

struct PixelFormat {
    DF_ColorComponentOrder_t order;
    DF_ComponentType_t type;
    uint64_t black;  ///< Eight bytes of a black row.
};

/// By their names on the command line.
const std::map<std::string, PixelFormat>& PixelFormats();

class RawPicture {
public:
    /// The matrix concerns YCbCr pixels only.
    RawPicture(const CompInfo_t& compressed, const PixelFormat& pixels, DF_Resolution_t resolution,
               DF_ColorSpace_t matrix);

    const UncompInfo_t& Format() const { return m_format; }
    size_t Bytes() const { return m_remainderBytes + m_pixelBytes; }
    void PaintBlack(std::span<uint8_t> picture) const;

private:
    UncompInfo_t m_format;
    uint64_t m_black;
    size_t m_pixelBytes;
    size_t m_remainderBytes;  ///< The plane of low bits that comes first in 10-bit pictures.
};

}  // namespace quarn::host
