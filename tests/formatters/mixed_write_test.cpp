/*
 * Checks what ExtractInterleavedDataFromMixedPlanarData writes from a luma plane and a plane of
 * alternating Cb and Cr bytes. A Schedule pairs a request with the source lines its rows should
 * come from; MixedPlanes makes those lines, passes them to a writer in WriteTo and gives the same
 * samples to the model through RowOf. RgbRow and YCbCrRow turn the samples into components for an
 * expected picture, and whole pictures are compared, so stray writes between rows show up as well.
 * Other tests compare with literal colours and with the planar operation, or look at which calls
 * write nothing.
 */
#include <gmock/gmock.h>

#include "formatters/output_model.h"

namespace quarn::output_model {
namespace {

using ::testing::ElementsAreArray;
using Plane = std::vector<uint8_t>;
using Request = OutPutFormattingStruct;
using Resolution = DF_Resolution_t;

/// The lines of the planes that make one row; its chroma is the mean of the last two.
struct Source {
    // Lines count from the pointers given to the writer, so chroma line -1 lies just above the
    // chroma pointer. Naming one line twice means unmixed chroma. MixedPlanes relies on
    // otherChroma not being less than chroma, and on the last row having the greatest luma line.
    int luma, chroma, otherChroma;
};

struct Schedule {
    // As an aggregate inside another it draws false warnings from GCC 12.
    Schedule(Chroma format, Request flags, unsigned count, std::initializer_list<Source> sources)
        : chroma(format), request(flags), rowCount(count), rows(sources) {}

    Chroma chroma;
    Request request;
    // The number of rows asked for, which may exceed the rows expected: with bottomEdge and
    // interlaced 4:2:0, a call for 5 rows is to write 4, and a call for 1 writes none.
    unsigned rowCount;
    std::vector<Source> rows;
};

constexpr Chroma k422 = Chroma::k422;
// Not the same enumerator as Chroma::k420, which RefusesWhatItCannotWrite passes to see it turned
// down by most classes.
constexpr Chroma k420 = Chroma::k420Planes;

// Luma moves on two lines per row throughout. Progressive 4:2:0 chroma moves on one line per row,
// while interlaced chroma moves on two lines every second row and is averaged between lines of the
// same parity, as in {2, 0, 2}. At an edge a line is repeated instead of reaching past the
// picture: {6, 2, 4} becomes {6, 2, 2} with bottomEdge.
std::vector<Schedule> FullSizeSchedules() {
    return {
        {k422, {.chromaOnOddRows = true, .progressiveChroma = true}, 3, {{0, 0, 0}, {2, 2, 2}, {4, 4, 4}}},
        {k420, {.progressiveChroma = true, .bottomEdge = true}, 3, {{0, 0, 0}, {2, 1, 1}, {4, 2, 2}}},
        {k420, {.chromaOnOddRows = true, .progressiveChroma = true, .topEdge = true}, 2, {{0, -1, 0}, {2, 0, 1}}},
        {k420, {.chromaOnOddRows = true, .progressiveChroma = true, .bottomEdge = true}, 2, {{0, -1, 0}, {2, 0, 0}}},
        {k420, {.chromaOnOddRows = true, .progressiveChroma = true, .bottomEdge = true}, 1, {{0, -1, -1}}},
        {k420, {.topEdge = true}, 4, {{0, 0, 0}, {2, 0, 2}, {4, 2, 2}, {6, 2, 4}}},
        {k420, {.bottomEdge = true}, 5, {{0, 0, 0}, {2, 0, 2}, {4, 2, 2}, {6, 2, 2}}},
        {k420, {.chromaOnOddRows = true, .bottomEdge = true}, 4, {{0, -2, 0}, {2, 0, 0}, {4, 0, 2}, {6, 2, 2}}},
        {k420, {.chromaOnOddRows = true, .topEdge = true}, 3, {{0, 0, 0}, {2, 0, 0}}},
        {k420, {.chromaOnOddRows = true, .topEdge = true}, 1, {}},
        {k420, {.bottomEdge = true}, 1, {}},
    };
}

/// Random planes of just the lines that a schedule names, so that the sanitizer sees any other being read.
class MixedPlanes {
public:
    MixedPlanes(int lineBytes, const std::vector<Source>& rows) : m_lineBytes(lineBytes) {
        Source last = {0, 0, 0};
        for (const Source& row : rows) {
            m_above = std::max(m_above, -row.chroma);
            last = {row.luma, 0, std::max(last.otherChroma, row.otherChroma)};
        }
        m_y = NoisePlane((last.luma + 1) * lineBytes, 1);
        m_cbCr = NoisePlane((m_above + last.otherChroma + 1) * lineBytes, 2);
    }

    // Gives the samples one output row is made from, at 8 bits and still 4:2:2. The source must be
    // one of the rows the planes were built for, or the index leaves the plane.
    Row RowOf(const Source& source) const {
        const auto luma = m_y.begin() + source.luma * m_lineBytes;
        Row row = {{luma, luma + m_lineBytes}, {}, {}};
        for (int i = 0; i < m_lineBytes; ++i) {
            // Even bytes are Cb and odd ones Cr. The mean below rounds halves up, so 10 and 11
            // give 11, and two reads of one line give back that line's value unchanged.
            const auto at = [&](int line) { return m_cbCr[(m_above + line) * m_lineBytes + i]; };
            (i % 2 == 0 ? row.cb : row.cr).push_back((at(source.chroma) + at(source.otherChroma) + 1) / 2);
        }
        return row;
    }

    // Works on a copy of the request, because the schedule is shared and does not know the row
    // step. Returns the writer's own result code for the caller to check.
    int WriteTo(CDCTOutputFormatter& writer, uint8_t* dst, const Schedule& schedule, int rowStep) {
        // Nonzero on purpose: the expected rows start at the first line whatever is passed, so a
        // writer that used this argument would put its rows in the wrong place.
        constexpr unsigned kIgnoredFirstRow = 5;
        Request request = schedule.request;
        request.rowStep = rowStep;
        return writer.ExtractInterleavedDataFromMixedPlanarData(m_y.data(), &m_cbCr[m_above * m_lineBytes], dst,
                                                                kIgnoredFirstRow, schedule.rowCount, &request);
    }

private:
    int m_lineBytes;
    int m_above = 0;
    Plane m_y, m_cbCr;
};

// Models RGB in integers with 13 fraction bits. The four factors of a matrix are applied to chroma
// sums, rounded to 16-bit levels and clamped, and AppendRgb then narrows them to the component
// type. All products stay within int for 8-bit input.
Values RgbRow(const Format& format, const Row& row, int matrixIndex) {
    // Cb to G, Cr to G, Cb to B, Cr to R.
    constexpr std::array<int, 4> k601 = {3209, 6659, 16525, 13074};
    constexpr std::array<std::array<int, 4>, 9> kMatrices = {{{1744, 4362, 17306, 14688},
                                                              {1500, 3749, 14862, 12613},
                                                              k601,
                                                              k601,
                                                              {3094, 6638, 16599, 13056},
                                                              k601,
                                                              k601,
                                                              {2113, 4444, 17028, 14697},
                                                              {2756, 5719, 14192, 11229}}};
    // Indices 0 to 8 exist; at() throws for a greater one instead of reading past the table.
    const std::array<int, 4> k = kMatrices.at(matrixIndex);
    Values out;
    for (size_t x = 0; x < row.y.size(); ++x) {
        // Even pixels take their own chroma sample twice and odd ones take it with the next, so
        // pixel 3 uses samples 1 and 2. The last pixel has no next sample and repeats its own. A
        // byte of 128 gives 257 * 256 - 65536 = 256 and not 0, which tints grey slightly: luma 100
        // with matrix 2 comes out as 101, 99, 101.
        const auto sum = [&](const Values& c) {
            return 257 * (c[x / 2] + c[std::min((x + 1) / 2, c.size() - 1)]) - 65536;
        };
        // Halving turns the sum of two samples into their mean. Green negates the result after
        // this rounding, and negating the factors first would round odd sums the other way.
        const auto term = [&](int ofCb, int ofCr) { return (ofCb * sum(row.cb) + ofCr * sum(row.cr) + 1) >> 1; };
        // The factor 257 stretches 255 to the full 65535 for the 16-bit type, while the others use
        // eight plain fraction bits, which RgbComponent expects.
        const int luma = row.y[x] * (format.type == Type::kShort ? 257 : 256) * 8192;
        const auto level = [&](int chroma) { return std::clamp((luma + chroma + 4096) >> 13, 0, 65535); };
        AppendRgb(out, format, {level(term(0, k[3])), level(-term(k[0], k[1])), level(term(k[2], 0))});
    }
    return out;
}

// Limits, converts and scales in that order, and the order shows in the result. For Y, Cb, Cr of
// 0, 0, 255 in 2.14 the limit gives 1, 1, 254, the conversion 0, 13, 248, and the components are
// -1197, -8411 and 8777, as KnownColoursFillPackedRowsInTheFallbackOrder expects. The limit is not
// applied again afterwards, so luma may end up at 0.
Values YCbCrRow(const Format& format, Row row) {
    if (format.type == Type::kUShort2_14 || format.type == Type::kUShort10_6)
        row = row.Mapped([](int level) { return std::clamp(level, 1, 254); });
    if (format.rec709) row = ConvertedTo709(row, 8);
    return YCbCrComponents(format, row.Mapped([](int level) { return 256 * level; }));
}

/// The two-plane class writes plain 8-bit rows here.
Format AsWritten(Format format) {
    if (format.type == Type::k10Bit2_8) format.type = Type::kUChar;
    return format;
}

Values ZeroFilledV210(Values fields, int width) {
    // Four bytes of a row hold three fields, so this is the field count of a whole stored row. The
    // added zeros state that the writer clears the rest of the row and does not leave old bytes
    // there.
    fields.resize(V210RowBytes(width) / 4 * 3);
    return fields;
}

TEST(MixedWrite, EveryClassFollowsEverySchedule) {
    // Varies the row step, matrix and mixedPlanarStep from case to case without multiplying the
    // number of cases. Turn 1, for example, uses row step 2, matrix 1 and step 1. The number is in
    // the trace, so a failing combination can be worked out again.
    int turn = 0;
    for (const Format& writerFormat : AllFormats()) {
        for (const Schedule& schedule : FullSizeSchedules()) {
            for (const int width : {16, 40, 87, 720}) {
                SCOPED_TRACE(writerFormat.Name() + " turn " + std::to_string(++turn));
                // The pictures use the layout that is really written, but the writer below is
                // still created from writerFormat.
                const Format format = AsWritten(writerFormat);
                const int rowStep = 1 + turn % 3;
                // No schedule expects more than four rows, so at least one further row is there to
                // show a write past the end.
                HostPicture picture(format, width, 5 * rowStep);
                HostPicture expected(format, width, 5 * rowStep);
                FormatterInfo_t info = InfoFor(format, schedule.chroma, width, 10);
                info.decodeRowBytes = picture.Pitch();
                info.matrixIndex = turn % 9;
                info.mixedPlanarStep = turn % 2;
                // These classes are expected to ignore the resolution: they are set to half size
                // and the rows below still have full width.
                if (writerFormat.type != Type::kUChar || format.IsRgb()) info.resolution = Resolution::kHalf;

                // Only whole blocks of 16 pixels are expected. At width 87 the planes are 80 bytes
                // wide, and outside V210 the bytes of the last 7 pixels have to stay as they were.
                MixedPlanes planes(width / 16 * 16, schedule.rows);
                ASSERT_EQ(planes.WriteTo(*NewWriter(writerFormat.type, info), picture.Line(0), schedule, rowStep), 0);
                for (int line = 0; const Source& source : schedule.rows) {
                    const Row row = planes.RowOf(source);
                    const Values values =
                        format.IsRgb() ? RgbRow(format, row, info.matrixIndex) : YCbCrRow(format, row);
                    expected.Put(rowStep * line++, 0,
                                 format.type == Type::kV210 ? ZeroFilledV210(values, width) : values);
                }
                ASSERT_TRUE(picture.Equals(expected));
            }
        }
    }
}

TEST(MixedWrite, EightBitYCbCrAtReducedSize) {
    struct Case {
        int factor;
        Schedule schedule;
        Values lines;  ///< Where the rows go with a row step of 2.
        // Tells which comes first, thinning or colour conversion. With factor 4, luma sample 4 is
        // converted with chroma sample 2 if the full row is converted, but with chroma sample 0 if
        // the row is thinned first, so the results differ.
        bool thinnedFirst = false;
        uint32_t mixedPlanarStep = 0;
    };
    const Request onOddRows = {.chromaOnOddRows = true};
    const Request between = {.chromaOnOddRows = true, .progressiveChroma = true, .bottomEdge = true};
    const Case cases[] = {
        {2, {k422, {}, 2, {{0, 0, 0}, {2, 2, 2}}}, {0, 2}},
        {2, {k422, {}, 2, {{0, 0, 0}, {1, 1, 1}}}, {0, 2}, false, 1},
        {2, {k420, between, 3, {{0, 0, 0}, {2, 1, 1}, {4, 1, 1}}}, {0, 2, 4}, false, 1},
        {2, {k420, {.bottomEdge = true}, 5, {{0, 0, 0}, {2, 2, 2}, {4, 2, 2}, {6, 2, 2}}}, {0, 2, 4, 6}},
        {2, {k420, onOddRows, 4, {{0, 0, 0}, {2, 0, 0}, {4, 2, 2}, {6, 2, 2}}}, {0, 2, 4, 6}},
        {4, {k422, onOddRows, 6, {{0, 0, 0}, {4, 4, 4}, {8, 8, 8}}}, {0, 1, 4}},
        {4, {k422, {}, 4, {{0, 0, 0}, {2, 2, 2}}}, {0, 1}, false, 1},
        {4, {k420, {}, 8, {{0, 0, 0}, {4, 2, 2}, {8, 4, 4}, {12, 6, 6}}}, {0, 1, 4, 5}},
        {4, {k420, onOddRows, 7, {{0, -2, 0}, {4, 0, 2}, {8, 2, 4}}}, {0, 1, 4}, true},
        {4, {k420, {.chromaOnOddRows = true, .topEdge = true}, 4, {{0, 0, 0}, {4, 0, 2}}}, {0, 1}, true},
        {4, {k420, {.progressiveChroma = true}, 4, {{0, 0, 0}, {4, 2, 2}}}, {0, 1}},
        {4, {k420, between, 6, {{0, -1, 0}, {4, 1, 2}, {8, 3, 4}}}, {0, 2, 4}, true},
    };
    const Format format = {Type::kUChar, Order::kYCbYCr, true};
    for (const Case& c : cases) {
        for (const int width : {16, 32, 48, 64, 720}) {
            SCOPED_TRACE(testing::Message() << "case " << &c - cases << " width " << width);
            // The greatest line in the cases is 6, hence seven lines.
            HostPicture picture(format, width / c.factor, 7);
            HostPicture expected(format, width / c.factor, 7);
            FormatterInfo_t info = InfoFor(format, c.schedule.chroma, width, 16);
            // Relies on the enumerators having the reduction factor as their value.
            info.resolution = static_cast<Resolution>(c.factor);
            info.decodeRowBytes = picture.Pitch();
            info.mixedPlanarStep = c.mixedPlanarStep;

            MixedPlanes planes(width, c.schedule.rows);
            ASSERT_EQ(planes.WriteTo(*NewWriter(format.type, info), picture.Line(0), c.schedule, 2), 0);
            for (size_t i = 0; i < c.lines.size(); ++i) {
                const Row row = planes.RowOf(c.schedule.rows[i]);
                const Row small = c.thinnedFirst ? ConvertedTo709(Thinned(row, c.factor), 8)
                                                 : Thinned(ConvertedTo709(row, 8), c.factor);
                // This format leaves rec709 at false, because the row is already converted and
                // YCbCrRow would otherwise convert it a second time.
                expected.Put(c.lines[i], 0, YCbCrRow({format.type, format.order}, small));
            }
            ASSERT_TRUE(picture.Equals(expected));
        }
    }
}

TEST(MixedWrite, PortableV210PacksEveryPixelUnconvertedAndHasBothEdges) {
    const Schedule schedules[] = {
        {k422, {}, 2, {{0, 0, 0}, {2, 2, 2}}},
        {k420, {}, 5, {{0, 0, 0}, {2, 0, 2}, {4, 2, 2}, {6, 2, 2}}},
        {k420, {.chromaOnOddRows = true}, 4, {{0, 0, 0}, {2, 0, 0}, {4, 0, 2}, {6, 2, 2}}},
        {k420, {.chromaOnOddRows = true, .progressiveChroma = true}, 2, {{0, -1, 0}, {2, 0, 0}}},
    };
    // Without rec709 here but with it in the info below: conversion is asked for, and the expected
    // rows are unconverted.
    const Format format = {Type::kV210, Order::kCbYCrY};
    for (const Schedule& schedule : schedules) {
        // V210 stores six pixels in 16 bytes, so 50 and 52 end in a partly filled group, and none
        // of the pixels may be dropped as the SSE2 class does with less than a block.
        for (const int width : {48, 50, 52, 54}) {
            SCOPED_TRACE(testing::Message() << "schedule " << &schedule - schedules << " width " << width);
            const size_t rowBytes = V210RowBytes(width);
            FormatterInfo_t info = InfoFor({format.type, format.order, true}, schedule.chroma, width, 10);
            // A pitch that must have no effect, as the rows are looked for at multiples of
            // rowBytes.
            info.decodeRowBytes = 1000;
            MixedPlanes planes(width, schedule.rows);
            GuardedBuffer picture(2 * schedule.rows.size() * rowBytes, 1);
            ASSERT_EQ(planes.WriteTo(*NewWriter(format.type, info, true), picture.data(), schedule, 2), 0);

            for (size_t i = 0; i < schedule.rows.size(); ++i) {
                HostPicture expected(format, width, 1);
                expected.Put(0, 0, ZeroFilledV210(YCbCrRow(format, planes.RowOf(schedule.rows[i])), width));
                EXPECT_THAT(picture.Span().subspan(2 * i * rowBytes, rowBytes),
                            ElementsAreArray(expected.Line(0), rowBytes));
                // With a row step of 2 the stored row after each written one has to keep its fill.
                EXPECT_TRUE(GuardedBuffer::Untouched(picture.Span().subspan((2 * i + 1) * rowBytes, rowBytes)));
            }
            EXPECT_TRUE(picture.GuardsIntact());
        }
    }
}

/// Two rows of one colour, without a pitch or a request, in a buffer of exactly their size.
Plane FlatRows(Type type, const FormatterInfo_t& info, std::array<uint8_t, 3> yCbCr) {
    Plane y(3 * info.frameWidth, yCbCr[0]);
    Plane cbCr(y.size());
    for (size_t i = 0; i < cbCr.size(); ++i) cbCr[i] = yCbCr[1 + i % 2];
    // Follows the colour space and not componentOrder, since the caller sets an order that the
    // writer is to replace by its fallback.
    const Order layout = info.colorSpace == DF_ColorSpace_t::kRgb ? Order::kArgb : Order::kCbYCrY;
    Plane rows(2 * PackedRowBytes(type, layout, info.frameWidth >> ReductionShift(info.resolution)));
    EXPECT_EQ(NewWriter(type, info)
                  ->ExtractInterleavedDataFromMixedPlanarData(y.data(), cbCr.data(), rows.data(), 0, 2, nullptr),
              0);
    return rows;
}

TEST(MixedWrite, KnownColoursFillPackedRowsInTheFallbackOrder) {
    using enum DF_ColorSpace_t;
    struct Case {
        Type type;
        DF_ColorSpace_t space;
        uint16_t matrixIndex;
        std::array<uint8_t, 3> yCbCr;
        std::array<int, 4> components;  ///< A R G B, or Cb Y Cr Y.
        Resolution resolution = Resolution::kFull;
    };
    const Case cases[] = {
        {Type::kUChar, kYCbCr709, 0, {100, 200, 60}, {194, 106, 64, 106}},
        {Type::kUChar, kYCbCr601, 0, {100, 200, 60}, {207, 94, 56, 94}, Resolution::kHalf},
        {Type::kUShort2_14, kYCbCr709, 0, {100, 200, 60}, {4827, 6733, -4681, 6733}},
        {Type::kUShort2_14, kYCbCr709, 0, {0, 0, 255}, {-8411, -1197, 8777, -1197}},
        {Type::kUChar, kRgb, 2, {100, 128, 128}, {255, 101, 99, 101}},
        {Type::kUChar, kRgb, 2, {0, 0, 0}, {255, 0, 154, 0}},
        {Type::kShort, kRgb, 0, {0, 128, 128}, {65535, 230, 0, 270}},
        {Type::kUShort10_6, kRgb, 1, {255, 128, 255}, {65535, 1023 * 64, 785 * 64, 1023 * 64}},
        {Type::kUShort2_14, kRgb, 0, {16, 128, 128}, {16384, 67, -28, 79}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The rows are nevertheless expected as A R G B or Cb Y Cr Y, whatever this order says.
        FormatterInfo_t info = InfoFor({c.type, Order::kAbgr, true}, k422, 32, 4);
        info.colorSpace = c.space;
        info.matrixIndex = c.matrixIndex;
        info.resolution = c.resolution;
        const Plane rows = FlatRows(c.type, info, c.yCbCr);
        const size_t size = BytesPerComponent(c.type);
        Plane expected(rows.size());
        // Copies the low bytes of an int, which on a little-endian machine are the component
        // itself, including negative 2.14 values in two's complement.
        for (size_t i = 0; i < rows.size() / size; ++i) std::memcpy(&expected[i * size], &c.components[i % 4], size);
        EXPECT_EQ(rows, expected);
    }
}

/// The planar operation differs in its RGB matrices, in the two-plane layout, and in when it limits wide components.
TEST(MixedWrite, AgreesWithThePlanarOperation) {
    constexpr int kWidth = 720;
    constexpr int kRows = 6;
    for (const Format& format : AllFormats()) {
        // Left out because the mixed operation writes plain 8-bit rows for this type, so the two
        // outputs have different layouts.
        if (format.type == Type::k10Bit2_8) continue;
        for (const Chroma chroma : {k422, k420}) {
            SCOPED_TRACE(format.Name());
            // RGB is compared on chroma that is flat along the row and that no component overflows with.
            Plane y = RandomValues<uint8_t>(2 * kRows * kWidth, 60, 200, 1);
            Plane cbCr = RandomValues<uint8_t>(y.size(), 110, 146, 2);
            Plane cb, cr;
            for (size_t i = 0; i < cbCr.size(); ++i) {
                // Copies the first Cb and Cr of a line along it. The first two bytes are assigned
                // to themselves, so the source of the copy stays intact.
                if (format.IsRgb()) cbCr[i] = cbCr[i / kWidth * kWidth + i % 2];
                (i % 2 == 0 ? cb : cr).push_back(cbCr[i]);
            }
            FormatterInfo_t info = InfoFor(format, chroma, kWidth, 2 * kRows);
            info.matrixIndex = format.rec709 ? 1 : 8;
            const auto writer = NewWriter(format.type, info);
            Request request = {.bottomEdge = true};
            Plane mixed(kRows * PackedRowBytes(format.type, format.order, kWidth));
            // Both buffers begin as zeros, so a row that neither operation writes compares equal.
            Plane planar(mixed.size());
            writer->ExtractInterleavedDataFromMixedPlanarData(y.data(), cbCr.data(), mixed.data(), 0, kRows, &request);
            writer->ExtractInterleavedDataFromPlanarData(y.data(), cb.data(), cr.data(), planar.data(), 0, kRows,
                                                         &request);
            if (!format.IsRgb()) {
                EXPECT_TRUE(mixed == planar);
                continue;
            }
            // The tint of half a chroma level comes to at most one level, and whole levels add another.
            const size_t size = BytesPerComponent(format.type);
            // One 8-bit level in units of the type: 65535 / 255 = 257 for 16 bits, and 256 * 1197
            // / 4096, about 75, for 2.14. The allowance of two and a half levels below thus comes
            // to 2, 187 or 642.
            const int level = size == 1 ? 1 : format.type == Type::kUShort2_14 ? 75 : 257;
            int worst = 0;
            for (size_t i = 0; i < mixed.size(); i += size) {
                // Joins two bytes as an unsigned number, so a negative 2.14 value would look huge;
                // the narrow random ranges keep the values above zero.
                const auto at = [&](const Plane& rows) { return size == 1 ? rows[i] : rows[i] | rows[i + 1] << 8; };
                worst = std::max(worst, std::abs(at(mixed) - at(planar)));
            }
            EXPECT_LE(worst, 5 * level / 2);
        }
    }
}

/// What a call of two rows returns, and whether it writes anything.
std::pair<int, bool> Outcome(CDCTOutputFormatter& writer, int nullArgument = -1) {
    Plane plane(4 * 32, 128);
    // Eight bytes a pixel is room for the widest formats tested: four 16-bit RGB components, or
    // two floats.
    GuardedBuffer picture(2 * 32 * 8);
    std::array<uint8_t*, 3> at = {plane.data(), plane.data(), picture.data()};
    if (nullArgument >= 0) at.at(nullArgument) = nullptr;
    const int result = writer.ExtractInterleavedDataFromMixedPlanarData(at[0], at[1], at[2], 0, 2, nullptr);
    return {result, !GuardedBuffer::Untouched(picture.Span())};
}

TEST(MixedWrite, RefusesWhatItCannotWrite) {
    // A refusal is a pair of a code and an untouched picture. Code 0 is possible too, where a call
    // quietly does nothing.
    const auto refused = [](int result) { return std::pair(result, false); };
    const auto written = std::pair(0, true);
    std::vector<std::pair<Format, bool>> classes = {{{Type::kV210, Order::kCbYCrY}, true}};
    for (const Format& format : AllFormats()) classes.emplace_back(format, false);
    for (const auto& entry : classes) {
        const Format& format = entry.first;
        const bool portable = entry.second;
        SCOPED_TRACE(format.Name() + (portable ? " portable" : ""));
        const FormatterInfo_t info = InfoFor(format, k422, 32, 4);
        // Changes one member of valid settings. NewWriter expects the changed settings to be
        // accepted, so a refusal has to come from the write call and not from the setup.
        const auto with = [&](auto member, auto value) {
            FormatterInfo_t changed = info;
            changed.*member = value;
            return Outcome(*NewWriter(format.type, changed, portable));
        };

        // Built by hand because NewWriter would also set the parameters, and this case needs a
        // writer that has none.
        Factory factory;
        factory.SetBaseline(portable ? _zefBool::kTrue : _zefBool::kFalse);
        const auto fresh =
            factory.NewCDCTOutputFormatter(format.type, info.resolution, _zefBool::kFalse, info.colorSpace);
        EXPECT_EQ(Outcome(*fresh), refused(kFormatterNotReady));
        for (const int argument : {0, 1, 2})
            EXPECT_EQ(Outcome(*NewWriter(format.type, info, portable), argument), refused(kFormatterNullPointer));

        const bool bytes = format.type == Type::kUChar;
        // The 16-bit RGB class reports the other chroma format with a code of its own, 8-bit RGB
        // writes anyway, and the remaining classes return success without writing.
        const int otherChroma = format.type == Type::kShort ? kFormatterBadPlanarChroma : kFormatterOk;
        EXPECT_EQ(with(&FormatterInfo_t::chroma, Chroma::k420),
                  bytes && format.IsRgb() ? written : refused(otherChroma));
        // The first index after the nine matrices; the YCbCr classes do not look at it.
        EXPECT_EQ(with(&FormatterInfo_t::matrixIndex, 9), format.IsRgb() ? refused(kFormatterNotSupported) : written);
        EXPECT_EQ(with(&FormatterInfo_t::resolution, Resolution{3}),
                  portable || (bytes && !format.IsRgb()) ? refused(0) : written);
        // Fifteen pixels do not fill a block of 16, so nothing is written and the result is still
        // 0. The portable V210 class objects to the odd width, while the SSE2 one writes its row.
        EXPECT_EQ(with(&FormatterInfo_t::frameWidth, 15), format.type != Type::kV210 ? refused(0)
                                                          : portable                 ? refused(kFormatterOddWidth)
                                                                                     : written);
    }
}

}  // namespace
}  // namespace quarn::output_model
