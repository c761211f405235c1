// Plays a host that negotiates any formats, describes any buffers and calls in any order. A frame that succeeds must
// equal the one that a fresh codec makes with packed buffers.
#include <sanitizer/asan_interface.h>

#include <optional>

#include "fuzz/dv_frames.h"
#include "fuzz/rig.h"
#include "host/data_format.h"

namespace quarn::fuzz {
namespace {

struct Negotiation {
    bool encoding;
    CompInfo_t format;
    UncompInfo_t picture;

    CMError_t ApplyTo(host::Codec& codec) const {
        return encoding ? codec.Negotiate(picture, format) : codec.Negotiate(format, picture);
    }
};

/// Most words of a format are single bits or small counts, so most changes keep them so.
template <class Word>
void Change(Choices& choices, Word& word) {
    switch (choices.Below(8)) {
        case 0: word = Word(uint32_t(word) + choices.Below(17) - 8); break;
        case 1: word = Word(choices.OneIn(2) ? choices.Word() : choices.Below(1024)); break;
        default: word = Word(1u << choices.Below(13) >> 1);
    }
}

void ChangeOneOf(Choices& choices, auto&... words) {
    size_t index = choices.Below(sizeof...(words));
    ((index-- == 0 ? Change(choices, words) : void()), ...);
}

Negotiation ChooseNegotiation(const Rig& rig, Choices& choices) {
    const bool encoding = choices.OneIn(3);
    const OfferedPair& pair = choices.Among(encoding ? rig.encodePairs : rig.decodePairs);
    CompInfo_t format = choices.OneIn(8) ? choices.Among(DVCompInfo) : *pair.format;
    UncompInfo_t picture = pair.picture;
    for (size_t changes = choices.Below(4); changes > 0; --changes) {
        if (choices.OneIn(4)) {
            ChangeOneOf(choices, format.vcID, format.signalStandard, format.numFields, format.storedWidth,
                        format.storedHeight, format.videoLineMap0, format.videoLineMap1, format.sampledYOffset,
                        format.storedF2Offset, format.maxCompressedFrameSize, format.chromaSubSampling);
        } else {
            ChangeOneOf(choices, picture.colorSpace, picture.componentOrder, picture.chromaSubSampling,
                        picture.resolution, picture.signalStandard, picture.componentType, picture.fieldOrder,
                        picture.rasterGeometry);
        }
    }
    return {encoding, format, picture};
}

/// Mostly a few bytes, and now and then up to `most`.
size_t ChooseSpace(Choices& choices, size_t most) {
    if (choices.OneIn(64)) return choices.Below(most);
    return choices.Below(8) * choices.PickValueInArray({16, 4, 1});
}

Spacing ChooseSpacing(Choices& choices) {
    return {.padding = ChooseSpace(choices, 1 << 22),
            .gap = ChooseSpace(choices, 1u << 31),
            .misalignment = choices.OneIn(4) ? choices.Below(16) : 0};
}

/// A host may leave out what goes without saying, or say nonsense as long as the size that it states is true.
/// Returns whether the description still fits the buffer.
bool Reword(Choices& choices, const Spacing& spacing, host::Buffer& buffer) {
    const auto anyLength = [&] { return choices.Word() >> choices.Below(32); };
    switch (choices.Below(16)) {
        case 1: buffer.size = 0; break;
        case 2: buffer.rowBytes *= spacing.padding != 0; break;
        case 3: buffer.data = nullptr; return false;
        case 4: buffer.size -= 1 + anyLength() % (buffer.size - 1); return false;
        case 5: buffer.rowBytes = anyLength(); return false;
        case 6: buffer.interFieldGap = anyLength(); return false;
    }
    return true;
}

class Player {
public:
    Player(Rig& rig, Choices& choices) : m_rig(rig), m_choices(choices) {}

    void Run() {
        Negotiate();
        // Frames are slow, and many short plays find more than a few long ones.
        for (int calls = 0; calls < 32 && m_frames < 3 && m_choices.Any(); ++calls) Call();
        ConvertFrame();
        StartUp();
    }

private:
    void Call() {
        switch (m_choices.Below(12)) {
            case 0:
            case 1: ConvertFrame(); break;
            case 2: NegotiateNonsense(); break;
            case 3: CallWithoutBuffers(); break;
            case 4: UseParameter(); break;
            case 5: AskForErrorText(); break;
            case 6: ListSomeFormats(); break;
            case 7: m_rig.entryPoints.shutdown(Host()); break;
            case 8: StartUp(); break;
            default: Negotiate();
        }
    }

    IZEFUnknown* Host() { return m_rig.bundle.TheHost().Unknown(); }
    void StartUp() { REQUIRE(m_rig.entryPoints.startup(Host()) == kZEFSuccess); }

    void Negotiate() {
        const Negotiation negotiation = ChooseNegotiation(m_rig, m_choices);
        if (negotiation.ApplyTo(m_codec) == kCMSuccess) m_agreed = negotiation;
    }

    void NegotiateNonsense() {
        const ZEFPtr<host::DataFormat> formats[] = {{},
                                                    host::MakeCompressedFormat(),
                                                    host::MakeFormat(UncompInfo_t{}),
                                                    host::Make<host::DataFormat>(IDataFormatType_t{2})};
        if (m_choices.ConsumeBool()) formats[2]->SetParameter(key::kIsMetaData, _zefBool::kTrue);
        IDataFormat* in = m_choices.Among(formats).Get();
        REQUIRE(m_codec.Interface().SetInputOutputDataFormats(in, m_choices.Among(formats).Get()) != kCMSuccess);
    }

    void CallWithoutBuffers() {
        const ZEFPtr<host::BufferDescriptor> descriptors[] = {{}, host::Describe({})};
        IBufferDescriptor* in = m_choices.Among(descriptors).Get();
        REQUIRE(m_codec.Interface().Execute(in, m_choices.Among(descriptors).Get()) != kCMSuccess);
    }

    void UseParameter() {
        const _zefUID key = m_choices.PickValueInArray({key::kImageQuality, key::kNumThreads, key::kBuffer});
        const auto use = [&](auto value) {
            m_codec.Interface().SetParameter(key, value);
            m_codec.Interface().GetParameter(key, m_choices.OneIn(4) ? nullptr : &value);
        };
        m_choices.ConsumeBool() ? use(m_choices.Word()) : use(m_choices.ConsumeIntegral<unsigned short>());
    }

    void AskForErrorText() {
        const int code = m_choices.ConsumeBool() ? m_codec.LastError() : int(m_choices.Word()) >> m_choices.Below(32);
        std::vector<char> text(m_choices.Below(64));
        InterfaceOf<ICMDebug>(m_codec.Interface())->GetCodecErrorString(code, text.data(), text.size());
    }

    void ListSomeFormats() {
        IDataFormat* cursor = nullptr;
        for (size_t steps = m_choices.Below(12); steps > 0; --steps) m_codec.Interface().IterateCDF(&cursor);
        if (cursor) cursor->Release();
    }

    /// Whatever has been refused since, the buffers are those of the last formats that were accepted.
    void ConvertFrame() {
        if (!m_agreed) return;
        ++m_frames;
        const Spacing spacing = ChooseSpacing(m_choices);
        const Seed& seed = m_rig.ChooseSeed(m_choices, m_agreed->format);
        const Bytes pattern =
            m_choices.OneIn(4) ? m_choices.ConsumeBytesWithTerminator<uint8_t>(m_choices.Below(64)) : m_rig.pattern;
        const bool passVitc = m_choices.OneIn(4), chromaFilter = m_choices.ConsumeBool();
        // A host that leaves out the frame's size vouches for a frame of the format that the component took from its
        // table, whatever else the host's format said.
        const bool statesFrameSize = !m_choices.OneIn(4);
        const CompInfo_t& taken = *FindDVFormat(m_agreed->format.vcID, m_agreed->format.signalStandard);
        const Bytes given = statesFrameSize ? seed.frame : VouchedFrame(seed.frame, taken.maxCompressedFrameSize);

        // Gives the frame or the picture that was made, if the codec succeeded and was told the truth.
        const auto convert = [&](host::Codec& codec, const Spacing& spaces, Choices& wording,
                                 bool statesSize) -> std::optional<Bytes> {
            const HostPicture picture(m_agreed->picture, spaces, pattern);
            Bytes frame = given;
            host::Buffer pixels = picture.Describe();
            pixels.passVitc = passVitc;
            const bool truthful = Reword(wording, spaces, pixels);
            if (!truthful) ASAN_UNPOISON_MEMORY_REGION(pixels.data, pixels.data ? pixels.size : 0);

            const host::Buffer bits{
                .data = frame.data(), .size = statesSize ? frame.size() : 0, .chromaFilter = chromaFilter};
            const CMError_t result = m_agreed->encoding ? codec.Execute(pixels, bits) : codec.Execute(bits, pixels);
            if (result != kCMSuccess || !truthful) return {};
            return m_agreed->encoding ? frame : picture.Contents();
        };

        const std::optional<Bytes> made = convert(m_codec, spacing, m_choices, statesFrameSize);
        if (!made) return;
        host::Codec fresh = m_rig.bundle.CreateCodec();
        REQUIRE(m_agreed->ApplyTo(fresh) == kCMSuccess);
        // Whether there is a gap decides where the decoder clips. The frame is the same, and its size is stated.
        Choices plainly(nullptr, 0);
        REQUIRE(made == convert(fresh, {.gap = spacing.gap == 0 ? 0u : 16u}, plainly, true));
    }

    Rig& m_rig;
    Choices& m_choices;
    host::Codec m_codec = m_rig.bundle.CreateCodec();
    std::optional<Negotiation> m_agreed;
    int m_frames = 0;
};

}  // namespace

void Play(Rig& rig, Choices& choices) { Player(rig, choices).Run(); }

}  // namespace quarn::fuzz
