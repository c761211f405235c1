/*
 * Writes decoded YCbCr to V210 rows, from macroblocks, from three planes, or from luma with mixed
 * chroma. The COptDCT class hands converted samples to WriteV210Macroblock and WriteV210Row, while
 * the CBaseDCT class packs pair by pair through PackPair. Its two plane methods clear a row before
 * packing it, as PackPair keeps what it does not overwrite. Both macroblock methods take their
 * byte offset and phase from MacroblockPosition.
 */
#include "formatters/v210/v210_output_formatters.h"

#include "formatters/simd/mixed_ycbcr.h"
#include "formatters/v210/v210_sink.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using namespace output;
using v210::PackPair;

/// The place of the macroblock that lies `x` pixels into a call. A call of several starts on a group boundary.
v210::Position MacroblockPosition(const FormatterInfo_t& info, const OutPutFormattingStruct& request, unsigned count,
                                  int x) {
    // The request's phase is ignored here; x alone gives both the byte offset and the phase.
    if (count > 1) return v210::PositionOf(x);
    // The right-edge macroblock of 4:1:1 comes with the phase of the run before it.
    const bool rightEdge = info.chroma == DF_ChromaSubSampling_t::k411 && !request.ordinary411MB;
    // The offset is zero because `dst` already points at the word where a lone macroblock begins;
    // just the phase is still to be found.
    return {0, v210::PositionOf(rightEdge ? kBandPixels : 0, request.v210Phase).phase};
}

// Pairs 0 to 3 come from the left luma block and the rest from the right one, so pair 5 starts at
// sample 2 of the right block's row. Samples lose their four low bits to become fields: 8192 gives
// 512. Positions count from `dst`, and `phase` tells where in its first word the macroblock
// starts.
void PackMacroblock(const uint16_t* samples, const MacroblockWalk& walk, uint8_t* dst, V210_BROKEN_LONG phase) {
    for (const WalkRow& row : walk.Rows()) {
        for (int pair = 0; pair < kBandPixels / 2; ++pair) {
            const uint16_t* luma = samples + (pair < 4 ? row.lumaLeft : row.lumaRight) + pair % 4 * 2;
            PackPair({samples[row.cb + pair] >> 4, luma[0] >> 4, samples[row.cr + pair] >> 4, luma[1] >> 4},
                     dst + row.offset, v210::PositionOf(row.column + 2 * pair, phase));
        }
    }
}

}  // namespace

int COptDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                     unsigned count, OutPutFormattingStruct* request) {
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        if (!IsFullSize()) return;
        // Has to run before the writer, which sees its result only through `samples`.
        Prepare(samples, *request);
        const v210::Position position = MacroblockPosition(m_info, *request, count, x);
        WriteV210Macroblock(samples, walk, dst + position.byteOffset, position.phase);
    });
}

int COptDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                         uint8_t* dst, unsigned firstRow,
                                                                         unsigned rowCount,
                                                                         OutPutFormattingStruct* request) {
    if (const int result = CheckRowCall(y, cb, cr, dst); result != kFormatterOk) return result;
    PlanarCall call = {{y, cb, cr}, dst, firstRow, rowCount, OrDefault(request)};
    // 4:2:2 is written whatever the resolution, 4:2:0 at full size alone; anything else writes
    // nothing and still returns kFormatterOk.
    if (m_info.chroma == DF_ChromaSubSampling_t::k422) {
        WriteRows(call, RowPlan::For422(firstRow, rowCount));
    } else if (m_info.chroma == DF_ChromaSubSampling_t::k420Planes && IsFullSize()) {
        // Progressive chroma is taken as it is, wherever it lies.
        if (call.request.progressiveChroma) call.request.chromaOnOddRows = false;
        WriteRows(call, RowPlan::For420(call.request, rowCount));
    }
    return kFormatterOk;
}

void COptDCTOutputFormatterYUV_V210::WriteRows(const PlanarCall& call, const RowPlan& plan) {
    ForEachRow(call, plan, [&](PlanarRow decoded, uint8_t* dst) {
        // The init capture converts a row once, when the lambda is made, and not again for each
        // run loaded from it.
        WriteV210Row([row = Converted(decoded)](int x) { return ByteRun::Load(row.From(x)); }, WholeRunPixels(),
                     V210RowBytes(m_info.frameWidth), dst);
    });
}

int COptDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst,
                                                                              unsigned, unsigned rowCount,
                                                                              OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    // Chroma that is not mixed leaves `dst` untouched and is not an error.
    if (!IsMixedChroma(m_info.chroma)) return kFormatterOk;
    const MixedConverter convert(m_info);
    MixedRows(m_info, {y, cbCr, dst, RowBytes(), rowCount, OrDefault(request)}, WholeRunPixels())
        .ForEach([&](const MixedRow& row) {
            WriteV210Row([&](int x) { return Scaled(convert(LoadRun(row, x))); }, WholeRunPixels(),
                         V210RowBytes(m_info.frameWidth), row.dst);
        });
    return kFormatterOk;
}

int CBaseDCTOutputFormatterYUV_V210::OutputDataFormatSetParameters(const FormatterInfo_t* info) {
    SetParameters(info);
    // The converter needs the same parameters, since macroblocks go through it when convertTo709
    // is set.
    m_converter.SetParameters(info);
    m_ready = true;
    return kFormatterOk;
}

int CBaseDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                      unsigned count, OutPutFormattingStruct* request) {
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        if (m_info.resolution != DF_Resolution_t::kFull) return;
        // Chroma is expanded before the color conversion, which then works in place on the same
        // samples.
        ExpandPlainChroma(*this, samples, *request);
        auto* words = reinterpret_cast<uint16_t*>(samples);
        if (m_info.convertTo709) m_converter.PerformColorConversion(words, words, 1, request);
        const v210::Position position = MacroblockPosition(m_info, *request, count, x);
        PackMacroblock(words, walk, dst + position.byteOffset, position.phase);
    });
}

// The planes are read end to end, without padding: each row takes `width` luma bytes and half as
// many of each chroma. The first row's number is ignored, so output starts at `dst` itself.
int CBaseDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                          uint8_t* dst, unsigned /*firstRow*/,
                                                                          unsigned rowCount, OutPutFormattingStruct*) {
    if (const int result = CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const int width = m_info.frameWidth;
    // Pixels are packed two at a time, so an odd width would read past the row.
    if (width % 2 != 0) return kFormatterOddWidth;

    // Two fields per pixel, rounded up to whole words: a width of 1280 has 2560 fields, which need
    // 854 words or 3416 bytes.
    const int rowBytes = (2 * width + v210::kFieldsPerWord - 1) / v210::kFieldsPerWord * v210::kWordBytes;
    for (; rowCount > 0; --rowCount, dst += rowBytes) {
        // Without clearing, the unused end of the last word would keep old contents.
        std::memset(dst, 0, rowBytes);
        for (int x = 0; x < width; x += 2, y += 2, ++cb, ++cr) {
            // Multiplying by 4 takes a byte to ten bits: 235 becomes 940.
            PackPair({*cb * 4, y[0] * 4, *cr * 4, y[1] * 4}, dst, v210::PositionOf(x));
        }
    }
    return kFormatterOk;
}

int CBaseDCTOutputFormatterYUV_V210::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst,
                                                                               unsigned, unsigned rowCount,
                                                                               OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    if (!IsMixedChroma(m_info.chroma) || m_info.resolution != DF_Resolution_t::kFull) return kFormatterOk;
    const int width = m_info.frameWidth;
    if (width % 2 != 0) return kFormatterOddWidth;

    MixedCall call = {y, cbCr, dst, V210RowBytes(width), rowCount, OrDefault(request)};
    // Overrides the request, so each call is treated as having both edges of the picture.
    call.request.topEdge = call.request.bottomEdge = true;
    MixedRows(m_info, call, width).ForEach([&](const MixedRow& row) {
        std::memset(row.dst, 0, call.pitch);
        for (int x = 0; x < width; x += 2) {
            // At even x, Chroma(x) supplies the pair's Cb and Chroma(x + 1) its Cr.
            PackPair({row.Chroma(x) * 4, row.y[x] * 4, row.Chroma(x + 1) * 4, row.y[x + 1] * 4}, row.dst,
                     v210::PositionOf(x));
        }
    });
    return kFormatterOk;
}

}  // namespace quarn
