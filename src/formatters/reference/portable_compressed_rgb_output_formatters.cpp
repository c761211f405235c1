/*
 * Writes macroblocks that hold R, G and B to host memory, either converted to 4:2:2 YCbCr or as
 * RGB pixels. Both writers check the call and the chroma code first, then let ForEachMacroblockRow
 * visit the rows, and a sink stores each pair or pixel in the host's layout. Samples arrive as
 * 8-bit levels with six fraction bits and are brought to the scale of the sink on the way.
 */
#include "formatters/reference/portable_compressed_rgb_output_formatters.h"

#include <algorithm>

#include "formatters/reference/coded_rgb_chroma.h"

namespace quarn::portable {
namespace {

using enum DF_ComponentType_t;

/// Full-scale words reach 65535 at level 255. The other types round a sample to ten bits.
int LevelOf(int sample, DF_ComponentType_t type) {
    // Level 100 is the sample 6400, which becomes 400 at ten bits and 25600 after the shift. The
    // cap is needed from 16376 on, where rounding would reach 1024.
    if (type != kShort) return std::min((sample + 8) >> 4, 1023) << 6;
    // Adding the top byte once more stretches the scale to its end: 16320 gives 65280, and 65280 +
    // 255 is 65535.
    const int level = std::min(sample, 255 << 6) << 2;
    return level + (level >> 8);
}

}  // namespace

YCbCr ToYCbCr(Rgb samples, const RgbToYCbCrMatrix& matrix, int bits) {
    const auto level = [bits](int sample) { return bits == 8 ? sample >> 6 : sample << 2 & 0xFFFF; };
    // Half a unit is added before the shift, to round to nearest. A chroma sum may be negative
    // until its zero point is added, so the clamp has to come last.
    const auto weigh = [&](RgbWeights weights, int zero) {
        const int sum = weights.r * level(samples.r) + weights.g * level(samples.g) + weights.b * level(samples.b);
        return std::clamp(((sum + (1 << (kRgbWeightBits - 1))) >> kRgbWeightBits) + zero, 0, (1 << bits) - 1);
    };
    const int grey = 1 << (bits - 1);
    return {weigh(matrix.y, 0), weigh(matrix.cb, grey), weigh(matrix.cr, grey)};
}

int CodedRgbToYCbCrOutput::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                                            OutPutFormattingStruct* request) {
    if (const int result = CheckCall(mbData, dst, request); result != kFormatterOk) return result;
    if (m_info.chroma != DF_ChromaSubSampling_t::k422) return kFormatterNotSupported;

    const YCbCrSink sink(ComponentType(), m_info.componentOrder);
    const RgbToYCbCrMatrix& matrix = RgbToYCbCr(m_info.rec601Matrix);
    const int bits = ComponentType() == kUChar ? 8 : 16;
    return ForEachMacroblockRow<kRgbMacroblockSamples>(
        mbData, dst, count, request, [&](const MacroblockRow& row, HostRow to) {
            for (int i = 0; i < row.Pairs(); ++i) {
                const YCbCr left = ToYCbCr(row.RgbAt(2 * i), matrix, bits);
                const YCbCr right = ToYCbCr(row.RgbAt(2 * i + 1), matrix, bits);
                if (bits == 8) {
                    // Levels of 0 to 255 move up to the 16-bit scale that the other branch already
                    // has: 235 becomes 60160.
                    sink.Put(to, i, PairOf(left, right) << 8);
                } else {
                    sink.Put(to, i, left, right);
                }
            }
        });
}

int CodedRgbOutput::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                                     OutPutFormattingStruct* request) {
    if (const int result = CheckCall(mbData, dst, request); result != kFormatterOk) return result;
    if (!ChromaCodeFitsOrder(m_info)) return kFormatterNotSupported;

    const DF_ComponentType_t type = ComponentType();
    const RgbSink sink(type, RgbLayout::Of(m_info.componentOrder), kFromCodedRgb);
    return ForEachMacroblockRow<kRgbMacroblockSamples>(
        mbData, dst, count, request, [&](const MacroblockRow& row, HostRow to) {
            for (int x = 0; x < row.Pixels(); ++x) {
                const Rgb samples = row.RgbAt(x);
                sink.Put(to.pixels, x, {LevelOf(samples.r, type), LevelOf(samples.g, type), LevelOf(samples.b, type)});
            }
        });
}

}  // namespace quarn::portable
