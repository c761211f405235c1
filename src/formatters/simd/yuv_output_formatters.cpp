/*
 * Writes decoded macroblocks and planar rows as 4:2:2 YCbCr with eight bits, with ten bits in two
 * planes, or with wider components. Macroblock calls go through ForEachMacroblock, whose callback
 * runs Prepare on the samples before a sink stores them row by row. Planar calls check their
 * pointers, choose a row plan by chroma format, and convert each row on its way to the sink. Mixed
 * planar calls only check their pointers and pass the work on to shared writers. Thinned and
 * limited rows live in the line buffers, so a row must be written before the next one is made.
 */
#include "formatters/simd/yuv_output_formatters.h"

#include "formatters/simd/mixed_ycbcr.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using namespace output;
using enum DF_ChromaSubSampling_t;
using enum DF_ColorComponentOrder_t;

// Eight-bit 4:2:0 rows fall back to kCbYCrY, and the tail of wide 4:2:2 rows to kYCbYCr.
DF_ColorComponentOrder_t OrderOr(DF_ColorComponentOrder_t order, DF_ColorComponentOrder_t fallback) {
    return IsPacked422(order) ? order : fallback;
}

/// A reduced row has kPixels / 2 samples in each of its blocks.
template <int kPixels>
[[gnu::flatten]] void WriteReducedMacroblock(DF_ColorComponentOrder_t order, const int16_t* samples,
                                             const MacroblockWalk& walk, uint8_t* dst) {
    // The order becomes a tag outside the loop, so the rows run through code compiled for that one
    // order.
    WithOrder<Yuv8Sink>(order, [&](auto tag) {
        for (const WalkRow& row : walk.Rows()) {
            const auto load = [samples](int start) { return Words::LoadLow(samples + start); };
            // Half size joins four samples from each luma block into 8 pixels, and quarter size
            // joins two from each into 4.
            const Words luma = ReducedRow(load(row.lumaLeft), load(row.lumaRight), kPixels);
            // At most 8 pixels are put, and those fit in the left half. The second `luma` only
            // fills the right half of the run.
            PutPart(Yuv8Sink{}, tag, dst + row.offset, PixelRun{luma, luma, load(row.cb), load(row.cr)}, kPixels);
        }
    });
}

/// What a call writes of 4:2:2 planes. A row of odd width fails at its tail.
struct Extent422 {
    RowPlan plan;
    int pixels;
    int result;

    Extent422(unsigned firstRow, unsigned rowCount, int width, int tailStart) {
        // With an odd width and 10 rows, the plan shrinks to one row, which is written up to
        // `tailStart`, and the call returns kFormatterOddWidth. With no rows at all, an odd width
        // is not an error.
        const bool fails = width % 2 != 0 && rowCount != 0;
        plan = RowPlan::For422(firstRow, fails ? 1 : rowCount);
        pixels = fails ? tailStart : width;
        result = fails ? kFormatterOddWidth : kFormatterOk;
    }
};

// Limits the samples into `line` and leaves the decoded planes as they are. The result points into
// `line`, so it is good only until those buffers are filled again.
PlanarRow Legal(PlanarRow row, int pixels, PlanarRowOf<uint8_t> line) {
    const auto legal = [](uint8_t level) { return std::clamp<uint8_t>(level, kMinLegalLevel, kMaxLegalLevel); };
    std::transform(row.y, row.y + pixels, line.y, legal);
    std::transform(row.cb, row.cb + pixels / 2, line.cb, legal);
    std::transform(row.cr, row.cr + pixels / 2, line.cr, legal);
    return line;
}

}  // namespace

// Eight bits

int COptDCTOutputFormatter_YUV_UCHAR::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                       unsigned count,
                                                                       OutPutFormattingStruct* request) {
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        // The writers below read these same samples, so Prepare has to come first.
        Prepare(samples, *request);
        const DF_ColorComponentOrder_t order = m_info.componentOrder;
        // `x` counts pixels, so a macroblock at 16 starts 32 bytes into the row.
        uint8_t* at = dst + x * Yuv8Sink::kPixelBytes;
        // A full-size macroblock is 16 pixels wide, so the reduced ones are 8 and 4. A resolution
        // outside these three writes nothing.
        switch (m_info.resolution) {
            case DF_Resolution_t::kFull: return WriteMacroblock(Yuv8Sink{}, order, samples, walk, at);
            case DF_Resolution_t::kHalf: return WriteReducedMacroblock<8>(order, samples, walk, at);
            case DF_Resolution_t::kQuarter: return WriteReducedMacroblock<4>(order, samples, walk, at);
        }
    });
}

MacroblockWalk COptDCTOutputFormatter_YUV_UCHAR::PlanWalk(const OutPutFormattingStruct& request) {
    // Only the reduced sizes need a walk of their own; the base class plans the full-size one.
    if (IsFullSize()) return SimdYCbCrOutputFormatter::PlanWalk(request);

    // At reduced size a trim has a fixed depth: the lower band, or half of it where the blocks hold both fields.
    MacroblockWalk walk = WalkTrimmedBy(m_info.separateFields ? kBandRows : kBandRows / 2, request);
    // Here each pass of a quarter-size field fills two neighbouring lines, not every other one.
    if (request.fieldSwitch && m_info.resolution == DF_Resolution_t::kQuarter) walk.ExchangePlaces(1, 2);
    return walk;
}

int COptDCTOutputFormatter_YUV_UCHAR::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                           uint8_t* dst, unsigned firstRow,
                                                                           unsigned rowCount,
                                                                           OutPutFormattingStruct* request) {
    if (const int result = CheckRowCall(y, cb, cr, dst); result != kFormatterOk) return result;
    // A lone row is the one that the pointers point to.
    const PlanarCall call = {{y, cb, cr}, dst, rowCount == 1 ? 0 : firstRow, rowCount, OrDefault(request)};
    // Other chroma formats write nothing and still return kFormatterOk.
    if (m_info.chroma == k422) return Write422(call);
    if (m_info.chroma == k420Planes) Write420(call);
    return kFormatterOk;
}

// Rows are written at the frame's width whatever the resolution, since only the 4:2:0 path reduces
// them. An odd width still writes the start of one row before the error is returned.
int COptDCTOutputFormatter_YUV_UCHAR::Write422(const PlanarCall& call) {
    const Extent422 extent(call.firstRow, call.rowCount, m_info.frameWidth, TailStart());
    ForEachRow(call, extent.plan, [&](PlanarRow row, uint8_t* dst) {
        WriteRow(Yuv8Sink{}, m_info.componentOrder, Converted(row), 0, extent.pixels, dst);
    });
    return extent.result;
}

void COptDCTOutputFormatter_YUV_UCHAR::Write420(const PlanarCall& call) {
    const int shift = ReductionShift(m_info.resolution);
    const auto write = [&](PlanarRow row, uint8_t* dst) {
        // Only whole runs are written, so pixels past WholeRunPixels() are left out. The shift
        // scales the count: 720 pixels become 360 at half size and 180 at quarter size.
        WriteRow(Yuv8Sink{}, OrderOr(m_info.componentOrder, kCbYCrY), row, 0, WholeRunPixels() >> shift, dst);
    };
    if (IsFullSize()) {
        ForEachRow(call, RowPlan::For420(call.request, call.rowCount),
                   [&](PlanarRow row, uint8_t* dst) { write(Converted(row), dst); });
    } else if (shift != 0) {
        // Quarter-size rows with chromaOnOddRows are thinned before the conversion. The other
        // reduced rows are converted at full width and thinned afterwards. Either way `write` gets
        // a row that has been through both steps.
        const bool thinFirst = m_info.resolution == DF_Resolution_t::kQuarter && call.request.chromaOnOddRows;
        const auto writeThinned = [&](PlanarRow row, uint8_t* dst) {
            write(thinFirst ? Converted(Thinned(row)) : Thinned(Converted(row)), dst);
        };
        ForEachRow(call, RowPlan::ForReduced420(call.request, call.rowCount, m_info.resolution), writeThinned, shift);
    }
}

// Picks samples without averaging. At quarter size the shift is 2, so pixel 3 comes from y[12] and
// pair 1 from cb[4], which belongs to source pixel 8, just where pixel 2 comes from. The sample
// read is never behind the one written, so the loops also work when `row` already points to the
// line buffers.
PlanarRow COptDCTOutputFormatter_YUV_UCHAR::Thinned(PlanarRow row) {
    const int shift = ReductionShift(m_info.resolution);
    const int pixels = WholeRunPixels() >> shift;
    const auto line = m_lines.Row();
    for (int x = 0; x < pixels; ++x) line.y[x] = row.y[x << shift];
    for (int pair = 0; pair < pixels / 2; ++pair) {
        line.cb[pair] = row.cb[pair << shift];
        line.cr[pair] = row.cr[pair << shift];
    }
    return line;
}

int COptDCTOutputFormatter_YUV_UCHAR::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst,
                                                                                unsigned, unsigned rowCount,
                                                                                OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    // The pitch follows the reduced row, and the resolution passed below has to match it.
    const ptrdiff_t pitch = RowBytes(ReductionShift(m_info.resolution));
    WriteMixedYuv8(m_info, {y, cbCr, dst, pitch, rowCount, OrDefault(request)}, m_info.resolution);
    return kFormatterOk;
}

// Two planes

int COptOutputFormatter_YUV_10Bit_2_8::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                        unsigned count,
                                                                        OutPutFormattingStruct* request) {
    // The samples go to the request's planes, so both are needed. An unready formatter or a null
    // request gets past this test, and ForEachMacroblock decides the result.
    if (m_ready && request && !(request->pEightBitPlane && request->pTwoBitPlane)) return kFormatterNullPointer;
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        Prepare(samples, *request);
        // At reduced size the samples are prepared, but neither plane is written.
        if (!IsFullSize()) return;
        // The eight-bit plane has two bytes for each pixel, and the other plane one byte for two
        // pixels. A macroblock at x = 16 starts at bytes 32 and 8.
        uint8_t* eightBit = request->pEightBitPlane + 2 * x;
        uint8_t* twoBit = request->pTwoBitPlane + x / 2;
        WithOrder<TwoPlaneSink>(m_info.componentOrder, [=, rows = walk.Rows()](auto order) {
            for (const WalkRow& row : rows) {
                TwoPlaneSink{}.Put(order, eightBit + row.offset, twoBit + row.twoBitOffset,
                                   PixelRun::Load(samples, row));
            }
        });
    });
}

int COptOutputFormatter_YUV_10Bit_2_8::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                            uint8_t* /*dst*/, unsigned firstRow,
                                                                            unsigned rowCount,
                                                                            OutPutFormattingStruct* request) {
    // The request is settled before the check because the output planes come from it and not from
    // `dst`.
    const OutPutFormattingStruct asked = OrDefault(request);
    const int result = CheckRowCall(y, cb, cr, asked.pEightBitPlane, asked.pTwoBitPlane);
    if (result != kFormatterOk) return result;

    const auto write = [&](const RowPlan& plan, int pixels, DF_ColorComponentOrder_t order) {
        // ForEachRow tracks only the eight-bit plane, so the place in the two-bit plane is kept
        // here and must advance once for each row.
        ptrdiff_t twoBitOffset = 0;
        ForEachRow({{y, cb, cr}, asked.pEightBitPlane, firstRow, rowCount, asked}, plan,
                   [&](PlanarRow row, uint8_t* dst) {
                       WriteRow(Yuv8Sink{}, order, Converted(row), 0, pixels, dst);
                       // These rows are written from eight-bit levels and have no remainders, so
                       // the two-bit plane is cleared: 720 pixels take 360 bytes.
                       std::memset(asked.pTwoBitPlane + twoBitOffset, 0, pixels / 2);
                       // A two-bit row is a quarter as long as an eight-bit one, 360 bytes against
                       // 1440, and rowStep spaces the rows of both planes alike.
                       twoBitOffset += RowBytes() / 4 * asked.rowStep;
                   });
    };
    if (m_info.chroma == k422) {
        const Extent422 extent(firstRow, rowCount, m_info.frameWidth, TailStart());
        write(extent.plan, extent.pixels, m_info.componentOrder);
        return extent.result;
    }
    // Any chroma format but 4:2:2 and 4:2:0 leaves both planes untouched and returns kFormatterOk.
    if (m_info.chroma == k420Planes) {
        write(RowPlan::For420(asked, rowCount), WholeRunPixels(), OrderOr(m_info.componentOrder, kCbYCrY));
    }
    return kFormatterOk;
}

int COptOutputFormatter_YUV_10Bit_2_8::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr,
                                                                                 uint8_t* dst, unsigned,
                                                                                 unsigned rowCount,
                                                                                 OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    // The pitch and the resolution are both fixed at full size, whatever m_info.resolution says.
    WriteMixedYuv8(m_info, {y, cbCr, dst, RowBytes(), rowCount, OrDefault(request)}, DF_Resolution_t::kFull);
    return kFormatterOk;
}

// Wide components

template <class Encoding>
int WideYuvOutputFormatter<Encoding>::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                       unsigned count,
                                                                       OutPutFormattingStruct* request) {
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        Prepare(samples, *request);
        // Sink() takes the encoding's own range, so the limits here can differ from those of the
        // planar rows. A pixel is 4 bytes with 16-bit components and 8 with floats, which puts x =
        // 16 at byte 64 or 128.
        if (IsFullSize()) WriteMacroblock(Sink(), m_info.componentOrder, samples, walk, dst + x * Sink::kPixelBytes);
    });
}

template <class Encoding>
int WideYuvOutputFormatter<Encoding>::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                           uint8_t* dst, unsigned firstRow,
                                                                           unsigned rowCount,
                                                                           OutPutFormattingStruct* request) {
    if (const int result = CheckRowCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const PlanarCall call = {{y, cb, cr}, dst, firstRow, rowCount, OrDefault(request)};
    if (m_info.chroma == k422) return Write422(call);
    // The derived class chooses this result, which may be kFormatterOk although nothing is
    // written.
    if (m_info.chroma != k420Planes) return m_rules.otherChromaFormat;
    Write420(call);
    return kFormatterOk;
}

template <class Encoding>
int WideYuvOutputFormatter<Encoding>::Write422(const PlanarCall& call) {
    const Extent422 extent(call.firstRow, call.rowCount, m_info.frameWidth, TailStart());
    const DF_ColorComponentOrder_t order = m_info.componentOrder;
    ForEachRow(call, extent.plan, [&](PlanarRow decoded, uint8_t* dst) {
        const PlanarRow row = Converted(decoded);
        // The row is written in two parts because their limits and fallback orders may differ. A
        // level of 255 is 0xFF00: it becomes 0xFE00 here, but 0xFEFF in a tail with kLegalLevels.
        WriteRow(Sink(kLegalWholeLevels), order, row, 0, TailStart(), dst);
        // For an odd width extent.pixels equals TailStart(), so this part is empty.
        WriteRow(Sink(m_rules.tailRange), OrderOr(order, kYCbYCr), row, TailStart(), extent.pixels, dst);
    });
    return extent.result;
}

template <class Encoding>
void WideYuvOutputFormatter<Encoding>::Write420(const PlanarCall& call) {
    // Here the limits come before the conversion, whose results may be 0 or 255.
    ForEachRow(call, RowPlan::For420(call.request, call.rowCount), [&](PlanarRow row, uint8_t* dst) {
        // A sample of 0 becomes 1 and one of 255 becomes 254 before Converted sees the row. The
        // sink then gets kAnyLevel, so that it does not limit the results again.
        const PlanarRow legal = Legal(row, WholeRunPixels(), m_lines.Row());
        WriteRow(Sink(kAnyLevel), m_info.componentOrder, Converted(legal), 0, WholeRunPixels(), dst);
    });
}

template <class Encoding>
int WideYuvOutputFormatter<Encoding>::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst,
                                                                                unsigned, unsigned rowCount,
                                                                                OutPutFormattingStruct* request) {
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    // Unlike the eight-bit formatter, this one passes no resolution, and the pitch is that of a
    // full-size row.
    WriteMixedWideYuv<Encoding>(m_info, {y, cbCr, dst, RowBytes(), rowCount, OrDefault(request)});
    return kFormatterOk;
}

// The member functions are defined in this file alone, so an encoding without an instantiation
// here would not link.
template class WideYuvOutputFormatter<Yuv2_14>;
template class WideYuvOutputFormatter<Yuv10_6>;
template class WideYuvOutputFormatter<YuvFloat>;

}  // namespace quarn
