/*
 * Drives the codec through its public calls and compares whole frames and pictures with those of a
 * freshly made codec. The process-wide set-up must run before a codec can be created or used.
 * After that a codec takes its formats, pitches and switches, and then encodes or decodes. Many
 * tests reuse one codec after other work, so that state left over from an earlier frame or a
 * refused call shows up as a difference. Guarded buffers reveal writes outside the picture or
 * after an error.
 */
#include "support/frame_codec.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "dv/format/dif_layout.h"
#include "dv/format/shuffle.h"
#include "support/frame_lengths.h"
#include "support/peer.h"

namespace quarn {
namespace {

using Order = DF_BufferFieldOrder_t;
using Type = DF_ComponentType_t;

// Starts from kUyvy and changes only what is asked for. The rgb flag switches colour space and
// component order together, so that the two stay consistent.
UncompInfo_t Pixels(Type type, bool rgb, Order order = kUyvy.fieldOrder, DF_Resolution_t size = kUyvy.resolution) {
    return {.colorSpace = rgb ? DF_ColorSpace_t::kRgb : kUyvy.colorSpace,
            .componentOrder = rgb ? DF_ColorComponentOrder_t::kBgra : kUyvy.componentOrder,
            .resolution = size,
            .componentType = type,
            .fieldOrder = order};
}

// The reference that other tests compare with. It comes from a new codec on each call, so it
// carries no state from earlier frames.
ByteVector BusyFrame(const DVFormat& format) { return FrameCodec(format).Encode(BusyPicture(format.Height())); }

// Gives a codec that has had no SetInputOutputDataTypes call, so it knows neither line standard
// nor rate. The process-wide set-up comes first because the factory returns null without it. The
// caller owns the result.
std::unique_ptr<QuarnDVCodec> NeverGivenFormats() {
    EXPECT_EQ(QuarnDVCodec::InitializeCodec(), 0);
    return std::unique_ptr<QuarnDVCodec>(static_cast<QuarnDVCodec*>(NewIQuarnCodecInterface(nullptr, nullptr)));
}

void FilterChroma(FrameCodec& codec, bool on) {
    EXPECT_EQ(codec->SetCustomCodecParameter(CodecParameterCode::kChromaFilterDVDecode, on), 0);
}

TEST(FrameCodec, LivesBetweenSetUpAndCleanUp) {
    // Cleaning up first makes the next two checks independent of whichever tests ran earlier in
    // this process.
    QuarnDVCodec::FinalCleanup();
    EXPECT_EQ(NewIQuarnCodecInterface(nullptr, nullptr), nullptr);
    EXPECT_FALSE(QuarnDVCodec().CheckDVStatus());

    FrameCodec codec(k525_411);
    ByteVector frame = BusyFrame(k525_411);
    GuardedBuffer picture(codec.PictureBytes());
    // The set-up belongs to the process and not to one codec. An existing codec refuses work after
    // this call, yet decodes again once the set-up is repeated, without being given its formats a
    // second time.
    QuarnDVCodec::FinalCleanup();
    EXPECT_EQ(codec->EncodeFrame(frame.data(), picture.data(), 0, 0, nullptr), kDVNotInitialized);
    EXPECT_EQ(codec->DecodeFrame(frame.data(), picture.data(), 0, 0), kDVNotInitialized);

    ASSERT_EQ(QuarnDVCodec::InitializeCodec(), 0);
    EXPECT_EQ(codec->DecodeFrame(frame.data(), picture.data(), 0, 0), 0);
}

TEST(FrameCodec, KeepsItsSwitchesAndRefusesWhatItDoesNotDo) {
    FrameCodec codec(k525_411);
    // Pairs each switch with the error code it gives for a value other than 0 or 1.
    const std::pair<CodecParameterCode, int> switches[] = {{CodecParameterCode::kChromaFilterDVDecode, -12},
                                                           {CodecParameterCode::kTentFilter, -20}};
    unsigned value = 7;
    for (const auto& [code, refusal] : switches) {
        EXPECT_EQ(codec->SetCustomCodecParameter(code, 1), 0);
        // The refused 2 must not disturb the 1 set just before, which the read below confirms.
        EXPECT_EQ(codec->SetCustomCodecParameter(code, 2), refusal);
        EXPECT_EQ(codec->GetLastError(), refusal);
        EXPECT_EQ(codec->GetCustomCodecParameter(code, value), 0);
        // Puts 7 back after each read, so that the next read has to write the 1 itself, and so
        // that the calls after the loop can be shown to leave the variable alone.
        EXPECT_EQ(std::exchange(value, 7), 1);
    }
    EXPECT_EQ(codec->SetCustomCodecParameter(CodecParameterCode{7}, 0), -21);
    EXPECT_EQ(codec->GetCustomCodecParameter(CodecParameterCode{7}, value), -21);
    codec->GetCodecVersion(&value, &value);
    EXPECT_EQ(value, 7);
    EXPECT_THAT(
        (std::array{codec->SetNumThreadsForEncode(4), codec->SetNumThreadsForDecode(4), codec->GetNumThreadsForEncode(),
                    codec->GetNumThreadsForDecode(), codec->VerifyCompressedFrame(0, nullptr)}),
        testing::Each(-11));
    EXPECT_EQ(codec->InsertMetaData(nullptr, nullptr, 0, 0, nullptr), 3);
    EXPECT_EQ(codec->ExtractMetaData(nullptr, nullptr), 3);
}

TEST(FrameCodec, ErrorTextsAreBoundedAndTerminated) {
    // The size counts the terminator: a size of 3 leaves room for "DV" and the closing zero. An
    // unlisted code, whether positive or the lowest integer, gets the unspecified text.
    const std::tuple<int, unsigned, std::string> cases[] = {
        {-13, 100, "DV Error: Invalid DV Video Header"}, {-31, 4096, "DV Error: Invalid DCTMode"}, {0, 3, "DV"},
        {INT32_MIN, 100, "DV Error: Unspecified Error"}, {1, 100, "DV Error: Unspecified Error"},
    };
    FrameCodec codec(k525_411);
    for (const auto& [code, size, text] : cases) {
        // Holds just the expected text and its terminator. With a claimed size of 4096, an
        // implementation that padded the rest of the buffer would run into the guards.
        GuardedBuffer buffer(text.size() + 1);
        codec->GetErrorString(code, buffer.data(), size);
        EXPECT_EQ(reinterpret_cast<const char*>(buffer.data()), text);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
    codec->GetErrorString(-1, nullptr, 0);
}

TEST(FrameCodec, RefusesABadPictureBeforeWritingAnything) {
    FrameCodec codec(k525_411);
    GuardedBuffer picture(codec.PictureBytes());
    GuardedBuffer frame(k525_411.FrameBytes());
    const auto encode = [&](FrameCodec& by, uint8_t* pixels) {
        return by->EncodeFrame(frame.data(), pixels, 0, 0, nullptr);
    };
    // Eight bytes past the start breaks the alignment that the encoder asks of its input.
    EXPECT_EQ(encode(codec, picture.data() + 8), kDVInputUnaligned);
    EXPECT_EQ(encode(codec, nullptr), kDVAllocationFailed);
    codec->SetRowBytesForEncode(1439);
    codec->SetRowBytesForEncode(-4);
    EXPECT_EQ(encode(codec, picture.data()), kDVInvalidRowBytes);
    EXPECT_TRUE(GuardedBuffer::Untouched(frame.Span()));

    ByteVector good = BusyFrame(k525_411);
    // One byte short of the 1440 that 720 pixels take at two bytes each. The decoder must notice
    // before it writes the first line, so the picture still holds its fill value.
    codec->SetRowBytesForDecode(1439);
    EXPECT_EQ(codec->DecodeFrame(good.data(), picture.data(), 0, 0), kDVInvalidRowBytes);
    EXPECT_TRUE(GuardedBuffer::Untouched(picture.Span()));
}

TEST(FrameCodec, ReadsNoFurtherThanItsCallerVouchedFor) {
    const DVFormat formats[] = {k525_411, k525_422};
    const ByteVector frames[] = {BusyFrame(formats[0]), BusyFrame(formats[1])};
    const ByteVector pictures[] = {FrameCodec(formats[0]).Decode(frames[0]), FrameCodec(formats[1]).Decode(frames[1])};
    std::optional<FrameCodec> codec;
    // The flag picks the format by index, false for 4:1:1 and true for 4:2:2. Emplacing builds a
    // new codec, so no error or setting survives from the codec it replaces.
    RunFrameLengthCases(
        frames, pictures, [&](bool fiftyMbps) { codec.emplace(formats[fiftyMbps]); },
        [&](uint8_t* frame, unsigned length, std::span<uint8_t> picture) {
            const int result = (*codec)->DecodeFrame(frame, picture.data(), length, 0);
            EXPECT_EQ((*codec)->GetLastError(), result);
            return result;
        });
}

TEST(FrameCodec, AFrameOfAnotherFormatDecodesAsIfNegotiated) {
    // The codec is set up for 4:2:0 but meets 4:2:2 first, then 4:1:1, then its own format, and
    // goes round twice, with the chroma filter on and then off. Each picture must match that of a
    // codec set up for that frame's format, so neither the negotiated format nor the previous
    // frame may leak into the result.
    const DVFormat formats[] = {k625_422, k625_411, k625_420};
    const ByteVector frames[] = {BusyFrame(formats[0]), BusyFrame(formats[1]), BusyFrame(formats[2])};
    for (const UncompInfo_t& pixels : {kUyvy, Pixels(Type::kUChar, true)}) {
        FrameCodec codec(k625_420, pixels);
        for (const bool filter : {true, false}) {
            for (int i = 0; i < 3; ++i) {
                FrameCodec fresh(formats[i], pixels);
                FilterChroma(codec, filter);
                FilterChroma(fresh, filter);
                EXPECT_TRUE(codec.Decode(frames[i]) == fresh.Decode(frames[i])) << formats[i] << " filter " << filter;
            }
        }
    }
}

TEST(FrameCodec, TheSamePictureAlwaysGivesTheSameFrame) {
    const ByteVector picture = BusyPicture(576);
    FrameCodec codec(k625_420);
    // Noise and then a 50 Mb/s frame leave other contents in whatever the codec keeps between
    // calls. The encode below must still match one from a new codec.
    codec.Encode(RandomValues<uint8_t>(picture.size(), 0, 255, 2));
    codec.Decode(BusyFrame(k625_422));
    EXPECT_TRUE(codec.Encode(picture) == BusyFrame(k625_420));
}

TEST(FrameCodec, ChangesItsStandardAndRateBetweenFrames) {
    FrameCodec codec(k625_420);
    codec.Encode(BusyPicture(576));
    codec->SetVideoStandard(k525_422.standard);
    // A value of 3 is refused here and for the bit rate below, and the good value set just before
    // stays in force, as both getters show.
    codec->SetVideoStandard(DV_VideoStandard{3});
    codec->SetEncodeBitRate(k525_422.rate);
    codec->SetEncodeBitRate(DV_Bitrate{3});
    EXPECT_EQ(codec->GetLastError(), kDVInvalidBitRate);
    EXPECT_EQ(codec->GetVideoStandard(), k525_422.standard);
    EXPECT_EQ(codec->GetEncodeBitRate(), k525_422.rate);
    // The change from 576 to 480 lines and to 50 Mb/s takes effect through the two setters alone,
    // without another SetInputOutputDataTypes call.
    EXPECT_TRUE(codec.Encode(BusyPicture(480)) == BusyFrame(k525_422));
}

/// A compressed record that may name no line standard of DV, or a format code that the codec does not know.
CompInfo_t Record(DF_SignalStandard_t signal, uint32_t code) {
    CompInfo_t record;
    record.signalStandard = signal;
    record.vcID = code;
    return record;
}

constexpr DF_SignalStandard_t k525 = DF_SignalStandard_t::k525;
constexpr DF_SignalStandard_t k625 = DF_SignalStandard_t::k625;
constexpr DF_SignalStandard_t kNoLines = DF_SignalStandard_t::k1080Progressive;
constexpr uint32_t kUnknownCode = 999;

// Nothing can tell a caller how large a frame such a codec would write, so it writes none. Each frame and room lies in
// a heap block of exactly its size, so that a sanitizer sees a write or read past it.
TEST(FrameCodec, MakesNoFrameOfAFormatItWasNeverTold) {
    const ByteVector honest = BusyFrame(k525_411);
    const ByteVector decoded = FrameCodec(k525_411).Decode(honest);
    const struct {
        const char* record;
        CompInfo_t format;
        int encoded;
        int decoded;  ///< The honest 525-line frame, with its length.
    } cases[] = {
        {"an unknown format code at 525 lines", Record(k525, kUnknownCode), kDVInvalidBitRate, kDVSuccess},
        // The codec's standard makes the frame one of 625 lines, which is longer than its caller vouches for.
        {"an unknown format code at 625 lines", Record(k625, kUnknownCode), kDVInvalidBitRate, kDVInvalidHeader},
        {"DV25 4:1:1 with no line standard", Record(kNoLines, kVcDV25_411), kDVInvalidVideoStandard,
         kDVInvalidVideoStandard},
        {"DV50 with no line standard", Record(kNoLines, kVcDV50), kDVInvalidVideoStandard, kDVInvalidVideoStandard},
        {"neither", Record(kNoLines, kUnknownCode), kDVInvalidVideoStandard, kDVInvalidVideoStandard},
    };
    // The taller of the two picture sizes, so that an encoder wrongly assuming 625 lines would
    // still read inside the buffer and fail on the checks below.
    const ByteVector source = BusyPicture(kPictureHeight625);
    for (const auto& [record, format, encoded, decodeResult] : cases) {
        SCOPED_TRACE(record);
        auto codec = NeverGivenFormats();
        // An incomplete record is accepted at this point. What is absent is only reported when a
        // frame is asked for.
        ASSERT_EQ(codec->SetInputOutputDataTypes(&kUyvy, &format, CodecOperation_t::kEncode), 0);

        GuardedBuffer picture(source.size());
        std::ranges::copy(source, picture.data());
        // The null frame is reported ahead of the unknown format, so this gives the allocation
        // error in all five cases.
        EXPECT_EQ(codec->EncodeFrame(nullptr, picture.data(), 0, 0, nullptr), kDVAllocationFailed) << "named first";
        for (const size_t bytes : {k525_411.FrameBytes(), k525_422.FrameBytes()}) {
            ByteVector room(bytes, GuardedBuffer::kGuard);
            EXPECT_EQ(codec->EncodeFrame(room.data(), picture.data(), 0, 0, nullptr), encoded) << bytes;
            EXPECT_EQ(codec->GetLastError(), encoded);
            EXPECT_TRUE(GuardedBuffer::Untouched(room));
        }
        // The source has to be compared too, because an encode at 4:1:1 changes its input in
        // place, and a refused one must not have begun that.
        EXPECT_TRUE(std::ranges::equal(picture.Span(), source));

        ByteVector frame = honest;
        GuardedBuffer into(decoded.size());
        EXPECT_EQ(codec->DecodeFrame(frame.data(), into.data(), frame.size(), 0), decodeResult);
        EXPECT_EQ(codec->GetLastError(), decodeResult);
        // A refused decode leaves the output at its fill value, while an accepted one equals the
        // picture from a codec that knew the format.
        EXPECT_TRUE(decodeResult ? GuardedBuffer::Untouched(into.Span()) : std::ranges::equal(into.Span(), decoded));
        EXPECT_TRUE(into.GuardsIntact());
    }
}

TEST(FrameCodec, AFormatOutlivesARecordThatLeavesItOut) {
    const struct {
        DVFormat before;
        CompInfo_t record;
        DVFormat after;
    } cases[] = {
        {k525_411, Record(kNoLines, kVcDV50), k525_422},       // no standard
        {k625_420, Record(kNoLines, kVcDV25_411), k625_411},   // no standard
        {k525_422, Record(k625, kUnknownCode), k625_422},      // no format code
        {k525_411, Record(k625, 146), k625_411},               // a code that names no format
        {k625_422, Record(kNoLines, kUnknownCode), k625_422},  // neither
    };
    for (const auto& [before, record, after] : cases) {
        SCOPED_TRACE(testing::Message() << before << " given " << static_cast<int>(record.signalStandard) << " and "
                                        << record.vcID);
        FrameCodec codec(before);
        ASSERT_EQ(codec->SetInputOutputDataTypes(&kUyvy, &record, CodecOperation_t::kEncode), 0);
        EXPECT_EQ(codec->GetVideoStandard(), after.standard);
        EXPECT_EQ(codec->GetEncodeBitRate(), after.rate);
        EXPECT_TRUE(codec.Encode(BusyPicture(after.Height())) == BusyFrame(after));
    }
}

/// A buffer with an odd pitch and, between separate fields, a gap.
class PaddedPicture {
public:
    static constexpr int kPadding = 13;
    static constexpr int kGap = 101;

    // Pitch() reads m_rowBytes during initialisation, so that member must stay declared ahead of
    // m_buffer. The gap is allocated for interleaved orders as well, where it lies unused after
    // the last line.
    PaddedPicture(int rowBytes, int lines, Order order)
        : m_rowBytes(rowBytes), m_lines(lines), m_storage(StorageOf(order)), m_buffer(Pitch() * lines + kGap) {}

    int Pitch() const { return m_rowBytes + kPadding; }
    uint8_t* data() { return m_buffer.data(); }

    // Takes a packed picture, lines top to bottom, and puts each line where the field order wants
    // it. Padding and gap keep the guard value, which Take() relies on.
    void Fill(const ByteVector& picture) {
        for (int y = 0; y < m_lines; ++y) std::copy_n(&picture[y * m_rowBytes], m_rowBytes, Line(y));
    }

    /// The lines, top to bottom. Nothing else may have been written.
    ByteVector Take() {
        ByteVector picture;
        for (int y = 0; y < m_lines; ++y) {
            picture.insert(picture.end(), Line(y), Line(y) + m_rowBytes);
            // Once a line is copied out it is set back to the guard value. After the loop the
            // whole buffer should therefore hold nothing else, and a stray byte in the padding or
            // the gap makes the check below fail.
            std::fill_n(Line(y), m_rowBytes, GuardedBuffer::kGuard);
        }
        EXPECT_TRUE(GuardedBuffer::Untouched(m_buffer.Span()) && m_buffer.GuardsIntact());
        return picture;
    }

private:
    uint8_t* Line(int y) {
        if (!HoldsSeparateFields(m_storage)) return data() + y * Pitch();
        // With the upper field first the odd lines go into the second block; with the lower field
        // first the even ones do.
        const bool second = (y % 2 == 1) == (m_storage == FieldStorage::kUpperFirst);
        return data() + y / 2 * Pitch() + (second ? m_lines / 2 * Pitch() + kGap : 0);
    }

    int m_rowBytes;
    int m_lines;
    FieldStorage m_storage;
    GuardedBuffer m_buffer;
};

constexpr Order kWholePictureOrders[] = {Order::kInterleavedUpper, Order::kSeparateUpperFirst,
                                         Order::kSeparateLowerFirst};

TEST(FrameCodec, EncodesAPaddedPictureAsAPackedOne) {
    for (const DVFormat& format : {k525_411, k625_420, k525_422}) {
        const ByteVector expected = BusyFrame(format);
        for (const Order order : kWholePictureOrders) {
            FrameCodec codec(format, Pixels(Type::kUChar, false, order));
            PaddedPicture padded(codec.RowBytes(), codec.Lines(), order);
            padded.Fill(BusyPicture(format.Height()));
            codec->SetRowBytesForEncode(padded.Pitch());
            // The gap is also set for the interleaved order, where it must have no effect on the
            // frame.
            codec->SetInterFieldGapForEncode(PaddedPicture::kGap);

            ByteVector frame(expected.size());
            ASSERT_EQ(codec->EncodeFrame(frame.data(), padded.data(), 0, 0, nullptr), 0);

            EXPECT_TRUE(frame == expected) << format << " order " << static_cast<int>(order);
            // At 4:1:1 the encoder alters the caller's picture while it works, so a caller who
            // needs the pixels afterwards must keep a copy. The other two formats leave it as it
            // was. Take() checks the padding and the gap in all cases.
            const bool unchanged = padded.Take() == BusyPicture(format.Height());
            EXPECT_EQ(unchanged, format.sampling != DV_ColorSpace::k411);
        }
    }
}

// Decodes into a padded buffer and returns the lines packed, top to bottom, whatever the field
// order, so that results for different orders can be compared directly. The frame comes by value
// because DecodeFrame wants a mutable pointer.
ByteVector DecodePadded(ByteVector frame, const DVFormat& format, const UncompInfo_t& pixels, bool filter) {
    FrameCodec codec(format, pixels);
    PaddedPicture padded(codec.RowBytes(), codec.Lines(), pixels.fieldOrder);
    FilterChroma(codec, filter);
    codec->SetRowBytesForDecode(padded.Pitch());
    codec->SetInterFieldGapForDecode(PaddedPicture::kGap);
    EXPECT_EQ(codec->DecodeFrame(frame.data(), padded.data(), 0, 0), 0);
    return padded.Take();
}

// Between them these take every road: plain, filtered in place, filtered through planes, and each border fix-up.
TEST(FrameCodec, DecodesIntoAPaddedPictureAsIntoAPackedOne) {
    const std::pair<DVFormat, bool> roads[] = {{k525_411, false}, {k525_411, true}, {k625_420, false}};
    for (const auto& [format, filter] : roads) {
        const ByteVector frame = BusyFrame(format);
        for (const auto& [type, rgb] : {std::pair{Type::kUChar, false}, {Type::kUChar, true}, {Type::kV210, false}}) {
            FrameCodec packed(format, Pixels(type, rgb));
            FilterChroma(packed, filter);
            // One packed picture serves as reference for all three field orders, since
            // DecodePadded undoes the order when it gathers the lines.
            const ByteVector expected = packed.Decode(frame);
            for (const Order order : kWholePictureOrders) {
                EXPECT_TRUE(DecodePadded(frame, format, Pixels(type, rgb, order), filter) == expected)
                    << format << " type " << static_cast<int>(type) << " rgb " << rgb << " order "
                    << static_cast<int>(order) << " filter " << filter;
            }
        }
    }
}

TEST(FrameCodec, DecodesOneFieldAsItsLinesOfTheFrame) {
    const ByteVector frame = BusyFrame(k525_411);
    for (const Type type : {Type::kUChar, Type::kUShort2_14}) {
        FrameCodec whole(k525_411, Pixels(type, false));
        FilterChroma(whole, true);
        const ByteVector both = whole.Decode(frame);
        for (const Order order : {Order::kUpperOnly, Order::kLowerOnly}) {
            ByteVector expected;
            for (int y = order == Order::kLowerOnly; y < 480; y += 2) {
                std::copy_n(&both[y * whole.RowBytes()], whole.RowBytes(), std::back_inserter(expected));
            }
            EXPECT_TRUE(DecodePadded(frame, k525_411, Pixels(type, false, order), true) == expected);
        }
    }
}

TEST(FrameCodec, ReducedPicturesAreSmallerCopies) {
    for (const DVFormat& format : kAllDVFormats) {
        ByteVector ramps(2 * kPictureWidth * format.Height());
        // The byte's place in its group of four picks the ramp: odd bytes are luma, 0 and 2 the
        // two chroma components. The slopes keep the values inside a byte; at 576 lines luma peaks
        // at 20 + 89 + 115 = 224. Ramps this gentle survive both compression and reduction.
        const auto level = [](int byte, int x, int y) {
            return byte % 2 ? 20 + x / 8 + y / 5 : byte ? 60 + x / 6 : 200 - y / 4;
        };
        for (int i = 0; i < std::ssize(ramps); ++i) ramps[i] = level(i % 4, i / 2 % 720, i / 1440);
        const ByteVector frame = FrameCodec(format).Encode(ramps);

        for (const auto& [size, scale] : {std::pair{DF_Resolution_t::kHalf, 2}, {DF_Resolution_t::kQuarter, 4}}) {
            const ByteVector small =
                DecodePadded(frame, format, Pixels(Type::kUChar, false, Order::kUpperOnly, size), true);
            ByteVector expected(ramps.size() / scale / scale);
            const int width = kPictureWidth / scale;
            for (int i = 0; i < std::ssize(expected); ++i) {
                // Samples the ramp at the middle of the square of source pixels that one reduced
                // pixel stands for. At quarter size, column 10 reads source column 10 * 4 + 2 =
                // 42.
                expected[i] = level(i % 4, i / 2 % width * scale + scale / 2, i / 2 / width * scale + scale / 2);
            }
            // Coding and averaging both round, so closeness is measured instead of equality.
            EXPECT_GE(Psnr(small, expected), 45) << format << " at 1/" << scale;
        }
    }
}

TEST(FrameCodec, ShowsTheCoefficientsOfASegment) {
    FrameCodec codec(k525_422);
    const ByteVector grey = FrameCodec(k525_422).Encode(ByteVector(2 * 720 * 480, 138));
    // Five macroblocks of four blocks, with 64 coefficients each. The fill of -1 would show a
    // coefficient that was not written.
    std::vector<int16_t> coefficients(20 * 64, -1);
    int modes = -1;
    int blocks = 0;

    // Two channels of ten sequences with 27 segments each make 540, so 539 is the last segment and
    // 540, tried below, is the first one refused.
    ASSERT_EQ(codec->DecodeVidSegToCoefs(grey.data(), 539, coefficients.data(), &modes, &blocks), 0);

    EXPECT_EQ(blocks, 4);
    // Flat 138 lies 10 above the mid level of 128. Only the first coefficient of a block is
    // therefore non-zero, and it holds the sum over 64 samples, doubled: 2 * 10 * 64 = 1280.
    for (int i = 0; i < 20 * 64; ++i) EXPECT_EQ(coefficients[i], i % 64 == 0 ? 2 * 10 * 64 : 0) << i;
    EXPECT_EQ(codec->DecodeVidSegToCoefs(grey.data(), 540, coefficients.data(), &modes, &blocks), -1);
    EXPECT_EQ(blocks, -1);
}

/// Set up for 25 Mb/s at 525 lines, after which a frame of 50 Mb/s has been decoded.
std::unique_ptr<QuarnDVCodec> AfterAFrameOfTwoChannels() {
    auto codec = NeverGivenFormats();
    const CompInfo_t record = RecordOf(k525_411);
    EXPECT_EQ(codec->SetInputOutputDataTypes(&kUyvy, &record, CodecOperation_t::kDecode), 0);
    ByteVector frame = BusyFrame(k525_422);
    ByteVector picture(2 * kPictureWidth * kPictureHeight525);
    // Passing the true length is what lets a codec set up for 25 Mb/s accept this longer frame.
    EXPECT_EQ(codec->DecodeFrame(frame.data(), picture.data(), frame.size(), 0), 0);
    return codec;
}

// Sets only the line standard, so a codec that was given no formats still has no bit rate.
// Ownership passes through to the caller.
std::unique_ptr<QuarnDVCodec> Told(DV_VideoStandard standard, std::unique_ptr<QuarnDVCodec> codec) {
    codec->SetVideoStandard(standard);
    return codec;
}

// The caller gives no length, so a frame whose header claims two channels must not be read as long as that.
TEST(FrameCodec, ShowsNoSegmentPastTheFrameItWasSetUpFor) {
    const struct {
        const char* history;
        std::function<std::unique_ptr<QuarnDVCodec>()> make;
        DVFormat frame;
    } cases[] = {
        {"a frame of two channels", AfterAFrameOfTwoChannels, k525_411},
        {"a frame of two channels, then 625 lines",
         [] { return Told(DV_VideoStandard::k625_50, AfterAFrameOfTwoChannels()); }, k625_420},
        {"told only 525 lines", [] { return Told(DV_VideoStandard::k525_60, NeverGivenFormats()); }, k525_411},
        {"told only 625 lines", [] { return Told(DV_VideoStandard::k625_50, NeverGivenFormats()); }, k625_420},
    };
    std::vector<int16_t> coefficients(kMaxBlocksPerSegment * kCoefficientsPerBlock);
    int modes = 0;
    int blocks = 0;
    for (const auto& [history, make, format] : cases) {
        const auto codec = make();
        // Allocated to its size, so that a sanitizer sees an over-read.
        ByteVector frame = BusyFrame(format);
        const int segments = format.Segments();
        // The last segment of the frame the codec was set up for must still be readable, whatever
        // it decoded before.
        EXPECT_EQ(codec->DecodeVidSegToCoefs(frame.data(), segments - 1, coefficients.data(), &modes, &blocks), 0)
            << history;

        // Byte 51 of block 5, at 5 * 80 + 51. The blank 4:2:2 frame at 525 lines carries this same
        // value there, so the header now claims two channels while the buffer keeps its
        // one-channel size.
        frame[451] = 0xC4;
        // For a frame of 270 segments these are 0, 269, 300 and 539. Even segment 0, which lies
        // inside the buffer, is refused, because the header as a whole contradicts the set-up.
        for (const int segment : {0, segments - 1, segments + 30, 2 * segments - 1}) {
            EXPECT_EQ(codec->DecodeVidSegToCoefs(frame.data(), segment, coefficients.data(), &modes, &blocks),
                      kDVInvalidHeader)
                << history << ", segment " << segment;
            EXPECT_EQ(codec->GetLastError(), kDVInvalidHeader) << history;
        }
    }

    // A codec that was never told its lines cannot know where a frame's segments lie.
    ByteVector frame = BusyFrame(k525_411);
    // The 7 must survive: without a line standard the call returns before it touches the block
    // count, unlike a segment out of range, which sets it to -1.
    blocks = 7;
    EXPECT_EQ(NeverGivenFormats()->DecodeVidSegToCoefs(frame.data(), 0, coefficients.data(), &modes, &blocks),
              kDVInvalidVideoStandard);
    EXPECT_EQ(blocks, 7);
}

TEST(FrameCodec, RefusesNullArgumentsAndKeepsItsSetUp) {
    FrameCodec codec(k625_420);
    const ByteVector frame = BusyFrame(k625_420);
    const ByteVector expected = codec.Decode(frame);
    const UncompInfo_t rgb = Pixels(Type::kUChar, true);
    const CompInfo_t record525 = RecordOf(k525_411);
    std::vector<int16_t> coefficients(kMaxBlocksPerSegment * kCoefficientsPerBlock, -1);
    int modes = -1;
    int blocks = -1;
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"no pixel format",
         [&] { return codec->SetInputOutputDataTypes(nullptr, &record525, CodecOperation_t::kDecode); }},
        {"no compressed format",
         [&] { return codec->SetInputOutputDataTypes(&rgb, nullptr, CodecOperation_t::kDecode); }},
        {"no frame", [&] { return codec->DecodeVidSegToCoefs(nullptr, 0, coefficients.data(), &modes, &blocks); }},
        {"no coefficients", [&] { return codec->DecodeVidSegToCoefs(frame.data(), 0, nullptr, &modes, &blocks); }},
        {"no modes",
         [&] { return codec->DecodeVidSegToCoefs(frame.data(), 0, coefficients.data(), nullptr, &blocks); }},
        {"no block count",
         [&] { return codec->DecodeVidSegToCoefs(frame.data(), 0, coefficients.data(), &modes, nullptr); }},
        {"no block count, segment out of range",
         [&] { return codec->DecodeVidSegToCoefs(frame.data(), -1, coefficients.data(), &modes, nullptr); }},
    };
    for (const auto& [fault, call] : cases) {
        EXPECT_EQ(call(), kDVAllocationFailed) << fault;
        EXPECT_EQ(codec->GetLastError(), kDVAllocationFailed) << fault;
        // A full decode after each refusal shows that the valid half of the arguments, such as the
        // 525-line record, was not taken over.
        EXPECT_TRUE(codec.Decode(frame) == expected) << fault;
    }
    EXPECT_EQ(modes, -1);
    EXPECT_EQ(blocks, -1);
    EXPECT_THAT(coefficients, testing::Each(-1));
}

TEST(DVCodec, DebuggingAidsReportTheFormat) {
    const ByteVector frame = BusyFrame(k525_422);
    const CompInfo_t record = RecordOf(k525_422);
    DVCodec codec;
    ASSERT_EQ(codec.SetInputOutputDataTypes(&kUyvy, &record, CodecOperation_t::kDecode), 0);
    codec.SetVideoStandard(DV_VideoStandard::kNone);
    EXPECT_EQ(codec.GetLastError(), kDVInvalidVideoStandard);

    // Only the standard is filled in beforehand. The call works out rate and sampling from the
    // frame and writes them through its reference arguments.
    DVFormat found{k525_422.standard};
    EXPECT_EQ(codec.DetermineDecodingParams(frame.data(), found.rate, found.sampling), 0);
    EXPECT_EQ(found, k525_422);
    std::vector<macroBlockOffsets> table;
    EXPECT_EQ(DVCodec::InitializeMacroBlockOffsets(found.standard, found.rate, found.sampling, &table), 0);
    // Two channels of ten sequences with 135 macroblocks each.
    EXPECT_EQ(table.size(), 2700);

    // The dump is written to rowCol.txt in the working directory, hence the move to the temporary
    // one, which stays in force for later tests in this process.
    std::filesystem::current_path(testing::TempDir());
    codec.DumpXYLocations();
    const ByteVector bytes = ReadFile("rowCol.txt");
    std::filesystem::remove("rowCol.txt");
    const std::string dump(bytes.begin(), bytes.end());
    // One row for each block, four to a macroblock, with positions counted from 1. The second luma
    // block lies 8 pixels to the right, at 297, and both chroma blocks at half the column: 288 / 2
    // + 1 = 145. A channel has 1350 macroblocks, so the second begins at row 1350 * 4 + 1 = 5401.
    EXPECT_THAT(dump, testing::StartsWith("1 97 289\n2 97 297\n3 97 145\n4 97 145\n5 289 145\n"));
    EXPECT_THAT(dump, testing::HasSubstr("\n5401 121 289\n")) << "the second channel lies 24 lines lower";

    testing::internal::CaptureStdout();
    DVCodec::DebugOutput("%s %d;", "100%d", 7);
    // The text comes out twice, and the percent sign inside an argument is printed as it stands.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%d 7;100%d 7;");
}

// Walks through the preconditions in the order they are reported: the codec's own set-up, then the
// frame pointer, then the line standard, then the bit rate. The process-wide set-up alone is not
// enough for a DVCodec, whose own InitializeCodec must run as well.
TEST(DVCodec, FindsFormatsAndBuildsTemplatesOnlyOnceToldEnough) {
    const ByteVector frame = BusyFrame(k525_422);
    ASSERT_EQ(QuarnDVCodec::InitializeCodec(), 0);
    DVCodec codec;
    DVFormat found;
    EXPECT_EQ(codec.DetermineDecodingParams(frame.data(), found.rate, found.sampling), kDVNotInitialized);
    ASSERT_EQ(codec.InitializeCodec(), 0);
    EXPECT_EQ(codec.DetermineDecodingParams(nullptr, found.rate, found.sampling), kDVAllocationFailed);
    EXPECT_EQ(codec.GetLastError(), kDVAllocationFailed);
    EXPECT_EQ(codec.DetermineDecodingParams(frame.data(), found.rate, found.sampling), kDVInvalidVideoStandard);
    EXPECT_EQ(codec.GenerateBlankFrame(), kDVInvalidVideoStandard);
    codec.SetVideoStandard(DV_VideoStandard::k525_60);
    EXPECT_EQ(codec.GenerateBlankFrame(), kDVInvalidBitRate);
    EXPECT_EQ(codec.GetLastError(), kDVInvalidBitRate);
    // None of the refused calls may have written to the output arguments.
    EXPECT_EQ(found, DVFormat{});

    codec.SetEncodeBitRate(DV_Bitrate::k25Mbps);
    EXPECT_EQ(codec.GenerateBlankFrame(), 0);
    // The codec is now set to 25 Mb/s, yet the answer comes from the frame, which is 4:2:2 at 50
    // Mb/s.
    EXPECT_EQ(codec.DetermineDecodingParams(frame.data(), found.rate, found.sampling), 0);
    found.standard = k525_422.standard;
    EXPECT_EQ(found, k525_422);
}

}  // namespace
}  // namespace quarn
