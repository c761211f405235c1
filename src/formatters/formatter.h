// What every formatter knows: the frame parameters, and where the blocks of a macroblock lie in the sample buffer.
#pragma once

#include <array>
#include <cstdint>

#include "zef/data_format_types.h"

namespace quarn {

enum FormatterResult : int {
    kFormatterOk = 0,
    kFormatterNotReady = -1,
    kFormatterNullPointer = -2,
    kFormatterBadFieldOrder = -3,
    kFormatterNoMemory = -4,
    kFormatterOddWidth = -5,
    kFormatterOddRowCount = kFormatterOddWidth,
    kFormatterBadSampleCode = -6,
    kFormatterBadRgbLayout = -8,
    kFormatterNotSupported = 3,
    kFormatterBadPlanarChroma = 12,
};

/// The sample buffer holds one macroblock as eight slots of 8 x 8 signed 16-bit samples.
inline constexpr int kSlotSamples = 64;
inline constexpr int kMacroblockSamples = 8 * kSlotSamples;
/// A macroblock that holds R, G and B has four blocks of each.
inline constexpr int kRgbMacroblockSamples = 12 * kSlotSamples;

/// Selects the order of the blocks in the sample buffer. DV uses k25Mbps and k50Mbps.
enum class MacroblockLayout : uint32_t {
    kCbThenCr = 0,     ///< Four luma slots, two of Cb, two of Cr; so is any value not named here.
    kPairCrCb = 1,     ///< Two luma slots, Cr, Cb.
    k50Mbps = 2,       ///< The same, as a 16 x 8 macroblock.
    k25Mbps = 3,       ///< Four luma slots, two of Cr, two of Cb.
    kAlternating = 5,  ///< Four luma slots, Cb, Cr, Cb, Cr.
    kThreePlanes = 7,  ///< Also places four blocks of each of three full-size components.
    kShortCbCr = 8,    ///< A 16 x 8 macroblock of two luma slots, Cb, Cr.
};

/// The entries of the block-position table.
enum BlockEntry {
    kLumaUpperLeft,
    kLumaUpperRight,
    kLumaLowerLeft,
    kLumaLowerRight,
    kCbUpper,
    kCbLower,
    kCrUpper,
    kCrLower,
    kFirstPlaneBlock,  ///< The twelve blocks of MacroblockLayout::kThreePlanes.
    kBlockEntries = kFirstPlaneBlock + 12,
};

/// The entry of a block of R, G or B (component 0, 1 or 2) in the upper or lower half, on the left or right (0 or 1).
constexpr int RgbBlockEntry(int component, int half, int column) {
    return kFirstPlaneBlock + 4 * component + 2 * half + column;
}

/// The bit at which a macroblock's first sample starts in its V210 word.
enum class V210_BROKEN_LONG : uint32_t { kBit0 = 0, kBit10 = 10, kBit20 = 20 };

/// The frame parameters that the frame codec hands to both formatters.
struct FormatterInfo_t {
    DF_ChromaSubSampling_t chroma{};  ///< Of the macroblocks or planes, not of the host picture.
    DF_BufferFieldOrder_t fieldOrder{};
    DF_ColorComponentOrder_t componentOrder{};
    DF_Resolution_t resolution{};
    DF_ColorSpace_t colorSpace{};
    uint16_t lumaMax = 0;
    uint16_t lumaMin = 0;
    uint16_t chromaMax = 0;
    uint16_t chromaMin = 0;
    uint8_t bitsPerSample = 0;
    uint32_t encodeRowBytes = 0;  ///< 0 means the packed row.
    uint32_t decodeRowBytes = 0;
    uint32_t interFieldGap = 0;  ///< Bytes between the two stored fields.
    uint16_t frameHeight = 0;
    uint16_t frameWidth = 0;
    uint16_t partialRows = 0;    ///< Rows missing from a partial last row of macroblocks.
    bool separateFields = true;  ///< Clear: address a field-separated buffer line by line.
    MacroblockLayout layout{};
    bool convertTo709 = false;
    bool rec601Matrix = false;  ///< RGB formatters use the Rec.601 coefficients, else the Rec.709 ones.
    uint16_t matrixIndex = 0;   ///< The matrix of the mixed-planar RGB writers.
    uint32_t planarSampleCode = 2;
    bool tentFilter = false;  ///< RGB readers smooth chroma with [1 2 1] / 4.
    bool fieldPlanes = false;
    uint32_t mixedPlanarStep = 0;
};

class Formatter {
public:
    virtual ~Formatter() = default;

    void SetParameters(const FormatterInfo_t* info);
    void SetRowBytes(unsigned rowBytes);
    void SetInterFieldGap(unsigned gapBytes);

    const FormatterInfo_t& Info() const { return m_info; }
    /// The index of a block's first sample in the sample buffer.
    int BlockStart(int entry) const { return 8 * m_blockRows[entry]; }

protected:
    /// Lets a formatter work out once per frame whatever follows from the parameters.
    virtual void ParametersChanged() {}

    FormatterInfo_t m_info;
    bool m_ready = false;

private:
    void PlaceBlocks();

    std::array<uint16_t, kBlockEntries> m_blockRows{};  ///< In rows of eight samples.
};

}  // namespace quarn
