/*
 * Writes 4:2:2 YCbCr from macroblocks, 8-bit planes, mixed planes or planes of 16-bit words. Each
 * path gathers a Pair, shifts it up to the 16-bit levels that YCbCrSink expects, and lets the sink
 * encode it. The mixed-plane and ten-bit paths can also thin out rows, by the shift that
 * PlanesShift returns. The ten-bit class needs OutputDataFormatSetParameters before any conversion
 * to Rec.709, because that call sets up its pair converter.
 */
#include "formatters/reference/portable_ycbcr_output_formatters.h"

#include <algorithm>
#include <array>

namespace quarn::portable {
namespace {

using enum DF_ComponentType_t;

/// Pair `index` of a row that keeps one pixel in 2^shift.
Pair Thinned(auto pairAt, int index, int shift) {
    // Chroma and y0 come from the first kept pixel, y1 from the next one. With shift 1, index 3
    // reads pairs 6 and 7, which are pixels 12 and 14. With shift 0 the pair already holds both,
    // and shift - 1 would be negative.
    Pair pair = pairAt(index << shift);
    if (shift != 0) pair.y1 = pairAt((2 * index + 1) << (shift - 1)).y0;
    return pair;
}

}  // namespace

int YCbCrOutput::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned, unsigned count,
                                                  OutPutFormattingStruct* request) {
    const YCbCrSink sink = Sink();
    return ForEachMacroblockRow(mbData, dst, count, request, [&](const MacroblockRow& row, HostRow to) {
        for (int i = 0; i < row.Pairs(); ++i) sink.Put(to, i, row.PairAt(i) << 2);
    });
}

int YCbCrOutput::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst, unsigned,
                                                      unsigned rowCount, OutPutFormattingStruct* request) {
    const HostRow top = Destination(dst, OrDefault(request));
    if (const int result = CheckRowCall(top, y, cb, cr); result != kFormatterOk) return result;
    // The other classes accept an odd width but write whole pairs only: at width 5 the fifth pixel
    // is left out.
    if (ComponentType() == kUChar && m_info.frameWidth % 2 != 0) return kFormatterOddWidth;

    const YCbCrSink sink = Sink();
    ForEachPlanarRow({y, cb, cr}, top, rowCount, [&](output::PlanarRow row, HostRow to) {
        for (int i = 0; i < m_info.frameWidth / 2; ++i) {
            sink.Put(to, i, Pair{row.y[2 * i], row.cb[i], row.y[2 * i + 1], row.cr[i]} << 8);
        }
    });
    return kFormatterOk;
}

int YCbCrOutput::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst, unsigned,
                                                           unsigned rowCount, OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    const std::optional<int> shift = PlanesShift();
    // No shift means that this resolution is not produced, which counts as success with nothing
    // written.
    if (!shift) return kFormatterOk;

    // The two-plane class is written as plain bytes here, so the rows passed to the sink need no
    // remainders.
    const YCbCrSink sink(HasTwoPlanes() ? kUChar : ComponentType(), m_info.componentOrder);
    const MixedRows rows(m_info, CallFor({dst}, 0, rowCount, request, *shift), y, cbCr);
    for (int r = 0; r < rows.Count(); ++r) {
        const MixedRow row = rows[r];
        // The mean of two chroma rows keeps its half level, for the sink to round or not.
        const auto pairAt = [&](int i) {
            // Shifting a sum of two rows by 7 equals shifting their mean by 8. Rows of 100 and 101
            // give 25728, or 100.5, which a byte sink rounds to 101 and a word sink stores as it
            // is.
            return Pair{row.y[2 * i] << 8, row.ChromaSum(2 * i) << 7, row.y[2 * i + 1] << 8,
                        row.ChromaSum(2 * i + 1) << 7};
        };
        for (int i = 0; i < rows.Pairs(); ++i) sink.Put({row.dst}, i, Thinned(pairAt, i, *shift));
    }
    return kFormatterOk;
}

std::optional<int> YCbCrOutput::PlanesShift() const {
    if (ComponentType() != kUChar) return 0;
    const int shift = ReductionShift(m_info.resolution);
    // A shift of 0 alone does not tell full size from a resolution without a reduction, so the
    // resolution is compared as well.
    if (shift == 0 && m_info.resolution != DF_Resolution_t::kFull) return std::nullopt;
    return shift;
}

// Planes of ten bits

int TenBitYCbCrOutput::OutputDataFormatSetParameters(const FormatterInfo_t* info) {
    // Works on a copy, so the caller's width is untouched and the base class still receives the
    // real one.
    FormatterInfo_t onePair = *info;
    onePair.frameWidth = 2;
    m_pairConverter.SetParameters(&onePair);
    return YCbCrOutput::OutputDataFormatSetParameters(info);
}

int TenBitYCbCrOutput::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst,
                                                            unsigned firstRow, unsigned rowCount,
                                                            OutPutFormattingStruct* request) {
    const HostRow top = Destination(dst, OrDefault(request));
    if (const int result = CheckRowCall(top, y, cb, cr, dst); result != kFormatterOk) return result;

    const std::optional<int> shift = PlanesShift();
    // A missing shift counts as 0 for now, so that an unknown field order is reported even when no
    // rows would be made.
    RowCall call = CallFor(top, firstRow, rowCount, request, shift.value_or(0));
    if (HasTwoPlanes()) call.pitch = std::max<ptrdiff_t>(call.pitch, m_info.frameWidth * PixelBytes());
    // Reduced 4:2:2 rows are packed, whatever the host's pitch.
    if (call.shift != 0 && m_info.chroma == DF_ChromaSubSampling_t::k422)
        call.pitch = 2 * (m_info.frameWidth / 2 >> call.shift) * PixelBytes();
    // Built only after both pitch adjustments, because it takes the call as it stands. A packed
    // row of width 720 at shift 1 is 360 pixels long.
    const TenBitRows rows(m_info, call, WordPlanes(y, cb, cr));
    if (!rows.HasKnownFieldOrder()) return kFormatterBadFieldOrder;
    if (!shift) return kFormatterOk;

    for (int r = 0; r < rows.Count(); ++r) WriteRow(rows[r], rows.Pairs(), *shift);
    return kFormatterOk;
}

void TenBitYCbCrOutput::WriteRow(const TenBitRow& row, int pairs, int shift) const {
    // A chroma row of 4:2:0 serves several lines, so those planes must stay as they are.
    const bool convertOnReading = m_info.convertTo709 && m_info.chroma == DF_ChromaSubSampling_t::k420Planes;
    if (m_info.convertTo709 && !convertOnReading) {
        // Rewrites the planes in place, once for the whole row and before pairAt reads it. A
        // second pass over the same row would convert it twice.
        for (int i = 0; i < m_info.frameWidth / 2; ++i) ConvertPair(row.above.From(2 * i));
    }

    const auto pairAt = [&](int i) {
        const Pair above = ReadPair(row.above.From(2 * i), convertOnReading);
        const Pair below = ReadPair(row.below.From(2 * i), convertOnReading);
        // Luma comes from `below` alone, while chroma is the mean of both rows, rounded up: 512
        // and 513 give 513. Equal rows keep their value.
        return Pair{below.y0, (above.cb + below.cb + 1) / 2, below.y1, (above.cr + below.cr + 1) / 2};
    };
    const YCbCrSink sink = Sink();
    // Thinning works on ten-bit levels, and the shift then brings them to 16 bits, so 1023 becomes
    // 65472.
    for (int i = 0; i < pairs; ++i) sink.Put(row.dst, i, Thinned(pairAt, i, shift) << 6);
}

Pair TenBitYCbCrOutput::ReadPair(WordRow at, bool convert) const {
    // Local copies let the conversion run without changing planes that other lines still have to
    // read.
    std::array<uint16_t, 2> y = {at.y[0], at.y[1]};
    uint16_t cb = *at.cb;
    uint16_t cr = *at.cr;
    if (convert) ConvertPair({y.data(), &cb, &cr});
    return {y[0], cb, y[1], cr};
}

void TenBitYCbCrOutput::ConvertPair(WordRow at) const {
    // Source and destination are the same samples. The converter was set to a width of 2, so one
    // call handles exactly one pair.
    m_pairConverter.PerformPlanarColorConversion_10Bit(at.y, at.cb, at.cr, at.y, at.cb, at.cr);
}

}  // namespace quarn::portable
