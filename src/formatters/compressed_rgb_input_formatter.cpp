/*
 * Reads interleaved host RGB into macroblocks that keep R, G and B in separate blocks. The walk
 * goes by macroblock, then left and right half, then line, and hands each row of eight pixels to
 * ReadEightPixels, which a derived class supplies.
 */
#include "formatters/compressed_rgb_input_formatter.h"

#include "formatters/macroblock_read.h"
#include "zef/pixel_layout.h"

namespace quarn::reading {

bool CompressedRgbInputFormatter::HasRgbOrder() const {
    using enum DF_ColorComponentOrder_t;
    return IsAlphaRgb(m_info.componentOrder) || m_info.componentOrder == kRgb || m_info.componentOrder == kBgr;
}

CompressedRgbInputFormatter::RgbRows CompressedRgbInputFormatter::RowsOf(int16_t* samples, int line, int column) const {
    const auto row = [&](int component) {
        return samples + BlockStart(RgbBlockEntry(component, line / kHalfRows, column)) +
               line % kHalfRows * kRowSamples;
    };
    return {row(0), row(1), row(2)};
}

int CompressedRgbInputFormatter::ExtractMBDataFromInterleavedData(const uint8_t* src, uint8_t* mbData, unsigned,
                                                                  unsigned count, InPutFormattingStruct* request) {
    if (!m_ready) return kFormatterNotReady;
    if (!src || !mbData || !request) return kFormatterNullPointer;
    if (!HasRgbOrder()) return kFormatterNotSupported;
    const auto lines = SourceLines::Of(m_info, m_rules.type, m_info.componentOrder);
    if (!lines) return kFormatterBadFieldOrder;

    auto* samples = reinterpret_cast<int16_t*>(mbData);
    HalfRows rows;
    // Only trimmed rows are read afterwards, so the remaining ones keep the fill.
    if (request->preFill && m_info.partialRows != 0) {
        PreFill(samples, count * kRgbMacroblockSamples, SampleBits(m_info, m_rules.depths));
        rows = TrimmedRows(m_info, m_rules.trim, true);
    }
    if (const int result = CheckChromaCode(); result != kFormatterOk) return result;

    SourceSpan top{src};
    for (unsigned i = 0; i < count; ++i, samples += kRgbMacroblockSamples) {
        // Two steps to the right bring top to the next macroblock.
        for (int column = 0; column < 2; ++column, top = lines->Right(top, kRowSamples)) {
            for (int line = 0; line < rows.first + rows.second; ++line) {
                ReadEightPixels(lines->Down(top, line).pixels, RowsOf(samples, line, column));
            }
        }
    }
    return kFormatterOk;
}

}  // namespace quarn::reading
