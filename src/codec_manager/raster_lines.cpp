/*
 * Computes row lengths, prepares a black pattern for a pixel format and fills, copies or clears
 * lines with plain byte operations. A BlackPainter picks its pattern once, in the constructor:
 * ChooseRgb or ChooseYCbCr selects the component values and SetPattern lays them out as bytes.
 * Paint then only repeats those bytes. A format without a known black leaves an error and an empty
 * pattern, with which Paint writes nothing.
 */
#include "codec_manager/raster_lines.h"

#include <algorithm>
#include <cstring>

#include "zef/pixel_layout.h"

namespace quarn::raster {
namespace {

using Order = DF_ColorComponentOrder_t;
using enum DF_ComponentType_t;

constexpr uint32_t kBlackLevel = 16;
constexpr uint32_t kNeutralChroma = 128;

int ComponentCount(DF_ColorSpace_t colorSpace, Order order) {
    switch (colorSpace) {
        case DF_ColorSpace_t::kMonochrome: return 1;
        case DF_ColorSpace_t::kRgb:
            if (IsAlphaRgb(order) || order == Order::kAbgr || order == Order::kRgba) return 4;
            return order == Order::kRgb || order == Order::kBgr ? 3 : 0;
        case DF_ColorSpace_t::kYCbCr601:
        case DF_ColorSpace_t::kYCbCr709:
            if (order == Order::kAYCbCr || order == Order::kYCbCrA) return 4;
            // Packed 4:2:2 has one luma and one chroma component per pixel, hence 2. Any YCbCr
            // order not named here counts the same, whereas an unlisted RGB order gives 0.
            return order == Order::kYCbCr || order == Order::kCbYCr ? 3 : 2;
    }
    return 0;
}

// Each 8-bit level becomes a 10-bit one by a shift of 2, and the three sit at bits 0, 10 and 20.
// Levels 128, 16, 128 turn into 512, 64, 512 and give 0x20010200.
constexpr uint32_t V210Word(uint32_t first, uint32_t second, uint32_t third) {
    return first << 2 | second << 12 | third << 22;
}

}  // namespace

int RowBytes(int width, DF_ColorSpace_t colorSpace, DF_ComponentType_t type, Order order) {
    const int components = ComponentCount(colorSpace, order);
    switch (type) {
        // With two components the halving and the product cancel out; with 0 for an unknown order
        // the row length is 0 as well.
        case kV210: return V210RowBytes(width) / 2 * components;
        case kUChar:
        case k10Bit2_8:
        case kUShort:
        case kUShort10_6:
        case kUShort2_14:
        case kShort:
        case kFloat: return width * components * BytesPerComponent(type);
    }
    return 0;
}

BlackPainter::BlackPainter(const UncompInfo_t& format) {
    switch (format.colorSpace) {
        case DF_ColorSpace_t::kRgb: m_error = ChooseRgb(format); break;
        case DF_ColorSpace_t::kYCbCr601:
        case DF_ColorSpace_t::kYCbCr709: m_error = ChooseYCbCr(format); break;
        default: m_error = kCMBadColorSpace;
    }
}

CMError_t BlackPainter::ChooseRgb(const UncompInfo_t& format) {
    if (!IsAlphaRgb(format.componentOrder)) return kCMBadComponentOrder;
    const auto use = [&](uint32_t level, uint32_t alpha) {
        // Red, green and blue share one level, so only the place of the alpha matters: first for
        // kArgb, last for the other accepted orders.
        const bool alphaFirst = format.componentOrder == Order::kArgb;
        SetPattern({alphaFirst ? alpha : level, level, level, alphaFirst ? level : alpha},
                   BytesPerComponent(format.componentType), 1);
        return kCMSuccess;
    };
    switch (format.componentType) {
        case kUChar:
        case k10Bit2_8: return use(kBlackLevel, 0xFF);
        case kUShort: return use(kBlackLevel, 0);
        case kUShort10_6:
        case kShort: return use(kBlackLevel << 8, 0xFFFF);
        // With 14 fraction bits, 1 << 14 is 1.0, an opaque alpha.
        case kUShort2_14: return use(0, 1 << 14);
        case kFloat: return use(0, 0);
        default: return kCMBadComponentType;
    }
}

CMError_t BlackPainter::ChooseYCbCr(const UncompInfo_t& format) {
    if (!IsPacked422(format.componentOrder)) return kCMBadComponentOrder;
    const bool lumaFirst = format.componentOrder == Order::kYCbYCr;
    const uint32_t even = lumaFirst ? kBlackLevel : kNeutralChroma;
    const uint32_t odd = lumaFirst ? kNeutralChroma : kBlackLevel;
    const auto use = [&](uint32_t first, uint32_t second) {
        SetPattern({first, second, first, second}, BytesPerComponent(format.componentType), 2);
        return kCMSuccess;
    };
    switch (format.componentType) {
        case kUChar:
        case k10Bit2_8:
        case kUShort: return use(even, odd);
        case kUShort10_6: return use(even << 8, odd << 8);
        case kUShort2_14:
        case kFloat: return use(0, 0);
        case kV210: {
            if (lumaFirst) return kCMBadComponentType;
            // Six pixels have twelve components, three to a word, so the words start with chroma
            // and luma in turn. Two such pairs of words make up the 16 bytes.
            const uint32_t first = V210Word(even, odd, even), second = V210Word(odd, even, odd);
            SetPattern({first, second, first, second}, sizeof(uint32_t), 6);
            return kCMSuccess;
        }
        default: return kCMBadComponentType;
    }
}

void BlackPainter::SetPattern(std::array<uint32_t, 4> components, int componentBytes, int pixels) {
    for (const uint32_t component : components) {
        // The lowest byte goes first: 4096, or 0x1000, is stored in two bytes as 00 10. Four
        // components of four bytes fill m_pattern completely, so a painter has room for one
        // pattern only.
        for (int byte = 0; byte < componentBytes; ++byte) m_pattern[m_patternBytes++] = component >> 8 * byte;
    }
    m_patternPixels = pixels;
}

void BlackPainter::Paint(Lines lines, int count, int width) const {
    if (count < 1) return;
    uint8_t* end = lines.first;
    // A V210 line of 1920 pixels takes 1920 / 6 = 320 copies of 16 bytes, 5120 in all.
    for (int n = width / m_patternPixels; n > 0; --n) end = std::copy_n(m_pattern.data(), m_patternBytes, end);
    // The first line is the source for the rest, so the lines must lie at least the painted length
    // apart.
    for (int line = 1; line < count; ++line) std::copy(lines.first, end, lines.From(line).first);
}

void CopyRows(Lines from, Lines to, int count, size_t rowBytes) {
    if (count < 1) return;
    // A single copy works only when neither side has padding. A negative pitch becomes a huge
    // size_t in this test and so goes line by line.
    if (from.pitch == to.pitch && static_cast<size_t>(to.pitch) == rowBytes) {
        std::memcpy(to.first, from.first, count * rowBytes);
        return;
    }
    for (int line = 0; line < count; ++line) std::memcpy(to.From(line).first, from.From(line).first, rowBytes);
}

void ZeroRows(Lines lines, int count) {
    // Clears the padding in the same run, so the pitch must not be negative and the last line
    // needs its full pitch in the buffer.
    if (count > 0) std::memset(lines.first, 0, count * lines.pitch);
}

}  // namespace quarn::raster
