#include "formatters/simd/ten_bit_output_formatters.h"

#include "formatters/simd/word_runs.h"

namespace quarn {
namespace {

using namespace output;
using enum DF_ChromaSubSampling_t;

constexpr int kLowestLegalWord = 4;
constexpr int kHighestLegalWord = 1019;
/// The step to Rec.709 reads more of a word than its ten bits, and clamps what it makes of them.
constexpr int kConvertedBits = 12;

// The means of two words, as levels with six fraction bits. A sample that stands alone is its own partner.

/// Of the whole words, rounded up, of which ten bits are kept: YCbCr but 8-bit, and 10.6 and 2.14 RGB.
Words RoundedMean(Words a, Words b) { return LowBits(Average(a, b), 10) << kTenBitShift; }
/// Of their ten bits alone, rounded up: signed 16-bit RGB, which never looks above the tenth bit.
Words MaskedMean(Words a, Words b) { return MeanOfTenBits(a, b) << kTenBitShift; }
/// Of their ten bits, with the half kept as a fraction bit: 8-bit RGB.
Words ExactMean(Words a, Words b) { return (LowBits(a, 10) + LowBits(b, 10)) << (kTenBitShift - 1); }

/// Of the bytes that the words round to: 8-bit YCbCr.
Words MeanOfBytes(Words a, Words b) {
    const auto byte = [](Words words) { return (MinUnsigned(words, Words(255 * 4)) + Words(2)) >> 2; };
    return Average(byte(a), byte(b)) << 6;
}

/// Where the classes differ, apart from their sinks.
struct Rules {
    Words (*mean)(Words, Words) = RoundedMean;  ///< Each pixel format's own, above.
    /// Words are limited to the legal range, in the planes too, before anything is averaged: 2.14 YCbCr.
    bool limited = false;
    /// The field order is tested only for 4:2:2 planes: 8-bit and float YCbCr. The others test it for 4:2:0 too.
    bool anyFieldOrderFor420 = false;
    /// Every chroma code but 4:2:2 is read as 4:2:0 planes: 8-bit RGB. The others write nothing for an unknown code.
    bool anyOtherChromaIs420 = false;
    /// What an unknown chroma code returns: kFormatterBadPlanarChroma for 10.6 YCbCr, signed 16-bit RGB and 10.6 RGB.
    FormatterResult otherChromaFormat = kFormatterOk;
};

struct Call {
    FormatterInfo_t info;
    RowCall rows;
    WordRow planes;
};

class RunReader {
public:
    RunReader(const FormatterInfo_t& info, const Rules& rules)
        : m_converter(conversion::DirectionTo(info.colorSpace)),
          m_rules(rules),
          m_converts(info.convertTo709),
          m_is420(info.chroma == k420Planes) {}

    /// A chroma row of 4:2:0 serves several lines, and each of them must find it unconverted.
    WriteBack WriteBackOf(const TenBitRows& rows, int row, bool reduced) const {
        if (!m_converts) return m_rules.limited ? WriteBack::kAll : WriteBack::kNothing;
        if (!m_is420) return WriteBack::kAll;
        if (!reduced) return WriteBack::kNothing;
        const bool usedAgain = row + 1 < rows.Count() && rows[row + 1].below.cb == rows[row].below.cb;
        return usedAgain ? WriteBack::kLuma : WriteBack::kAll;
    }

    /// Luma is converted with the chroma below it.
    PixelRun Read(const TenBitRow& row, int x, int pixels, WriteBack planes) const {
        const WordRun own = Prepared(LoadWords(row.below.From(x), pixels));
        StoreWords(own, planes, row.below.From(x), pixels);
        if (!row.Averaged()) return Blended<PixelRun>(own, own, m_rules.mean);
        const WordRun above = LoadWords(row.above.From(x), pixels);
        return Blended<PixelRun>(own, m_converts ? Prepared(above) : above, m_rules.mean);
    }

private:
    WordRun Prepared(WordRun run) const {
        if (m_converts) run = m_converter(Mapped(run, [](Words words) { return LowBits(words, kConvertedBits); }));
        if (!m_rules.limited) return run;
        return Mapped(run, [](Words words) {
            return Max(MinUnsigned(words, Words(kHighestLegalWord)), Words(kLowestLegalWord));
        });
    }

    TenBitConverter m_converter;
    Rules m_rules;
    bool m_converts;
    bool m_is420;
};

/// Every second pixel and every second chroma pair, at the start of the run.
PixelRun Halved(const PixelRun& run) {
    const Words luma = EvenLanes(run.left, run.right);
    return {luma, luma, EvenLanes(run.cb, run.cb), EvenLanes(run.cr, run.cr)};
}

/// Writes the first `pixels` of a run at pixel x of a row.
template <class Sink>
void PutRun(const Sink& sink, auto order, HostRow row, int x, const PixelRun& run, int pixels) {
    uint8_t* dst = row.pixels + x * Sink::kPixelBytes;
    pixels == kRunPixels ? sink.Put(order, dst, run) : PutPart(sink, order, dst, run, pixels);
}

void PutRun(const TwoPlaneSink& sink, auto order, HostRow row, int x, const PixelRun& run, int pixels) {
    std::array<uint8_t, 2 * kRunPixels> eightBit;
    std::array<uint8_t, kRunPixels / 2> twoBit;
    sink.Put(order, eightBit.data(), twoBit.data(), run);
    std::memcpy(row.pixels + 2 * x, eightBit.data(), 2 * pixels);
    std::memcpy(row.remainders + x / 2, twoBit.data(), pixels / 2);
}

template <class Sink>
int WriteRows(const Sink& sink, const Rules& rules, Call call) {
    FormatterInfo_t& info = call.info;
    if (rules.anyOtherChromaIs420 && info.chroma != k422) info.chroma = k420Planes;
    const TenBitRows rows(info, call.rows, call.planes);
    if (!rows.HasKnownFieldOrder() && (info.chroma == k422 || !rules.anyFieldOrderFor420))
        return kFormatterBadFieldOrder;
    if (info.chroma != k422 && info.chroma != k420Planes) return rules.otherChromaFormat;

    const RunReader reader(info, rules);
    const int width = info.frameWidth / 2 * 2;
    const int shift = call.rows.shift;
    for (int r = 0; r < rows.Count(); ++r) {
        const TenBitRow row = rows[r];
        const WriteBack planes = reader.WriteBackOf(rows, r, shift != 0);
        for (int x = 0; x < width; x += kRunPixels) {
            const int pixels = std::min(width - x, kRunPixels);
            PixelRun run = reader.Read(row, x, pixels, planes);
            for (int i = 0; i < shift; ++i) run = Halved(run);
            // The planes change even where the sink does not serve the order.
            WithOrder<Sink>(info.componentOrder, [&](auto order) {
                PutRun(sink, order, row.dst, x >> shift, run, (pixels / 2 >> shift) * 2);
            });
        }
    }
    return kFormatterOk;
}

template <class Encoding>
int WriteRgbRows(const Rules& rules, Call call) {
    call.info.convertTo709 = false;
    return WriteRows(RgbSink<Encoding>(call.info.rec601Matrix), rules, call);
}

// Each class's choice.

int Write(const COptDCTOutputFormatter_YUV_UCHAR& /*writer*/, Call call) {
    RowCall& rows = call.rows;
    if (call.info.resolution == DF_Resolution_t::kQuarter) {
        // Quarter-size rows are consecutive, and only a whole four rows of 4:2:2 make one.
        rows.request.rowStep = 1;
        if (call.info.chroma == k422) rows.rowCount -= rows.rowCount % 4;
    } else if (rows.shift == 0 && call.info.resolution != DF_Resolution_t::kFull) {
        return kFormatterOk;
    }
    return WriteRows(Yuv8Sink{}, {.mean = MeanOfBytes, .anyFieldOrderFor420 = true}, call);
}

int Write(const COptOutputFormatter_YUV_10Bit_2_8& /*writer*/, Call call) {
    RowCall& rows = call.rows;
    rows.dst = {rows.request.pEightBitPlane, rows.request.pTwoBitPlane};
    if (!rows.dst.pixels || !rows.dst.remainders) return kFormatterNullPointer;
    rows.pitch = std::max<ptrdiff_t>(rows.pitch, 2 * call.info.frameWidth);

    // A field of 4:2:0 starts at its own first row of the picture.
    const auto picture = PictureRows::Of(call.info, rows.dst, rows.pitch, rows.rowCount);
    if (picture && call.info.chroma == k420Planes) rows.dst = (*picture)[rows.firstRow + rows.request.chromaOnOddRows];
    return WriteRows(TwoPlaneSink{}, {}, call);
}

int Write(const COptDCTOutputFormatterYUV_USHORT_10_6& /*writer*/, const Call& call) {
    return WriteRows(WideYuvSink<Yuv10_6>(), {.otherChromaFormat = kFormatterBadPlanarChroma}, call);
}

int Write(const COptDCTOutputFormatterYUV_USHORT_2_14& /*writer*/, const Call& call) {
    return WriteRows(WideYuvSink<Yuv2_14>(kAnyLevel), {.limited = true}, call);
}

int Write(const COptDCTOutputFormatter_YUV_FLOAT& /*writer*/, const Call& call) {
    return WriteRows(WideYuvSink<YuvFloat>(), {.anyFieldOrderFor420 = true}, call);
}

int Write(const COptDCTOutputFormatter_RGB_UCHAR& /*writer*/, const Call& call) {
    return WriteRgbRows<Rgb8>({.mean = ExactMean, .anyOtherChromaIs420 = true}, call);
}

/// Not at full scale: a grey sample v becomes 64 v.
int Write(const COptDCTOutputFormatter_RGB_SHORT& /*writer*/, const Call& call) {
    return WriteRgbRows<UnwidenedRgbShort>({.mean = MaskedMean, .otherChromaFormat = kFormatterBadPlanarChroma}, call);
}

int Write(const COptDCTOutputFormatter_RGB_USHORT_10_6& /*writer*/, const Call& call) {
    return WriteRgbRows<Rgb10_6>({.otherChromaFormat = kFormatterBadPlanarChroma}, call);
}

int Write(const OptOutputFormatter_RGB_USHORT_2_14& /*writer*/, const Call& call) {
    return WriteRgbRows<Rgb2_14>({}, call);
}

}  // namespace

template <class Base>
int TenBitInput<Base>::ExtractInterleavedDataFromPlanarData(uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t* dst,
                                                            unsigned firstRow, unsigned rowCount,
                                                            OutPutFormattingStruct* request) {
    if (const int result = this->CheckCall(y, cb, cr, dst); result != kFormatterOk) return result;
    const FormatterInfo_t& info = this->Info();
    const int shift = std::is_same_v<Base, COptDCTOutputFormatter_YUV_UCHAR> ? ReductionShift(info.resolution) : 0;
    return Write(*this, {info, this->CallFor({dst}, firstRow, rowCount, request, shift), WordPlanes(y, cb, cr)});
}

template class TenBitInput<COptDCTOutputFormatter_YUV_UCHAR>;
template class TenBitInput<COptOutputFormatter_YUV_10Bit_2_8>;
template class TenBitInput<COptDCTOutputFormatterYUV_USHORT_10_6>;
template class TenBitInput<COptDCTOutputFormatterYUV_USHORT_2_14>;
template class TenBitInput<COptDCTOutputFormatter_YUV_FLOAT>;
template class TenBitInput<COptDCTOutputFormatter_RGB_UCHAR>;
template class TenBitInput<COptDCTOutputFormatter_RGB_SHORT>;
template class TenBitInput<COptDCTOutputFormatter_RGB_USHORT_10_6>;
template class TenBitInput<OptOutputFormatter_RGB_USHORT_2_14>;

}  // namespace quarn
