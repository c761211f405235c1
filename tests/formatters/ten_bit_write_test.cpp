/*
 * Checks the writers that turn planar ten-bit YCbCr words into interleaved rows, by comparing
 * whole pictures with ones built from a plain model of the arithmetic. Source words come from
 * Planes, Write hands a Band of them to a writer, and ExpectedRow works out the row that should
 * appear, which goes into a second picture. The writers may change their source planes in place,
 * so expected rows are computed before the call and several tests also compare the planes
 * afterwards. Further tests pin down known colours, agreement with the 8-bit planar input, a V210
 * round trip and the return codes.
 */
#include <gmock/gmock.h>

#include "formatters/output_model.h"

namespace quarn::output_model {
namespace {

using ::testing::ElementsAre;
using enum DF_Resolution_t;
using Plane = std::vector<uint16_t>;

constexpr int kWidth = 70;  // V210 words at every phase, and a last run of six pixels.
constexpr int kHeight = 8;
constexpr int kGap = 21;
constexpr Format kYuyv = {Type::kUChar, Order::kYCbYCr};

/// Random planes of exactly the lines asked for, so that the sanitizer sees any overrun.
struct Planes {
    // Must stay ahead of the planes, because their initialisers use it, just as cr takes its size
    // from cb.
    int width;
    Plane y, cb, cr;

    Planes(int pixels, int lumaLines, int chromaLines, int low = 0, int high = 1023)
        : width(pixels),
          y(RandomValues<uint16_t>(lumaLines * width, low, high, 1)),
          cb(RandomValues<uint16_t>(chromaLines * width / 2, low, high, 2)),
          cr(RandomValues<uint16_t>(cb.size(), low, high, 3)) {}

    // Luma and chroma lines are chosen separately, since a 4:2:0 row combines its luma with chroma
    // from other line numbers. The values are copies, so a row stays as it was when a writer later
    // changes the planes.
    Row RowAt(int luma, int chroma) const {
        const auto line = [](const Plane& plane, int n, int length) {
            return Values(plane.begin() + n * length, plane.begin() + (n + 1) * length);
        };
        return {line(y, luma, width), line(cb, chroma, width / 2), line(cr, chroma, width / 2)};
    }

    void SetRow(int luma, int chroma, const Row& row) {
        std::ranges::copy(row.y, &y[luma * width]);
        std::ranges::copy(row.cb, &cb[chroma * width / 2]);
        std::ranges::copy(row.cr, &cr[chroma * width / 2]);
    }

    bool operator==(const Planes&) const = default;
};

struct Band {
    unsigned firstRow, rows;
    int lumaLine = 0, chromaLine = 0;
    OutPutFormattingStruct request = {};
};

int Write(CDCTOutputFormatter& writer, Planes& planes, HostPicture& picture, Band band) {
    band.request.pEightBitPlane = picture.Line(0);
    band.request.pTwoBitPlane = picture.TwoBitLine(0);
    writer.SetRowBytes(picture.Pitch());
    const int chroma = band.chromaLine * planes.width / 2;
    return writer.ExtractInterleavedDataFromPlanarData(BytesOf(planes.y, band.lumaLine * planes.width),
                                                       BytesOf(planes.cb, chroma), BytesOf(planes.cr, chroma),
                                                       picture.Line(0), band.firstRow, band.rows, &band.request);
}

// Keeps the luma of the lower row and combines only chroma; the luma of the upper row is never
// read. The lower row is a copy, which makes it possible to write the result over one of the
// inputs.
Row Combined(const Row& above, Row below, auto mean) {
    std::ranges::transform(above.cb, below.cb, below.cb.begin(), mean);
    std::ranges::transform(above.cr, below.cr, below.cr.begin(), mean);
    return below;
}

// Halves round up, so 5 and 6 give 6. A row averaged with itself comes back unchanged, which lets
// the 4:2:2 cases pass the same row twice.
Row Mean(const Row& above, const Row& below) {
    return Combined(above, below, [](int a, int b) { return (a + b + 1) / 2; });
}

/// What a class does to a row's words before it averages them.
Row Prepared(const Format& format, Row row) {
    // RGB rows pass through untouched. For 2.14 the limits come after the Rec.709 step, so they
    // apply to converted values, luma included.
    if (format.IsRgb()) return row;
    if (format.rec709) row = ConvertedTo709(row, 10);
    return format.type == Type::kUShort2_14 ? row.Mapped([](int v) { return std::clamp(v, 4, 1019); }) : row;
}

Values RgbRow(const Format& format, const Row& above, const Row& below) {
    const Row mean = Mean(above, below);
    // Both branches give twice the chroma but round differently: for 5 and 6 the 8-bit path keeps
    // the exact sum 11, the others double the rounded mean 6 and get 12.
    const Row doubled =
        format.type == Type::kUChar ? Combined(above, below, std::plus()) : Combined(mean, mean, std::plus());
    const int width = static_cast<int>(below.y.size());
    Values out;
    for (int x = 0; x < width; ++x) {
        // Even pixels use their own chroma sample twice, odd ones mix it with the next: x = 13
        // takes samples 6 and 7. The last pixel of each run of 16, and of the row, has no next
        // sample to use, so x = 15 takes sample 7 twice.
        const int next = x % 16 == 15 || x == width - 1 ? x / 2 : (x + 1) / 2;
        // Adds up four samples' worth of chroma and centres it on zero. Neutral 512 is 1024 once
        // doubled, and 32 * (1024 + 1024) - 65536 is 0.
        const auto sum = [&](const Values& c) { return 32 * (c[x / 2] + c[next]) - 65536; };
        AppendRgb(out, format, RgbOf(format.rec709, 64 * below.y[x], sum(doubled.cb), sum(doubled.cr), 65535));
    }
    return out;
}

// The order of steps differs by type and changes the rounding. V210 averages the two chroma rows
// first and converts the mean, while the other YCbCr types prepare and narrow each row and average
// last.
Values ExpectedRow(const Format& format, bool baseline, const Row& above, const Row& below) {
    if (format.IsRgb()) return RgbRow(format, above, below);
    if (format.type == Type::kV210) {
        Values fields =
            YCbCrComponents(format, Prepared(format, Mean(above, below)).Mapped([](int v) { return 64 * v; }));
        // Without baseline only whole groups of 32 components are expected: 70 pixels make 140
        // components, of which 128 stay and the last 12, six pixels, are dropped. The resize below
        // then fills the row up with zeros, at three components for every four bytes.
        if (!baseline) fields.resize(fields.size() / 32 * 32);
        fields.resize(V210RowBytes(kWidth) / 4 * 3);
        return fields;
    }
    const bool bytes = format.type == Type::kUChar;
    const auto narrowed = [&](const Row& row) {
        // Rounds ten bits to eight, with a cap because 1023 would become 256. Doing this before
        // the mean matters: chroma 0 and 2 narrow to 0 and 1 and average to 1, whereas their mean
        // 1 would narrow to 0.
        return Prepared(format, row).Mapped([&](int v) { return bytes ? std::min((v + 2) / 4, 255) : v; });
    };
    // Brings every type to a 16-bit scale. The integer types that are not bytes are also held to
    // 256..65279, so ten-bit 0 becomes 256 and 1023, which would be 65472, becomes 65279.
    return YCbCrComponents(format, Mean(narrowed(above), narrowed(below)).Mapped([&](int v) {
        return bytes ? 256 * v : format.type == Type::kFloat ? 64 * v : std::clamp(64 * v, 256, 65279);
    }));
}

void Check422(const Format& format, bool baseline, FieldOrder fieldOrder) {
    SCOPED_TRACE(static_cast<int>(fieldOrder));
    // Separate fields are stored as two blocks of half the height with a gap between them. The
    // same gap goes into interFieldGap below, as the writer and both pictures must agree on where
    // the second field begins.
    const bool separate = HoldsSeparateFields(StorageOf(fieldOrder));
    HostPicture written(format, kWidth, kHeight, separate ? kHeight / 2 : 0, kGap);
    HostPicture expected(format, kWidth, kHeight, separate ? kHeight / 2 : 0, kGap);
    FormatterInfo_t info = InfoFor(format, Chroma::k422, kWidth, kHeight);
    info.fieldOrder = fieldOrder;
    info.interFieldGap = kGap;
    const auto writer = NewWriter(format.type, info, baseline, Input::kTenBits);

    // A lone row goes where a frame has it, and does not misplace the calls after it.
    Planes planes(kWidth, 6, 6);
    Planes after = planes;
    for (int n = 0; n < 6; ++n) {
        const Row row = planes.RowAt(n, n);
        const int line = n == 0 ? 1 : separate ? StoredLine(StorageOf(fieldOrder), n + 2, kHeight) : n + 2;
        expected.Put(line, 0, ExpectedRow(format, baseline, row, row));
        after.SetRow(n, n, Prepared(format, row));
    }
    for (const Band& band : {Band{1, 1}, Band{3, 3, 1, 1}, Band{6, 2, 4, 4}, Band{0, 0}})
        EXPECT_EQ(Write(*writer, planes, written, band), 0);
    EXPECT_TRUE(written.Equals(expected));
    // Nothing is asserted about the planes after the V210 writer without baseline.
    if (format.type != Type::kV210 || baseline) {
        EXPECT_TRUE(planes == after);
    }
}

TEST(TenBitWrite, RowsOf422LandByTheirNumber) {
    ForEachWriter([](const Format& format, bool baseline) {
        for (const FieldOrder order : {FieldOrder::kProgressive, FieldOrder::kLowerOnly,
                                       FieldOrder::kSeparateUpperFirst, FieldOrder::kProgressiveLowerFirst})
            Check422(format, baseline, order);
    });
}

struct Schedule {
    OutPutFormattingStruct request;
    unsigned firstRow, rows;
    std::vector<std::array<int, 2>> chroma;  ///< Of each row, in rows of the field.
};

void Check420(const Format& format, bool baseline, const Schedule& schedule) {
    HostPicture written(format, kWidth, 12);
    HostPicture expected(format, kWidth, 12);
    const auto writer =
        NewWriter(format.type, InfoFor(format, Chroma::k420Planes, kWidth, 12), baseline, Input::kTenBits);
    const int rows = static_cast<int>(schedule.chroma.size());
    const int top = -2 * schedule.chroma.front()[0];
    // In 2.14 the row above a call is averaged as it is, and so must be within the limits here.
    const int margin = format.type == Type::kUShort2_14 && top != 0 ? 4 : 0;
    Planes planes(kWidth, 2 * rows - 1, top + 2 * schedule.chroma.back()[1] + 1, margin, 1023 - margin);
    // With no margin this puts 1023, outside the 2.14 limits of 4 to 1019, into both planes. The
    // check below that they were changed then does not depend on the random values.
    planes.y[0] = planes.cb[0] = static_cast<uint16_t>(1023 - margin);

    int first = format.type == Type::kV210 || format.type == Type::k10Bit2_8 ? schedule.firstRow : 0;
    if (format.type == Type::k10Bit2_8) first += schedule.request.chromaOnOddRows;
    for (int n = 0; n < rows; ++n) {
        expected.Put(first + n * schedule.request.rowStep, 0,
                     ExpectedRow(format, baseline, planes.RowAt(2 * n, top + 2 * schedule.chroma[n][0]),
                                 planes.RowAt(2 * n, top + 2 * schedule.chroma[n][1])));
    }
    const Planes before = planes;
    EXPECT_EQ(Write(*writer, planes, written, {schedule.firstRow, schedule.rows, 0, top, schedule.request}), 0);
    EXPECT_TRUE(written.Equals(expected));

    // Unlike with 4:2:2, the Rec.709 step must leave the chroma planes alone here, and among these
    // formats it changes luma only for V210. With a margin the words already lie within the
    // limits, so 2.14 has nothing to change.
    const bool limits = format.type == Type::kUShort2_14 && !format.IsRgb() && !format.rec709 && margin == 0;
    EXPECT_EQ(planes.cb != before.cb || planes.cr != before.cr, limits);
    EXPECT_EQ(planes.y != before.y, limits || (format.type == Type::kV210 && format.rec709));
}

TEST(TenBitWrite, FieldsOf420FollowTheirSchedules) {
    const Schedule schedules[] = {
        {{.progressiveChroma = true, .topEdge = true}, 3, 4, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
        {{.rowStep = 2, .bottomEdge = true}, 0, 4, {{0, 0}, {0, 1}, {1, 1}, {1, 1}}},
        {{.chromaOnOddRows = true, .rowStep = 2, .bottomEdge = true}, 2, 4, {{-1, 0}, {0, 0}, {0, 1}, {1, 1}}},
        {{.chromaOnOddRows = true, .topEdge = true}, 0, 4, {{0, 0}, {0, 0}, {0, 1}, {1, 1}}},
    };
    // V210 alone writes an odd last row, and has no top edge below row 0.
    const Schedule odd = {{.bottomEdge = true}, 0, 3, {{0, 0}, {0, 0}}};
    const Schedule oddV210 = {{.bottomEdge = true}, 0, 3, {{0, 0}, {0, 1}, {1, 1}}};
    const Schedule lower = {{.chromaOnOddRows = true, .topEdge = true}, 2, 2, {{0, 0}, {0, 0}}};
    const Schedule lowerV210 = {{.chromaOnOddRows = true, .topEdge = true}, 2, 2, {{-1, 0}, {0, 0}}};
    ForEachWriter([&](const Format& format, bool baseline) {
        for (const Schedule& schedule : schedules) Check420(format, baseline, schedule);
        Check420(format, baseline, format.type == Type::kV210 ? oddV210 : odd);
        Check420(format, baseline, format.type == Type::kV210 ? lowerV210 : lower);
    });
}

// Takes items 0, step, 2 * step and so on without a bounds check, so values must reach beyond
// (count - 1) * step.
Values Every(int step, const Values& values, size_t count) {
    Values out(count);
    for (size_t i = 0; i < count; ++i) out[i] = values[i * step];
    return out;
}

TEST(TenBitWrite, ReducedRowsAreThinnedAndThePlanesConvertedOnce) {
    struct Case {
        DF_Resolution_t resolution;
        Chroma chroma;
        bool onOddRows;
        int lineStep;
        std::vector<std::array<int, 2>> lines;  ///< Of luma and of chroma.
    };
    // The pairs are the plane lines that must be read, lineStep the distance between written rows.
    // The unknown resolution 3 has none: the call returns 0 and leaves picture and planes as they
    // were.
    const Case cases[] = {
        {kHalf, Chroma::k422, false, 1, {{0, 0}, {2, 2}, {4, 4}}},
        {kQuarter, Chroma::k422, false, 1, {{0, 0}}},
        {kHalf, Chroma::k420Planes, false, 2, {{0, 0}, {2, 0}, {4, 2}, {6, 2}, {8, 4}, {10, 4}}},
        {kHalf, Chroma::k420Planes, true, 2, {{0, 0}, {2, 0}, {4, 0}, {6, 2}, {8, 2}, {10, 4}}},
        {kQuarter, Chroma::k420Planes, true, 1, {{0, 0}, {4, 2}, {8, 4}}},
        {DF_Resolution_t{3}, Chroma::k422, false, 1, {}},
    };
    constexpr Format kFormat = {Type::kUChar, Order::kCbYCrY, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        FormatterInfo_t info = InfoFor(kFormat, c.chroma, 88, 12);
        info.resolution = c.resolution;
        info.fieldOrder = FieldOrder::kSeparateLowerFirst;
        // The enumerator's number serves as the thinning step.
        const int step = static_cast<int>(c.resolution);
        const int pixels = 88 / step;
        HostPicture written(kFormat, pixels, 12);
        HostPicture expected(kFormat, pixels, 12);
        Planes planes(88, 11, 5);
        Planes after = planes;
        int line = 0;
        for (const auto& [luma, chroma] : c.lines) {
            // Conversion works on the full-width row and thinning follows. Chroma lines that serve
            // two rows are read from the original planes each time, so storing them again in after
            // does not convert them twice.
            const Row row = Prepared(kFormat, planes.RowAt(luma, chroma));
            after.SetRow(luma, chroma, row);
            const Row thin = {Every(step, row.y, pixels), Every(step, row.cb, pixels / 2),
                              Every(step, row.cr, pixels / 2)};
            // The row is already in Rec.709, so the format passed here leaves that flag out; with
            // it the model would convert a second time.
            expected.Put(c.lineStep * line++, 0, ExpectedRow({kFormat.type, kFormat.order}, false, thin, thin));
        }
        const Band band = {2, 7, 0, 0, {.chromaOnOddRows = c.onOddRows, .rowStep = 2}};
        EXPECT_EQ(Write(*NewWriter(kFormat.type, info, false, Input::kTenBits), planes, written, band), 0);
        EXPECT_TRUE(written.Equals(expected));
        EXPECT_TRUE(planes == after);
    }
}

/// The first components of a flat picture, in a row between two of 4:2:0 chroma; the lower has some bits flipped.
template <class Component>
std::vector<Component> FirstComponents(const Format& format, std::array<int, 3> words, int flipBelow = 0,
                                       bool baseline = false) {
    Planes planes(16, 3, 3);
    planes.y.assign(48, words[0]);
    planes.cb.assign(16, words[1]);
    planes.cr.assign(16, words[2]);
    planes.cb.resize(24, words[1] ^ flipBelow);
    planes.cr.resize(24, words[2] ^ flipBelow);
    HostPicture picture(format, 16, 2);
    Write(*NewWriter(format.type, InfoFor(format, Chroma::k420Planes, 16, 2), baseline, Input::kTenBits), planes,
          picture, {0, 2});
    std::vector<Component> components(4);
    std::memcpy(components.data(), picture.Line(1), 4 * sizeof(Component));
    return components;
}

TEST(TenBitWrite, KnownColours) {
    // The first bit above the ten in use. Luma 1024 + 64 must come out as 64 * 64 = 4096, with
    // that bit ignored; 8-bit YCbCr and 2.14 instead take too large a word as the highest level.
    constexpr int kJunk = 1024;
    EXPECT_THAT(FirstComponents<uint8_t>(kYuyv, {514, 2, 65535}), ElementsAre(129, 1, 129, 254));
    EXPECT_THAT(FirstComponents<uint16_t>({Type::kUShort10_6, Order::kYCbYCr}, {kJunk + 64, 0, 1020}),
                ElementsAre(4096, 256, 4096, 65279));
    EXPECT_THAT(FirstComponents<int16_t>({Type::kUShort2_14, Order::kYCbYCr}, {0, 64, 40000}),
                ElementsAre(-1122, -8192, -1122, 9271));
    EXPECT_THAT(FirstComponents<uint8_t>({Type::kUChar, Order::kArgb}, {1023, 0, 1023}, kJunk),
                ElementsAre(255, 255, 210, 34));
    EXPECT_THAT(FirstComponents<uint8_t>({Type::kUChar, Order::kBgra, true}, {1023, 0, 1023}),
                ElementsAre(24, 221, 255, 255));
    EXPECT_THAT(FirstComponents<uint16_t>({Type::kShort, Order::kArgb}, {kJunk + 1023, 512, 512}, kJunk),
                ElementsAre(65535, 65472, 65472, 65472));
    EXPECT_THAT(FirstComponents<uint16_t>({Type::kUShort10_6, Order::kArgb}, {1023, 1023, 1023}),
                ElementsAre(65535, 65472, 31616, 65472));
    EXPECT_THAT(FirstComponents<int16_t>({Type::kUShort2_14, Order::kBgra}, {0, 0, 0}),
                ElementsAre(-1197, 8710, -1197, 16384));
    for (const bool baseline : {false, true}) {
        // The first V210 word holds Cb in the low ten bits, then Y, then Cr. Luma 1024 loses its
        // only bit and leaves zero in the middle. Averaging Cb 1023 with 2047 before masking would
        // give 1535 and so 511, not 1023.
        EXPECT_EQ(FirstComponents<int>({Type::kV210, Order::kCbYCrY}, {kJunk, 1023, 2}, kJunk, baseline)[0],
                  1023 | 2 << 20);
    }
}

TEST(TenBitWrite, WholeLevelsGiveThePixelsOfThePlanarOperation) {
    for (const Format& format : AllFormats()) {
        // The step to Rec.709 keeps ten bits here, and the planar 16-bit RGB is at full scale.
        if ((format.rec709 && !format.IsRgb()) || format.type == Type::kShort) continue;
        SCOPED_TRACE(format.Name());
        // Levels 1 to 254 become 4 to 1016 as ten-bit words, which none of the limits alter, so
        // rounding and clamping cannot cause a difference between the two inputs.
        Planes planes(96, 1, 1, 1, 254);
        std::array<std::vector<uint8_t>, 3> bytes;
        for (int i = 0; Plane * plane : {&planes.y, &planes.cb, &planes.cr}) {
            // The 8-bit copy has to be taken before the words are multiplied, as they no longer
            // fit a byte afterwards.
            bytes[i++].assign(plane->begin(), plane->end());
            for (uint16_t& word : *plane) word *= 4;
        }
        const FormatterInfo_t info = InfoFor(format, Chroma::k422, 96, 2);
        HostPicture written(format, 96, 1);
        HostPicture expected(format, 96, 1);
        OutPutFormattingStruct request = RequestFor(expected);
        NewWriter(format.type, info)
            ->ExtractInterleavedDataFromPlanarData(bytes[0].data(), bytes[1].data(), bytes[2].data(), expected.Line(0),
                                                   0, 1, &request);
        Write(*NewWriter(format.type, info, false, Input::kTenBits), planes, written, {0, 1});
        EXPECT_TRUE(written.Equals(expected));
    }
}

TEST(TenBitWrite, V210ComesBackWithoutLoss) {
    constexpr Format kV210 = {Type::kV210, Order::kCbYCrY};
    // Bit 0 selects the baseline writer and bit 1 the baseline reader, so 2 pairs the other writer
    // with the baseline reader and all four combinations run.
    for (const int twins : {0, 1, 2, 3}) {
        SCOPED_TRACE(twins);
        // 720 pixels make 1440 components, exactly 45 groups of 32, so the writer without baseline
        // drops no tail and the comparison can cover the whole width.
        FormatterInfo_t info = InfoFor(kV210, Chroma::k422, 720, kHeight);
        info.fieldOrder = FieldOrder::kSeparateLowerFirst;
        info.interFieldGap = kGap;
        info.bitsPerSample = 10;
        info.lumaMax = info.chromaMax = 1023;
        Planes planes(720, kHeight, kHeight);
        HostPicture picture(kV210, 720, kHeight, kHeight / 2, kGap);
        ASSERT_EQ(Write(*NewWriter(kV210.type, info, twins % 2 != 0, Input::kTenBits), planes, picture, {0, kHeight}),
                  0);

        Factory factory;
        factory.SetBaseline(twins / 2 != 0 ? _zefBool::kTrue : _zefBool::kFalse);
        const auto reader = factory.NewCDCTInputFormatter(kV210.type, info.colorSpace);
        info.encodeRowBytes = picture.Pitch();
        reader->InputDataFormatSetParameters(&info);
        Plane read(2 * planes.y.size());
        InPutFormattingStruct request;
        request.noLevelShift = true;
        ASSERT_EQ(reader->ExtractPlanarDataFromInterleavedData(picture.Line(0), BytesOf(read), 0, kHeight, &request),
                  0);

        // The reader returns one block with all luma first, then Cb, then Cr, each 4:2:2 chroma
        // plane being half the size of luma.
        Plane all = planes.y;
        for (const Plane* chroma : {&planes.cb, &planes.cr}) all.insert(all.end(), chroma->begin(), chroma->end());
        EXPECT_EQ(read, all);
    }
}

TEST(TenBitWrite, EachClassHasItsOwnResults) {
    struct Case {
        Format format;
        // Result expected for 4:1:1 chroma.
        int otherChroma;
        // Result expected when 4:2:0 comes with an unknown field order; zero here also means that
        // the rows are written.
        int badFieldOrderFor420;
        bool baseline = false;
    };
    const Case cases[] = {
        {kYuyv, 0, 0},
        {{Type::k10Bit2_8, Order::kYCbYCr}, 0, -3},
        {{Type::kUShort10_6, Order::kYCbYCr}, 12, -3},
        {{Type::kUShort2_14, Order::kYCbYCr}, 0, -3},
        {{Type::kFloat, Order::kYCbYCr}, 0, 0},
        {{Type::kV210, Order::kCbYCrY}, 0, 0},
        {{Type::kV210, Order::kCbYCrY}, 0, 0, true},
        {{Type::kUChar, Order::kArgb}, 0, -3},
        {{Type::kShort, Order::kArgb}, 12, -3},
        {{Type::kUShort10_6, Order::kArgb}, 12, -3},
        {{Type::kUShort2_14, Order::kArgb}, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const FormatterInfo_t info = InfoFor(c.format, Chroma::k422, 16, 2);
        Planes planes(16, 3, 3);
        // The result, and whether anything was written.
        const auto outcome = [&](Chroma chroma, FieldOrder fieldOrder, unsigned rows, Order order) {
            FormatterInfo_t changed = info;
            changed.chroma = chroma;
            changed.fieldOrder = fieldOrder;
            changed.componentOrder = order;
            HostPicture picture(c.format, 16, 2);
            const int result =
                Write(*NewWriter(c.format.type, changed, c.baseline, Input::kTenBits), planes, picture, {0, rows});
            return std::pair<int, bool>(result, !picture.Equals(HostPicture(c.format, 16, 2)));
        };
        constexpr FieldOrder kUnknown{3};
        const Order order = c.format.order;
        const bool takesAnyChroma = c.format.type == Type::kUChar && c.format.IsRgb();
        // An unknown field order is refused for two rows of 4:2:2 but accepted for one, because a
        // lone row is placed without regard to fields.
        EXPECT_EQ(outcome(Chroma::k422, kUnknown, 2, order), std::pair(-3, false));
        EXPECT_EQ(outcome(Chroma::k422, kUnknown, 1, order), std::pair(0, true));
        EXPECT_EQ(outcome(Chroma::k420Planes, kUnknown, 2, order),
                  std::pair(c.badFieldOrderFor420, c.badFieldOrderFor420 == 0));
        // A result of 0 does not prove that anything was written, hence the second half of the
        // pair: here only 8-bit RGB writes, though several other types also return 0.
        EXPECT_EQ(outcome(Chroma::k411, info.fieldOrder, 2, order), std::pair(c.otherChroma, takesAnyChroma));
        EXPECT_EQ(outcome(Chroma::k422, info.fieldOrder, 2, Order::kAbgr), std::pair(0, c.format.type == Type::kV210));

        const auto writer = NewUnconfiguredWriter(c.format.type, info, c.baseline, Input::kTenBits);
        HostPicture picture(c.format, 16, 2);
        // Setting the row bytes, as Write does, is not enough; the writer refuses to work until
        // its format parameters are set.
        EXPECT_EQ(Write(*writer, planes, picture, {0, 1}), kFormatterNotReady);
        writer->OutputDataFormatSetParameters(&info);
        uint8_t* words = BytesOf(planes.y);
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(words, nullptr, words, picture.Line(0), 0, 1, nullptr),
                  -2);
        // The request is optional except for 10Bit2_8, whose two destination planes are passed in
        // it. That is why Write fills in both pointers for every format.
        EXPECT_EQ(writer->ExtractInterleavedDataFromPlanarData(words, words, words, picture.Line(0), 0, 1, nullptr),
                  c.format.type == Type::k10Bit2_8 ? -2 : 0);
    }
}

}  // namespace
}  // namespace quarn::output_model
