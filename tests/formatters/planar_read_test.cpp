/*
 * Reads interleaved test pictures into separate planes and compares the stored samples with
 * expected levels. A SourcePicture supplies the bytes and the FormatterInfo_t, InputClass makes
 * the formatter from that info, and Planes owns the destination and finds the sample for a pixel
 * and component. The info has to be finished before Planes and the formatter are made, since both
 * are set up from it. Samples that still hold the fill pattern count as unwritten, so the tests
 * can check how far a read went as well as what it stored.
 */
#include "formatters/input_classes.h"
#include "support/guarded_buffer.h"

namespace quarn::input_test {
namespace {

// Asks for half-height chroma planes. Chroma::k420 does not do the same job: in the refusal table
// a V210 read with it returns 12, while this value is accepted.
constexpr Chroma kPlanar420{0x100};
// The planes are filled byte by byte, so an untouched two-byte sample equals kUnwritten only as
// long as both bytes of that constant are the same.
constexpr uint8_t kUnwrittenByte = kUnwritten & 0xFF;

/// Three planes of exactly the size that the parameters give.
class Planes {
public:
    // Field planes halve the luma rows before partialRows is added, so a 16-row picture with 2
    // partial rows gets 10. Chroma has as many rows for 4:2:2 and half as many otherwise. The two
    // chroma planes are half as wide as luma, so together they take m_width bytes per chroma row
    // and sample byte.
    explicit Planes(const FormatterInfo_t& info)
        : m_width(info.frameWidth),
          m_sampleBytes(info.planarSampleCode == 2 ? 2 : 1),
          m_lumaRows((info.fieldPlanes ? info.frameHeight / 2 : info.frameHeight) + info.partialRows),
          m_chromaRows(info.chroma == Chroma::k422 ? m_lumaRows : m_lumaRows / 2),
          m_bytes(m_width * (m_lumaRows + m_chromaRows) * m_sampleBytes, kUnwrittenByte) {}

    // Reads rows firstRow up to but not including endRow and returns the formatter's own code. The
    // request holds the inverse flag, so by default noLevelShift is true. The vector has no spare
    // room, so an overrun lands outside its allocation.
    int Read(CDCTInputFormatter& formatter, const SourcePicture& picture, unsigned firstRow, unsigned endRow,
             bool levelShift = false) {
        InPutFormattingStruct request = picture.RequestAt(0, 0);
        request.noLevelShift = !levelShift;
        return formatter.ExtractPlanarDataFromInterleavedData(picture.data(), m_bytes.data(), firstRow, endRow,
                                                              &request);
    }

    int Rows(int component) const { return component == 0 ? m_lumaRows : m_chromaRows; }

    /// Chroma is given by the even pixel that it belongs to.
    int At(int x, int row, int component) const {
        // Counts in half-width rows from the start of the buffer, where each luma row is worth
        // two. With width 32 and 8 rows in each plane, component 2, row 1, x 4 gives row 16 + 8 +
        // 1 = 25 and index (25 * 32 + 4) / 2 = 402.
        const int chromaRow = 2 * m_lumaRows + (component - 1) * m_chromaRows + row;
        const int index = component == 0 ? row * m_width + x : (chromaRow * m_width + x) / 2;
        if (m_sampleBytes == 1) return m_bytes[index];
        // Two-byte samples are joined low byte first and read as signed, because level-shifted
        // samples can be negative.
        return static_cast<int16_t>(m_bytes[2 * index] | m_bytes[2 * index + 1] << 8);
    }

    // One changed sample is enough to make a row count as written. Stepping by two suits chroma
    // and luma alike, but a change in odd luma pixels alone goes unnoticed.
    bool Written(int row, int component) const {
        for (int x = 0; x < m_width; x += 2) {
            if (At(x, row, component) != (m_sampleBytes == 1 ? kUnwrittenByte : kUnwritten)) return true;
        }
        return false;
    }

    // Gives a count and not a position, so the tests pair it with RowIs to show which rows were
    // filled.
    int WrittenRows(int component) const {
        int count = 0;
        for (int row = 0; row < Rows(component); ++row) count += Written(row, component);
        return count;
    }

    // Stops at the first sample that is off by more than the tolerance and names it. The expected
    // value is a double, so averages may keep their fraction; for chroma it is asked at even
    // pixels only.
    testing::AssertionResult RowIs(int row, int component, const std::function<double(int)>& expected,
                                   double tolerance) const {
        for (int x = 0; x < m_width; x += component == 0 ? 1 : 2) {
            if (std::abs(At(x, row, component) - expected(x)) > tolerance) {
                return testing::AssertionFailure() << "component " << component << " at " << x << "," << row << " is "
                                                   << At(x, row, component) << ", not " << expected(x);
            }
        }
        return testing::AssertionSuccess();
    }

private:
    // The declaration order matters: the constructor derives the chroma rows from the luma rows,
    // and the size of the buffer from all four numbers.
    int m_width, m_sampleBytes, m_lumaRows, m_chromaRows;
    std::vector<uint8_t> m_bytes;
};

/// Some 16-bit RGB classes scale their planes by 255 / 256.
double PlaneTolerance(const InputClass& input) { return input.format.IsRgb() ? 1.7 : 0; }

// Asks for rows 3 to 12 of a picture with 8 rows. Rows 3 to 7 must hold their own lines, and a
// count of 5 shows that nothing was stored above the band.
TEST(PlanarRead, ABandLandsOnItsOwnRowsAndStopsAtThePicturesEnd) {
    for (const InputClass& input : AllInputClasses()) {
        // The widths leave tails of 2, 4 and 6 pixels, in each of the V210 phases.
        int width = 32;
        for (SourceGeometry geometry : Geometries()) {
            geometry.width = width += 18;
            geometry.height = 8;
            // Portable classes are not given progressive pictures here; the refusal table has such
            // a read for a two-plane type, which returns -3.
            if (input.portable && geometry.fieldOrder == FieldOrder::kProgressive) geometry.fieldOrder = FieldOrder{1};
            if (input.format.type == Type::k10Bit2_8) geometry.padding &= ~3;
            const auto picture = SourcePicture::OfLevels(input.format, geometry, PositionCode);
            // Sample code 2 gives two-byte samples and code 1 single bytes. The portable classes
            // start at 2, since the refusal table shows them answering 3 to code 1.
            for (uint32_t sampleCode = input.portable ? 2 : 1; sampleCode <= 2; ++sampleCode) {
                SCOPED_TRACE(testing::Message() << input << ", width " << width << ", code " << sampleCode);
                FormatterInfo_t info = picture.Info(Chroma::k422);
                info.planarSampleCode = sampleCode;
                Planes planes(info);
                ASSERT_EQ(planes.Read(*input.New(info), picture, 3, 13), kFormatterOk);
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(planes.WrittenRows(c), 5);
                    for (int y = 3; y < 8; ++y) {
                        const auto expected = [&](int x) { return input.Expected(PositionCode, x, y, c); };
                        ASSERT_TRUE(planes.RowIs(y, c, expected, PlaneTolerance(input)));
                    }
                }
            }
        }
    }
}

// Each chroma row must be the mean of the two source lines listed for it. Which lines pair up
// depends on the class and the field order, and the picture codes positions into its levels so
// that a wrong line shows.
TEST(PlanarRead, HalfHeightChromaComesFromTheRightLines) {
    using Lines = std::vector<std::array<int, 2>>;
    const InputClass v210{{Type::kV210, Order::kCbYCrY}}, rgb{{Type::kUChar, Order::kArgb}};
    const InputClass rgb16{{Type::kUShort10_6, Order::kBgra}}, portable{{Type::kUChar, Order::kArgb}, true};
    const struct {
        InputClass input;
        FieldOrder fieldOrder;
        unsigned endRow;
        Lines lines;
    } cases[] = {
        {v210, FieldOrder::kProgressive, 6, {{0, 1}, {2, 3}, {4, 5}}},
        {v210, FieldOrder::kSeparateLowerFirst, 8, {{0, 2}, {1, 3}, {4, 6}, {5, 7}}},
        {rgb, FieldOrder::kInterleavedUpper, 6, {{0, 2}, {1, 3}, {4, 4}}},
        {rgb16, FieldOrder::kProgressiveUpperFirst, 4, {{0, 1}, {2, 3}}},
        {portable, FieldOrder::kInterleavedUpper, 8, {{0, 0}, {2, 2}, {4, 4}, {6, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const auto picture = SourcePicture::OfLevels(c.input.format, {40, 8, c.fieldOrder}, PositionCode);
        FormatterInfo_t info = picture.Info(kPlanar420);
        info.planarSampleCode = c.input.portable ? 2 : 1;
        Planes planes(info);
        ASSERT_EQ(planes.Read(*c.input.New(info), picture, 0, c.endRow), kFormatterOk);
        for (int component = 1; component < 3; ++component) {
            // The number of listed pairs is also the number of rows that may be written, half of
            // endRow in these cases.
            EXPECT_EQ(planes.WrittenRows(component), std::ssize(c.lines));
            for (int row = 0; row < std::ssize(c.lines); ++row) {
                const auto at = [&](int x, int i) {
                    return c.input.Expected(PositionCode, x, c.lines[row][i], component);
                };
                // The allowance of 1.05 leaves room for rounding in both the colour conversion and
                // the averaging of the two lines.
                EXPECT_TRUE(planes.RowIs(
                    row, component, [&](int x) { return (at(x, 0) + at(x, 1)) / 2; }, 1.05));
            }
        }
    }
}

// Gives the formatter planes of 10 luma rows for a 16-row picture and asks for all 16 rows. A
// class either stores one field, which fills 8 rows, or stores successive lines and has to stop
// when the 10 rows are full.
TEST(PlanarRead, PlanesOfOneFieldsHeightAreNeverOverrun) {
    for (const InputClass& input : AllInputClasses()) {
        if (input.portable && input.format.type == Type::k10Bit2_8) continue;
        const auto picture = SourcePicture::OfLevels(input.format, {.width = 16, .height = 16}, PositionCode);
        for (const Chroma chroma : {Chroma::k422, kPlanar420}) {
            for (const uint32_t sampleCode : {1, 2}) {
                SCOPED_TRACE(testing::Message() << input << ", code " << sampleCode);
                FormatterInfo_t info = picture.Info(chroma);
                info.planarSampleCode = sampleCode;
                info.fieldPlanes = true;
                info.partialRows = 2;
                Planes planes(info);
                // Some combinations are refused, such as half-height chroma with sample code 2 for
                // 16-bit RGB, and a refused read has no rows to compare.
                if (planes.Read(*input.New(info), picture, 0, 16) != kFormatterOk) continue;

                const bool upperField =
                    sampleCode == 1 &&
                    (input.Is(Type::kV210, false) || input.Is(Type::kUChar, true) || input.Is(Type::kUShort2_14, true));
                const auto expected = [&](int x) { return input.Expected(PositionCode, x, upperField ? 14 : 7, 0); };
                EXPECT_TRUE(planes.RowIs(7, 0, expected, PlaneTolerance(input)));
                EXPECT_EQ(planes.WrittenRows(0), upperField ? 8 : 10);
                if (upperField) {
                    // Eight field rows leave 8 chroma rows in 4:2:2 and 4 in the half-height
                    // format.
                    EXPECT_EQ(planes.WrittenRows(2), chroma == Chroma::k422 ? 8 : 4);
                }
            }
        }
    }
}

// Pins exact results for flat pictures, where the tolerance used elsewhere would hide differences
// between classes. The grey 25696 is 100.375 * 256, and the same type stores it as 101 with sample
// code 1 but as 100 with code 2.
TEST(PlanarRead, EachClassRoundsAndClampsInItsOwnWay) {
    const struct {
        InputClass input;
        uint32_t sampleCode;
        std::array<double, 3> stored;
        std::array<int, 3> expected;
        // With the shift, 255 is limited to 254 and becomes 126, and 130 becomes 2. Luma 0 is
        // limited to 1 and becomes -127 in two bytes, but 0 in one. In the 8-bit RGB case luma
        // drops to 98 while Cr stays at 149, as in the unshifted 16-bit row.
        bool levelShift = false;
    } cases[] = {
        {{{Type::kUChar, Order::kYCbYCr}}, 1, {0, 255, 130}, {0, 126, 2}, true},
        {{{Type::kUChar, Order::kYCbYCr}, true}, 2, {0, 255, 130}, {-127, 126, 2}, true},
        {{{Type::kUChar, Order::kArgb}}, 1, {255, 255, 0}, {98, 0, 149}, true},
        {{{Type::kShort, Order::kArgb}}, 1, {60395, 4112, 4112}, {81, 90, 239}},
        {{{Type::kShort, Order::kArgb}}, 1, {65535, 65535, 0}, {225, 1, 149}},
        {{{Type::kShort, Order::kArgb}}, 2, {60395, 60395, 60395}, {235, 128, 128}},
        {{{Type::kUShort10_6, Order::kArgb}}, 1, {25696, 25696, 25696}, {101, 128, 128}},
        {{{Type::kUShort10_6, Order::kArgb}}, 2, {25696, 25696, 25696}, {100, 128, 128}},
        {{{Type::kUShort2_14, Order::kArgb}}, 2, {16384, 16384, 16384}, {234, 128, 128}},
    };
    for (const auto& c : cases) {
        const SourcePicture picture(c.input.format, {16, 2}, Flat(c.stored[0], c.stored[1], c.stored[2]));
        FormatterInfo_t info = picture.Info(Chroma::k422);
        info.planarSampleCode = c.sampleCode;
        Planes planes(info);
        ASSERT_EQ(planes.Read(*c.input.New(info), picture, 0, 2, c.levelShift), kFormatterOk);
        EXPECT_EQ((std::array{planes.At(0, 1, 0), planes.At(0, 1, 1), planes.At(0, 1, 2)}), c.expected) << &c - cases;
    }
}

// The range 0 to 1023 removes any limiting, so the stored ten-bit codes must come back exactly,
// with zero tolerance.
TEST(PlanarRead, TenBitTypesKeepAllTheirBits) {
    const auto stored = [](int x, int y, int c) { return (x * 37 + y * 411 + c * 205) % 1024; };
    for (const InputClass& input : AllInputClasses()) {
        if (input.format.type != Type::kV210 && input.format.type != Type::k10Bit2_8) continue;
        const SourcePicture picture(input.format, {.width = 96, .height = 2}, stored);
        FormatterInfo_t info = picture.Info(Chroma::k422);
        info.bitsPerSample = 10;
        info.lumaMin = info.chromaMin = 0;
        info.lumaMax = info.chromaMax = 1023;
        Planes planes(info);
        ASSERT_EQ(planes.Read(*input.New(info), picture, 0, 2), kFormatterOk);
        for (int c = 0; c < 3; ++c) {
            const auto expected = [&](int x) { return stored(x, 1, c); };
            EXPECT_TRUE(planes.RowIs(1, c, expected, 0)) << input;
        }
    }
}

// Writes random planes as V210 and reads them back with the class of the same kind, portable or
// not. Equality of the whole buffers covers all rows and both chroma planes at once.
TEST(PlanarRead, GivesBackThePlanesThatATenBitV210WriterTook) {
    const auto bytes = [](uint16_t* samples) { return reinterpret_cast<uint8_t*>(samples); };
    for (const bool portable : {false, true}) {
        for (const SourceGeometry& geometry : Geometries()) {
            const InputClass input{{Type::kV210, Order::kCbYCrY}, portable};
            const SourcePicture layout(input.format, geometry, Flat(0, 0, 0));
            FormatterInfo_t info = layout.Info(Chroma::k422);
            // The writer takes its pitch from the decode side and the reader from the encode side;
            // they must agree, or the two would place the lines differently.
            info.decodeRowBytes = info.encodeRowBytes;
            info.bitsPerSample = 10;
            info.lumaMin = info.chromaMin = 0;
            info.lumaMax = info.chromaMax = 1023;

            Factory factory;
            factory.SetBaseline(portable ? _zefBool::kTrue : _zefBool::kFalse);
            const auto writer = factory.NewCDCTOutputFormatter(Type::kV210, DF_Resolution_t::kFull, _zefBool::kTrue,
                                                               DF_ColorSpace_t::kYCbCr601);
            ASSERT_TRUE(writer);
            ASSERT_EQ(writer->OutputDataFormatSetParameters(&info), kFormatterOk);

            const size_t pixels = geometry.width * geometry.height;
            // Holds luma in the first half, then Cb and Cr with a quarter each, the same layout
            // that the reader fills through a single pointer. Full-range ten-bit values are
            // allowed because the info sets the limits to 0 and 1023.
            auto planes = RandomValues<uint16_t>(2 * pixels, 0, 1023, 1);
            std::vector<uint8_t> picture(layout.size());
            ASSERT_EQ(writer->ExtractInterleavedDataFromPlanarData(bytes(planes.data()), bytes(&planes[pixels]),
                                                                   bytes(&planes[pixels * 3 / 2]), picture.data(), 0,
                                                                   geometry.height, nullptr),
                      kFormatterOk);

            std::vector<uint16_t> back(planes.size());
            InPutFormattingStruct request{.noLevelShift = true};
            input.New(info)->ExtractPlanarDataFromInterleavedData(picture.data(), bytes(back.data()), 0,
                                                                  geometry.height, &request);
            EXPECT_EQ(back, planes) << input << ", field order " << static_cast<int>(geometry.fieldOrder);
        }
    }
}

// The colour changes from red to blue at pixel 16, so chroma there shows whether the filter looked
// back across that border. Weights of 1, 2 and 1 on Cb 90, 240 and 240 give 810 / 4 = 202.5,
// stored as 202. The other class gives 240, which has no share of the red pixel.
TEST(PlanarRead, OnlyThePortableTentFilterRunsAlongTheWholeLine) {
    const SourceFormat format{Type::kUChar, Order::kBgra};
    const SourcePicture picture(format, {20, 2}, [](int x, int, int c) { return c == (x < 16 ? 0 : 2) ? 235 : 16; });
    FormatterInfo_t info = picture.Info(Chroma::k422);
    info.tentFilter = true;
    for (const bool portable : {false, true}) {
        Planes planes(info);
        ASSERT_EQ(planes.Read(*InputClass{format, portable}.New(info), picture, 0, 2), kFormatterOk);
        EXPECT_EQ(planes.At(0, 1, 1), 90);
        EXPECT_EQ(planes.At(16, 1, 1), portable ? 202 : 240);
    }
}

// Records the code and the number of luma rows left behind for each refusal. A failing read may
// still have stored rows: the 8-bit YCbCr class returns -5 for an odd end row of 7 after writing
// 6, whereas V210 returns -5 with none.
TEST(PlanarRead, RefusalsHaveTheirClasssCodeAndWriteWhatItSays) {
    const InputClass yuv{{Type::kUChar, Order::kYCbYCr}}, rgb{{Type::kShort, Order::kArgb}};
    const InputClass v210{{Type::kV210, Order::kCbYCrY}}, twoPlane{{Type::k10Bit2_8, Order::kYCbYCr}};
    const auto portable = [](const InputClass& input) { return InputClass{input.format, true}; };
    const struct {
        InputClass input;
        Chroma chroma;
        uint32_t sampleCode;
        unsigned endRow;
        // The order of the checks shows in the 16-bit RGB cases. With code 1 an empty band returns
        // 0 and an odd one -5 before the chroma format is refused with 12; with code 2 even an
        // empty band returns 12.
        int result, rows;
        FieldOrder fieldOrder = FieldOrder::kInterleavedUpper;
    } cases[] = {
        {yuv, kPlanar420, 3, 8, 12, 0},
        {yuv, Chroma::k422, 3, 8, -6, 0},
        {yuv, Chroma::k422, 1, 7, -5, 6},
        {yuv, Chroma::k422, 2, 7, 0, 6},
        {yuv, Chroma::k422, 2, 8, -3, 0, FieldOrder::kUpperOnly},
        {rgb, Chroma::k420, 3, 8, -6, 0},
        {rgb, kPlanar420, 2, 8, 12, 0},
        {rgb, Chroma::k420, 1, 8, 12, 0},
        {rgb, Chroma::k420, 1, 0, 0, 0},
        {rgb, Chroma::k420, 1, 3, -5, 0},
        {rgb, Chroma::k420, 2, 0, 12, 0},
        {rgb, Chroma{0x200}, 1, 7, -5, 4},
        {v210, Chroma::k420, 1, 8, 12, 0},
        {v210, Chroma::k422, 1, 7, -5, 0},
        {portable(yuv), Chroma::k420, 2, 8, 3, 0},
        {portable(yuv), Chroma::k422, 1, 8, 3, 0},
        {portable(v210), Chroma::k422, 1, 8, 3, 0},
        {portable(rgb), Chroma::k422, 3, 8, 3, 0},
        {portable(twoPlane), Chroma::k422, 2, 8, -3, 0, FieldOrder::kProgressive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const auto picture = SourcePicture::OfLevels(c.input.format, {48, 8, c.fieldOrder}, PositionCode);
        FormatterInfo_t info = picture.Info(c.chroma);
        info.planarSampleCode = c.sampleCode;
        Planes planes(info);
        // No info has been given to this formatter. It shares the planes with the read below, so a
        // case that expects zero rows also proves that this call stored nothing.
        EXPECT_EQ(planes.Read(*c.input.New(), picture, 0, 8), kFormatterNotReady);
        const auto formatter = c.input.New(info);
        InPutFormattingStruct request;
        EXPECT_EQ(formatter->ExtractPlanarDataFromInterleavedData(picture.data(), nullptr, 0, 8, &request), -2);
        EXPECT_EQ(planes.Read(*formatter, picture, 0, c.endRow), c.result);
        EXPECT_EQ(planes.WrittenRows(0), c.rows);
    }
}

// The base class answers kFormatterOk without any set-up, unlike the formatters above, which
// report kFormatterNotReady until they have an info.
TEST(PlanarRead, AFormatterWithoutTheOperationTouchesNoPointer) {
    EXPECT_EQ(CDCTInputFormatter().ExtractPlanarDataFromInterleavedData(nullptr, nullptr, 0, 2, nullptr), kFormatterOk);
}

}  // namespace
}  // namespace quarn::input_test
