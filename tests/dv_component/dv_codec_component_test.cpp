/*
 * Drives the codec component the way a host does, with FakeFrameCodec in place of the real frame
 * codec. A test negotiates a compressed format with a picture format, then executes frames. The
 * component checks and translates what it is given, and the fake records what gets through and
 * answers with the result codes the test has set. That record is one static object shared by all
 * tests, so the fixture clears it before each one. Checks therefore come in two kinds: what the
 * host is told, as result codes and logged messages, and what did or did not reach the frame
 * codec.
 */
#include <gmock/gmock.h>

#include "dv_component/fake_frame_codec.h"
#include "dv_component/format_tables.h"
#include "host/codec.h"
#include "support/hosted_test.h"
#include "support/offered_pairs.h"
#include "zef/pixel_layout.h"

namespace quarn {
namespace {

using enum DF_SignalStandard_t;
using Geometry = DF_RasterGeometryType_t;
using testing::FieldsAre;

class DVComponent : public HostedTest {
protected:
    // The fake's state is static and still holds the last test's values here, so it is cleared
    // before the component is initialized.
    DVComponent() {
        m_fake = {};
        m_component->InitializeInstance(Host());
    }
    // A destructor's body runs before the members are destroyed, so the cleanup happens while
    // m_codec is still alive.
    ~DVComponent() override { CCMQuarnDVCodec::FinalCleanup(); }

    // The source comes first in the host's call: the picture when encoding, the DV format when
    // decoding. Tests can thus loop over both directions without swapping arguments themselves.
    CMError_t Negotiate(bool encode, const CompInfo_t& format, const UncompInfo_t& picture) {
        return encode ? m_codec.Negotiate(picture, format) : m_codec.Negotiate(format, picture);
    }
    CMError_t Negotiate(bool encode) { return Negotiate(encode, m_dv50, m_plain); }

    // Swaps the two buffers by direction as Negotiate does. The description of the picture is a
    // local that lasts until the component has returned.
    CMError_t Execute(bool encode, IBufferDescriptor* frame, const host::Buffer& picture) {
        const auto pixels = host::Describe(picture);
        return encode ? m_component->Execute(pixels.Get(), frame) : m_component->Execute(frame, pixels.Get());
    }
    CMError_t Execute(bool encode) { return Execute(encode, m_frame.Get(), {m_pixels.data()}); }

    // An alias of the static state, so an assignment such as m_fake = {.creatable = false} also
    // puts every other answer, count and recorded value back to its default.
    FakeFrameCodec::State& m_fake = FakeFrameCodec::state;
    // Members are initialized in the order of declaration, and later ones use earlier ones:
    // m_codec needs m_component, m_plain needs m_dv50 and m_frame needs m_dv. Keep this order.
    CCMQuarnDVCodec* m_component = new CCMQuarnDVCodec(nullptr, {FakeFrameCodec::Initialize, FakeFrameCodec::Create});
    host::Codec m_codec{ZEFPtr<ICodec>::Share(m_component)};

    const CompInfo_t& m_dv50 = *FindDVFormat(kVcDV50, k625);
    const UncompInfo_t m_plain = host::PlainPictureFormat(m_dv50);
    // 1,048,576 bytes, more than the 1440 * 576 = 829,440 that a packed 8-bit picture of 625 lines
    // takes.
    std::vector<uint8_t> m_pixels = std::vector<uint8_t>(1 << 20);
    // One byte is enough to stand for a whole DV frame, because the fake notes the address and
    // never reads or writes through it.
    char m_dv = 0;
    ZEFPtr<host::BufferDescriptor> m_frame = host::Describe({&m_dv});
};

constexpr bool kEncode = true, kDecode = false;

// Walks the pairs in the capability maps and negotiates each, so a pair that is offered but then
// refused fails here. The assertions end the test at the first bad pair and print it.
TEST_F(DVComponent, AcceptsEveryPairThatItOffers) {
    CMCodecCaps_t caps;
    ASSERT_EQ(m_component->QueryCapabilities(&caps), kCMSuccess);
    for (const bool encode : {kEncode, kDecode}) {
        for (const auto& [format, picture] : OfferedPairs(encode ? caps.encodeMap : caps.decodeMap)) {
            ASSERT_EQ(Negotiate(encode, *format, picture), kCMSuccess)
                << format->compressionTypeLabel.data() << " with " << testing::PrintToString(picture);
            // Compares addresses, not contents: the frame codec must be handed the table's own
            // entry rather than a copy built from the host's format.
            ASSERT_EQ(m_fake.format, format);
            ASSERT_EQ(m_fake.picture.componentType, picture.componentType);
            ASSERT_EQ(m_fake.operation, encode ? CodecOperation_t::kEncode : CodecOperation_t::kDecode);
        }
    }
    // One frame codec serves all the negotiations above, in both directions; a new pair sets it up
    // again instead of creating another.
    EXPECT_EQ(m_fake.created, 1);
}

// Reads one published format back key by key. Two members swapped between keys show up wherever
// their values differ, as with the line map's 44 and 0.
TEST_F(DVComponent, PublishesEachMemberUnderItsOwnKey) {
    // The loop ends with the call that finds no further format. That call has to leave the pointer
    // on the last one, which the checks below read.
    IDataFormat* last = nullptr;
    while (m_component->IterateCDF(&last) == kCMSuccess) continue;
    const auto owner = ZEFPtr<IDataFormat>::Adopt(last);

    using namespace key;
    // The frame size does not follow from the bit rate: 50,000,000 / 8 / 25 frames a second gives
    // 250,000 bytes, while a frame takes 288,000. Both have to be published as they stand in the
    // table.
    const std::pair<_zefUID, unsigned> kDV50P625[] = {
        {kvcID, 147},
        {kNumFields, 1},
        {kSampledWidth, 720},
        {kSampledHeight, 576},
        {kDisplayWidth, 720},
        {kDisplayHeight, 576},
        {kStoredWidth, 720},
        {kStoredHeight, 576},
        {kCompressedFrameBitRate, 50'000'000},
        {kMaxCompressedFrameSize, 288'000},
        {kSampledTopness, 1},
        {kVideoLineMap_0, 44},
        {kVideoLineMap_1, 0},
        {kDisplayYOffset, 1},
        {kDisplayXOffset, 0},
        {kSampledYOffset, 0},
        {kFieldDominance, 1},
        {kMaxBitRate, 0},
    };
    // The fallback ~0u matches no expected value, so a key that is missing fails even where 0 is
    // expected.
    for (const auto& [parameter, value] : kDV50P625) EXPECT_EQ(ParameterOr(*last, parameter, ~0u), value);
    EXPECT_EQ(ParameterOr<DF_ColorSiting_t>(*last, kColorSiting), DF_ColorSiting_t{32});
    EXPECT_EQ(ParameterOr<_zefBool>(*last, kIsAlpha0Transparent), _zefBool::kUnset);
    // The fallback is 1.0 so that a published rate of zero can be told from a missing one.
    EXPECT_EQ(ParameterOr(*last, kFrameRate, 1.0), 0.0);
}

// The number for the field order depends on the signal standard and the raster geometry as well as
// on the host's value. Each row is tried against four rasters, and the fake shows what arrived.
TEST_F(DVComponent, TranslatesTheFieldOrder) {
    // The host's value, then the codec's for 525 lines or the stored raster, for 625 lines, and for anything else.
    const uint32_t kOrders[][4] = {{8, 4, 4, 4},       {4, 8, 8, 8},         {256, 8, 4, 256}, {128, 4, 8, 128},
                                   {512, 32, 16, 512}, {1024, 16, 32, 1024}, {1, 1, 1, 1},     {2, 1, 1, 1},
                                   {64, 1, 1, 1},      {16, 16, 16, 16},     {32, 32, 32, 32}};
    // The last number picks the column of kOrders to expect. For the host's 256, 625 lines with
    // kStored use column 1 and expect 8, with kWithBlackLines column 2 and expect 4, and
    // k625Progressive uses column 3, where 256 passes through unchanged.
    const std::tuple<DF_SignalStandard_t, Geometry, int> kRasters[] = {{k525, Geometry::kPicture, 1},
                                                                       {k625, Geometry::kStored, 1},
                                                                       {k625, Geometry::kWithBlackLines, 2},
                                                                       {k625Progressive, Geometry::kPicture, 3}};
    for (const auto& order : kOrders) {
        for (const auto& [standard, geometry, column] : kRasters) {
            UncompInfo_t picture = m_plain;
            picture.fieldOrder = DF_BufferFieldOrder_t(order[0]);
            picture.signalStandard = standard;
            picture.rasterGeometry = geometry;
            Negotiate(kDecode, m_dv50, picture);
            EXPECT_EQ(uint32_t(m_fake.picture.fieldOrder), order[column]) << order[0];
        }
    }
}

// Each case changes five fields of a picture that is otherwise plain DV50 and states the exact
// result, so a refusal for another reason than the intended one also fails.
TEST_F(DVComponent, RefusesOnlyThePicturesThatCannotWork) {
    using enum DF_BufferFieldOrder_t;
    using enum DF_ColorSpace_t;
    using enum DF_ComponentType_t;
    using enum DF_Resolution_t;
    using Order = DF_ColorComponentOrder_t;
    struct Case {
        bool encode;
        DF_ColorSpace_t space;
        Order order;
        DF_ComponentType_t type;
        DF_Resolution_t resolution;
        DF_BufferFieldOrder_t fields;
        CMError_t expected;
    };
    // Neighbouring rows differ in little, to pin where a limit lies. Encoding refuses half and
    // quarter size, and a lone lower field even at full size. Decoding takes that lone field in
    // kV210 at full size but not at half. Half size works for 8-bit kBgra with one field, yet not
    // for kShort, and quarter size is refused there.
    const Case kCases[] = {
        {kEncode, kYCbCr601, Order::kCbYCrY, kUChar, kHalf, kUpperOnly, kCMBadResolution},
        {kEncode, kYCbCr601, Order::kCbYCrY, kUChar, kQuarter, kUpperOnly, kCMBadResolution},
        {kEncode, kYCbCr601, Order::kCbYCrY, kUChar, kFull, kLowerOnly, kCMBadFieldOrder},
        {kEncode, kYCbCr709, Order::kCbYCrY, kFloat, kFull, kInterleavedUpper, kCMSuccess},
        {kEncode, kYCbCr601, Order::kArgb, kUChar, kFull, kInterleavedUpper, kCMBadComponentOrder},
        {kDecode, DF_ColorSpace_t::kRgb, Order::kBgr, kUChar, kFull, kInterleavedUpper, kCMBadComponentOrder},
        {kDecode, kYCbCr601, Order::kCbYCrY, kV210, kFull, kLowerOnly, kCMSuccess},
        {kDecode, kYCbCr601, Order::kCbYCrY, kV210, kHalf, kLowerOnly, kCMBadResolution},
        {kDecode, DF_ColorSpace_t::kRgb, Order::kBgra, kUChar, kHalf, kUpperOnly, kCMSuccess},
        {kDecode, DF_ColorSpace_t::kRgb, Order::kBgra, kShort, kHalf, kUpperOnly, kCMBadResolution},
        {kDecode, DF_ColorSpace_t::kRgb, Order::kBgra, kUChar, kQuarter, kUpperOnly, kCMBadResolution},
        // The raster converter refuses reduced pictures with both fields, in its own words.
        {kDecode, DF_ColorSpace_t::kRgb, Order::kBgra, kUChar, kHalf, kSeparateUpperFirst, kCMUnsupportedRaster},
        {kDecode, kYCbCr601, Order::kCbYCrY, kUChar, kQuarter, kProgressiveLowerFirst, kCMUnsupportedRaster},
    };
    for (const Case& test : kCases) {
        UncompInfo_t picture = m_plain;
        picture.colorSpace = test.space;
        picture.componentOrder = test.order;
        picture.componentType = test.type;
        picture.resolution = test.resolution;
        picture.fieldOrder = test.fields;
        // The case number is the distance from the start of the array. It is right only because
        // test is a reference into kCases; a copy would have an unrelated address.
        EXPECT_EQ(Negotiate(test.encode, m_dv50, picture), test.expected) << "case " << &test - kCases;
    }
}

// What the host says about a format is held against the component's table, and nothing from an
// earlier negotiation may fill a gap in a later one.
TEST_F(DVComponent, TrustsItsOwnTableAndNoEarlierNegotiation) {
    // An editable copy of a table entry. Its id and signal standard are then changed to a pair
    // that is refused, though the rest still describes DV50.
    CompInfo_t format = m_dv50;
    format.vcID = kVcDV25_420;
    format.signalStandard = k525;
    EXPECT_EQ(Negotiate(kDecode, format, m_plain), kCMBadDataFormat);

    (format = m_dv50).storedHeight = 16;
    // The format now claims a stored height of 16. With the kPicture geometry that is refused,
    // while the plain picture below is accepted with the very same claim.
    UncompInfo_t picture = m_plain;
    picture.rasterGeometry = Geometry::kPicture;
    EXPECT_EQ(Negotiate(kDecode, format, picture), kCMBadDataFormat);
    ASSERT_EQ(Negotiate(kDecode, format, m_plain), kCMSuccess);
    // The buffer is one byte short of 1440 * 576 = 829,440. Its refusal shows that the size needed
    // comes from the real 576 lines and not from the claimed 16, for which this buffer would be
    // ample.
    EXPECT_EQ(Execute(kDecode, m_frame.Get(), {m_pixels.data(), 1440 * 576 - 1}), kCMInvalidArgument);

    // The negotiation above succeeded with a component type. This format states none, so the frame
    // codec must see the zero value and not the type left over from before.
    const auto vague = host::MakeFormat(m_plain);
    vague->Erase(key::kComponentType);
    m_component->SetInputOutputDataFormats(host::MakeFormat(m_dv50).Get(), vague.Get());
    EXPECT_EQ(m_fake.picture.componentType, DF_ComponentType_t{});
}

TEST_F(DVComponent, ReportsAFrameCodecThatCannotBeSetUp) {
    int code = 0;
    char text[8];
    // Drops messages logged earlier, then expects the exact text of one failed negotiation: the
    // specific reason first, the general line after it.
    const auto expectFailure = [&](CMError_t result, const std::string& message) {
        Messages();
        EXPECT_EQ(Negotiate(kEncode), result);
        EXPECT_EQ(Messages(), message + "\nConfigure Codec Failed.\n");
    };
    // Creation, set-up and initialization are made to fail in turn. Each has its own result code
    // and its own message.
    m_fake = {.creatable = false};
    expectFailure(kCMCodecNotCreated, "DV: Couldnt Create the implementor");
    m_fake = {.setUpResult = kDVInvalidBitRate};
    expectFailure(kCMFormatsRefused, "DV100Codec: Could not set the input output data types on the codec");
    // No negotiation has succeeded yet, so asking for the last error gives kCMNotInitialized.
    // After a success followed by a failure, the same call gives kCMNotReady further down.
    EXPECT_EQ(m_component->GetLastCodecError(&code), kCMNotInitialized);
    EXPECT_EQ(m_component->EncodeFrame(m_frame.Get(), m_frame.Get()), kCMNotReady);
    EXPECT_EQ(Messages(), "DV: Codec Not Ready\n");

    // A success comes first so that the failure after it has something to undo: the component must
    // not go on coding with the set-up that used to work.
    m_fake = {};
    ASSERT_EQ(Negotiate(kEncode), kCMSuccess);
    m_fake = {.initializeResult = kDVAllocationFailed};
    expectFailure(kCMCodecSetUpFailed, "DV: Couldnt Init implementor");
    EXPECT_EQ(Execute(kEncode), kCMNotReady);
    EXPECT_EQ(m_component->DecodeFrame(m_frame.Get(), m_frame.Get()), kCMNotReady);
    EXPECT_EQ(m_component->GetLastCodecError(&code), kCMNotReady);
    EXPECT_EQ(m_component->GetCodecErrorString(code, text, sizeof text), kCMNotReady);

    // The fixture's destructor calls FinalCleanup once more, so it has to bear being called twice.
    CCMQuarnDVCodec::FinalCleanup();
    EXPECT_EQ(m_component->InitializeInstance(Host()), kZEFFailure);
}

// Covers the room needed in the output buffer, the layout passed on to the frame codec, and the
// sizes written back to the frame's descriptor.
TEST_F(DVComponent, EncodingHandsOnTheBuffersAndStatesTheFrameSize) {
    ASSERT_EQ(Negotiate(kEncode), kCMSuccess);
    // One byte less than a 625-line DV50 frame. The component has to refuse it itself, before the
    // frame codec is called, as the zero count shows.
    m_frame->SetParameter(key::kBufferSize, 287'999u);
    EXPECT_EQ(Execute(kEncode), kCMInvalidArgument);
    EXPECT_EQ(m_fake.frames, 0);

    m_frame->SetParameter(key::kBufferSize, 288'000u);
    // The picture has rows of 1504 bytes, not the packed 1440, and 64 bytes between its fields.
    // Values other than the defaults show that the host's layout is passed on rather than worked
    // out again.
    ASSERT_EQ(Execute(kEncode, m_frame.Get(), {m_pixels.data(), 0, 1504, 64}), kCMSuccess);
    EXPECT_THAT(std::tuple(m_fake.dv, m_fake.pixels, m_fake.encodeRowBytes, m_fake.encodeGap),
                FieldsAre(&m_dv, m_pixels.data(), 1504, 64));
    // The fake never fills in the size that EncodeFrame could return, so the 288,000 must come
    // from the component. The ~0u fallback keeps a missing pad size from passing as 0.
    const auto stated = [&](auto... keys) { return std::tuple(ParameterOr(*m_frame, keys, ~0u)...); };
    EXPECT_THAT(stated(key::kTotalSize, key::kDataSize, key::kLeadPadSize, key::kTrailPadSize),
                FieldsAre(288'000, 288'000, 0, 0));
}

TEST_F(DVComponent, DecodingHandsOnTheBuffersAndTheSmallerStatedSize) {
    ASSERT_EQ(Negotiate(kDecode), kCMSuccess);
    // Columns are data size, buffer size and the size expected at the frame codec. Zero means not
    // stated, so {5, 0, 5} uses the data size alone and {7, 5, 5} the smaller of two. With neither
    // stated, the frame codec gets 0.
    const unsigned kSizes[][3] = {{0, 0, 0}, {5, 0, 5}, {0, 7, 7}, {5, 7, 5}, {7, 5, 5}};
    for (const auto& [data, buffer, expected] : kSizes) {
        m_frame->SetParameter(key::kDataSize, data);
        m_frame->SetParameter(key::kBufferSize, buffer);
        ASSERT_EQ(Execute(kDecode, m_frame.Get(), {m_pixels.data(), 0, 1504, 64}), kCMSuccess);
        EXPECT_THAT(std::tuple(m_fake.dv, m_fake.dvBytes, m_fake.pixels, m_fake.decodeRowBytes, m_fake.decodeGap),
                    FieldsAre(&m_dv, expected, m_pixels.data(), 1504, 64));
    }
}

TEST_F(DVComponent, TheChromaFilterStaysAsTheLastFrameThatMentionedItLeftIt) {
    ASSERT_EQ(Negotiate(kDecode), kCMSuccess);
    // Only this frame mentions the filter. The plain frame after it must leave the setting at 1
    // and not reset it for want of a value.
    EXPECT_EQ(m_codec.Execute({.data = &m_dv, .chromaFilter = true}, {m_pixels.data()}), kCMSuccess);
    EXPECT_EQ(Execute(kDecode), kCMSuccess);
    EXPECT_EQ(m_fake.chromaFilter, 1u);

    // 2 is neither on nor off. It goes to the fake, which refuses flags above 1, and the frame is
    // then not decoded: the count stays at the two frames before it.
    m_frame->SetParameter(key::kEnableChromaFilterDVDecode, _zefBool{2});
    EXPECT_EQ(Execute(kDecode), kCMCodecError);
    EXPECT_EQ(Messages(), "Decode frame failed.\n");
    EXPECT_EQ(m_fake.frames, 2);
}

TEST_F(DVComponent, AMissingAddressNeverReachesTheFrameCodec) {
    const CompInfo_t& format = *FindDVFormat(kVcDV25_411, k525);
    UncompInfo_t windowed = host::PlainPictureFormat(format);
    windowed.rasterGeometry = Geometry::kWithBlackLines;
    for (const bool encode : {kEncode, kDecode}) {
        ASSERT_EQ(Negotiate(encode, format, windowed), kCMSuccess);
        // Each refused call logs two lines, the reason and then the general failure. The two calls
        // below, one without a frame address and one without a picture address, give the pair
        // twice.
        const std::string message = encode ? "DV: Invalid parameter to encode frame\nEncode frame failed.\n"
                                           : "DV: Invalid parameter to decode frame\nDecode frame failed.\n";
        EXPECT_EQ(Execute(encode, host::Describe({}).Get(), {m_pixels.data()}), kCMInvalidArgument);
        EXPECT_EQ(Execute(encode, m_frame.Get(), {}), kCMInvalidArgument);
        EXPECT_EQ(Messages(), message + message);
    }
    // One count covers both directions, because the fake's EncodeFrame goes through its
    // DecodeFrame.
    EXPECT_EQ(m_fake.frames, 0);
}

TEST_F(DVComponent, TranslatesAndExplainsTheFrameCodecsErrors) {
    // Pairs of the frame codec's code and the component's result. Several codes share a result: -5
    // and -6 both give 8, and the positive 3 gives 36 just as -1 does.
    const int kErrors[][2] = {{-1, 36}, {-2, 2},   {-3, 30},  {-4, 10}, {-5, 8},   {-6, 8},
                              {-9, 14}, {-11, 36}, {-20, 43}, {-21, 1}, {-31, 36}, {3, 36}};
    for (const bool encode : {kEncode, kDecode}) {
        ASSERT_EQ(Negotiate(encode), kCMSuccess);
        const std::string verb = encode ? "Encode" : "Decode";
        for (const auto& [code, expected] : kErrors) {
            // Changes one field instead of assigning the whole state, so the negotiation recorded
            // before the loop stays in place.
            m_fake.frameResult = code;
            EXPECT_EQ(Execute(encode), expected);
            EXPECT_EQ(Messages(),
                      "DV:Codec " + verb + " Error " + std::to_string(code) + "\n" + verb + " frame failed.\n");
            // The text comes from the fake: its GetLastError repeats frameResult and its
            // GetErrorString formats that as, for instance, "error -20".
            EXPECT_EQ(m_codec.LastErrorText(), "error " + std::to_string(code));
        }
    }
    // Twelve encodes have failed on this frame by now, and none may have left a data size on it.
    EXPECT_EQ(ParameterOr(*m_frame, key::kDataSize, 0u), 0u);
    EXPECT_EQ(m_component->GetLastCodecError(nullptr), kCMInvalidArgument);
    EXPECT_EQ(m_component->GetCodecErrorString(-1, nullptr, 100), kCMInvalidArgument);
}

// Both settings can be written once a negotiation has been tried, yet reading them back gives
// fixed values whatever was written.
TEST_F(DVComponent, QualityAndThreadsAreAcceptedOnceANegotiationBeganAndNeverChange) {
    ICodec& codec = m_codec.Interface();
    const unsigned short quality = 100;
    unsigned threads = 0;
    EXPECT_EQ(codec.SetParameter(key::kImageQuality, quality), kCMInvalidOperation);
    EXPECT_EQ(codec.SetParameter(key::kNumThreads, 4u), kCMInvalidOperation);
    EXPECT_EQ(codec.GetParameter(key::kNumThreads, &threads), kCMInvalidOperation);
    // Unlike the current settings, the maximum can be read before any negotiation. The fallback is
    // 100, so 0xFFFF can only be the codec's answer.
    EXPECT_EQ(ParameterOr(codec, key::kMaxImageQuality, quality), 0xFFFF);

    // An empty format is refused, but the attempt alone is enough to open the parameters.
    ASSERT_NE(Negotiate(kEncode, CompInfo_t{}, m_plain), kCMSuccess);
    EXPECT_EQ(codec.SetParameter(key::kImageQuality, quality), kCMSuccess);
    EXPECT_EQ(codec.SetParameter(key::kNumThreads, 4u), kCMSuccess);
    // Setting 100 and 4 threads succeeded just above, and still the answers are 0x7FFF and one
    // thread.
    EXPECT_EQ(ParameterOr(codec, key::kImageQuality, quality), 0x7FFF);
    EXPECT_EQ(ParameterOr(codec, key::kNumThreads, 0u), 1u);
    EXPECT_EQ(ParameterOr(codec, key::kMaxNumThreads, 0u), 1u);
    EXPECT_EQ(codec.SetParameter(key::kMaxImageQuality, quality), kCMUnknownParameter);
    EXPECT_EQ(codec.SetParameter(key::kMaxNumThreads, 4u), kCMUnknownParameter);
    // The type of a value is part of the match: quality is an unsigned short, so an unsigned under
    // the same key is unknown.
    EXPECT_EQ(codec.SetParameter(key::kImageQuality, 4u), kCMUnknownParameter);
}

// Tries one value type with a key that the codec does not handle. The codec's type is left open so
// that both the ICodec interface and the component class itself can be passed.
template <class T>
void ExpectNoSuchParameter(auto& codec) {
    T value{};
    // The null destination is noticed before the key is looked up, hence kCMInvalidArgument there
    // and not kCMUnknownParameter. The cast gives the null pointer the type that selects the
    // overload for T.
    EXPECT_THAT((std::array{codec.SetParameter(key::kColorSpace, value), codec.GetParameter(key::kColorSpace, &value),
                            codec.GetParameter(key::kColorSpace, static_cast<T*>(nullptr))}),
                testing::ElementsAre(kCMUnknownParameter, kCMUnknownParameter, kCMInvalidArgument))
        << typeid(T).name();
}

TEST_F(DVComponent, KnowsNoOtherParameterOfAnyType) {
#define EXPECT_NO_SUCH_PARAMETER(T) ExpectNoSuchParameter<T>(m_codec.Interface());
    // Expands the macro once for each type in the ZEF_VALUE_TYPES list, so a type added to that
    // list is tested with no change here.
    ZEF_VALUE_TYPES(EXPECT_NO_SUCH_PARAMETER)
    ExpectNoSuchParameter<IDataFormatType_t>(*m_component);
    EXPECT_EQ(m_component->SetParameter(key::kCompressionFamily, "DV", 3), kCMUnknownParameter);
    // The form with a buffer and a size looks at the key first: even with null pointers it answers
    // kCMUnknownParameter, unlike the typed getters.
    EXPECT_EQ(m_component->GetParameter(key::kCompressionFamily, nullptr, nullptr), kCMUnknownParameter);
}

TEST_F(DVComponent, SupportsNoMetaDataStreamsOrVerification) {
    CCMQuarnDVCodec& codec = *m_component;
    const auto owner = host::MakeFormat(m_dv50);
    IDataFormat* f = owner.Get();
    IBufferDescriptor* b = m_frame.Get();
    const auto unsupported = testing::Each(kCMNotSupported);

    // These calls are refused silently, as the empty log below confirms.
    EXPECT_THAT(
        (std::array{codec.Execute(b, b, b, b, b, b, 0), codec.Execute(b, b, b, b, b, b, b, 0),
                    codec.ExecuteStream(b, b), codec.ExecuteStream(b, b, b), codec.Preset(b, f), codec.FlushBuffers(b),
                    codec.IterateSourceUDF(f, &f), codec.IterateDestinationUDF(f, &f), codec.InsertMetaData(b, b),
                    codec.ExtractMetaData(b, b), codec.VerifyCDF(f), codec.VerifyFrame(b),
                    codec.TranslateInsertMetaDataParameters(f, f), codec.TranslateExtractMetaDataParameters(f, f)}),
        unsupported);
    EXPECT_EQ(Messages(), "");

    // The same result code, but each of these four also logs a line, although the pointers passed
    // are valid.
    EXPECT_THAT((std::array{codec.SetInputOutputDataFormats(f), codec.SetInputOutputDataFormats(f, f, f),
                            codec.Execute(b, b, b), codec.Verify(b)}),
                unsupported);
    EXPECT_EQ(Messages(), "Invalid pointer\nInvalid pointer\nInvalid pointer\nInvalid pointer\n");
}

}  // namespace
}  // namespace quarn
