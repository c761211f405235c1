// Plays a caller of the frame codec's own interface, which may hand over any picture record, signal standard and format
// code, row bytes and gaps, standards, rates and parameters, in any order, with any of the kernel sets. Each picture
// lies in a room that holds exactly the lines that the codec's layout gives its record, so that a read or write outside
// them is a report.
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "dv/format/picture.h"
#include "dv/quarn_dv_codec.h"
#include "fuzz/dv_frames.h"
#include "fuzz/guarded_rows.h"
#include "support/dv_formats.h"
#include "support/kernel_sets.h"
#include "zef/pixel_layout.h"

namespace quarn::fuzz {
namespace {

// The values that the codec knows for each word it reads, the plainest first.
constexpr DF_ColorSpace_t kColorSpaces[] = {DF_ColorSpace_t::kYCbCr601, DF_ColorSpace_t::kYCbCr709,
                                            DF_ColorSpace_t::kRgb, DF_ColorSpace_t::kMonochrome};
constexpr DF_ColorComponentOrder_t kComponentOrders[] = {
    DF_ColorComponentOrder_t::kCbYCrY, DF_ColorComponentOrder_t::kYCbYCr, DF_ColorComponentOrder_t::kArgb,
    DF_ColorComponentOrder_t::kBgra,   DF_ColorComponentOrder_t::kYCbCr,  DF_ColorComponentOrder_t::kCbYCr,
    DF_ColorComponentOrder_t::kRgb,    DF_ColorComponentOrder_t::kBgr,    DF_ColorComponentOrder_t::kAYCbCr,
    DF_ColorComponentOrder_t::kYCbCrA, DF_ColorComponentOrder_t::kAbgr,   DF_ColorComponentOrder_t::kRgba};
constexpr DF_Resolution_t kResolutions[] = {DF_Resolution_t::kFull, DF_Resolution_t::kHalf, DF_Resolution_t::kQuarter};
constexpr DF_ComponentType_t kComponentTypes[] = {DF_ComponentType_t::kUChar,      DF_ComponentType_t::kUShort,
                                                  DF_ComponentType_t::kUShort10_6, DF_ComponentType_t::kUShort2_14,
                                                  DF_ComponentType_t::kShort,      DF_ComponentType_t::kFloat,
                                                  DF_ComponentType_t::k10Bit2_8,   DF_ComponentType_t::kV210};
constexpr DF_BufferFieldOrder_t kFieldOrders[] = {DF_BufferFieldOrder_t::kInterleavedUpper,
                                                  DF_BufferFieldOrder_t::kInterleavedLower,
                                                  DF_BufferFieldOrder_t::kSeparateUpperFirst,
                                                  DF_BufferFieldOrder_t::kSeparateLowerFirst,
                                                  DF_BufferFieldOrder_t::kUpperOnly,
                                                  DF_BufferFieldOrder_t::kLowerOnly,
                                                  DF_BufferFieldOrder_t::kProgressive,
                                                  DF_BufferFieldOrder_t::kProgressiveUpperFirst,
                                                  DF_BufferFieldOrder_t::kProgressiveLowerFirst,
                                                  DF_BufferFieldOrder_t::kProgressiveUpperOnly,
                                                  DF_BufferFieldOrder_t::kProgressiveLowerOnly};
constexpr DF_SignalStandard_t kSignalStandards[] = {DF_SignalStandard_t::k525,
                                                    DF_SignalStandard_t::k625,
                                                    DF_SignalStandard_t::k525Progressive,
                                                    DF_SignalStandard_t::k625Progressive,
                                                    DF_SignalStandard_t::k1080Interlaced,
                                                    DF_SignalStandard_t::k1080Progressive,
                                                    DF_SignalStandard_t::k720Progressive,
                                                    DF_SignalStandard_t::kFromStoredSize};
constexpr CodecOperation_t kOperations[] = {CodecOperation_t::kEncode, CodecOperation_t::kDecode,
                                            CodecOperation_t::kNone, CodecOperation_t::kInsertMetaData,
                                            CodecOperation_t::kExtractMetaData};
constexpr DV_VideoStandard kStandards[] = {DV_VideoStandard::k525_60, DV_VideoStandard::k625_50,
                                           DV_VideoStandard::kNone};
constexpr DV_Bitrate kRates[] = {DV_Bitrate::k25Mbps, DV_Bitrate::k50Mbps, DV_Bitrate::kNone};
constexpr CodecParameterCode kParameterCodes[] = {CodecParameterCode::kChromaFilterDVDecode,
                                                  CodecParameterCode::kTentFilter};

/// A format code, and the rate and sampling of the frames that it names.
struct FormatCode {
    uint32_t vcID;
    DV_Bitrate rate;
    DV_ColorSpace sampling;
};

constexpr FormatCode kFormatCodes[] = {
    {kVcDV25_411, DV_Bitrate::k25Mbps, DV_ColorSpace::k411},  {kVcDV50, DV_Bitrate::k50Mbps, DV_ColorSpace::k422},
    {kVcDV25_420, DV_Bitrate::k25Mbps, DV_ColorSpace::k420},  {kVcDV25P_411, DV_Bitrate::k25Mbps, DV_ColorSpace::k411},
    {kVcDV25P_420, DV_Bitrate::k25Mbps, DV_ColorSpace::k420}, {kVcDV50P, DV_Bitrate::k50Mbps, DV_ColorSpace::k422}};

const FormatCode* FindFormatCode(uint32_t vcID) {
    const auto code = std::ranges::find(kFormatCodes, vcID, &FormatCode::vcID);
    return code == std::end(kFormatCodes) ? nullptr : code;
}

/// Mostly a value that the codec knows, and the first when the input has run out; now and then no bit, a single other
/// one, or any word.
template <class Word, size_t kCount>
Word ChooseWord(Choices& choices, const Word (&known)[kCount]) {
    if (!choices.OneIn(8)) return choices.Among(known);
    switch (choices.Below(3)) {
        case 0: return Word{};
        case 1: return Word(1u << choices.Below(32));
        default: return Word(choices.Word());
    }
}

/// The orders and types in which the formatters of YCbCr and of RGB lay out their pixels.
constexpr DF_ColorComponentOrder_t kYCbCrOrders[] = {DF_ColorComponentOrder_t::kCbYCrY,
                                                     DF_ColorComponentOrder_t::kYCbYCr};
constexpr DF_ColorComponentOrder_t kRgbOrders[] = {DF_ColorComponentOrder_t::kArgb, DF_ColorComponentOrder_t::kBgra};
constexpr DF_ComponentType_t kYCbCrTypes[] = {DF_ComponentType_t::kUChar,      DF_ComponentType_t::kUShort10_6,
                                              DF_ComponentType_t::kUShort2_14, DF_ComponentType_t::kFloat,
                                              DF_ComponentType_t::k10Bit2_8,   DF_ComponentType_t::kV210};
constexpr DF_ComponentType_t kRgbTypes[] = {DF_ComponentType_t::kUChar, DF_ComponentType_t::kUShort10_6,
                                            DF_ComponentType_t::kUShort2_14, DF_ComponentType_t::kShort};

/// Mostly one of those that the formatters of the colour space take, so that more pictures are walked; now and then
/// any, as for the other words.
template <class Word, size_t kCount, size_t kYCbCrCount, size_t kRgbCount>
Word ChooseFor(Choices& choices, DF_ColorSpace_t space, const Word (&any)[kCount], const Word (&yCbCr)[kYCbCrCount],
               const Word (&rgb)[kRgbCount]) {
    const bool isYCbCr = space == DF_ColorSpace_t::kYCbCr601 || space == DF_ColorSpace_t::kYCbCr709;
    if (choices.OneIn(4) || !(isYCbCr || space == DF_ColorSpace_t::kRgb)) return ChooseWord(choices, any);
    return isYCbCr ? choices.Among(yCbCr) : choices.Among(rgb);
}

UncompInfo_t ChoosePicture(Choices& choices) {
    const DF_ColorSpace_t space = ChooseWord(choices, kColorSpaces);
    return {.colorSpace = space,
            .componentOrder = ChooseFor(choices, space, kComponentOrders, kYCbCrOrders, kRgbOrders),
            .resolution = ChooseWord(choices, kResolutions),
            .componentType = ChooseFor(choices, space, kComponentTypes, kYCbCrTypes, kRgbTypes),
            .fieldOrder = ChooseWord(choices, kFieldOrders)};
}

/// Mostly the set that the bundle runs, and now and then one of the other two.
KernelSet ChooseKernelSet(Choices& choices) {
    return choices.OneIn(4) ? choices.PickValueInArray({KernelSet::kMmx, KernelSet::kScalar}) : KernelSet::kSse2;
}

CompInfo_t ChooseFormat(Choices& choices) {
    CompInfo_t format;
    format.vcID = choices.OneIn(8) ? choices.Word() >> choices.Below(32) : choices.Among(kFormatCodes).vcID;
    format.signalStandard = ChooseWord(choices, kSignalStandards);
    return format;
}

/// The rows of a picture of `frameLines` DV lines in the codec's layout. A reduced picture has as many times fewer
/// lines as it is narrower, and a lone field half of them. Each line is a packed row, `rowBytes` from the next unless
/// that is 0. A two-plane picture has a row of remainders for each line, a quarter as far apart, before its rows of
/// high bits; separate fields each have both planes, `gap` bytes apart.
std::vector<Row> LayOut(const UncompInfo_t& picture, size_t rowBytes, size_t gap, int frameLines) {
    const FieldStorage storage = StorageOf(picture.fieldOrder);
    const int lines = frameLines >> std::max(ReductionShift(picture.resolution), HoldsOneField(storage) ? 1 : 0);
    const size_t packed = static_cast<size_t>(PackedRowBytes(picture));
    const size_t pitch = rowBytes != 0 ? rowBytes : packed;
    const bool twoPlanes = picture.componentType == DF_ComponentType_t::k10Bit2_8;
    const int fields = HoldsSeparateFields(storage) ? 2 : 1;
    const int rows = lines / fields;
    const size_t planeBytes = PlaneBytes(rows, static_cast<ptrdiff_t>(pitch), twoPlanes);
    const size_t remainderBytes = planeBytes - rows * pitch;

    std::vector<Row> layout;
    for (int field = 0; field < fields; ++field) {
        const size_t start = field * (planeBytes + gap);
        for (int row = 0; twoPlanes && row < rows; ++row) layout.push_back({start + row * (pitch / 4), packed / 4});
        for (int row = 0; row < rows; ++row) layout.push_back({start + remainderBytes + row * pitch, packed});
    }
    return layout;
}

/// From the quantiser levels on, the codes are the segment coders', with which an encode may stop part way.
constexpr bool FromSegmentCoder(int result) { return result <= kDVInvalidMaxQuantLevel; }

/// The refusals of a decode that come before it writes anything: those of the set-up, and those of the frame's header.
constexpr bool WritesNothing(int result) {
    switch (result) {
        case kDVAllocationFailed:
        case kDVNotInitialized:
        case kDVUnknownColorSpace:
        case kDVInvalidRowBytes:
        case kDVInvalidVideoStandard:
        case kDVNotSupported:
        case kDVInvalidHeader: return true;
        default: return false;
    }
}

Bytes Inverted(Bytes bytes) {
    for (uint8_t& byte : bytes) byte = ~byte;
    return bytes;
}

constexpr uint8_t kUntouched = 0xA5;
constexpr int kMostSegments = DVFormat{DV_VideoStandard::k625_50, DV_Bitrate::k50Mbps}.Segments();

struct Seed {
    DVFormat format;
    Bytes frame;
};

struct Rig {
    Rig();

    const Bytes pattern = RisingNoise();
    /// Differs from `pattern` in every byte.
    const Bytes otherPattern = Inverted(pattern);
    /// A frame of each format, from the codec itself.
    std::vector<Seed> seeds;
};

/// Built before the first input, and kept to the end.
Rig* g_rig = nullptr;

using Codec = std::unique_ptr<QuarnDVCodec>;

Codec NewCodec() {
    Codec codec(static_cast<QuarnDVCodec*>(NewIQuarnCodecInterface(nullptr, nullptr)));
    REQUIRE(codec);
    return codec;
}

Rig::Rig() {
    REQUIRE(QuarnDVCodec::InitializeCodec() == kDVSuccess);
    constexpr UncompInfo_t kUyvy{.colorSpace = DF_ColorSpace_t::kYCbCr601,
                                 .componentOrder = DF_ColorComponentOrder_t::kCbYCrY,
                                 .resolution = DF_Resolution_t::kFull,
                                 .componentType = DF_ComponentType_t::kUChar,
                                 .fieldOrder = DF_BufferFieldOrder_t::kInterleavedUpper};
    for (const DVFormat& format : kAllDVFormats) {
        CompInfo_t record;
        record.vcID = std::ranges::find_if(kFormatCodes, [&](const FormatCode& code) {
                          return code.rate == format.rate && code.sampling == format.sampling;
                      })->vcID;
        record.signalStandard = format.Is625() ? DF_SignalStandard_t::k625 : DF_SignalStandard_t::k525;
        const Codec codec = NewCodec();
        REQUIRE(codec->SetInputOutputDataTypes(&kUyvy, &record, CodecOperation_t::kEncode) == kDVSuccess);

        GuardedRows picture(LayOut(kUyvy, 0, 0, format.Height()), 0, pattern);
        Bytes frame(format.FrameBytes());
        REQUIRE(codec->EncodeFrame(frame.data(), picture.Data(), 0, 0, nullptr) == kDVSuccess);
        seeds.push_back({format, std::move(frame)});
    }
}

/// What the caller has told a codec, as far as the rooms of its frames depend on it. The codec itself says which line
/// standard and rate it encodes.
struct Told {
    UncompInfo_t picture;
    /// Of the format last named, which a caller that states no frame length vouches for.
    std::optional<FormatCode> negotiated;
    size_t rowBytes[2] = {};
    size_t gaps[2] = {};
};

enum Direction { kEncode, kDecode };

class Player {
public:
    Player(const Rig& rig, Choices& choices) : m_rig(rig), m_choices(choices) {}

    void Run() {
        Negotiate();
        // Frames are slow, and many short plays find more than a few long ones.
        for (int calls = 0; calls < 32 && m_frames < 3 && m_choices.Any(); ++calls) Call();
        Frame();
    }

private:
    void Call() {
        switch (m_choices.Below(16)) {
            case 0:
            case 1:
            case 2: Frame(); break;
            case 3:
            case 4: SetSpacing(); break;
            case 5: m_codec->SetVideoStandard(ChooseWord(m_choices, kStandards)); break;
            case 6: m_codec->SetEncodeBitRate(ChooseWord(m_choices, kRates)); break;
            case 7: UseParameter(); break;
            case 8: AskForErrorText(); break;
            case 9: StartOver(); break;
            case 10: REQUIRE(QuarnDVCodec::InitializeCodec() == kDVSuccess); break;
            default: Negotiate();
        }
    }

    void Frame() {
        ++m_frames;
        switch (m_choices.Below(4)) {
            case 0:
            case 1: Encode(); break;
            case 2: Decode(); break;
            default: ReadSegment();
        }
    }

    /// Now and then none.
    template <class T>
    T* Given(T* pointer) {
        return m_choices.OneIn(32) ? nullptr : pointer;
    }

    void StartOver() {
        m_codec = NewCodec();
        m_told = {};
    }

    void Negotiate() {
        const UncompInfo_t picture = ChoosePicture(m_choices);
        const CompInfo_t format = ChooseFormat(m_choices);
        const UncompInfo_t* givenPicture = Given(&picture);
        const CompInfo_t* givenFormat = Given(&format);
        const int result =
            m_codec->SetInputOutputDataTypes(givenPicture, givenFormat, ChooseWord(m_choices, kOperations));
        REQUIRE(result == m_codec->GetLastError());
        // A call without records changes nothing; after any other refusal, what the codec holds is unknown.
        if (!givenPicture || !givenFormat) return;
        if (result != kDVSuccess) {
            StartOver();
            return;
        }
        m_told.picture = picture;
        // What a record does not name stays as it was.
        if (const FormatCode* code = FindFormatCode(format.vcID)) m_told.negotiated = *code;
    }

    /// Mostly a few bytes, and now and then many. A value that is no int is ignored.
    void SetSpacing() {
        const Direction direction = m_choices.ConsumeBool() ? kEncode : kDecode;
        const bool gap = m_choices.ConsumeBool();
        const size_t packed = static_cast<size_t>(PackedRowBytes(m_told.picture));
        const auto few = [&] { return m_choices.Below(8) * m_choices.PickValueInArray({16, 4, 1}); };
        size_t value = 0;
        switch (m_choices.Below(8)) {
            case 0: value = m_choices.Below(gap ? 1 << 24 : 1 << 17); break;
            case 1: value = 0x80000000u | m_choices.Word(); break;
            case 2: value = gap ? few() : 1 + m_choices.Below(packed - 1); break;
            default: value = gap ? few() : packed + few();
        }
        if (value <= INT_MAX) (gap ? m_told.gaps : m_told.rowBytes)[direction] = value;

        const auto setter =
            gap ? (direction == kEncode ? &QuarnDVCodec::SetInterFieldGapForEncode
                                        : &QuarnDVCodec::SetInterFieldGapForDecode)
                : (direction == kEncode ? &QuarnDVCodec::SetRowBytesForEncode : &QuarnDVCodec::SetRowBytesForDecode);
        ((*m_codec).*setter)(static_cast<unsigned>(value));
    }

    void UseParameter() {
        const CodecParameterCode code = ChooseWord(m_choices, kParameterCodes);
        if (m_choices.ConsumeBool()) {
            const auto value = static_cast<unsigned>(m_choices.OneIn(4) ? m_choices.Word() : m_choices.Below(3));
            m_codec->SetCustomCodecParameter(code, value);
        } else {
            unsigned value = m_choices.Word();
            m_codec->GetCustomCodecParameter(code, value);
        }
    }

    void AskForErrorText() {
        const int code =
            m_choices.ConsumeBool() ? m_codec->GetLastError() : int(m_choices.Word()) >> m_choices.Below(32);
        std::vector<unsigned char> text(m_choices.Below(64));
        m_codec->GetErrorString(code, text.data(), text.size());
    }

    /// A room for the picture of a direction, in the layout of the record last taken.
    GuardedRows Picture(Direction direction, const Bytes& pattern) {
        const DVFormat format{m_codec->GetVideoStandard()};
        const size_t misalignment = m_choices.OneIn(8) ? m_choices.Below(16) : 0;
        return {LayOut(m_told.picture, m_told.rowBytes[direction], m_told.gaps[direction], format.Height()),
                misalignment, pattern};
    }

    /// Until a rate has been named, the frames of the lower rate, which are the shortest.
    size_t NegotiatedFrameBytes() const {
        const DV_Bitrate rate = m_told.negotiated ? m_told.negotiated->rate : DV_Bitrate::k25Mbps;
        return DVFormat{m_codec->GetVideoStandard(), rate}.FrameBytes();
    }

    /// Mostly an honest frame of the format last named, or damaged; otherwise of any format.
    Bytes ChooseFrame() {
        const auto own = std::ranges::find_if(m_rig.seeds, [&](const Seed& seed) {
            return m_told.negotiated && seed.format == DVFormat{m_codec->GetVideoStandard(), m_told.negotiated->rate,
                                                                m_told.negotiated->sampling};
        });
        const Seed& seed = m_choices.OneIn(4) || own == m_rig.seeds.end() ? m_choices.Among(m_rig.seeds) : *own;
        return Damaged(m_choices, seed.frame);
    }

    /// An encode that the codec refuses leaves the frame and the picture as they were.
    void Encode() {
        const Bytes pattern =
            m_choices.OneIn(4) ? m_choices.ConsumeBytesWithTerminator<uint8_t>(m_choices.Below(64)) : m_rig.pattern;
        GuardedRows picture = Picture(kEncode, pattern);
        const Bytes before = picture.Contents();
        Bytes frame(DVFormat{m_codec->GetVideoStandard(), m_codec->GetEncodeBitRate()}.FrameBytes(), kUntouched);
        unsigned reserved = 0;

        const int result = m_codec->EncodeFrame(Given(frame.data()), Given(picture.Data()), m_choices.Word(),
                                                m_choices.Word(), m_choices.ConsumeBool() ? &reserved : nullptr);
        REQUIRE(result == m_codec->GetLastError());
        if (result == kDVSuccess || FromSegmentCoder(result)) return;
        REQUIRE(std::ranges::all_of(frame, [](uint8_t byte) { return byte == kUntouched; }));
        REQUIRE(picture.Contents() == before);
    }

    /// A refused decode either writes nothing or fails part way through a damaged frame. One that succeeds writes every
    /// byte of its picture, and so gives the same picture again over other bytes.
    void Decode() {
        const bool statesLength = !m_choices.OneIn(4);
        const Bytes given = ChooseFrame();
        Bytes frame = statesLength ? given : VouchedFrame(given, NegotiatedFrameBytes());
        const unsigned length = statesLength ? frame.size() : 0;
        GuardedRows picture = Picture(kDecode, m_rig.pattern);
        const Bytes before = picture.Contents();

        const int result = m_codec->DecodeFrame(Given(frame.data()), Given(picture.Data()), length, m_choices.Word());
        REQUIRE(result == m_codec->GetLastError());
        if (result != kDVSuccess) {
            if (WritesNothing(result)) REQUIRE(picture.Contents() == before);
            return;
        }
        GuardedRows again = Picture(kDecode, m_rig.otherPattern);
        REQUIRE(m_codec->DecodeFrame(frame.data(), again.Data(), length, 0) == kDVSuccess);
        REQUIRE(again.Contents() == picture.Contents());
    }

    /// The caller gives no length, and so vouches for a frame of the format last named.
    void ReadSegment() {
        Bytes frame = VouchedFrame(ChooseFrame(), NegotiatedFrameBytes());
        std::vector<int16_t> coefficients(kMaxBlocksPerSegment * kCoefficientsPerBlock);
        int modes = 0;
        int blocks = 0;
        const int segment = m_choices.OneIn(8) ? static_cast<int>(m_choices.Word())
                                               : static_cast<int>(m_choices.Below(kMostSegments + 8)) - 4;

        const int result = m_codec->DecodeVidSegToCoefs(Given(frame.data()), segment, Given(coefficients.data()),
                                                        Given(&modes), Given(&blocks));
        REQUIRE(result == m_codec->GetLastError());
    }

    const Rig& m_rig;
    Choices& m_choices;
    Codec m_codec = NewCodec();
    Told m_told;
    int m_frames = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_rig = new Rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Choices choices(data, size);
    const UsingSet set(ChooseKernelSet(choices));
    Player(*g_rig, choices).Run();
    return 0;
}

}  // namespace quarn::fuzz
