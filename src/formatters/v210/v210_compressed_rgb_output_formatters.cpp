/*
 * Turns macroblocks of R, G and B into V210 words in two ways. The first class converts a whole
 * macroblock into a local YCbCr buffer, then writes it with WriteV210Macroblock. The second
 * converts pixel by pixel and packs each pair straight into the host's row with PackRgbRow. Both
 * derive the word and phase from the x that ForEachFullSizeMacroblock hands them.
 */
#include "formatters/v210/v210_compressed_rgb_output_formatters.h"

#include "formatters/reference/portable_compressed_rgb_output_formatters.h"
#include "formatters/v210/v210_sink.h"

namespace quarn {
namespace {

using namespace output;

/// Packs a macroblock's row at pixel x of a call's row.
void PackRgbRow(const portable::MacroblockRow& from, const RgbToYCbCrMatrix& matrix, uint8_t* dst, int x) {
    const v210::Position end = v210::PositionOf(x + from.Pixels());
    // PackPair merges into partly filled words, so old contents would survive in the last one.
    // Clearing has to precede the loop, which puts fields there: a row ending at pixel 16 has 32
    // fields, and the word at byte 40 gets the last two. Rows must be filled from left to right,
    // since clearing would erase a right neighbour's first fields.
    if (end.phase != V210_BROKEN_LONG::kBit0) std::memset(dst + end.byteOffset, 0, v210::kWordBytes);
    for (int i = 0; i < from.Pixels(); i += 2) {
        const portable::YCbCr left = portable::ToYCbCr(from.RgbAt(i), matrix, 16);
        const portable::YCbCr right = portable::ToYCbCr(from.RgbAt(i + 1), matrix, 16);
        // The sum of two chroma values loses one bit more than luma, which halves it: 32768 and
        // 32896 give 65664 >> 7 = 513.
        v210::PackPair({(left.cb + right.cb) >> 7, left.y >> 6, (left.cr + right.cr) >> 7, right.y >> 6}, dst,
                       v210::PositionOf(x + i));
    }
}

}  // namespace

int COptDCTRGBOutputFormatter_YUV_V210::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                         unsigned count,
                                                                         OutPutFormattingStruct* request) {
    return ForEachFullSizeMacroblock(
        mbData, dst, count, request, [&](const int16_t* samples, const MacroblockWalk& walk, int x) {
            std::array<int16_t, kMacroblockSamples> converted;
            for (const WalkRow& row : walk.Rows()) {
                YCbCrSamples(LoadRgb(*this, samples, row), m_info.rec601Matrix).Store(converted.data(), row);
            }
            const v210::Position position = v210::PositionOf(x);
            WriteV210Macroblock(converted.data(), walk, dst + position.byteOffset, position.phase);
        });
}

int CBaseDCTRGBOutputFormatter_YUV_V210::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                          unsigned count,
                                                                          OutPutFormattingStruct* request) {
    if (const int result = CheckCall(mbData, dst, request); result != kFormatterOk) return result;
    if (m_info.chroma != DF_ChromaSubSampling_t::k422) return kFormatterNotSupported;
    return ForEachFullSizeMacroblock(
        mbData, dst, count, request, [&](const int16_t* samples, const MacroblockWalk& walk, int x) {
            for (const WalkRow& row : walk.Rows()) {
                PackRgbRow({*this, samples, row, kBandPixels}, RgbToYCbCr(m_info.rec601Matrix), dst + row.offset,
                           x + row.column);
            }
        });
}

}  // namespace quarn
