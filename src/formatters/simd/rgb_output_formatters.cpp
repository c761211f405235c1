/*
 * Writes YCbCr as four-component RGB from three kinds of source: macroblocks of 16-bit samples,
 * three 8-bit planes, and a luma plane with mixed chroma. A planar call is checked first, then
 * sent by chroma format to a 4:2:2 or a 4:2:0 row walk, which writes rows in runs of sixteen
 * pixels. Differences between the classes come in through m_rules and the two virtual row writers.
 */
#include "formatters/simd/rgb_output_formatters.h"

#include "formatters/simd/mixed_rgb.h"

namespace quarn {

using namespace output;

template <class Encoding>
int RgbOutputFormatter<Encoding>::ExtractInterleavedDataFromMBData(uint8_t* mbData, uint8_t* dst, unsigned,
                                                                   unsigned count, OutPutFormattingStruct* request) {
    return ForEachMacroblock(mbData, dst, count, request, [&](int16_t* samples, const MacroblockWalk& walk, int x) {
        ExpandFoldedChroma(*this, samples, *request);
        // At a reduced size the chroma expansion has still run, but the macroblock writes no
        // pixels.
        if (!IsFullSize()) return;
        WriteMacroblock(Sink(m_info.rec601Matrix), m_info.componentOrder, samples, walk, dst + x * Sink::kPixelBytes);
    });
}

template <class Encoding>
int RgbOutputFormatter<Encoding>::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr,
                                                                       uint8_t* dst, unsigned firstRow,
                                                                       unsigned rowCount,
                                                                       OutPutFormattingStruct* request) {
    if (const int result = CheckRowCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const PlanarCall call = {{y, cb, cr}, dst, firstRow, rowCount, OrDefault(request)};
    if (m_info.chroma == DF_ChromaSubSampling_t::k422) {
        Write422(call);
    } else if (m_info.chroma == DF_ChromaSubSampling_t::k420Planes || m_rules.anyOtherChromaIs420) {
        Write420(call);
    } else {
        // With the default rule this is kFormatterOk, so the call succeeds and leaves dst
        // untouched.
        return m_rules.otherChromaFormat;
    }
    return kFormatterOk;
}

template <class Encoding>
void RgbOutputFormatter<Encoding>::Write422(const PlanarCall& call) {
    ForEachRow(call, RowPlan::For422(call.firstRow, call.rowCount), [&](PlanarRow row, uint8_t* dst) {
        WriteRuns(row, TailStart(), dst);
        // The tail may be longer than one run. With 21 pixels left, the first pass takes 16 and
        // the second 5, and LoadPart is told how many pixels the row still has.
        for (int x = TailStart(); x < m_info.frameWidth; x += kRunPixels) {
            const int pixels = std::min(m_info.frameWidth - x, kRunPixels);
            WriteTail(ByteRun::LoadPart(row.From(x), pixels), pixels, dst + x * Sink::kPixelBytes);
        }
    });
}

template <class Encoding>
void RgbOutputFormatter<Encoding>::Write420(const PlanarCall& call) {
    // Progressive chroma turns joining off even for a class whose rules ask for it.
    const bool joined = m_rules.joinsInterlacedRuns && !call.request.progressiveChroma;
    ForEachRow(call, RowPlan::For420(call.request, call.rowCount, m_rules.bottom), [&](PlanarRow row, uint8_t* dst) {
        joined ? WriteJoinedRuns(row, WholeRunPixels(), dst) : WriteRuns(row, WholeRunPixels(), dst);
    });
}

template <class Encoding>
void RgbOutputFormatter<Encoding>::WriteRuns(PlanarRow row, int pixels, uint8_t* dst) const {
    WriteRow(Sink(m_info.rec601Matrix), m_info.componentOrder, row, 0, pixels, dst);
}

/// The runs of a row's last 32 pixels stay apart.
template <class Encoding>
void RgbOutputFormatter<Encoding>::WriteJoinedRuns(PlanarRow row, int pixels, uint8_t* dst) const {
    const Sink sink(m_info.rec601Matrix);
    // Taking one off first leaves 1 to 32 pixels for WriteRuns, even when the width is a multiple
    // of 32: 720 gives 704 and leaves 16, while 704 gives 672 and leaves 32. The load two pixels
    // ahead therefore stays within the row.
    const int joinedPixels = (pixels - 1) / 32 * 32;
    WithOrder<Sink>(m_info.componentOrder, [&](auto order) {
        for (int x = 0; x < joinedPixels; x += kRunPixels) {
            // Two pixels ahead is one chroma sample ahead, so each lane holds its right neighbour
            // and the last lane holds the first chroma of the following run.
            const PixelRun next = ByteRun::Load(row.From(x + 2));
            sink.Put(order, dst + x * Sink::kPixelBytes, Interpolate(ByteRun::Load(row.From(x)), next.cb, next.cr));
        }
    });
    WriteRuns(row.From(joinedPixels), pixels - joinedPixels, dst + joinedPixels * Sink::kPixelBytes);
}

template <class Encoding>
void RgbOutputFormatter<Encoding>::WriteTail(const ByteRun& run, int pixels, uint8_t* dst) const {
    // Makes the odd pixels' chroma as whole byte levels: neighbours 100 and 104 give 102.
    // Interpolate keeps the exact mean instead, so tails and runs can differ slightly.
    const auto between = [](Bytes chroma) { return Average(chroma, Pack(NextLanes(WidenLow(chroma)), Words::Zero())); };
    const std::array levels = TailLevels(RgbMatrixFor(m_info.rec601Matrix), run, between(run.cb), between(run.cr));
    WithOrder<Sink>(m_info.componentOrder,
                    [&](auto order) { PutPart(Sink(m_info.rec601Matrix), order, dst, levels, pixels); });
}

template <class Encoding>
int RgbOutputFormatter<Encoding>::ExtractInterleavedDataFromMixedPlanarData(uint8_t* y, uint8_t* cbCr, uint8_t* dst,
                                                                            unsigned, unsigned rowCount,
                                                                            OutPutFormattingStruct* request) {
    // The checks come before any row is touched, and the unnamed parameter has no effect.
    if (const int result = CheckCall(y, cbCr, dst); result != kFormatterOk) return result;
    return WriteMixedRgb<Encoding>(m_info, {y, cbCr, dst, RowBytes(), rowCount, OrDefault(request)});
}

// The member templates are defined only in this source, so a new encoding needs its own line here.
template class RgbOutputFormatter<Rgb8>;
template class RgbOutputFormatter<RgbShort>;
template class RgbOutputFormatter<Rgb10_6>;
template class RgbOutputFormatter<Rgb2_14>;

}  // namespace quarn
