// Where the lines of a host picture are, for any pixel type, field order, pitch and gap.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "formatters/formatter.h"
#include "formatters/v210_position.h"

namespace quarn::reading {

/// The place of a run of pixels in the host's buffer.
struct SourceSpan {
    const uint8_t* pixels = nullptr;      ///< In the 8-bit plane, if there are two; for V210, the first word.
    const uint8_t* remainders = nullptr;  ///< In the 2-bit plane, which has one byte for each pixel pair.
    V210_BROKEN_LONG phase{};
    const uint8_t* previous = nullptr;  ///< The pixels of the span before this one in a row of samples, if any.
};

class SourceLines {
public:
    /// Nothing for a field order that does not hold a whole picture.
    static std::optional<SourceLines> Of(const FormatterInfo_t& info, DF_ComponentType_t type,
                                         DF_ColorComponentOrder_t order);

    /// Line `line` of an area whose even top line would be at `top`, were it in the field that is stored first.
    SourceSpan Down(const SourceSpan& top, int line) const {
        return {top.pixels + m_pixels.Offset(line), top.remainders + m_remainders.Offset(line), top.phase};
    }

    SourceSpan Right(const SourceSpan& from, int pixels) const {
        if (m_type == DF_ComponentType_t::kV210) {
            const v210::Position position = v210::PositionOf(pixels, from.phase);
            return {from.pixels + position.byteOffset, nullptr, position.phase};
        }
        const bool twoPlanes = m_type == DF_ComponentType_t::k10Bit2_8;
        return {from.pixels + pixels * m_pixelBytes, from.remainders + (twoPlanes ? pixels / 2 : 0)};
    }

    /// Room for a span of the widest pixel type, and for its remainders.
    struct SpanCopy {
        std::array<uint8_t, 128> pixels{};
        std::array<uint8_t, 8> remainders{};
    };

    /// Lets a reader take a whole span where the row has only `pixels` left.
    SourceSpan CopyOfTail(const SourceSpan& tail, int pixels, SpanCopy& copy) const;

private:
    /// Lines come in pairs, one from each field.
    struct Plane {
        ptrdiff_t even = 0;
        ptrdiff_t odd = 0;
        ptrdiff_t pairStep = 0;

        ptrdiff_t Offset(int line) const { return ((line & 1) != 0 ? odd : even) + (line >> 1) * pairStep; }
    };

    static Plane PlaneOf(const FormatterInfo_t& info, ptrdiff_t pitch, ptrdiff_t secondField);

    Plane m_pixels;
    Plane m_remainders;
    DF_ComponentType_t m_type{};
    int m_pixelBytes = 0;
};

}  // namespace quarn::reading
