// How the portable writers' pixels become host bytes. Sinks take 16-bit levels, which are 8-bit levels times 256.
#pragma once

#include "formatters/component_positions.h"
#include "formatters/host_rows.h"

namespace quarn::portable {

using output::HostRow;

struct YCbCr {
    int y, cb, cr;
};

/// Two pixels of 4:2:2.
struct Pair {
    int y0, cb, y1, cr;

    Pair operator<<(int bits) const { return {y0 << bits, cb << bits, y1 << bits, cr << bits}; }
};

/// The mean of the two pixels' chroma is rounded down.
constexpr Pair PairOf(YCbCr left, YCbCr right) {
    return {left.y, (left.cb + right.cb) / 2, right.y, (left.cr + right.cr) / 2};
}

struct Rgb {
    int r, g, b;
};

/// Bytes are rounded and saturate. Every other type keeps the low 16 bits of a level.
class YCbCrSink {
public:
    YCbCrSink(DF_ComponentType_t type, PairPositions at) : m_type(type), m_at(at) {}
    YCbCrSink(DF_ComponentType_t type, DF_ColorComponentOrder_t order) : YCbCrSink(type, PairPositionsOf(order)) {}

    /// Writes pair `index` of a row.
    void Put(HostRow row, int index, Pair pair) const;

    /// The same from two whole pixels, with the mean of their chroma.
    void Put(HostRow row, int index, YCbCr left, YCbCr right) const;

private:
    DF_ComponentType_t m_type;
    PairPositions m_at;
};

/// Bits 7 and 6 of a pair's four levels, those of the component that is stored first lowest.
uint8_t RemainderByte(Pair pair, PairPositions at);

struct RgbLayout {
    int components;
    int alpha;  ///< Its position, in a pixel of four components.
    RgbPositions at;

    static constexpr RgbLayout Of(DF_ColorComponentOrder_t order) {
        return {ComponentsPerPixel(order), order == DF_ColorComponentOrder_t::kArgb ? 0 : 3, RgbPositionsOf(order)};
    }
};

/// What the level of a pixel does not settle.
struct RgbStyle {
    uint8_t lowestByte;
    bool opaque;  ///< Else alpha is 0.
};

inline constexpr RgbStyle kFromTenBits = {.lowestByte = 1, .opaque = false};
inline constexpr RgbStyle kFromEightBits = {.lowestByte = 0, .opaque = false};
inline constexpr RgbStyle kFromCodedRgb = {.lowestByte = 1, .opaque = true};

class RgbSink {
public:
    RgbSink(DF_ComponentType_t type, RgbLayout layout, RgbStyle style)
        : m_type(type), m_layout(layout), m_style(style) {}

    void Put(uint8_t* row, int x, Rgb levels) const;

private:
    DF_ComponentType_t m_type;
    RgbLayout m_layout;
    RgbStyle m_style;
};

}  // namespace quarn::portable
