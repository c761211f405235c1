/*
 * Checks a writer that turns macroblocks of 16-bit samples into interleaved pixels, mainly by
 * comparing its output with a simple model of the same conversion. On the main path, CheckPicture
 * takes macroblocks from ShuffledMacroblocks, passes each to the writer through Write, and puts
 * the rows computed by RowOf and Components into a second picture that must equal the first. A
 * writer needs its parameters before it accepts macroblocks, and it is fed folded or plain chroma
 * depending on whether the baseline variant is under test. Further tests pin known colours,
 * refused requests, pitch changes and the line on which each band row lands, and the last one
 * calls the chroma expansion directly at reduced sizes.
 */
#include <gmock/gmock.h>

#include "formatters/chroma_expansion.h"
#include "formatters/output_model.h"
#include "formatters/reference/portable_model.h"
#include "formatters/v210/v210_layout.h"

namespace quarn::output_model {
namespace {

using ::testing::ElementsAreArray;
using Samples = std::vector<int16_t>;

constexpr int kWidth = 112;  // Three 32 x 8 macroblocks and a right edge, at every V210 phase.
// A multiple of 16, so a column holds four macroblocks of 8 lines or two of 16 lines with nothing
// left over.
constexpr int kHeight = 32;
constexpr Format kYuyv = {Type::kUChar, Order::kYCbYCr};

// The writer takes bytes although the samples are 16 bits wide. The pointer holds only as long as
// the vector is not resized.
uint8_t* Raw(Samples& samples) { return reinterpret_cast<uint8_t*>(samples.data()); }

/// Random samples, with the chroma blocks row by row.
struct Macroblock {
    // Top left pixel in the whole frame, even when the picture stores separate fields or just one
    // field.
    int x, y;
    Chroma chroma;
    // Blocks of 64 samples, with 64 units to one 8-bit level, so 16320 is level 255. Luma starts
    // at 0; Cr and Cb start at 128 and 192 for 4:2:2, and at 256 and 384 otherwise.
    Samples samples;

    // Ordinary 4:1:1 macroblocks cover 32 x 8 pixels, and three of them fill 96 of the 112
    // columns. The 16 columns left over take macroblocks of 16 x 16 instead.
    bool RightEdge() const { return chroma == Chroma::k411 && x == kWidth - 16; }
    bool Ordinary() const { return chroma == Chroma::k411 && !RightEdge(); }

    // Reorders the chroma into the sequence that the non-baseline writer is given. Each 8 x 8
    // block splits into a left and a right half of eight groups of four samples, where rows from
    // the top alternate with rows from the bottom: 0, 7, 1, 6, 2, 5, 3, 4. 4:2:2 samples come back
    // unchanged.
    Samples Folded() const {
        Samples folded = samples;
        for (int i = 0; i < 128 && chroma != Chroma::k422; ++i) {
            const int slot = i < 64 ? 4 : 6;
            const int row = i / 8 % 8;
            // For example, the right half of row 5 goes to group 8 + 2 * (7 - 5) + 1 = 13, which
            // is samples 52 to 55 of the block.
            const int group = i % 8 / 4 * 8 + (row < 4 ? 2 * row : 2 * (7 - row) + 1);
            folded[64 * slot + 4 * group + i % 4] = samples[64 * slot + i % 64];
        }
        return folded;
    }

    // Gives the eight chroma samples that serve 16 pixels of one row. Rounding is 0 or 1 and is
    // added to the sum of two samples before the mean is cut to a whole level.
    Values ChromaRow(bool isCb, int row, int rounding) const {
        // 4:2:2 has a chroma row for each luma row, so the stored samples are copied as a range
        // and rounding plays no part. Row must stay below 8 here.
        if (chroma == Chroma::k422)
            return {&samples[(isCb ? 192 : 128) + 8 * row], &samples[(isCb ? 200 : 136) + 8 * row]};
        const int16_t* block = &samples[isCb ? 384 : 256];
        // Halves the sum and drops the fraction of a level in one shift, then returns to 64 units
        // per level. Samples 64 and 63 add up to 127, which gives 0 without rounding and 64 with
        // it.
        const auto mean = [&](int a, int b) { return (block[a] + block[b] + rounding) >> 7 << 6; };
        // For 4:2:0, the two source rows averaged for each of the 16 output rows, three characters
        // per entry. Both digits of a pair have the same parity, so the lines of the two fields
        // never mix. Cr row 2 is "02", the mean of rows 0 and 2, while Cb row 2 is still "00".
        const char* rowPairs = isCb ? "00 11 00 11 02 13 22 33 24 35 44 55 46 57 66 77"
                                    : "00 11 02 13 22 33 24 35 44 55 46 57 66 77 66 77";
        Values out;
        for (int i = 0; i < 8; ++i) {
            // A 4:1:1 row has four chroma samples for 16 pixels. Rows 0 to 7 use columns 0 to 3,
            // and rows 8 to 15 use columns 4 to 7 of the same block rows.
            const int column = row / 8 * 4 + i / 2;
            // The last column has no right neighbour and is repeated. In an ordinary macroblock
            // column 3 blends into column 4, which continues the same line, but at the right edge
            // column 4 belongs to a line eight rows lower.
            const bool last = column == 7 || (column == 3 && RightEdge());
            const int own = row % 8 * 8 + column;
            out.push_back(chroma == Chroma::k411
                              ? mean(own, own + (i % 2 != 0 && !last))
                              : mean((rowPairs[3 * row] - '0') * 8 + i, (rowPairs[3 * row + 1] - '0') * 8 + i));
        }
        return out;
    }

    // Rows 8 to 15 come from the third and fourth luma blocks. In an ordinary 4:1:1 macroblock
    // these are the right half of the same eight lines, so the caller has to place them 16 pixels
    // further right.
    Row RowOf(int row, int rounding) const {
        Row out = {{}, ChromaRow(true, row, rounding), ChromaRow(false, row, rounding)};
        for (int i = 0; i < 16; ++i) out.y.push_back(samples[(row / 8 * 2 + i / 8) * 64 + row % 8 * 8 + i % 8]);
        return out;
    }
};

std::vector<Macroblock> ShuffledMacroblocks(Chroma chroma) {
    std::vector<Macroblock> all;
    // The steps read the macroblock that the body has just pushed, so the list is never empty when
    // they run.
    for (int x = 0; x < kWidth; x += all.back().Ordinary() ? 32 : 16) {
        for (int y = 0; y < kHeight; y += all.back().Ordinary() || chroma == Chroma::k422 ? 8 : 16) {
            // The range reaches past both limits, so that after clamping a good share of the
            // samples sits exactly on 0 or 16320. The seed depends on the position and keeps runs
            // repeatable.
            all.push_back({x, y, chroma, RandomValues<int16_t>(kMacroblockSamples, -900, 17200, x * 100 + y)});
            for (int16_t& sample : all.back().samples) sample = std::clamp<int16_t>(sample, 0, 16320);
        }
    }
    // Neighbours share a V210 group of six pixels, as 16 is not a multiple of 6. Writing in a
    // mixed order shows whether a call disturbs pixels that an earlier one wrote on either side.
    std::shuffle(all.begin(), all.end(), std::mt19937(1));
    return all;
}

// Models 16 pixels of one row in the given format. The baseline writer is held to the portable
// model, except for V210, which has a single model for both variants.
Values Components(const Format& format, const Row& samples, bool baseline) {
    if (baseline && format.type != Type::kV210) return portable::MacroblockComponents(format, samples);
    if (!format.IsRgb()) {
        // The matrix change works on 10-bit values, so four bits are dropped before it and put
        // back as zeros afterwards.
        const Row converted =
            ConvertedTo709(samples.Mapped([](int s) { return s >> 4; }), 10).Mapped([](int s) { return s << 4; });
        // On the 16-bit scale these limits keep the upper byte between 1 and 254, so codes 0 and
        // 255 do not occur. Float and V210 skip this clamp.
        const bool limited = format.type != Type::kFloat && format.type != Type::kV210;
        return YCbCrComponents(format, (format.rec709 ? converted : samples).Mapped([&](int s) {
            return limited ? std::clamp(4 * s, 256, 65279) : 4 * s;
        }));
    }
    Values out;
    for (int x = 0; x < 16; ++x) {
        // Gives twice the signed chroma on the 16-bit scale: an even pixel counts its own sample
        // twice, an odd one adds the next sample, and pixel 15 repeats the last. Neutral chroma of
        // 8192 gives 4 * 16384 - 65536 = 0.
        const auto sum = [&](const Values& c) { return 4 * (c[x / 2] + c[std::min((x + 1) / 2, 7)]) - 65536; };
        std::array<int, 3> rgb = RgbOf(format.rec709, 4 * samples.y[x], sum(samples.cb), sum(samples.cr), 65535);
        if (format.type == Type::kShort) {
            // Stretches a scale of 256 units per level to 257, so that level 255 reaches 65535.
            // Level 235 goes from 60160 to 60160 + 235 = 60395, which is 235 * 257.
            for (int& level : rgb) level = std::min(65535, level + (level >> 8));
        }
        AppendRgb(out, format, rgb);
    }
    return out;
}

/// Calls the writer as the frame codec does.
void Write(CDCTOutputFormatter& writer, const Format& format, const Macroblock& mb, Samples samples,
           HostPicture& picture, int line) {
    OutPutFormattingStruct request;
    request.specialMB = mb.RightEdge();
    request.ordinary411MB = mb.Ordinary();
    // At the right edge the phase is that of the position 16 pixels to the left, although the
    // address below is still that of mb.x.
    request.v210Phase = v210::PositionOf(mb.RightEdge() ? mb.x - 16 : mb.x).phase;
    request.pEightBitPlane =
        picture.Line(line) + (format.type == Type::kV210 ? v210::PositionOf(mb.x).byteOffset
                                                         : PackedRowBytes(format.type, format.order, mb.x));
    request.pTwoBitPlane = picture.TwoBitLine(line) + mb.x / 2;
    // One call can carry several macroblocks; their number follows from the length of the samples
    // alone.
    const unsigned count = samples.size() / kMacroblockSamples;
    EXPECT_EQ(writer.ExtractInterleavedDataFromMBData(Raw(samples), request.pEightBitPlane, 0, count, &request), 0);
}

// Writes a whole picture in shuffled order and compares it with the model, including the bytes
// that neither side should have touched.
void CheckPicture(const Format& format, Chroma chroma, FieldOrder fieldOrder, bool baseline) {
    SCOPED_TRACE(format.Name() + " chroma " + std::to_string(static_cast<int>(chroma)) + " fields " +
                 std::to_string(static_cast<int>(fieldOrder)));
    constexpr int kGap = 21;
    const FieldStorage storage = StorageOf(fieldOrder);
    const auto newPicture = [&] {
        if (HoldsSeparateFields(storage)) return HostPicture(format, kWidth, kHeight, kHeight / 2, kGap);
        return HostPicture(format, kWidth, HoldsOneField(storage) ? kHeight / 2 : kHeight);
    };
    HostPicture written = newPicture();
    HostPicture expected = newPicture();
    FormatterInfo_t info = InfoFor(format, chroma, kWidth, kHeight);
    info.fieldOrder = fieldOrder;
    info.decodeRowBytes = written.Pitch();
    info.interFieldGap = kGap;
    const auto writer = NewWriter(format.type, info, baseline);

    for (const Macroblock& mb : ShuffledMacroblocks(chroma)) {
        // The baseline writer gets plain chroma and is modelled without rounding, the other gets
        // folded chroma and is modelled with rounding 1. These choices must change together with
        // the ones in the Put call below.
        Write(*writer, format, mb, baseline ? mb.samples : mb.Folded(), written,
              storage == FieldStorage::kFrame ? mb.y : mb.y / 2);
        for (int row = 0; row < (chroma == Chroma::k422 ? 8 : 16); ++row) {
            const int line = StoredLine(storage, mb.y + (mb.Ordinary() ? row % 8 : row), kHeight);
            const int x = mb.x + (mb.Ordinary() ? row / 8 * 16 : 0);
            // A negative line belongs to the field that this storage does not keep, so the row is
            // not expected anywhere.
            if (line >= 0)
                expected.Put(line, x * (format.IsRgb() ? 4 : 2),
                             Components(format, mb.RowOf(row, baseline ? 0 : 1), baseline));
        }
    }
    EXPECT_TRUE(written.Equals(expected));
}

TEST(MacroblockWrite, EveryFormatMatchesTheModel) {
    using enum DF_BufferFieldOrder_t;
    for (const Format& format : AllFormats()) {
        for (const Chroma chroma : {Chroma::k411, Chroma::k420, Chroma::k422}) {
            for (const FieldOrder order :
                 {kProgressive, kSeparateUpperFirst, kSeparateLowerFirst, kUpperOnly, kLowerOnly}) {
                // BT.709 formats run with progressive storage alone, which keeps the number of
                // combinations down.
                if (format.rec709 && order != kProgressive) continue;
                CheckPicture(format, chroma, order, false);
                CheckPicture(format, chroma, order, true);
            }
        }
    }
}

TEST(MacroblockWrite, OneCallOfSeveralEqualsSeveralCalls) {
    for (const Format& format : AllFormats()) {
        for (const Chroma chroma : {Chroma::k411, Chroma::k420, Chroma::k422}) {
            SCOPED_TRACE(format.Name());
            HostPicture together(format, kWidth, 16);
            HostPicture apart(format, kWidth, 16);
            FormatterInfo_t info = InfoFor(format, chroma, kWidth, 16);
            info.decodeRowBytes = apart.Pitch();
            const auto writer = NewWriter(format.type, info);
            Samples all;
            for (int k = 0; k < 3; ++k) {
                // The last 4:1:1 macroblock starts at 64 and ends at 96, so none of the three
                // counts as a right edge one. Plain chroma will do, since both pictures get the
                // same samples and no model is involved.
                const Macroblock mb = {k * (chroma == Chroma::k411 ? 32 : 16), 0, chroma,
                                       RandomValues<int16_t>(kMacroblockSamples, 0, 16320, k)};
                Write(*writer, format, mb, mb.samples, apart, 0);
                all.insert(all.end(), mb.samples.begin(), mb.samples.end());
            }
            // The macroblock given here supplies only the position and the chroma type; the
            // samples of all three come from the joined vector.
            Write(*writer, format, {0, 0, chroma, {}}, all, together, 0);
            EXPECT_TRUE(together.Equals(apart));
        }
    }
}

/// The first components that a flat macroblock gives.
template <class Component>
std::vector<Component> Flat(const Format& format, int y, int cb, int cr) {
    Samples samples(kMacroblockSamples, y);
    std::fill_n(&samples[128], 64, cr);
    std::fill_n(&samples[192], 64, cb);
    // Room for four components per pixel, as RGB needs; YCbCr formats fill half of it.
    std::vector<Component> pixels(16 * 8 * 4);
    OutPutFormattingStruct request;
    NewWriter(format.type, InfoFor(format, Chroma::k422, 16, 8))
        ->ExtractInterleavedDataFromMBData(Raw(samples), reinterpret_cast<uint8_t*>(pixels.data()), 0, 1, &request);
    pixels.resize(4);
    return pixels;
}

TEST(MacroblockWrite, KnownColours) {
    // Levels are rounded: 8159 / 64 is 127.48 and gives 127, while 8160 / 64 is 127.5 and gives
    // 128. The negative Cr is raised to 1.
    EXPECT_THAT(Flat<uint8_t>(kYuyv, 8159, 8160, -5), ElementsAreArray({127, 128, 127, 1}));
    // Studio range red in BT.601 terms. The conversion to BT.709 lowers luma to 62 and raises Cb
    // to 102, while Cr stays at 240.
    EXPECT_THAT(Flat<uint8_t>({Type::kUChar, Order::kYCbYCr, true}, 81 * 64, 90 * 64, 240 * 64),
                ElementsAreArray({62, 102, 62, 240}));
    // In 2.14 fixed point 16384 stands for 1. Chroma 16 becomes -112 / 224 = -0.5, and chroma 255
    // becomes 127 / 224, or 9289.
    EXPECT_THAT(Flat<int16_t>({Type::kUShort2_14, Order::kYCbYCr}, 235 * 64, 16 * 64, 255 * 64),
                ElementsAreArray({16384, -8192, 16384, 9289}));
    EXPECT_THAT(Flat<float>({Type::kFloat, Order::kCbYCrY}, 235 * 64, 128 * 64, 16 * 64),
                ::testing::Pointwise(::testing::FloatNear(1e-6F), {0.F, 1.F, -0.5F, 1.F}));
    EXPECT_THAT(Flat<uint8_t>({Type::kUChar, Order::kBgra}, 8192, 8192, 12800), ElementsAreArray({128, 78, 227, 255}));
    EXPECT_THAT(Flat<uint8_t>({Type::kUChar, Order::kArgb, true}, 8192, 8192, 12800),
                ElementsAreArray({255, 239, 95, 128}));
    // Ten-bit levels drop their fraction: red is about 226.69 * 4 = 906.76 and gives 906. Alpha
    // has all sixteen bits set, including the six below the level.
    EXPECT_THAT(Flat<uint16_t>({Type::kUShort10_6, Order::kArgb}, 8192, 8192, 12800),
                ElementsAreArray({0xFFFF, 906 * 64, 310 * 64, 512 * 64}));
    // Luma 16 maps to 0 and 235 to 16384, so level 128 is about 8379. The half level of chroma
    // then moves red and blue up and green down.
    EXPECT_THAT(Flat<int16_t>({Type::kUShort2_14, Order::kArgb}, 8192, 8224, 8224),
                ElementsAreArray({16384, 8430, 8340, 8444}));
    EXPECT_THAT(Flat<uint16_t>({Type::kShort, Order::kBgra}, 235 * 64, 8192, 8192),
                ElementsAreArray({235 * 257, 235 * 257, 235 * 257, 0xFFFF}));
}

TEST(MacroblockWrite, RgbIsWithinALevelOfTheStudioRangeFormula) {
    const Values levels = RandomValues<int>(900, 16, 240, 5);
    for (size_t i = 0; i < levels.size(); i += 3) {
        // The index advances by 3, so its parity alternates and both matrices are used in turn.
        const bool rec709 = i % 2 != 0;
        const double kr = rec709 ? 0.2126 : 0.299;
        const double kb = rec709 ? 0.0722 : 0.114;
        const double y = levels[i];
        const double b = y + 2 * (1 - kb) * (levels[i + 1] - 128) * 219 / 224;
        const double r = y + 2 * (1 - kr) * (levels[i + 2] - 128) * 219 / 224;
        // Same order as the stored bytes: blue, green, red. Green follows from solving the luma
        // equation.
        const std::array exact = {b, (y - kr * r - kb * b) / (1 - kr - kb), r};
        const auto bgra =
            Flat<uint8_t>({Type::kUChar, Order::kBgra, rec709}, levels[i] * 64, levels[i + 1] * 64, levels[i + 2] * 64);
        // Half a level is allowed for rounding and 0.02 for the writer's own arithmetic.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(bgra[c], std::clamp(exact[c], 0., 255.), 0.52);
    }
}

TEST(MacroblockWrite, RefusesOrLeavesAloneWhatItCannotWrite) {
    for (const Format& format : AllFormats()) {
        SCOPED_TRACE(format.Name());
        FormatterInfo_t info = InfoFor(format, Chroma::k420, 16, 16);
        // Taken straight from the factory, because the first call below has to arrive before any
        // parameters are set.
        const auto writer =
            Factory().NewCDCTOutputFormatter(format.type, info.resolution, _zefBool::kFalse, info.colorSpace);
        Samples samples(kMacroblockSamples);
        GuardedBuffer pixels(4096);
        OutPutFormattingStruct request;
        request.pEightBitPlane = request.pTwoBitPlane = pixels.data();
        const auto write = [&](uint8_t* from, uint8_t* to, unsigned count) {
            return writer->ExtractInterleavedDataFromMBData(from, to, 0, count, &request);
        };
        // Both pointers are null as well, so this also fixes the order of the checks: missing
        // parameters are reported first.
        EXPECT_EQ(write(nullptr, nullptr, 1), kFormatterNotReady);
        writer->OutputDataFormatSetParameters(&info);
        EXPECT_EQ(write(nullptr, pixels.data(), 1), kFormatterNullPointer);
        EXPECT_EQ(write(Raw(samples), nullptr, 1), kFormatterNullPointer);
        EXPECT_EQ(write(Raw(samples), pixels.data(), 0), kFormatterOk);
        EXPECT_EQ(writer->ExtractPlanarDataFromMBData(Raw(samples), pixels.data(), 0, 1, &request), kFormatterOk);

        // Reduced sizes are written for 8-bit YCbCr only. Other formats report success and leave
        // the pixels alone.
        if (format.type != Type::kUChar || format.IsRgb()) {
            info.resolution = DF_Resolution_t::kHalf;
            writer->OutputDataFormatSetParameters(&info);
            EXPECT_EQ(write(Raw(samples), pixels.data(), 1), kFormatterOk);
        }
        if (format.type != Type::kV210) {
            // Back to full size, so that the component order is the only reason left for not
            // writing.
            info.resolution = DF_Resolution_t::kFull;
            info.componentOrder = Order::kRgb;
            writer->OutputDataFormatSetParameters(&info);
            EXPECT_EQ(write(Raw(samples), pixels.data(), 1), kFormatterOk);
        }
        EXPECT_TRUE(GuardedBuffer::Untouched(pixels.Span()));
    }
}

/// Where the rows of a macroblock land: for each line, the index of the first sample of each of its band rows.
std::string Layout(CDCTOutputFormatter& writer, OutPutFormattingStruct request) {
    constexpr int kPitch = 64;
    Samples samples(kMacroblockSamples);
    // Starting at level 1 makes a written luma byte differ from the zero background; subtracting 1
    // later gives back the sample index.
    for (int i = 0; i < 256; ++i) samples[i] = (i + 1) * 64;
    std::vector<uint8_t> pixels(16 * kPitch);
    writer.SetRowBytes(kPitch);
    writer.ExtractInterleavedDataFromMBData(Raw(samples), pixels.data(), 0, 1, &request);

    // A band is 16 pixels of two bytes at full size, 8 pixels at half size and 4 at quarter size.
    const int bandBytes = 32 >> ReductionShift(writer.Info().resolution);
    std::string layout;
    for (int line = 0; line < 16; ++line) {
        const uint8_t* row = &pixels[line * kPitch];
        layout += row[0] != 0 ? std::to_string(row[0] - 1) : "-";
        if (row[bandBytes] != 0) layout.append("|").append(std::to_string(row[bandBytes] - 1));
        layout += " ";
        // Both luma blocks give half of a band row.
        EXPECT_EQ(row[bandBytes / 2], row[0] != 0 ? row[0] + 64 : 0);
        // Chroma samples of 0 are stored as 1, so a written band holds no zero byte. A band must
        // therefore be either complete or untouched.
        EXPECT_EQ(std::count(row, row + kPitch, 0) % bandBytes, 0);
    }
    // Drops the unwritten lines at the end. If nothing was written the search gives npos, and npos
    // + 1 wraps to 0, which yields an empty string.
    return layout.substr(0, layout.find_last_not_of("- ") + 1);
}

TEST(MacroblockWrite, TrimFieldSwitchAndReducedSizesPlaceTheirRows) {
    enum Flags { kWide = 1, kSwitch = 2, kOneBand = 4, kLineByLine = 8, kHalf = 16, kQuarter = 32 };
    struct Case {
        int fieldOrder, flags, trim;
        const char* layout;
    };
    // Trim counts back from the 16 rows of two bands, so 3 leaves 13 rows and cuts nothing from a
    // single band of 8. With a switch and a wide macroblock the left band counts first: trim 5
    // keeps its 8 rows and 3 on the right.
    const Case cases[] = {
        {1, 0, 3, "0 8 16 24 32 40 48 56 128 136 144 152 160"},
        {1, 0, 12, "0 8 16 24"},
        {1, 0, 40, ""},
        {1, kOneBand, 3, "0 8 16 24 32 40 48 56"},
        {1, kOneBand | kLineByLine, 0, "0 - 8 - 16 - 24 - 32 - 40 - 48 - 56"},
        {8, kLineByLine, 12, "0 8 16 24"},
        {3, kOneBand, 0, "0 16 32 48 - - - - 8 24 40 56"},
        {1, kSwitch, 0, "0 128 8 136 16 144 24 152 32 160 40 168 48 176 56 184"},
        {1, kSwitch | kWide, 0, "0|32 128|160 8|40 136|168 16|48 144|176 24|56 152|184"},
        {1, kSwitch | kWide, 5, "0|32 128|160 8|40 136 16 144 24 152"},
        {8, kSwitch, 0, "128 136 144 152 160 168 176 184 0 8 16 24 32 40 48 56"},
        {16, kSwitch, 0, "0 8 16 24 32 40 48 56"},
        {32, kSwitch, 0, "128 136 144 152 160 168 176 184"},
        {32, kHalf, 0, "0 4 8 12 128 132 136 140"},
        {4, kHalf | kWide, 0, "0|128 4|132 8|136 12|140"},
        {16, kHalf, 1, "0 4 8 12"},
        {16, kHalf | kLineByLine, 1, "0 16 4 20 8 24 12 28 128 144 132 148"},
        {32, kHalf | kSwitch | kWide, 0, "128|136 144|152 132|140 148|156"},
        {16, kQuarter, 0, "0 2 128 130"},
        {16, kQuarter | kOneBand, 0, "0 2"},
        {16, kQuarter | kLineByLine, 1, "0 8 2 10 128 136"},
        {16, kQuarter | kSwitch, 0, "0 2 8 10"},
        {16, kQuarter | kSwitch | kWide, 0, "0|8 2|10"},
    };
    // One writer serves all cases, so state left over from an earlier case would show up as a
    // wrong layout.
    const auto writer = NewWriter(Type::kUChar, InfoFor(kYuyv, Chroma::k422, 32, 16));
    for (const Case& c : cases) {
        FormatterInfo_t info = InfoFor(kYuyv, Chroma::k422, 32, 16);
        info.fieldOrder = static_cast<FieldOrder>(c.fieldOrder);
        info.layout = c.flags & kOneBand ? MacroblockLayout::k50Mbps : MacroblockLayout::k25Mbps;
        info.separateFields = !(c.flags & kLineByLine);
        info.resolution = static_cast<DF_Resolution_t>(c.flags & kHalf ? 2 : c.flags & kQuarter ? 4 : 1);
        info.partialRows = c.trim;
        writer->OutputDataFormatSetParameters(&info);
        const OutPutFormattingStruct request = {.trimPartialMB = c.trim != 0,
                                                .fieldSwitch = (c.flags & kSwitch) != 0,
                                                .ordinary411MB = (c.flags & kWide) != 0};
        EXPECT_EQ(Layout(*writer, request), c.layout) << "case " << &c - cases;
    }
}

TEST(MacroblockWrite, FollowsANewPitchAndGap) {
    FormatterInfo_t info = InfoFor(kYuyv, Chroma::k422, 16, 8);
    info.fieldOrder = FieldOrder::kSeparateUpperFirst;
    const auto writer = NewWriter(Type::kUChar, info);
    const auto bytesSpanned = [&] {
        Samples samples(kMacroblockSamples);
        // Zero samples are stored as 1, so the last non-zero byte marks the end of what was
        // written.
        std::string pixels(1000, '\0');
        OutPutFormattingStruct request;
        writer->ExtractInterleavedDataFromMBData(Raw(samples), reinterpret_cast<uint8_t*>(pixels.data()), 0, 1,
                                                 &request);
        return pixels.find_last_not_of('\0') + 1;
    };
    EXPECT_EQ(bytesSpanned(), 8 * 32);
    writer->SetRowBytes(50);
    EXPECT_EQ(bytesSpanned(), 7 * 50 + 32);
    writer->SetInterFieldGap(9);
    // The gap comes once, between the two fields of four lines, and adds 9 bytes to the span.
    EXPECT_EQ(bytesSpanned(), 7 * 50 + 32 + 9);
}

TEST(ChromaExpansion, ReducedSizes) {
    using enum DF_Resolution_t;
    struct Case {
        bool folded;
        Chroma chroma;
        DF_Resolution_t resolution;
        Values cr, cb;  ///< The first level of each row, in the upper band and then in the lower one.
    };
    // Sample i of the Cr block is the level 3 i / 2; the next three slots begin at 100, 150 and 200.
    const Case cases[] = {
        {true, Chroma::k420, kHalf, {0, 3, 6, 9, 12, 15, 18, 18}, {100, 100, 103, 106, 109, 112, 115, 118}},
        {true, Chroma::k420, kQuarter, {0, 3, 100, 103}, {152, 153, 202, 202}},
        {true, Chroma::k411, kHalf, {0, 6, 12, 18, 100, 106, 112, 118}, {150, 156, 162, 168, 200, 206, 212, 218}},
        {false, Chroma::k420, kHalf, {0, 3, 6, 9, 12, 15, 18, 18}, {150, 150, 153, 156, 159, 162, 165, 168}},
        {false, Chroma::k420, kQuarter, {0, 3, 6, 9}, {150, 151, 154, 157}},
        {false, Chroma::k411, kHalf, {0, 12, 24, 36, 6, 18, 30, 42}, {150, 162, 174, 186, 156, 168, 180, 192}},
        {false, Chroma::k411, kQuarter, {0, 6, 3, 9}, {150, 156, 153, 159}},
    };
    for (const Case& c : cases) {
        FormatterInfo_t info = InfoFor(kYuyv, c.chroma, 16, 16);
        info.resolution = c.resolution;
        Formatter formatter;
        formatter.SetParameters(&info);
        Samples samples(kMacroblockSamples);
        // Whole levels of 64 units, so the division further down gives them back exactly.
        for (int i = 0; i < 256; ++i) samples[256 + i] = ((i < 64 ? 0 : 50 + i / 64 * 50) + i % 64 * 3 / 2) * 64;
        (c.folded ? output::ExpandFoldedChroma : output::ExpandPlainChroma)(formatter, samples.data(), {});

        // Rows are packed at the reduced width, and the lower band starts one full slot of 64
        // samples after the upper one.
        const int size = 8 >> ReductionShift(c.resolution);
        const auto firstLevels = [&](int slot) {
            Values levels;
            for (int row = 0; row < 2 * size; ++row)
                levels.push_back(samples[(slot + row / size) * 64 + row % size * size] / 64);
            return levels;
        };
        EXPECT_EQ(firstLevels(4), c.cr) << "case " << &c - cases;
        EXPECT_EQ(firstLevels(6), c.cb) << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace quarn::output_model
