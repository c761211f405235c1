/*
 * Stores the frame parameters and derives from the layout the row at which each block starts in
 * the sample buffer. The setters update m_info first and call ParametersChanged last, so that an
 * override sees the new values and can drop what it derived from the old ones.
 */
#include "formatters/formatter.h"

#include <algorithm>
#include <initializer_list>

namespace quarn {

void Formatter::SetParameters(const FormatterInfo_t* info) {
    m_info = *info;
    PlaceBlocks();
    ParametersChanged();
}

void Formatter::SetRowBytes(unsigned rowBytes) {
    m_info.encodeRowBytes = m_info.decodeRowBytes = rowBytes;
    ParametersChanged();
}

void Formatter::SetInterFieldGap(unsigned gapBytes) {
    m_info.interFieldGap = gapBytes;
    ParametersChanged();
}

void Formatter::PlaceBlocks() {
    const auto place = [this](std::initializer_list<uint16_t> rows) { std::ranges::copy(rows, m_blockRows.begin()); };
    // A layout of one row of blocks leaves the entries of the lower row as they were.
    const auto placeUpper = [this](uint16_t cb, uint16_t cr) {
        m_blockRows[kLumaUpperLeft] = 0;
        m_blockRows[kLumaUpperRight] = 8;
        m_blockRows[kCbUpper] = cb;
        m_blockRows[kCrUpper] = cr;
    };
    switch (m_info.layout) {
        using enum MacroblockLayout;
        case kPairCrCb:
        case k50Mbps: return placeUpper(24, 16);
        case kShortCbCr: return placeUpper(16, 24);
        case k25Mbps: return place({0, 8, 16, 24, 48, 56, 32, 40});
        case kAlternating: return place({0, 8, 16, 24, 32, 48, 40, 56});
        // Each component lists its upper left, upper right, lower left and lower right block. For
        // component 1, entry 8 + 4 + 2 = 14 is the lower left one, at row 64.
        case kThreePlanes: return place({0, 8, 16, 24, 32, 40, 48, 56, 0, 8, 48, 56, 16, 24, 64, 72, 32, 40, 80, 88});
        default: return place({0, 8, 16, 24, 32, 40, 48, 56});
    }
}

}  // namespace quarn
