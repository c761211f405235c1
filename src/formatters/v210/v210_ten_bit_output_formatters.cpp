/*
 * Packs planes of ten-bit samples into V210 rows, in one class sixteen pixels at a time with SSE2
 * and in the other a pair at a time. Both writers check the call, then give ForEachV210Row a
 * callback to run for each output row, with the source rows above and below and the destination.
 * Conversion to Rec.709 also writes into the source planes, so a second call on the same planes
 * would convert them again. The pair writer's converter is set up in
 * OutputDataFormatSetParameters, which has to come first.
 */
#include "formatters/v210/v210_ten_bit_output_formatters.h"

#include "formatters/simd/word_runs.h"
#include "formatters/v210/v210_sink.h"

namespace quarn {
namespace {

using namespace output;
using enum DF_ChromaSubSampling_t;

/// Unlike that of the other writers, a band of 4:2:0 is placed by its first row, and may end in half a pair of rows.
RowCall BandOf420(RowCall call) {
    call.dst = call.dst.Down(call.firstRow, call.pitch);
    if (call.firstRow != 0) call.request.topEdge = false;
    // An odd count is rounded up to a whole pair of rows, 5 to 6, and the band then no longer
    // counts as reaching the bottom edge.
    if (call.rowCount % 2 != 0) {
        ++call.rowCount;
        call.request.bottomEdge = false;
    }
    return call;
}

int ForEachV210Row(const FormatterInfo_t& info, const RowCall& call, WordRow planes, auto write) {
    const TenBitRows rows(info, info.chroma == k420Planes ? BandOf420(call) : call, planes);
    if (info.chroma == k422 && !rows.HasKnownFieldOrder()) return kFormatterBadFieldOrder;
    // BandOf420 changes its own copy, so call.rowCount is still the count asked for: of 5 rows
    // rounded up to 6, at most 5 are written.
    const auto count = static_cast<int>(std::min<unsigned>(rows.Count(), call.rowCount));
    for (int r = 0; r < count; ++r) write(rows[r]);
    return kFormatterOk;
}

}  // namespace

int COptDCTOutputFormatterYUV_V210_10BitIn::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                                 uint8_t* dst, unsigned firstRow,
                                                                                 unsigned rowCount,
                                                                                 OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const TenBitConverter convert(conversion::DirectionTo(m_info.colorSpace));
    // A 4:2:0 chroma row serves more than one luma row; stored back, it would be converted again
    // for the next one.
    const WriteBack planes = m_info.chroma == k422 ? WriteBack::kAll : WriteBack::kLuma;
    const auto write = [&](const TenBitRow& row) {
        const auto runAt = [&](int x) {
            WordRun run = Blended<WordRun>(LoadWords(row.below.From(x)), LoadWords(row.above.From(x)), MeanOfTenBits);
            if (m_info.convertTo709) {
                run = convert(run);
                StoreWords(run, planes, row.below.From(x));
            }
            // StageV210Fields keeps bits 13 to 4, so ten-bit samples must first move up to fill
            // them.
            return Mapped(PixelRun{run.left, run.right, run.cb, run.cr},
                          [](Words samples) { return samples << kTenBitShift; });
        };
        WriteV210Row(runAt, WholeRunPixels(), V210RowBytes(m_info.frameWidth), row.dst.pixels);
    };
    return ForEachV210Row(m_info, CallFor({dst}, firstRow, rowCount, request), WordPlanes(y, cb, cr), write);
}

int CBaseDCTOutputFormatterYUV_V210_10BitIn::OutputDataFormatSetParameters(const FormatterInfo_t* info) {
    FormatterInfo_t onePair = *info;
    // Only the copy is narrowed; the base class still gets the true width.
    onePair.frameWidth = 2;
    m_pairConverter.SetParameters(&onePair);
    return CBaseDCTOutputFormatterYUV_V210::OutputDataFormatSetParameters(info);
}

int CBaseDCTOutputFormatterYUV_V210_10BitIn::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                                  uint8_t* dst, unsigned firstRow,
                                                                                  unsigned rowCount,
                                                                                  OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const auto write = [&](const TenBitRow& row) {
        std::memset(row.dst.pixels, 0, V210RowBytes(m_info.frameWidth));
        // In a frame 5 pixels wide the pairs start at 0 and 2, and the last pixel keeps the zeros
        // set above.
        for (int x = 0; x + 1 < m_info.frameWidth; x += 2) WritePair(row, x);
    };
    return ForEachV210Row(m_info, CallFor({dst}, firstRow, rowCount, request), WordPlanes(y, cb, cr), write);
}

void CBaseDCTOutputFormatterYUV_V210_10BitIn::WritePair(const TenBitRow& row, int x) const {
    const auto field = [](uint16_t word) { return static_cast<uint16_t>(word & v210::kFieldMask); };
    // Halves round up, 513 and 514 giving 514, and a row averaged with itself is unchanged.
    const auto mean = [&](uint16_t a, uint16_t b) { return static_cast<uint16_t>((field(a) + field(b) + 1) / 2); };
    const WordRow above = row.above.From(x);
    const WordRow below = row.below.From(x);
    std::array y = {field(below.y[0]), field(below.y[1])};
    uint16_t cb = mean(*above.cb, *below.cb);
    uint16_t cr = mean(*above.cr, *below.cr);
    if (m_info.convertTo709) {
        m_pairConverter.PerformPlanarColorConversion_10Bit(y.data(), &cb, &cr, y.data(), &cb, &cr);
        std::ranges::copy(y, below.y);
        if (m_info.chroma == k422) {
            *below.cb = cb;
            *below.cr = cr;
        }
    }
    // The pair at x = 2 begins with field 4, at byte 4 and bit 10, and runs on into the next word.
    v210::PackPair({cb, y[0], cr, y[1]}, row.dst.pixels, v210::PositionOf(x));
}

}  // namespace quarn
