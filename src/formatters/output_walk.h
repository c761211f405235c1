// The macroblock walk of every writer: which row of samples goes to which host address.
//
// A macroblock is held as an upper and a lower band of eight rows, each row 16 pixels wide at full size. The lower band
// lies below the upper one, or to its right in an ordinary 4:1:1 macroblock; at 50 Mb/s there is none.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "formatters/output_request.h"

namespace quarn::output {

inline constexpr int kBandRows = 8;
inline constexpr int kBandPixels = 16;

enum Band : uint8_t { kUpperBand, kLowerBand };

constexpr bool HasOneBand(MacroblockLayout layout) {
    return layout == MacroblockLayout::k50Mbps || layout == MacroblockLayout::kShortCbCr;
}

/// The sizes of a host picture, in bytes.
struct HostRaster {
    ptrdiff_t pitch = 0;
    int pixelBytes = 0;  ///< 0 for V210, whose writers place a row by its column.
};

/// How the rows of a macroblock spread over the lines and fields of the host buffer.
struct OutBufParams {
    HostRaster raster;
    ptrdiff_t secondFieldOffset = 0;  ///< In bytes; 0 when the buffer is addressed as one run of lines.
    int bandPixels = kBandPixels;
    std::array<int, 2> bandRows = {kBandRows, kBandRows};
    int passes = 1;  ///< A reduced block may hold both fields, one after the other: a pass for each.
    int firstRow = 0;
    int rowStep = 1;
    int rowsPerLine = 2;  ///< Band rows that share a line number.
    int lineStep = 1;
    int sourceShift = 0;             ///< Row r starts (8 r) >> sourceShift samples into its block.
    int fieldParity = 0;             ///< The stored field that takes the even rows.
    std::array<int, 2> bandField{};  ///< With the field switch, the field that takes each band.
    bool fromLowerBand = false;      ///< Only the lower band is written, in the place of the upper one.
};

OutBufParams DeriveOutBufParams(const FormatterInfo_t& info, HostRaster raster, const OutPutFormattingStruct& request);

/// Leaves out the last `rows` of a macroblock's sixteen.
void Trim(OutBufParams& params, int rows, const OutPutFormattingStruct& request);

struct WalkRow {
    ptrdiff_t offset;        ///< Bytes from the macroblock's address to the row's first pixel.
    ptrdiff_t twoBitOffset;  ///< The same in a plane of 2-bit remainders.
    uint16_t lumaLeft;       ///< Indices into the sample buffer.
    uint16_t lumaRight;
    uint16_t cb;
    uint16_t cr;
    uint8_t source;  ///< The row's first sample within each of its blocks.
    Band band;
    uint8_t column;  ///< Pixels from the macroblock's left edge.
};

/// The rows of one shape of macroblock. A row has BandPixels() pixels, the first half from the left luma block.
class MacroblockWalk {
public:
    MacroblockWalk() = default;
    MacroblockWalk(const Formatter& formatter, const OutBufParams& params, const OutPutFormattingStruct& request);

    std::span<const WalkRow> Rows() const { return {m_rows.data(), m_rowCount}; }
    int BandPixels() const { return m_bandPixels; }
    /// Pixels from one macroblock of a call to the next.
    int Width() const { return m_width; }

    /// Makes two rows of samples trade their places in the picture.
    void ExchangePlaces(int first, int second);

private:
    std::array<WalkRow, 2 * kBandRows> m_rows{};
    size_t m_rowCount = 0;
    int m_bandPixels = 0;
    int m_width = 0;
};

}  // namespace quarn::output
