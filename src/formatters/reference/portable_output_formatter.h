// What the portable output formatters share: the rows of a call, from macroblocks or from planes.
#pragma once

#include "formatters/chroma_expansion.h"
#include "formatters/output_formatter.h"
#include "formatters/reference/portable_mixed_rows.h"
#include "formatters/reference/portable_sinks.h"
#include "formatters/ten_bit_rows.h"

namespace quarn::portable {

using output::TenBitRow;
using output::TenBitRows;
using output::WordPlanes;
using output::WordRow;

/// One row of a macroblock. Its samples are 8-bit levels with six fraction bits.
class MacroblockRow {
public:
    MacroblockRow(const Formatter& formatter, const int16_t* samples, const output::WalkRow& row, int pixels)
        : m_formatter(formatter), m_samples(reinterpret_cast<const uint16_t*>(samples)), m_row(row), m_pixels(pixels) {}

    int Pixels() const { return m_pixels; }
    int Pairs() const { return m_pixels / 2; }

    Pair PairAt(int index) const {
        const auto luma = [this](int x) { return Across(m_row.lumaLeft, m_row.lumaRight, x); };
        return {luma(2 * index), m_samples[m_row.cb + index], luma(2 * index + 1), m_samples[m_row.cr + index]};
    }

    /// For a macroblock that holds RGB.
    Rgb RgbAt(int x) const {
        const auto start = [this](int component, int column) {
            return m_formatter.BlockStart(RgbBlockEntry(component, m_row.band, column)) + m_row.source;
        };
        const auto sample = [&](int component) { return Across(start(component, 0), start(component, 1), x); };
        return {sample(0), sample(1), sample(2)};
    }

private:
    /// Sample x of a row that runs across two blocks.
    int Across(int left, int right, int x) const {
        return m_samples[x < m_pixels / 2 ? left + x : right + x - m_pixels / 2];
    }

    const Formatter& m_formatter;
    const uint16_t* m_samples;
    const output::WalkRow& m_row;
    int m_pixels;
};

class PortableOutputFormatter : public CDCTOutputFormatter {
protected:
    using CDCTOutputFormatter::CDCTOutputFormatter;

    bool HasTwoPlanes() const { return ComponentType() == DF_ComponentType_t::k10Bit2_8; }

    /// A two-plane picture is where the request says, any other at `dst`.
    HostRow Destination(uint8_t* dst, const OutPutFormattingStruct& request) const {
        return HasTwoPlanes() ? HostRow{request.pEightBitPlane, request.pTwoBitPlane} : HostRow{dst};
    }

    int CheckRowCall(HostRow dst, const auto*... pointers) const {
        return CheckCall(dst.pixels, HasTwoPlanes() ? dst.remainders : dst.pixels, pointers...);
    }

    /// Calls `write(MacroblockRow, HostRow)` for every row of the macroblocks, once their chroma is 4:2:2. The plane
    /// pointers of a two-plane request move on with each macroblock.
    template <int kSamples = kMacroblockSamples, class Write>
    int ForEachMacroblockRow(uint8_t* mbData, uint8_t* dst, unsigned count, OutPutFormattingStruct* request,
                             Write write) {
        HostRow corner = Destination(dst, OrDefault(request));
        if (const int result = CheckRowCall(corner); result != kFormatterOk) return result;
        const auto writeMacroblock = [&](int16_t* samples, const output::MacroblockWalk& walk, int /*x*/) {
            output::ExpandPlainChroma(*this, samples, *request);
            for (const output::WalkRow& row : walk.Rows()) {
                write(MacroblockRow(*this, samples, row, walk.BandPixels()),
                      corner.Moved(row.offset, row.twoBitOffset));
            }
            corner = corner.Moved(walk.Width() * PixelBytes(), walk.Width() / 2);
            if (HasTwoPlanes()) {
                request->pEightBitPlane = corner.pixels;
                request->pTwoBitPlane = corner.remainders;
            }
        };
        return ForEachMacroblock<kSamples>(mbData, dst, count, request, writeMacroblock);
    }

    /// Calls `write(PlanarRow, HostRow)` for each row of unpadded 8-bit 4:2:2 planes.
    void ForEachPlanarRow(output::PlanarRow planes, HostRow dst, unsigned rowCount, auto write) const {
        const ptrdiff_t width = m_info.frameWidth;
        for (int row = 0; row < output::RowPlan::For422(0, rowCount).Rows(); ++row) {
            const ptrdiff_t chroma = row * (width / 2);
            write(output::PlanarRow{planes.y + row * width, planes.cb + chroma, planes.cr + chroma},
                  dst.Down(row, RowBytes()));
        }
    }
};

/// A family of writers at one component type.
template <class Family, DF_ComponentType_t kType>
struct Writer : Family {
    Writer() : Family(kType) {}
};

}  // namespace quarn::portable
