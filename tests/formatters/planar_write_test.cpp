/*
 * Checks the writers that turn planes into interleaved pictures against a simple model of their
 * arithmetic. RowPlan says which luma and chroma rows make up an output row, Planes supplies noise
 * and the matching model input, and RgbRow or YCbCrRow computes the components that are put into
 * an expected HostPicture. The writer fills a second picture, and the two are compared whole. The
 * model treats the body of a row and its tail differently, because the writers round and limit the
 * last pixels in another way. Further tests cover result codes, lack of memory and calls without a
 * request.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <sstream>

#include "formatters/output_model.h"
#include "formatters/simd/rgb_output_formatters.h"

namespace quarn::output_model {
namespace {

using ::testing::ElementsAreArray;
using Plane = std::vector<uint8_t>;

// Bits that can be combined, so that a loop from 0 to 15 runs through all settings of the four
// request fields.
enum Flags { kOnOddRows = 1, kProgressive = 2, kTop = 4, kBottom = 8 };

// Fields that are not named here keep their defaults; WriteTo later fills in the plane pointers on
// its own copy.
OutPutFormattingStruct RequestFor(int flags) {
    return {.chromaOnOddRows = (flags & kOnOddRows) != 0,
            .progressiveChroma = (flags & kProgressive) != 0,
            .topEdge = (flags & kTop) != 0,
            .bottomEdge = (flags & kBottom) != 0};
}

/// The chroma rows of each output row, behind the luma row where that is not its own.
std::string Describe(const output::RowPlan& plan) {
    // Makes a plan readable as text: "2:0+1" is luma row 2 with the mean of chroma rows 0 and 1,
    // and a plain "1" in second place is luma row 1 with chroma row 1.
    std::ostringstream text;
    for (int i = 0; i < plan.Rows(); ++i) {
        if (i != 0) text << ' ';
        if (plan[i].luma != i) text << plan[i].luma << ':';
        text << plan[i].chroma;
        if (plan[i].Averaged()) text << '+' << plan[i].otherChroma;
    }
    return text.str();
}

// Spells out the plans on which the picture tests rely, at full, half and quarter size. Row -1
// lies above the chroma pointer and is used without kTop; with kTop row 0 stands in for it. With
// kBottom the last row does not reach for a chroma row below.
TEST(RowPlan, Schedules) {
    using output::RowPlan;
    struct Case {
        int flags;
        // The number of rows asked for, not the number planned. Without kProgressive 5 rows become
        // 4 and 1 row becomes none, while a progressive plan at full size keeps all 5.
        unsigned rows;
        const char *full, *half, *quarter;
    };
    const Case cases[] = {
        {kTop, 5, "0 0+1 1 1+2", "0 1 1 2", "0 2:1"},
        {kBottom, 4, "0 0+1 1 1", "0 1 1 1", "0 2:1"},
        {kOnOddRows | kBottom, 4, "-1+0 0 0+1 1", "0 0 1 1", "0 2:0+1"},
        {kOnOddRows | kTop, 4, "0 0 0+1 1", "0 0 1 1", "0 2:0+1"},
        {kProgressive | kBottom, 5, "0 1 2 3 4", "0 1 2 3 4", "0 2:2"},
        {kProgressive | kOnOddRows | kTop, 4, "-1+0 0+1 1+2 2+3", "-1 0 1 2", "-1+0 2:1+2"},
        {kProgressive | kOnOddRows | kBottom, 3, "-1+0 0+1 1", "-1 0 1", "-1+0"},
        {kProgressive | kOnOddRows | kBottom, 0, "", "", ""},
        {kOnOddRows | kTop | kBottom, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Describe(RowPlan::For420(RequestFor(c.flags), c.rows)), c.full);
        EXPECT_EQ(Describe(RowPlan::ForReduced420(RequestFor(c.flags), c.rows, DF_Resolution_t::kHalf)), c.half);
        EXPECT_EQ(Describe(RowPlan::ForReduced420(RequestFor(c.flags), c.rows, DF_Resolution_t::kQuarter)), c.quarter);
    }
    EXPECT_EQ(Describe(RowPlan::For422(3, 2)), "3:3 4:4");
    // Two rows from this start do not fit in 32 bits, and the plan must come out empty instead of
    // wrapping round to row 0.
    EXPECT_EQ(RowPlan::For422(0xFFFFFFFF, 2).Rows(), 0);
}

/// Random planes that end with the last row that a call may read, so that the sanitizer sees any overrun.
struct Planes {
    // The steps are counted in samples and leave gaps between rows. For 80 pixels the luma step is
    // 160; the chroma step is 80, or 40 when progressive. The gaps hold noise too, so a wrong step
    // shows up in the result.
    int width, lumaStep, chromaStep, rowsAbove;
    Plane y, cb, cr;

    // The last row has no padding behind it, which puts the end of each plane right after the last
    // sample that may be read. The chroma width rounds up, so 49 pixels have 25 samples.
    Planes(int pixels, int lumaRows, int chromaRows, bool progressive = false, int above = 0)
        : width(pixels),
          lumaStep(pixels / 16 * 32),
          chromaStep(progressive ? pixels / 2 : pixels / 16 * 16),
          rowsAbove(above),
          y(NoisePlane((lumaRows - 1) * lumaStep + width, 1)),
          cb(NoisePlane((above + chromaRows - 1) * chromaStep + (width + 1) / 2, 2)),
          cr(NoisePlane(cb.size(), 3)) {}

    // Builds the model's input for one planned row. The rounded mean leaves a row unchanged when
    // both chroma indices are equal, since (2c + 1) / 2 is c, so averaged and plain rows need no
    // separate path.
    Row RowOf(output::PlannedRow rows) const {
        Row row = {{y.begin() + rows.luma * lumaStep, y.begin() + rows.luma * lumaStep + width}, {}, {}};
        const int a = (rowsAbove + rows.chroma) * chromaStep;
        const int b = (rowsAbove + rows.otherChroma) * chromaStep;
        for (int i = 0; i < width / 2; ++i) {
            row.cb.push_back((cb[a + i] + cb[b + i] + 1) / 2);
            row.cr.push_back((cr[a + i] + cr[b + i] + 1) / 2);
        }
        return row;
    }

    // Passes chroma pointers that skip the rows above, so that a plan's row -1 is still inside the
    // vector. The pitch is set on the writer just before the call, which means the writer must
    // already exist with its parameters.
    int WriteTo(CDCTOutputFormatter& writer, HostPicture& picture, unsigned firstRow, unsigned rows,
                OutPutFormattingStruct request) {
        request.pEightBitPlane = picture.Line(0);
        request.pTwoBitPlane = picture.TwoBitLine(0);
        writer.SetRowBytes(picture.Pitch());
        return writer.ExtractInterleavedDataFromPlanarData(y.data(), &cb[rowsAbove * chromaStep],
                                                           &cr[rowsAbove * chromaStep], picture.Line(0), firstRow, rows,
                                                           &request);
    }
};

// Models one RGB row in 16-bit levels. An odd pixel takes the mean of its own chroma sample and
// the next one. The exceptions use their own sample twice: the last pixel, the end of each group
// of 16 from joinedPixels on, and the whole tail for kShort.
Values RgbRow(const Format& format, const Row& row, int tailStart, int joinedPixels) {
    const int width = static_cast<int>(row.y.size());
    const int scale = format.type == Type::kShort ? 257 : 256;
    Values out;
    for (int x = 0; x < width; ++x) {
        const bool alone = (x % 16 == 15 && x >= joinedPixels) || x == width - 1 || (x >= tailStart && scale == 257);
        // Keeps the chroma offset doubled to save the half: samples 129 and 130 give 259 - 256 =
        // 3, which stands for 1.5.
        const auto sum = [&](const Values& c) { return c[x / 2] + c[alone ? x / 2 : (x + 1) / 2] - 256; };
        std::array<int, 3> rgb =
            RgbOf(format.rec709, scale * row.y[x], scale * sum(row.cb), scale * sum(row.cr), 65535);
        if (x >= tailStart) {
            // The tail is computed in 8-bit levels, with the mean chroma rounded up to a whole
            // level, so the doubled offset 3 becomes 4. The result is then widened by 256 and not
            // by 257, even for kShort.
            rgb = RgbOf(format.rec709, row.y[x], (sum(row.cb) + 1) & ~1, (sum(row.cr) + 1) & ~1, 255);
            for (int& level : rgb) level *= 256;
        }
        AppendRgb(out, format, rgb);
    }
    return out;
}

// Models one YCbCr row. Where the levels are limited depends on the path: 4:2:0 rows with
// components wider than a byte are limited to 1 to 254 before the conversion to Rec. 709, other
// rows after it, and V210 is not limited here at all.
Values YCbCrRow(const Format& format, Row row, int tailStart, bool from420) {
    const auto legal = [](int level) { return std::clamp(level, 1, 254); };
    const bool v210 = format.type == Type::kV210;
    const bool limitFirst = from420 && !v210 && BytesPerComponent(format.type) > 1;
    if (limitFirst) row = row.Mapped(legal);
    if (format.rec709) row = ConvertedTo709(row, 8);
    Values out = YCbCrComponents(
        format, row.Mapped([&](int level) { return 256 * (limitFirst || v210 ? level : legal(level)); }));
    // In the tail of this type the limits apply to the widened value, so 255 becomes 65279 there
    // but 254 * 256 = 65024 in the body. There are two components per pixel, hence twice
    // tailStart.
    if (format.type == Type::kUShort2_14) {
        const Values tail =
            YCbCrComponents(format, row.Mapped([](int level) { return std::clamp(256 * level, 256, 65279); }));
        std::copy(tail.begin() + 2 * tailStart, tail.end(), out.begin() + 2 * tailStart);
    }
    if (v210) {
        // Drops the pixels after the last whole group of 16, then fills up with zeros to the full
        // V210 row, at three components per 4-byte word. Of 50 pixels, 48 remain.
        out.resize(row.y.size() / 16 * 32);
        out.resize(V210RowBytes(static_cast<int>(row.y.size())) / 4 * 3);
    }
    return out;
}

TEST(PlanarWrite, RowsOf422MatchTheModel) {
    for (const Format& format : AllFormats()) {
        for (const int width : {16, 50, 64, 80, 720, 816}) {
            SCOPED_TRACE(format.Name() + " width " + std::to_string(width));
            Planes planes(width, 3, 3);
            HostPicture written(format, width, 3);
            HostPicture expected(format, width, 3);
            const auto writer = NewWriter(format.type, InfoFor(format, Chroma::k422, width, 8));
            EXPECT_EQ(planes.WriteTo(*writer, written, 1, 2, {.rowStep = 2}), kFormatterOk);
            for (const int i : {0, 1}) {
                const Row row = planes.RowOf({1 + i, 1 + i, 1 + i});
                const int tail = width / 32 * 32;
                expected.Put(2 * i, 0,
                             format.IsRgb() ? RgbRow(format, row, tail, 0) : YCbCrRow(format, row, tail, false));
            }
            EXPECT_TRUE(written.Equals(expected));
        }
    }
}

// Runs all 16 flag settings at one width, with the tail start set to the full width because the
// 4:2:0 model has no tail.
TEST(PlanarWrite, RowsOf420MatchTheModel) {
    constexpr int kWidth = 80;
    constexpr int kRows = 4;
    for (const Format& format : AllFormats()) {
        for (int flags = 0; flags < 16; ++flags) {
            SCOPED_TRACE(format.Name() + " flags " + std::to_string(flags));
            const bool progressive = flags & kProgressive;
            const bool ownBottom = format.IsRgb() && format.type == Type::kUShort10_6;
            // Two exceptions to the common plan: progressive V210 ignores the other flags, and
            // 10-bit RGB treats the bottom chroma row in its own way.
            const auto plan = output::RowPlan::For420(
                RequestFor(format.type == Type::kV210 && progressive ? kProgressive : flags), kRows,
                ownBottom ? output::BottomChroma::kOwnRow : output::BottomChroma::kRowAbove);
            // Takes the extent of the chroma planes from the plan itself. If the first row is
            // "-1+0" and the last is "1", there is one row above the pointer and two from it on,
            // and no more.
            Planes planes(kWidth, kRows, plan[kRows - 1].otherChroma + 1, progressive, -plan[0].chroma);
            HostPicture written(format, kWidth, kRows);
            HostPicture expected(format, kWidth, kRows);
            const auto writer = NewWriter(format.type, InfoFor(format, Chroma::k420Planes, kWidth, 8));
            // A first row of 7 must have no effect on the source: the planes hold just 4 rows, and
            // the model reads them from the start.
            EXPECT_EQ(planes.WriteTo(*writer, written, 7, kRows, RequestFor(flags)), kFormatterOk);
            // For this RGB type the non-progressive path blends across the groups of 16 in the
            // first 64 pixels, so pixel 15 also uses the chroma of pixel 16. After that the groups
            // are separate.
            const int joined = format.type == Type::kUShort2_14 && !progressive ? 64 : 0;
            for (int i = 0; i < kRows; ++i) {
                const Row row = planes.RowOf(plan[i]);
                expected.Put(
                    i, 0, format.IsRgb() ? RgbRow(format, row, kWidth, joined) : YCbCrRow(format, row, kWidth, true));
            }
            EXPECT_TRUE(written.Equals(expected));
        }
    }
}

// Covers half and quarter size with all four settings of row position and progressive chroma, away
// from the picture's edges. One chroma row is kept above the pointer for the plans that begin at
// -1.
TEST(PlanarWrite, ReducedRowsPickTheirPixels) {
    constexpr int kWidth = 80;
    constexpr Format kFormat = {Type::kUChar, Order::kCbYCrY, true};
    for (const int factor : {2, 4}) {
        for (int flags = 0; flags < 4; ++flags) {
            FormatterInfo_t info = InfoFor(kFormat, Chroma::k420Planes, kWidth, 8);
            info.resolution = static_cast<DF_Resolution_t>(factor);
            info.componentOrder = Order::kArgb;  // Counts as Cb Y Cr Y.
            const auto plan = output::RowPlan::ForReduced420(RequestFor(flags), 4, info.resolution);
            Planes planes(kWidth, 4, 4, flags & kProgressive, 1);
            HostPicture written(kFormat, kWidth / factor, plan.Rows());
            HostPicture expected(kFormat, kWidth / factor, plan.Rows());
            planes.WriteTo(*NewWriter(Type::kUChar, info), written, 0, 4, RequestFor(flags));
            for (int i = 0; i < plan.Rows(); ++i) {
                const Row row = planes.RowOf(plan[i]);
                // The order of picking and converting has to follow the writer, as converting
                // rounds: quarter size with chroma on odd rows picks first, the other cases
                // convert first.
                const Row picked = factor == 4 && flags & kOnOddRows ? ConvertedTo709(Thinned(row, factor), 8)
                                                                     : Thinned(ConvertedTo709(row, 8), factor);
                expected.Put(i, 0, YCbCrComponents(kFormat, picked.Mapped([](int level) { return 256 * level; })));
            }
            EXPECT_TRUE(written.Equals(expected)) << "factor " << factor << " flags " << flags;
        }
    }
}

// With neither a request nor a pitch, the rows must follow each other directly. Half of 32 pixels
// at two bytes each is 32 bytes per row, so two rows fill the buffer exactly and the guards catch
// a longer step.
TEST(PlanarWrite, ReducedRowsArePackedWithoutAPitch) {
    FormatterInfo_t info = InfoFor({Type::kUChar, Order::kCbYCrY}, Chroma::k420Planes, 32, 8);
    info.resolution = DF_Resolution_t::kHalf;
    Plane grey(128, 128);
    GuardedBuffer rows(2 * 32);
    NewWriter(Type::kUChar, info)
        ->ExtractInterleavedDataFromPlanarData(grey.data(), grey.data(), grey.data(), rows.data(), 0, 2, nullptr);
    EXPECT_EQ(std::ranges::count(rows.Span(), 128), 2 * 32);
    EXPECT_TRUE(rows.GuardsIntact());
}

/// The components of the first and of the last pixels of a flat row, written without a request or a pitch.
template <class Component>
std::vector<Component> Flat(const Format& format, int y, int cb, int cr) {
    // With 48 pixels, the first 32 are the body and the last 16 the tail. Keeping four components
    // from either end therefore gives a sample of both.
    constexpr int kWidth = 48;
    Plane luma(kWidth, y), blue(kWidth / 2, cb), red(kWidth / 2, cr);
    std::vector<Component> row(kWidth * ComponentsPerPixel(format.order));
    NewWriter(format.type, InfoFor(format, Chroma::k422, kWidth, 8))
        ->ExtractInterleavedDataFromPlanarData(luma.data(), blue.data(), red.data(),
                                               reinterpret_cast<uint8_t*>(row.data()), 0, 1, nullptr);
    row.erase(row.begin() + 4, row.end() - 4);
    return row;
}

// Uses fixed numbers, so a mistake shared by the model and the writer would still show. Luma 255
// is limited to 65024 in the body and gives (65024 - 4096) / 56064 * 16384 = 17805; the tail
// limits it to 65279 and gives 17880.
TEST(PlanarWrite, KnownColoursInTheBodyAndTheTail) {
    EXPECT_THAT(Flat<int16_t>({Type::kUShort2_14, Order::kYCbYCr}, 255, 255, 0),
                ElementsAreArray({17805, 9216, 17805, -9289, 17880, 9289, 17880, -9289}));
    EXPECT_THAT(Flat<int16_t>({Type::kUShort2_14, Order::kArgb}, 100, 90, 200),
                ElementsAreArray({16384, 13667, 3480, 1359, 16384, 13691, 3516, 1347}));
    EXPECT_THAT(Flat<uint16_t>({Type::kUShort10_6, Order::kBgra}, 128, 178, 128),
                ElementsAreArray({858 * 64, 444 * 64, 512 * 64, 0xFFFF, 215 * 256, 111 * 256, 128 * 256, 0xFFFF}));
    EXPECT_THAT(Flat<uint16_t>({Type::kShort, Order::kArgb}, 128, 128, 0),
                ElementsAreArray({0xFFFF, 0, 55863, 128 * 257, 0xFFFF, 0, 217 * 256, 128 * 256}));
}

// Follows one writer through its states: before set-up, with null planes, with a chroma format
// outside the usual ones, and with an odd width. The pictures are compared too, since a result of
// kFormatterOk does not prove that anything was written.
TEST(PlanarWrite, ResultCodes) {
    for (const Format& format : AllFormats()) {
        SCOPED_TRACE(format.Name());
        FormatterInfo_t info = InfoFor(format, Chroma::k411, 49, 8);
        const auto writer =
            Factory().NewCDCTOutputFormatter(format.type, info.resolution, _zefBool::kFalse, info.colorSpace);
        Planes planes(49, 2, 2);
        HostPicture written(format, 49, 2);
        HostPicture expected(format, 49, 2);
        EXPECT_EQ(planes.WriteTo(*writer, written, 0, 2, {}), kFormatterNotReady);

        writer->OutputDataFormatSetParameters(&info);
        uint8_t* any = written.Line(0);
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(any, any, nullptr, any, 0, 1, nullptr),
                  kFormatterNullPointer);
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(any, any, any, nullptr, 0, 1, nullptr),
                  kFormatterNullPointer);
        EXPECT_EQ(planes.WriteTo(*writer, written, 0, 2, {}),
                  format.type == Type::kUShort10_6 ? kFormatterBadPlanarChroma : kFormatterOk);
        // These two RGB types treat 4:1:1 as 4:2:0 and write rows. The others leave the picture
        // alone, although all but the 10-bit type still return kFormatterOk.
        const bool takenFor420 = format.IsRgb() && (format.type == Type::kUChar || format.type == Type::kUShort2_14);
        EXPECT_EQ(static_cast<bool>(written.Equals(expected)), !takenFor420);

        info.chroma = Chroma::k422;
        writer->OutputDataFormatSetParameters(&info);
        EXPECT_EQ(planes.WriteTo(*writer, written, 0, 0, {}), kFormatterOk);
        const bool needsPairs = !format.IsRgb() && format.type != Type::kV210;
        EXPECT_EQ(planes.WriteTo(*writer, written, 0, 2, {}), needsPairs ? kFormatterOddWidth : kFormatterOk);
        if (needsPairs) {
            // The odd width is reported after the first 32 pixels of row 0 have been written. The
            // 32-pixel planes match the start of the wide ones because their noise comes from the
            // same seeds.
            expected.Put(0, 0, YCbCrRow(format, Planes(32, 1, 1).RowOf({}), 32, false));
            EXPECT_TRUE(written.Equals(expected));
        }
    }
}

// Runs in a child process, since the address space limit cannot be allowed to affect the other
// tests.
TEST(PlanarWriteDeathTest, MissingLineBuffersFailTheSetUpAndTheRows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__clang__)
    GTEST_SKIP() << "a sanitizer's allocator does not survive a limit on the address space";
#endif
    const auto runOutOfMemory = [] {
        FormatterInfo_t info = InfoFor({Type::kUShort2_14, Order::kYCbYCr, true}, Chroma::k422, 16, 8);
        const auto writer = NewWriter(Type::kUShort2_14, info);
        const rlimit nothing = {0, 0};
        setrlimit(RLIMIT_AS, &nothing);
        // The limit stops new mappings, but the heap may still have free blocks, so these are used
        // up until malloc fails. The volatile pointer keeps the loop from being optimised away.
        for (void* volatile block = &info; block != nullptr;) block = std::malloc(4096);

        // Setting the same width again must succeed with the buffers already held. The larger
        // width then fails, and the row call has to report that failure before it uses its
        // pointers, which lead to a single byte.
        const bool keepsItsBuffers = writer->OutputDataFormatSetParameters(&info) == kFormatterOk;
        info.frameWidth = 60000;
        const int setUp = writer->OutputDataFormatSetParameters(&info);
        uint8_t any = 0;
        const int rows = writer->ExtractInterleavedDataFromPlanarData(&any, &any, &any, &any, 0, 1, nullptr);
        // Leaves at once, without destructors or exit handlers that might need memory, and reports
        // the three checks as one exit code.
        std::_Exit(keepsItsBuffers && setUp == kFormatterNoMemory && rows == kFormatterNoMemory ? 0 : 1);
    };
    EXPECT_EXIT(runOutOfMemory(), ::testing::ExitedWithCode(0), "");
}

// The first row is 5 but the planes hold one row, so a single row has to be read at the pointers
// themselves, without an offset.
TEST(PlanarWrite, EightBitYCbCrTakesALoneRowAtItsPointers) {
    constexpr Format kFormat = {Type::kUChar, Order::kYCbYCr};
    Planes planes(32, 1, 1);
    HostPicture written(kFormat, 32, 1);
    HostPicture expected(kFormat, 32, 1);
    planes.WriteTo(*NewWriter(kFormat.type, InfoFor(kFormat, Chroma::k422, 32, 8)), written, 5, 1, {});
    expected.Put(0, 0, YCbCrRow(kFormat, planes.RowOf({}), 32, false));
    EXPECT_TRUE(written.Equals(expected));
}

// Calls the 4:2:2 entry directly while the info says 4:1:1. The entry still needs a set-up first,
// but then converts the row as 4:2:2, with a tail from pixel 32.
TEST(PlanarWrite, SixteenBitRgbHasAnEntryFor422WhateverTheChromaFormat) {
    constexpr Format kFormat = {Type::kShort, Order::kBgra};
    Planes planes(48, 1, 1);
    HostPicture written(kFormat, 48, 1);
    HostPicture expected(kFormat, 48, 1);
    COptDCTOutputFormatter_RGB_SHORT writer;
    const auto write = [&] {
        return writer.ExtractInterleavedDataFromPlanarDataCSS4220(planes.y.data(), planes.cb.data(), planes.cr.data(),
                                                                  written.Line(0), 0, 1, nullptr);
    };
    EXPECT_EQ(write(), kFormatterNotReady);
    const FormatterInfo_t info = InfoFor(kFormat, Chroma::k411, 48, 8);
    writer.OutputDataFormatSetParameters(&info);
    EXPECT_EQ(write(), kFormatterOk);
    expected.Put(0, 0, RgbRow(kFormat, planes.RowOf({}), 32, 0));
    EXPECT_TRUE(written.Equals(expected));
}

// Four pixels give 8 components, padded with a zero to fill three words. The second row follows at
// word 3 and reads from y[4] and cb[2], so neither side has a gap, and the first row of 3 moves
// nothing.
TEST(PlanarWrite, PortableV210PacksItsRowsEndToEnd) {
    constexpr Format kFormat = {Type::kV210, Order::kCbYCrY};
    Plane y = {1, 2, 3, 4, 5, 6, 7, 8}, cb = {11, 12, 13, 14}, cr = {21, 22, 23, 24};
    std::vector<uint32_t> words(6, 0xFFFFFFFF);
    const auto write = [&](int width) {
        return NewWriter(Type::kV210, InfoFor(kFormat, Chroma::k411, width, 8), true)
            ->ExtractInterleavedDataFromPlanarData(y.data(), cb.data(), cr.data(),
                                                   reinterpret_cast<uint8_t*>(words.data()), 3, 2, nullptr);
    };
    EXPECT_EQ(write(5), kFormatterOddWidth);
    EXPECT_EQ(write(4), kFormatterOk);
    // Three ten-bit fields start at bits 0, 10 and 20; the extra shift of 2 widens the 8-bit
    // levels, so a level of 1 in the middle field becomes 1 << 12.
    const auto word = [](uint32_t a, uint32_t b, uint32_t c) { return a << 2 | b << 12 | c << 22; };
    EXPECT_THAT(words, ElementsAreArray({word(11, 1, 21), word(2, 12, 3), word(22, 4, 0), word(13, 5, 23),
                                         word(6, 14, 7), word(24, 8, 0)}));
}

}  // namespace
}  // namespace quarn::output_model
