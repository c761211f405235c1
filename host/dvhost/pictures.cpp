/*
 * Describes the raw pictures at dvhost's end of a conversion. A name from the command line selects
 * a PixelFormat, and RawPicture combines it with the compressed format into the record that is
 * negotiated, the size of the buffer and the pattern that paints it black. The sizes have to agree
 * with the record, since both describe the same buffer.
 */
#include "host/dvhost/pictures.h"

#include <algorithm>

#include "host/data_format.h"
#include "zef/pixel_layout.h"

namespace quarn::host {

const std::map<std::string, PixelFormat>& PixelFormats() {
    using enum DF_ColorComponentOrder_t;
    using enum DF_ComponentType_t;
    // The black patterns are written with the first byte in memory as the lowest: uyvy starts 80
    // 10 80 10 and argb starts FF 10 10 10. A new entry has to follow that order, because
    // PaintBlack takes the low byte first.
    static const std::map<std::string, PixelFormat> formats = {
        {"uyvy", {kCbYCrY, kUChar, 0x1080'1080'1080'1080}},
        {"yuyv", {kYCbYCr, kUChar, 0x8010'8010'8010'8010}},
        {"uyvy10", {kCbYCrY, k10Bit2_8, 0x1080'1080'1080'1080}},
        {"yuyv10", {kYCbYCr, k10Bit2_8, 0x8010'8010'8010'8010}},
        {"uyvy2.14", {kCbYCrY, kUShort2_14, 0}},
        {"yuyv2.14", {kYCbYCr, kUShort2_14, 0}},
        {"v210", {kCbYCrY, kV210, 0x04080040'20010200}},
        {"argb", {kArgb, kUChar, 0x101010FF'101010FF}},
        {"bgra", {kBgra, kUChar, 0xFF101010'FF101010}},
        {"argb2.14", {kArgb, kUShort2_14, 0x0000'0000'0000'4000}},
        {"bgra2.14", {kBgra, kUShort2_14, 0x4000'0000'0000'0000}},
        {"argb16", {kArgb, kShort, 0x1000'1000'1000'FFFF}},
        {"bgra16", {kBgra, kShort, 0xFFFF'1000'1000'1000}},
    };
    return formats;
}

RawPicture::RawPicture(const CompInfo_t& compressed, const PixelFormat& pixels, DF_Resolution_t resolution,
                       DF_ColorSpace_t matrix)
    : m_format(PlainPictureFormat(compressed)), m_black(pixels.black) {
    m_format.colorSpace = matrix;
    m_format.componentOrder = pixels.order;
    m_format.componentType = pixels.type;
    m_format.resolution = resolution;
    // RGB pixels replace the matrix set just above, so a --matrix option has no effect on them.
    if (IsAlphaRgb(pixels.order)) {
        m_format.colorSpace = DF_ColorSpace_t::kRgb;
        m_format.chromaSubSampling = DF_ChromaSubSampling_t::k444;
        m_format.isAlphaPresent = m_format.isAlpha0Transparent = _zefBool::kTrue;
    }
    // A reduced picture is made from one field, and these two orders name the same one.
    if (resolution != DF_Resolution_t::kFull) {
        using enum DF_BufferFieldOrder_t;
        m_format.fieldOrder = compressed.numFields == 1 ? kProgressiveUpperOnly : kLowerOnly;
    }

    const int shift = ReductionShift(resolution);
    // The product is taken before the shift: 240 lines in 2 fields with a shift of 1 give 240
    // lines.
    const size_t lines = compressed.storedHeight * compressed.numFields >> shift;
    m_pixelBytes = lines * PackedRowBytes(pixels.type, pixels.order, static_cast<int>(compressed.storedWidth >> shift));
    // Each 8-bit sample has 2 more bits in the separate plane, hence a quarter: 691,200 pixel
    // bytes get 172,800 bytes before them.
    m_remainderBytes = pixels.type == DF_ComponentType_t::k10Bit2_8 ? m_pixelBytes / 4 : 0;
}

// The span has to hold at least Bytes() bytes.
void RawPicture::PaintBlack(std::span<uint8_t> picture) const {
    std::fill_n(picture.begin(), m_remainderBytes, 0);
    // The pattern starts after the low-bit plane and repeats every 8 bytes: byte 0 takes the
    // lowest byte, byte 7 the highest, byte 8 the lowest again. It runs on over row ends without
    // restarting, so rows look alike when their length is a multiple of 8.
    for (size_t n = 0; n < m_pixelBytes; ++n) picture[m_remainderBytes + n] = m_black >> 8 * (n % sizeof m_black);
}

}  // namespace quarn::host
