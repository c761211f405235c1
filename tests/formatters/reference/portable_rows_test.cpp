// The portable writers that take planes.
#include <gmock/gmock.h>

#include "formatters/reference/portable_model.h"

namespace quarn::output_model::portable {
namespace {

using enum DF_Resolution_t;
using ::testing::ElementsAre;

constexpr int kWidth = 40;  // Two runs of 16 pixels and a short one.
constexpr Format kYuyv = {Type::kUChar, Order::kYCbYCr};

/// The planes' lines that make an output row.
struct Lines {
    // A row's chroma is the mean of lines `above` and `below`. Where both name the same line, that
    // line is used as it is.
    int luma, above, below;
};

enum Flags { kOddRows = 1, kProgressive = 2, kTopEdge = 4, kBottomEdge = 8 };

// One call and the rows it should give. `rows` lists what is written, not what is asked for: five
// rows at a quarter of the size give two. An empty list means that the call succeeds and leaves
// the picture alone.
struct Schedule {
    DF_Resolution_t resolution;
    Chroma chroma;
    int flags;
    unsigned rowCount;
    std::vector<Lines> rows;

    /// Writes every other line.
    OutPutFormattingStruct Request(HostPicture& picture) const {
        OutPutFormattingStruct request = RequestFor(picture);
        request.chromaOnOddRows = flags & kOddRows;
        request.progressiveChroma = flags & kProgressive;
        request.topEdge = flags & kTopEdge;
        request.bottomEdge = flags & kBottomEdge;
        // The lines between must stay untouched, which the comparison of whole pictures checks.
        request.rowStep = 2;
        return request;
    }

    bool Suits(const Format& format) const {
        // The reduced sizes are expected of 8-bit YCbCr alone.
        return resolution == kFull || (format.type == Type::kUChar && !format.IsRgb());
    }
};

/// Noise that begins with the first line that a schedule names and ends with the last pixel of its last.
template <class Sample>
class Plane {
public:
    Plane(int firstLine, int lastLine, int step, int length, int most, int seed)
        : m_samples((lastLine - firstLine) * step + length),
          m_origin(-firstLine * step),
          m_step(step),
          m_length(length) {
        // The noise overshoots by an eighth at both ends and is then clamped, so that the extremes
        // come up often. For bytes it runs from -31 to 286.
        const Values noise = RandomValues<int>(m_samples.size(), -most / 8, most + most / 8, seed);
        std::ranges::transform(noise, m_samples.begin(), [=](int value) { return std::clamp(value, 0, most); });
    }

    uint8_t* data() { return BytesOf(m_samples, m_origin); }
    Values Line(int n) const {
        const auto first = m_samples.begin() + m_origin + n * m_step;
        return {first, first + m_length};
    }

private:
    std::vector<Sample> m_samples;
    int m_origin, m_step, m_length;
};

/// The first and last lines that a schedule names; `luma` is the last one.
Lines ExtentOf(const std::vector<Lines>& rows) {
    Lines extent = {0, 0, 0};
    for (const Lines& row : rows) {
        extent = {std::max(extent.luma, row.luma), std::min(extent.above, row.above),
                  std::max(extent.below, row.below)};
    }
    return extent;
}

template <class Sample>
struct Planes {
    // Samples wider than a byte carry ten bits.
    static constexpr int kMost = sizeof(Sample) == 1 ? 255 : 1023;
    Plane<Sample> y, cb, cr;

    // Lines follow each other without padding, and chroma has half the width rounded down: a width
    // of 5 leaves two samples.
    explicit Planes(Lines extent, int width = kWidth)
        : y(0, extent.luma, width, width, kMost, 1),
          cb(extent.above, extent.below, width / 2, width / 2, kMost, 2),
          cr(extent.above, extent.below, width / 2, width / 2, kMost, 3) {}

    Row RowAt(int luma, int chroma) const { return {y.Line(luma), cb.Line(chroma), cr.Line(chroma)}; }

    // The request is taken by value, so whatever the writer changes in it stays out of the
    // caller's copy.
    int Write(CDCTOutputFormatter& writer, uint8_t* dst, unsigned firstRow, unsigned rowCount,
              OutPutFormattingStruct request) {
        return writer.ExtractInterleavedDataFromPlanarData(y.data(), cb.data(), cr.data(), dst, firstRow, rowCount,
                                                           &request);
    }
};

Values Every(int step, const Values& values, size_t first = 0) {
    Values kept;
    for (size_t i = first; i < values.size(); i += step) kept.push_back(values[i]);
    return kept;
}

Row Thinned(const Row& row, DF_Resolution_t resolution) {
    // The enum's value is the divisor itself. At kHalf a row of 40 luma and 20 chroma samples
    // keeps 20 and 10.
    const int step = static_cast<int>(resolution);
    return {Every(step, row.y), Every(step, row.cb), Every(step, row.cr)};
}

Row Scaled(const Row& row, int factor) {
    return row.Mapped([=](int sample) { return sample * factor; });
}

/// With the luma of `below`.
Row MeanChroma(const Row& above, Row below, int rounding) {
    for (size_t i = 0; i < below.cb.size(); ++i) {
        // A line averaged with itself is unchanged with either rounding, as (2c + 1) / 2 is c.
        // Schedules can therefore name one line twice when there is nothing to average.
        below.cb[i] = (above.cb[i] + below.cb[i] + rounding) / 2;
        below.cr[i] = (above.cr[i] + below.cr[i] + rounding) / 2;
    }
    return below;
}

FormatterInfo_t InfoOf(const Format& format, const Schedule& schedule, const HostPicture& picture) {
    FormatterInfo_t info = InfoFor(format, schedule.chroma, kWidth, 16);
    info.resolution = schedule.resolution;
    info.decodeRowBytes = picture.Pitch();
    return info;
}

TEST(PortableRows, EightBitPlanesMatchTheModel) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.Name());
        HostPicture written(format, kWidth, 3);
        HostPicture expected(format, kWidth, 3);
        // The info says 4:1:1, yet the expected rows have a chroma line for each luma line and a
        // sample for two pixels. The sampling in the info thus has no say for these planes.
        FormatterInfo_t info = InfoFor(format, Chroma::k411, kWidth, 3);
        info.decodeRowBytes = written.Pitch();
        Planes<uint8_t> planes({2, 0, 2});
        // The rows are numbered from 100 but land at the pointer given, so the row number does not
        // move the destination.
        EXPECT_EQ(planes.Write(*New(Input::kPlain, format.type, info), written.Line(0), 100, 3, RequestFor(written)),
                  0);
        for (int n = 0; n < 3; ++n) {
            const Row row = planes.RowAt(n, n);
            expected.Put(n, 0, format.IsRgb() ? RgbRowOf422(format, row, 8, 1) : YCbCrRow(format, Scaled(row, 256)));
        }
        EXPECT_TRUE(written.Equals(expected));
    }
}

// A width of 5 has two chroma samples for five pixels. RGB writes all five, 8-bit YCbCr refuses
// the call, and the other YCbCr formats write the two whole pairs and leave the fifth pixel alone.
TEST(PortableRows, AnOddWidthStaysInsideItsRow) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.Name());
        HostPicture written(format, 5, 1);
        HostPicture expected(format, 5, 1);
        Planes<uint8_t> planes({0, 0, 0}, 5);
        const auto writer = New(Input::kPlain, format.type, InfoFor(format, Chroma::k422, 5, 1));
        const bool refused = format.type == Type::kUChar && !format.IsRgb();
        EXPECT_EQ(planes.Write(*writer, written.Line(0), 0, 1, RequestFor(written)), refused ? kFormatterOddWidth : 0);

        Row row = planes.RowAt(0, 0);
        if (format.IsRgb()) {
            // The model looks up a third chroma sample for pixels 3 and 4. Repeating the second
            // gives both of them the last chroma there is.
            row.cb.push_back(row.cb[1]);
            row.cr.push_back(row.cr[1]);
            expected.Put(0, 0, RgbRowOf422(format, row, 8, 1));
        } else if (!refused) {
            // Without its last luma sample the row holds four pixels, two whole pairs.
            row.y.pop_back();
            expected.Put(0, 0, YCbCrRow(format, Scaled(row, 256)));
        }
        EXPECT_TRUE(written.Equals(expected));
    }
}

// Mixed planes

/// With matrix 0.
Values MixedRgbRow(const Format& format, const Row& row) {
    return RgbRow(format, kWidth, 8, [&](int x) {
        // For even x both indices are the same, and for odd x the second is the next pair's, or
        // the last one at the end of the row. Unlike RgbRowOf422, this has no break at each
        // sixteenth pixel.
        const int next = std::min((x + 1) / 2, kWidth / 2 - 1);
        // The sum of two samples less twice the centre of 128. It is double the chroma offset,
        // which is why the products below are halved.
        const int sb = row.cb[x / 2] + row.cb[next] - 256;
        const int sr = row.cr[x / 2] + row.cr[next] - 256;
        // 16 fraction bits, plus a half so that the shifts below round to the nearest level.
        const int luma = 65536 * row.y[x] + 32768;
        return std::array{(luma + 117504 * sr / 2) >> 16, (luma - 13954 * sb / 2 - 34903 * sr / 2) >> 16,
                          (luma + 138453 * sb / 2) >> 16};
    });
}

void CheckMixed(const Format& format, const Schedule& schedule) {
    // From mixed planes the two-plane format gets no remainders, so its picture is compared as
    // plain bytes.
    const Format stored = {format.type == Type::k10Bit2_8 ? Type::kUChar : format.type, format.order};
    const int width = kWidth / static_cast<int>(schedule.resolution);
    HostPicture written(stored, width, 12);
    HostPicture expected(stored, width, 12);

    // Lines count in steps of the host's pitch at two bytes a pixel; full-size progressive chroma has half steps.
    const int step = 2 * written.Pitch() / PackedRowBytes(stored.type, stored.order, 1);
    const bool halfSteps =
        schedule.resolution == kFull && schedule.chroma != Chroma::k422 && schedule.flags & kProgressive;
    const Lines extent = ExtentOf(schedule.rows);
    Plane<uint8_t> y(0, extent.luma, step, kWidth, 255, 1);
    Plane<uint8_t> cbCr(extent.above, extent.below, halfSteps ? step / 2 : step, kWidth, 255, 2);
    OutPutFormattingStruct request = schedule.Request(written);
    EXPECT_EQ(New(Input::kPlain, format.type, InfoOf(format, schedule, written))
                  ->ExtractInterleavedDataFromMixedPlanarData(y.data(), cbCr.data(), written.Line(0), 7,
                                                              schedule.rowCount, &request),
              0);

    // The remaining RGB types accept the call and return 0, but their picture must stay as it was.
    const bool hasWriter = !format.IsRgb() || format.type == Type::kUChar || format.type == Type::kUShort2_14;
    for (int n = 0; n < std::ssize(schedule.rows) && hasWriter; ++n) {
        const Lines lines = schedule.rows[n];
        const auto rowWith = [&](int chroma) {
            // Cb is in the even bytes and Cr in the odd ones.
            const Row row = {y.Line(lines.luma), Every(2, cbCr.Line(chroma)), Every(2, cbCr.Line(chroma), 1)};
            return Scaled(Thinned(row, schedule.resolution), format.IsRgb() ? 1 : 256);
        };
        // For YCbCr the levels already have eight fraction bits, so the mean keeps its half: lines
        // of 10 and 11 give 2688, which rounds to 11 as a byte. RGB averages whole levels, so the
        // same lines give 10.
        const Row row = MeanChroma(rowWith(lines.above), rowWith(lines.below), 0);
        const bool inPairs = schedule.resolution == kQuarter && schedule.flags == kOddRows;
        expected.Put(inPairs ? 2 * n - n % 2 : 2 * n, 0,
                     format.IsRgb() ? MixedRgbRow(format, row) : YCbCrRow(stored, row));
    }
    EXPECT_TRUE(written.Equals(expected));
}

TEST(PortableRows, MixedPlanesFollowTheirSchedules) {
    constexpr Chroma k420 = Chroma::k420Planes;
    // The planes are read by the lines named here, some of them before the pointer: with
    // progressive chroma on odd rows, the first row takes the mean of chroma lines -1 and 0. An
    // interlaced 4:2:0 count of 5 gives four rows at full size and a count of 1 gives none. Zero
    // rows, planar 4:1:1 and a resolution of 3 write nothing.
    const Schedule schedules[] = {
        {kFull, Chroma::k422, kProgressive, 3, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {kFull, k420, kProgressive, 3, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {kFull, k420, kProgressive | kOddRows, 3, {{0, -1, 0}, {1, 0, 1}, {2, 1, 1}}},
        {kFull, k420, kProgressive | kOddRows, 0, {}},
        {kFull, k420, 0, 5, {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 1}}},
        {kFull, k420, 0, 1, {}},
        {kFull, k420, kOddRows, 4, {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 1}}},
        {kFull, k420, kOddRows, 1, {{0, 0, 0}}},
        {kFull, Chroma::k411, 0, 4, {}},
        {kHalf, Chroma::k422, 0, 3, {{0, 0, 0}, {2, 2, 2}, {4, 4, 4}}},
        {kHalf, k420, kProgressive, 3, {{0, 0, 0}, {2, 1, 1}, {4, 2, 2}}},
        {kHalf, k420, kProgressive | kOddRows, 3, {{0, 0, 0}, {2, 1, 1}, {4, 1, 1}}},
        {kHalf, k420, kProgressive | kOddRows, 1, {{0, 0, 0}}},
        {kHalf, k420, 0, 4, {{0, 0, 0}, {2, 2, 2}, {4, 2, 2}, {6, 2, 2}}},
        {kHalf, k420, 0, 5, {{0, 0, 0}, {2, 2, 2}, {4, 2, 2}, {8, 3, 3}}},
        {kHalf, k420, kOddRows, 4, {{0, 0, 0}, {2, 0, 0}, {4, 2, 2}, {6, 2, 2}}},
        {kQuarter, Chroma::k422, 0, 5, {{0, 0, 0}, {8, 8, 8}}},
        {kQuarter, k420, 0, 4, {{0, 0, 0}, {8, 4, 4}}},
        {kQuarter, k420, kProgressive | kOddRows, 4, {{0, -2, 0}, {8, 2, 4}}},
        {kQuarter, k420, kOddRows, 6, {{0, 0, 0}, {8, 0, 4}, {16, 4, 8}}},
        {DF_Resolution_t{3}, Chroma::k422, 0, 4, {}},
    };
    for (const Format& format : Formats()) {
        for (const Schedule& schedule : schedules) {
            SCOPED_TRACE(format.Name() + " schedule " + std::to_string(&schedule - schedules));
            if (schedule.Suits(format)) CheckMixed(format, schedule);
        }
    }
}

TEST(PortableRows, EachMixedMatrixIsItsStandardsWithinALevel) {
    struct Standard {
        // `kr` and `kb` are the luma weights of red and blue. `span` is the range of the RGB that
        // comes out, 255 for full range or 219 for video range.
        double kr, kb, span;
    };
    constexpr Standard k601 = {0.299, 0.114, 255};
    // The position in this table is the matrix index, which the loop counts up alongside. The
    // order matters.
    const Standard standards[] = {
        {0.2126, 0.0722, 255}, {0.2126, 0.0722, 219}, k601, k601, {0.30, 0.11, 255}, k601, k601,
        {0.212, 0.087, 255},   {0.299, 0.114, 219}};
    FormatterInfo_t info = InfoFor({Type::kUChar, Order::kBgra}, Chroma::k422, 2, 1);
    std::vector<uint8_t> y = {120, 120};
    // Cb is 60 above the centre and Cr 70 below. That is strong enough for some matrices to leave
    // the range: matrix 0 takes red to about -5.5, which must come out as 0.
    std::vector<uint8_t> cbCr = {188, 58};
    std::vector<uint8_t> bgra(8);
    const auto write = [&] {
        return New(Input::kPlain, Type::kUChar, info)
            ->ExtractInterleavedDataFromMixedPlanarData(y.data(), cbCr.data(), bgra.data(), 0, 1, nullptr);
    };
    for (const auto& [kr, kb, span] : standards) {
        SCOPED_TRACE(info.matrixIndex);
        EXPECT_EQ(write(), kFormatterOk);
        const double b = 120 + 2 * (1 - kb) * 60 * span / 224;
        const double r = 120 - 2 * (1 - kr) * 70 * span / 224;
        // Green follows from the luma equation, kr * r + kg * g + kb * b = 120, with red and blue
        // as they were before clamping.
        const double g = (120 - kr * r - kb * b) / (1 - kr - kb);
        // The second pixel's blue, green and red; its alpha is left out.
        EXPECT_THAT(std::vector<double>(&bgra[4], &bgra[7]),
                    ::testing::Pointwise(::testing::DoubleNear(0.6), {std::min(b, 255.), g, std::max(r, 0.)}));
        ++info.matrixIndex;
    }
    // The index is now one past the table.
    EXPECT_EQ(write(), kFormatterNotSupported);
}

// Planes of ten bits

Values TenBitRgbRowOf420(const Format& format, const Row& above, const Row& below) {
    // The factors have 14 fraction bits: red from Cr, green from Cb and from Cr, blue from Cb.
    const auto k = format.rec709 ? Values{25226, 3001, 7499, 29724} : Values{22458, 5512, 11439, 28384};
    const bool fine = format.type == Type::kShort;
    // Works at one of two precisions. kShort takes the mean of samples scaled by 64 and so keeps
    // its half bit. The others average at ten bits and then scale by 16; bytes are first rounded
    // to eight bits and kept between 1 and 255, so 324 becomes 81 * 64 = 5184, the same scale.
    const Row row = MeanChroma(Scaled(above, fine ? 64 : 1), Scaled(below, fine ? 64 : 1), 1).Mapped([&](int s) {
        return fine ? s : format.type == Type::kUChar ? 64 * std::clamp((s + 2) >> 2, 1, 255) : 16 * s;
    });
    const auto products = [&](int pair) {
        // The centre of 512 at each scale: 512 * 64 or 512 * 16.
        const int cb = row.cb[pair] - (fine ? 32768 : 8192);
        const int cr = row.cr[pair] - (fine ? 32768 : 8192);
        const int shift = fine ? 0 : 16;
        // The coarse way drops 16 bits from each product before the mean of two pairs is taken, so
        // the order of these steps shows in the last bit.
        return Values{k[0] * cr >> shift, (k[1] * cb + k[2] * cr) >> shift, k[3] * cb >> shift};
    };
    return RgbRow(format, kWidth, fine ? 16 : 10, [&](int x) {
        const auto finish = [&](int c, int sign) {
            const int term =
                sign * ((products(x / 2)[c] + products(std::min((x + 1) / 2, kWidth / 2 - 1))[c] + 1) >> 1);
            // In bytes with Rec. 709, luma 324 and Cr 960 give 5184 / 4 + 2759 = 4055 for red,
            // then 1013 at ten bits and 253 as a byte. In the fine way the greatest sum, for blue,
            // is about 2.04 thousand million, which just fits in a 32-bit int.
            return fine ? (16384 * row.y[x] + term + 8192) >> 14 : (row.y[x] / 4 + term) >> 2;
        };
        return std::array{finish(0, 1), finish(1, -1), finish(2, 1)};
    });
}

Row InHostSpace(const Format& format, const Row& row) {
    // YCbCr for a Rec. 709 host has its samples converted. RGB does not, because there the
    // standard decides the matrix instead.
    return format.rec709 && !format.IsRgb() ? ConvertedTo709(row, 10) : row;
}

Values TenBitRowOf422(const Format& format, const Row& row, DF_Resolution_t resolution = kFull) {
    // Ten-bit samples times 64 have the eight fraction bits that the model expects: 324 becomes
    // 20736, which is 81 * 256.
    if (!format.IsRgb()) return YCbCrRow(format, Scaled(Thinned(InHostSpace(format, row), resolution), 64));
    // kShort is computed at 16 bits and the other RGB types at ten. Only bytes round the chroma
    // mean up.
    if (format.type == Type::kShort) return RgbRowOf422(format, Scaled(row, 64), 16, 0);
    return RgbRowOf422(format, row, 10, format.type == Type::kUChar ? 1 : 0);
}

TEST(PortableRows, TenBit422RowsLandByTheirNumber) {
    using enum DF_BufferFieldOrder_t;
    struct Case {
        FieldOrder order;
        unsigned firstRow;
        Values lines;  ///< As stored, in a picture of eight.
    };
    const Case cases[] = {{kInterleavedUpper, 3, {3, 4, 5}},      {kLowerOnly, 0, {0, 1}},
                          {kSeparateUpperFirst, 2, {1, 5, 2, 6}}, {kSeparateLowerFirst, 2, {5, 1, 6}},
                          {kSeparateUpperFirst, 5, {6, 3, 7}},    {kSeparateLowerFirst, 1, {0, 5}}};
    for (const Format& format : Formats()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(format.Name() + " case " + std::to_string(&c - cases));
            const int split = HoldsSeparateFields(StorageOf(c.order)) ? 4 : 0;
            HostPicture written(format, kWidth, 8, split, 13);
            HostPicture expected(format, kWidth, 8, split, 13);
            FormatterInfo_t info = InfoFor(format, Chroma::k422, kWidth, 8);
            info.fieldOrder = c.order;
            info.decodeRowBytes = written.Pitch();
            info.interFieldGap = 13;
            const auto writer = New(Input::kTenBits, format.type, info);
            const auto write = [&](unsigned firstRow, const Values& lines) {
                const int last = static_cast<int>(lines.size()) - 1;
                Planes<uint16_t> planes({last, 0, last});
                const Row top = planes.RowAt(0, 0);
                // The model has to read the planes before the writer runs, because the writer may
                // convert them in place.
                for (int n = 0; n <= last; ++n) expected.Put(lines[n], 0, TenBitRowOf422(format, planes.RowAt(n, n)));
                EXPECT_EQ(planes.Write(*writer, written.Line(0), firstRow, lines.size(), RequestFor(written)), 0);
                // For YCbCr on a Rec. 709 host the luma plane holds converted samples afterwards,
                // and otherwise it is unchanged. `top` was copied earlier for this comparison.
                EXPECT_EQ(planes.y.Line(0), InHostSpace(format, top).y);
            };
            // A lone row is addressed as in a frame, and leaves the field order as it was.
            write(3, {3});
            // The same writer serves both calls, so these rows would land wrongly if the lone row
            // had altered its field order.
            write(c.firstRow, c.lines);
            EXPECT_TRUE(written.Equals(expected));
        }
    }
}

void CheckTenBit420(const Format& format, const Schedule& schedule) {
    const int width = kWidth / static_cast<int>(schedule.resolution);
    HostPicture written(format, width, 8);
    HostPicture expected(format, width, 8);
    Planes<uint16_t> planes(ExtentOf(schedule.rows));
    const auto writer = New(Input::kTenBits, format.type, InfoOf(format, schedule, written));
    // The first row is given as 6, but the output still starts at the pointer.
    EXPECT_EQ(planes.Write(*writer, written.Line(0), 6, schedule.rowCount, schedule.Request(written)), 0);

    // Reading the planes only now shows that they are unchanged.
    for (int n = 0; n < std::ssize(schedule.rows); ++n) {
        const Lines lines = schedule.rows[n];
        // Both chroma lines are converted before their mean is taken. The luma is the same in
        // both, so MeanChroma may take it from either.
        const Row above = InHostSpace(format, planes.RowAt(lines.luma, lines.above));
        const Row below = InHostSpace(format, planes.RowAt(lines.luma, lines.below));
        expected.Put(2 * n, 0,
                     format.IsRgb()
                         ? TenBitRgbRowOf420(format, above, below)
                         : YCbCrRow(format, Scaled(Thinned(MeanChroma(above, below, 1), schedule.resolution), 64)));
    }
    EXPECT_TRUE(written.Equals(expected));
}

TEST(PortableRows, TenBit420FieldsFollowTheirSchedules) {
    constexpr Chroma k420 = Chroma::k420Planes;
    const Schedule schedules[] = {
        {kFull, k420, kTopEdge | kProgressive, 5, {{0, 0, 0}, {2, 0, 2}, {4, 2, 2}, {6, 2, 4}}},
        {kFull, k420, kBottomEdge, 4, {{0, 0, 0}, {2, 0, 2}, {4, 2, 2}, {6, 2, 2}}},
        {kFull, k420, kOddRows | kBottomEdge, 4, {{0, -2, 0}, {2, 0, 0}, {4, 0, 2}, {6, 2, 2}}},
        {kFull, k420, kOddRows | kTopEdge, 2, {{0, 0, 0}, {2, 0, 0}}},
        {kFull, k420, kOddRows | kTopEdge, 1, {}},
        {kFull, Chroma::k420, 0, 4, {}},
        {kHalf, k420, 0, 4, {{0, 0, 0}, {2, 0, 0}, {4, 2, 2}, {6, 2, 2}}},
        {kHalf, k420, kOddRows, 5, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 2, 2}}},
        {kQuarter, k420, kOddRows, 8, {{0, 0, 0}, {4, 2, 2}, {8, 4, 4}, {12, 6, 6}}},
        {DF_Resolution_t{3}, k420, 0, 4, {}},
    };
    for (const Format& format : Formats()) {
        for (const Schedule& schedule : schedules) {
            SCOPED_TRACE(format.Name() + " schedule " + std::to_string(&schedule - schedules));
            if (schedule.Suits(format)) CheckTenBit420(format, schedule);
        }
    }
}

TEST(PortableRows, ReducedTenBit422RowsArePacked) {
    constexpr Format kFormat = {Type::kUChar, Order::kCbYCrY, true};
    for (const auto& [resolution, lines] : {std::pair{kHalf, Values{0, 2, 4}}, {kQuarter, {0, 4}}}) {
        FormatterInfo_t info = InfoFor(kFormat, Chroma::k422, kWidth, 8);
        info.resolution = resolution;
        // No row is this long. The output must ignore the pitch and set the rows end to end, 40
        // bytes each at half size and 20 at a quarter.
        info.decodeRowBytes = 500;
        Planes<uint16_t> planes({4, 0, 4});
        std::vector<uint8_t> expected;
        for (const int line : lines) {
            // Filled in before the call for the same reason as above: this Rec. 709 format may
            // have its planes converted in place.
            std::ranges::copy(TenBitRowOf422(kFormat, planes.RowAt(line, line), resolution),
                              std::back_inserter(expected));
        }
        GuardedBuffer written(expected.size());
        EXPECT_EQ(planes.Write(*New(Input::kTenBits, Type::kUChar, info), written.data(), 2, 7, {}), 0);
        EXPECT_TRUE(std::ranges::equal(written.Span(), expected));
        EXPECT_TRUE(written.GuardsIntact());
    }
}

/// The last pixel that flat planes give, with the host's rows packed.
template <class Component>
std::vector<Component> LastTenBitPixel(Format format, Chroma chroma, std::array<int, 3> levels, int width = 2) {
    std::vector<uint16_t> y(3 * width, levels[0]);
    std::vector<uint16_t> cb(width, levels[1]);
    std::vector<uint16_t> cr(width, levels[2]);
    std::vector<Component> pixels(2 * width * ComponentsPerPixel(format.order));
    // At the bottom edge the last row does not look for a chroma line further down, which these
    // small planes lack.
    OutPutFormattingStruct request = {.bottomEdge = true};
    New(Input::kTenBits, format.type, InfoFor(format, chroma, width, 2))
        ->ExtractInterleavedDataFromPlanarData(BytesOf(y), BytesOf(cb), BytesOf(cr), BytesOf(pixels), 0, 2, &request);
    // One RGB pixel with its alpha, or the last 4:2:2 pair.
    return {pixels.end() - 4, pixels.end()};
}

TEST(PortableRows, KnownColoursFromTenBits) {
    constexpr Chroma k420 = Chroma::k420Planes;
    constexpr Format kArgb709 = {Type::kUChar, Order::kArgb, true};
    EXPECT_THAT(LastTenBitPixel<uint8_t>(kArgb709, Chroma::k422, {324, 360, 960}), ElementsAre(0, 254, 37, 12));
    // The same colour as above through the 4:2:0 arithmetic, which rounds down at ten bits, so red
    // is one lower.
    EXPECT_THAT(LastTenBitPixel<uint8_t>(kArgb709, k420, {324, 360, 960}), ElementsAre(0, 253, 37, 12));
    // Red is clamped to the full 65535, whereas blue has no chroma to add and stays at 1023 * 64 =
    // 65472.
    EXPECT_THAT(LastTenBitPixel<uint16_t>({Type::kShort, Order::kArgb}, k420, {1023, 512, 1023}),
                ElementsAre(0, 65535, 42639, 65472));
    EXPECT_THAT(LastTenBitPixel<int16_t>({Type::kUShort2_14, Order::kBgra}, k420, {940, 512, 512}),
                ElementsAre(16384, 16384, 16384, 0));
    EXPECT_THAT(LastTenBitPixel<uint8_t>(kYuyv, Chroma::k422, {1021, 1, 65535}), ElementsAre(255, 0, 255, 255));
    // The bit above the ten is dropped: 1024 + 940 counts as 940, which is white and so 16384.
    EXPECT_THAT(LastTenBitPixel<int16_t>({Type::kUShort2_14, Order::kYCbYCr}, Chroma::k422, {1024 + 940, 64, 960}),
                ElementsAre(16384, -8192, 16384, 8192));
    // Conversion to Rec. 709 mixes the components. The strong Cr pushes a neutral Cb from 512 to
    // 563 and takes black's luma below zero, where it stops at 0.
    EXPECT_THAT(LastTenBitPixel<uint16_t>({Type::kUShort10_6, Order::kYCbYCr, true}, k420, {64, 512, 960}, 5000),
                ElementsAre(0, 563 * 64, 0, 971 * 64));
}

TEST(PortableRows, AnUnknownRgbOrderIsArgbFromPlanesAndBgraFromMixedPlanes) {
    FormatterInfo_t info = InfoFor({Type::kUChar, Order::kArgb}, Chroma::k422, 2, 1);
    // A YCbCr order in an RGB writer's info is one it does not know.
    info.componentOrder = Order::kYCbYCr;
    // Matrix 8 is Rec. 601 with video-range RGB, the same as the plane writer's, so both calls
    // give 235, 16, 15 and differ in order alone.
    info.matrixIndex = 8;
    const auto writer = New(Input::kPlain, Type::kUChar, info);
    uint8_t y[] = {81, 81};
    uint8_t cbCr[] = {90, 240};
    std::vector<uint8_t> pixels(8);
    // With two pixels there is one Cb and one Cr, so the mixed pair also serves as two planes of
    // one sample.
    writer->ExtractInterleavedDataFromPlanarData(y, cbCr, cbCr + 1, pixels.data(), 0, 1, nullptr);
    EXPECT_THAT(pixels, ElementsAre(0, 235, 16, 15, 0, 235, 16, 15));
    writer->ExtractInterleavedDataFromMixedPlanarData(y, cbCr, pixels.data(), 0, 1, nullptr);
    EXPECT_THAT(pixels, ElementsAre(15, 16, 235, 0, 15, 16, 235, 0));
}

TEST(PortableRows, RefusalsWriteNothing) {
    for (const Format& format : Formats()) {
        for (const Input input : {Input::kPlain, Input::kTenBits}) {
            SCOPED_TRACE(format.Name());
            FormatterInfo_t info = InfoFor(format, Chroma::k422, 2, 2);
            // Not a valid field order. The ten-bit plane writer reports it, but not until the
            // pointers have passed.
            info.fieldOrder = FieldOrder{3};
            const auto writer = NewUnconfigured(input, format.type, info);
            GuardedBuffer buffer(1024);
            uint8_t* any = buffer.data();
            OutPutFormattingStruct request = {.pTwoBitPlane = any, .pEightBitPlane = any};
            const auto planar = [&](uint8_t* cr) {
                return writer->ExtractInterleavedDataFromPlanarData(any, any, cr, any, 0, 2, &request);
            };
            const auto mixed = [&](uint8_t* dst) {
                return writer->ExtractInterleavedDataFromMixedPlanarData(any, any, dst, 0, 2, &request);
            };
            const auto macroblock = [&](uint8_t* dst) {
                return writer->ExtractInterleavedDataFromMBData(any, dst, 0, 1, &request);
            };
            // The other RGB types have no mixed-plane writer, so that call returns 0 whatever the
            // state or the pointers.
            const bool hasMixed = !format.IsRgb() || format.type == Type::kUChar || format.type == Type::kUShort2_14;

            // Before any parameters are set the answer is -1.
            EXPECT_THAT((Values{planar(any), macroblock(any), mixed(any)}), ElementsAre(-1, -1, hasMixed ? -1 : 0));
            writer->OutputDataFormatSetParameters(&info);
            EXPECT_THAT((Values{planar(nullptr), macroblock(nullptr), mixed(nullptr)}),
                        ElementsAre(-2, -2, hasMixed ? -2 : 0));
            if (input == Input::kTenBits) {
                EXPECT_EQ(planar(any), kFormatterBadFieldOrder);
            }
            if (format.type == Type::k10Bit2_8) {
                // Only the calls that write remainders need this pointer, so the mixed one is not
                // in the list. The answer is -2 even with ten-bit input, so this check comes
                // before the one of the field order.
                request.pTwoBitPlane = nullptr;
                EXPECT_THAT((Values{planar(any), macroblock(any)}), ElementsAre(-2, -2));
            }
            EXPECT_TRUE(GuardedBuffer::Untouched(buffer.Span()));
        }
    }
}

}  // namespace
}  // namespace quarn::output_model::portable
