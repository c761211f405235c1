/*
 * Drives the negotiation, execution and verification calls of CCMCodec through a codec whose hooks
 * do no work but note their names in a Script. The fixture's Do resets that script, negotiates the
 * formats for a Job and executes it; the tests then compare the noted steps, the returned code and
 * the console text. Negotiation leaves state in the codec on which a later execution depends, so
 * several tests call the two halves separately. The expected texts rely on Messages() yielding
 * just what was written since it was last read. The last two tests turn to the list of compressed
 * formats.
 */
#include "codec_manager/cm_codec.h"

#include "support/hosted_test.h"

namespace quarn {
namespace {

/// Records the steps that run, and makes one of them fail or throw.
struct Script {
    // Notes the step before deciding its fate, so a failing step is still the last word of the
    // record: "toEncode" followed by a failing "configure" leaves "toEncode configure". A result
    // of kCMException is thrown as std::bad_alloc instead of being returned, which sends the codec
    // down its exception path.
    CMError_t Run(const std::string& step) {
        steps += steps.empty() ? step : " " + step;
        if (step != failing) return kCMSuccess;
        return result == kCMException ? throw std::bad_alloc() : result;
    }

    std::string steps;
    std::string failing;
    CMError_t result = kCMSuccess;
};

using Descriptor = IBufferDescriptor*;
using Format = IDataFormat*;

// Writes into the script of the codec that owns it, so converter steps and codec steps end up
// interleaved in one record.
struct ScriptedConverter : CTransmogrifier {
    explicit ScriptedConverter(Script& shared) : script(shared) {}
    CMError_t TransformUncompressedToCodecInput(Descriptor, Descriptor) override { return script.Run("forward"); }
    CMError_t TransformCodecOuputToUncompressed(Descriptor, Descriptor) override { return script.Run("reverse"); }
    CMError_t SetDataFormats(Format, Format, CodecOperation_t) override { return script.Run("raster"); }
    // A reference into the owning codec. The codec's Script base is destroyed before its CCMCodec
    // base, so a destructor added here must not touch the script.
    Script& script;
};

struct ScriptedCodec : CCMCodec, Script {
    CMError_t EncodeFrame(Descriptor, Descriptor) override { return Script::Run("encode"); }
    CMError_t DecodeFrame(Descriptor, Descriptor) override { return Script::Run("decode"); }
    CMError_t TranslateEncodeParameters(Format, Format) override { return Script::Run("toEncode"); }
    CMError_t TranslateDecodeParameters(Format, Format) override { return Script::Run("toDecode"); }
    CMError_t TranslateInsertMetaDataParameters(Format, Format) override { return Script::Run("toInsert"); }
    CMError_t TranslateExtractMetaDataParameters(Format, Format) override { return Script::Run("toExtract"); }
    CMError_t InsertMetaData(Descriptor, Descriptor) override { return Script::Run("insert"); }
    CMError_t ExtractMetaData(Descriptor, Descriptor) override { return Script::Run("extract"); }
    CMError_t VerifyCDF(Format) override { return Script::Run("verifyFormat"); }
    CMError_t VerifyFrame(Descriptor) override { return Script::Run("verifyFrame"); }

    // The converter is replaced at each negotiation that gets this far, and before the step is
    // noted, so one exists even when "configure" is the step that fails.
    CMError_t ConfigureCodec() override {
        m_converter = std::make_unique<ScriptedConverter>(*this);
        return Script::Run("configure");
    }
    // The spans point at members of the codec, so they stay valid for as long as it lives.
    // IID_ICodec here differs on purpose from the default that GetCodecIID reports, and is the
    // encoder id that the iteration test expects to read back.
    CMError_t QueryCapabilities(CMCodecCaps_t* caps) override {
        *caps = {IID_ICodec, {&row, 1}, {}, {&pairing, 1}, {}};
        return kCMSuccess;
    }
    // Bypasses Run: the "iid" step can fail but is neither noted in the record nor able to throw,
    // and the id is written even when an error is returned.
    CMError_t GetCodecIID(_zefUID* out) override {
        *out = iid;
        return failing == "iid" ? result : kCMSuccess;
    }

    // Kept outside Script, so Do does not reset it. Verification goes through with this value and
    // is refused with IID_ICodec.
    _zefUID iid = IID_ICodec2;
    CompInfo_t row;
    FormatPairing pairing{};
};

// kInsertIntoCopy negotiates exactly as kInsert does and differs only in execution, where it
// passes a third descriptor.
enum Job { kEncode, kDecode, kEncodeWithMetaData, kDecodeWithMetaData, kInsert, kExtract, kInsertIntoCopy, kVerify };

class CMCodec : public HostedTest {
protected:
    CMCodec() {
        EXPECT_EQ(CCMCodec::InitializeCodec(), 0);
        EXPECT_EQ(m_codec.InitializeInstance(Host()), kZEFSuccess);
        // This flag is all that tells the metadata format from the uncompressed one, as both are
        // made by the same call. Without it, the negotiations that pass m_metadata would offer two
        // picture formats.
        m_metadata->SetParameter(key::kIsMetaData, _zefBool::kTrue);
    }

    // The job is never named to the codec; it follows from the order and the kinds of the formats.
    // Pictures before frames means encoding, frames before pictures decoding, and frames alone
    // verification. The default case serves kInsert and kInsertIntoCopy.
    CMError_t Negotiate(Job job) {
        Format frames = m_compressed.Get(), pictures = m_uncompressed.Get(), metadata = m_metadata.Get();
        switch (job) {
            case kEncode: return m_codec.SetInputOutputDataFormatsInternal(pictures, frames);
            case kDecode: return m_codec.SetInputOutputDataFormatsInternal(frames, pictures);
            case kEncodeWithMetaData: return m_codec.SetInputOutputDataFormatsInternal(pictures, frames, metadata);
            case kDecodeWithMetaData: return m_codec.SetInputOutputDataFormatsInternal(frames, pictures, metadata);
            case kExtract: return m_codec.SetInputOutputDataFormatsInternal(frames, metadata);
            case kVerify: return m_codec.SetInputOutputDataFormatsInternal(frames);
            default: return m_codec.SetInputOutputDataFormatsInternal(metadata, frames);
        }
    }

    CMError_t Execute(Job job) {
        // One descriptor can stand for each buffer because the hooks ignore theirs. For
        // kInsertIntoCopy, source and target of the copy are therefore the same four bytes.
        Descriptor any = m_buffer.Get();
        if (job == kVerify) return m_codec.VerifyInternal(any);
        const bool three = job == kEncodeWithMetaData || job == kDecodeWithMetaData || job == kInsertIntoCopy;
        return three ? m_codec.ExecuteInternal(any, any, any) : m_codec.ExecuteInternal(any, any);
    }

    // Returns the error of the negotiation if there is one, and then leaves execution out, so the
    // record and the messages of a failed negotiation stay free of later steps.
    CMError_t Do(Job job, const char* failing = "", CMError_t result = kCMSuccess) {
        // Assigns the Script base alone: the record is emptied and a new failure armed, while what
        // the codec remembers of earlier negotiations survives.
        static_cast<Script&>(m_codec) = {"", failing, result};
        const CMError_t error = Negotiate(job);
        return error ? error : Execute(job);
    }

    ScriptedCodec m_codec;
    ZEFPtr<host::DataFormat> m_compressed = host::MakeCompressedFormat();
    ZEFPtr<host::DataFormat> m_uncompressed = host::Make<host::DataFormat>();
    ZEFPtr<host::DataFormat> m_metadata = host::Make<host::DataFormat>();
    // Four bytes with the terminator, which is why a target of three bytes is too small in the
    // copy test.
    char m_bytes[4] = "abc";
    ZEFPtr<host::BufferDescriptor> m_buffer = host::Describe({m_bytes, sizeof m_bytes});
};

// Negotiation contributes the steps up to "configure" or "raster", execution the rest. For kDecode
// that is "toDecode configure raster", then "forward decode reverse". Inserting or extracting
// alone involves no converter step, and a decode with metadata extracts before the picture is
// converted back.
TEST_F(CMCodec, RunsTheStepsOfEachJobInOrder) {
    const std::pair<Job, const char*> kJobs[] = {
        {kEncode, "toEncode configure raster forward encode"},
        {kDecode, "toDecode configure raster forward decode reverse"},
        {kEncodeWithMetaData, "toEncode toInsert configure raster forward encode insert"},
        {kDecodeWithMetaData, "toDecode toExtract configure raster forward decode extract reverse"},
        {kInsert, "toEncode configure insert"},
        {kInsertIntoCopy, "toEncode configure insert"},
        {kExtract, "toDecode configure extract"},
        {kVerify, "verifyFormat verifyFrame"},
    };
    for (const auto& [job, steps] : kJobs) {
        EXPECT_EQ(Do(job), kCMSuccess);
        EXPECT_EQ(m_codec.steps, steps);
    }
    // Read once after the loop, so a message from any of the jobs would show.
    EXPECT_EQ(Messages(), "");
}

// Each row runs twice, once with the step returning an error and once with it throwing. The caller
// gets the code in both cases, but a thrown exception is reported with one general text in place
// of the step's own.
TEST_F(CMCodec, AFailingStepEndsTheCallWithItsCodeAndOneMessage) {
    struct Case {
        Job job;
        const char* step;
        // Empty for insert and extract, whose returned errors are passed on without a text. A
        // failing verifyFrame is expected to share the text of encode.
        const char* message;
    };
    const Case kCases[] = {
        {kEncode, "toEncode", "Translate Encode Parameters could not be done.\n"},
        {kDecodeWithMetaData, "toDecode", "Translate Decode Parameters could not be done.\n"},
        {kEncodeWithMetaData, "toInsert", "Translate Insert Meta Data Parameters could not be done.\n"},
        {kDecodeWithMetaData, "toExtract", "Translate Extract Meta Data Parameters could not be done.\n"},
        {kEncode, "configure", "Configure Codec Failed.\n"},
        {kDecode, "raster", "Transmogrifier Set Data Formats Failed.\n"},
        {kEncode, "forward", "Transform uncompressed to codec input could not be done.\n"},
        {kDecode, "forward", "Transform uncompressed to codec input could not be done.\n"},
        {kEncodeWithMetaData, "encode", "Encode frame failed.\n"},
        {kDecode, "decode", "Decode frame failed.\n"},
        {kDecode, "reverse", "Transform codec output to uncompressed could not be done.\n"},
        {kVerify, "verifyFrame", "Encode frame failed.\n"},
        {kInsert, "insert", ""},
        {kExtract, "extract", ""},
        {kEncodeWithMetaData, "insert", ""},
        {kDecodeWithMetaData, "extract", ""},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.step);
        for (const CMError_t result : {kCMNoMemory, kCMException}) {
            EXPECT_EQ(Do(test.job, test.step, result), result);
            // Shows that nothing ran after the failure: had a failed decode still been converted
            // back, the record would end in "reverse".
            EXPECT_TRUE(m_codec.steps.ends_with(test.step)) << m_codec.steps;
            EXPECT_EQ(Messages(), result == kCMException ? "Codec Operation failed\n" : test.message);
        }
    }
}

// The general text for an exception is bound for the same console, so reporting the first
// exception can raise a second one. Neither may leave the call.
TEST_F(CMCodec, AConsoleThatThrowsLetsNoExceptionOut) {
    struct BrokenHost : host::Host {
        ZEFResult Write(_zefDebugLevel, const char*) override { throw std::bad_alloc(); }
    };
    // The pointer returned by Make is a temporary, so after this statement only references taken
    // by the codec can keep the host's parts alive.
    ASSERT_EQ(m_codec.InitializeInstance(host::Make<BrokenHost>()->Unknown()), kZEFSuccess);
    EXPECT_EQ(m_codec.ExecuteInternal(nullptr, nullptr), kCMException);
}

// Covers results that do not simply pass through. An insert that is not supported counts as
// success in place but as kCMInvalidOperation when a copy was asked for, and kCMNoMemory from
// verifyFormat reaches the caller as kCMBadDataFormat. For "iid" the code is kept and the text
// depends on the job.
TEST_F(CMCodec, SomeResultsOfTheHooksAreReinterpreted) {
    struct Case {
        Job job;
        const char* step;
        CMError_t hookResult, expected;
        const char* message;
    };
    const Case kCases[] = {
        {kInsert, "insert", kCMNotSupported, kCMSuccess, "Insert Meta Data Not Supported.\n"},
        {kInsertIntoCopy, "insert", kCMNotSupported, kCMInvalidOperation, "Insert Meta Data Not Supported.\n"},
        {kDecodeWithMetaData, "extract", kCMNotSupported, kCMSuccess, "Extract Meta Data Not Supported.\n"},
        {kExtract, "extract", kCMInvalidArgument, kCMInvalidArgument, "NULL Buffer passed.\n"},
        {kVerify, "verifyFormat", kCMNoMemory, kCMBadDataFormat, "CDF verification failed: Invalid Data Format\n"},
        {kInsert, "iid", kCMNotSupported, kCMNotSupported, "Operation not supported\n"},
        {kExtract, "iid", kCMNoMemory, kCMNoMemory, "Invalid parameter\n"},
        {kEncodeWithMetaData, "iid", kCMNoMemory, kCMNoMemory, "Invalid pointer\n"},
    };
    for (const Case& test : kCases) {
        EXPECT_EQ(Do(test.job, test.step, test.hookResult), test.expected) << test.message;
        EXPECT_EQ(Messages(), test.message);
    }

    // The loop leaves a failure armed in the script, but Do clears it, so the changed id is the
    // only reason for the refusal.
    m_codec.iid = IID_ICodec;
    EXPECT_EQ(Do(kVerify), kCMInvalidOperation);
    EXPECT_EQ(Messages(), "Invalid Codec\n");
}

// Separates three states: no negotiation yet, a first negotiation that failed before a converter
// existed, and a failed one after a good one. Each has its own error code.
TEST_F(CMCodec, ExecutesOnlyWhileTheLastNegotiationHolds) {
    EXPECT_EQ(Execute(kEncode), kCMInvalidOperation);
    EXPECT_EQ(Messages(), "Invalid Codec operation\n");
    // "toEncode" fails ahead of ConfigureCodec, so no converter has been made yet.
    Do(kEncode, "toEncode", kCMNoMemory);
    EXPECT_EQ(Execute(kEncode), kCMNoTransmogrifier);

    for (const char* step : {"toDecode", "configure", "raster"}) {
        for (const CMError_t result : {kCMNoMemory, kCMException}) {
            // Leaves a working converter behind, so the refusals below must come from the failed
            // decode negotiation having withdrawn the earlier success, not from a missing
            // converter.
            ASSERT_EQ(Do(kEncode), kCMSuccess);
            ASSERT_EQ(Do(kDecode, step, result), result);
            EXPECT_EQ(Execute(kDecode), kCMNotReady);
            // The same refusal is needed from the overload that takes three descriptors.
            EXPECT_EQ(Execute(kDecodeWithMetaData), kCMNotReady);
        }
    }
}

// Establishes an encode, makes a series of refused calls, and then executes the encode without
// negotiating again.
TEST_F(CMCodec, ACallRefusedForItsArgumentsChangesNothing) {
    ASSERT_EQ(Negotiate(kEncode), kCMSuccess);
    // Drops the steps of the good negotiation, so the final comparison also proves that no refused
    // call reached a hook.
    m_codec.steps.clear();
    const auto audio = host::Make<host::DataFormat>(kAudioKind);
    Format frames = m_compressed.Get(), pictures = m_uncompressed.Get();
    // The call under test is an argument and has finished before this body runs, so the messages
    // read here are its own.
    const auto expect = [&](CMError_t result, CMError_t expected, const std::string& message) {
        EXPECT_EQ(result, expected) << message;
        EXPECT_EQ(Messages(), message);
    };
    // Picks the overload by the number of formats, and carries a plain nullptr through to the
    // pointer parameter.
    const auto negotiate = [&](auto... formats) { return m_codec.SetInputOutputDataFormatsInternal(formats...); };
    const std::string prefix = "SetInputOutputDataFormats: Invalid ";

    // With two formats, a null or one of the wrong kind is refused silently; the overloads for one
    // and three formats do write a text.
    expect(negotiate(frames, nullptr), kCMInvalidArgument, "");
    expect(negotiate(frames, audio.Get()), kCMBadDataFormat, "");
    // Both formats are valid by themselves, but two compressed ones, or none, make up no job.
    expect(negotiate(frames, frames), kCMInvalidArgument, prefix + "Codec operation\n");
    expect(negotiate(pictures, m_metadata.Get()), kCMInvalidArgument, prefix + "Codec operation\n");
    expect(negotiate(frames, pictures, nullptr), kCMInvalidArgument, prefix + "Parameter\n");
    expect(negotiate(frames, pictures, audio.Get()), kCMBadDataFormat, prefix + "Data Format\n");
    expect(negotiate(nullptr), kCMInvalidArgument, prefix + "Data Format\n");
    expect(negotiate(audio.Get()), kCMBadDataFormat, prefix + "Data Format\n");
    expect(m_codec.ExecuteInternal(m_buffer.Get(), nullptr), kCMInvalidArgument, "Invalid buffer descriptors\n");
    expect(m_codec.ExecuteInternal(m_buffer.Get(), m_buffer.Get(), nullptr), kCMInvalidArgument,
           "Invalid buffer descriptors\n");
    // The null is reported although the codec is set up for encoding, so the argument is checked
    // ahead of the job.
    expect(m_codec.VerifyInternal(nullptr), kCMInvalidArgument, "Invalid buffer descriptors\n");

    EXPECT_EQ(Execute(kEncode), kCMSuccess);
    EXPECT_EQ(m_codec.steps, "forward encode");
}

// With a third descriptor, the compressed data is copied there before the metadata goes in. The
// target needs an address and at least the four bytes of the source.
TEST_F(CMCodec, MetaDataGoesIntoACopyOnlyWhereThereIsRoom) {
    char copy[4] = "???";
    const auto insert = [&](const host::Buffer& to) {
        return m_codec.ExecuteInternal(m_buffer.Get(), m_buffer.Get(), host::Describe(to).Get());
    };
    ASSERT_EQ(Negotiate(kInsert), kCMSuccess);
    EXPECT_EQ(insert({copy, 3}), kCMInvalidArgument);
    EXPECT_EQ(insert({nullptr, 4}), kCMInvalidArgument);
    EXPECT_EQ(Messages(), "Compressed buffer size is less to hold the compressed data\nNULL Buffer passed.\n");
    // Both refusals must come before a byte is copied, as a partial copy would show here.
    EXPECT_STREQ(copy, "???");
    EXPECT_EQ(insert({copy, 4}), kCMSuccess);
    EXPECT_STREQ(copy, "abc");

    // Once the format allows insertion in place, the call with three descriptors is refused, and
    // it is after negotiating kExtract as well. The text has a space before its newline, unlike
    // the one for a codec without a negotiation.
    m_compressed->SetParameter(key::kCanInsertMetaDataInPlace, _zefBool::kTrue);
    for (const Job job : {kInsert, kExtract}) {
        ASSERT_EQ(Negotiate(job), kCMSuccess);
        EXPECT_EQ(insert({copy, 4}), kCMInvalidOperation);
        EXPECT_EQ(Messages(), "Invalid Codec operation \n");
    }
}

// Breaks the host in three ways on the same codec: no factory, a creation that throws, and a
// creation that is refused.
TEST_F(CMCodec, IterationRecoversFromAHostThatFails) {
    ZEFPtr<IDataFormat> cursor;
    m_host->Refuse(IID_IZEFComponentFactory);
    EXPECT_EQ(m_codec.IterateCDFInternal(cursor.Receive()), kCMNotInitialized);
    ThrowOn(PlenkCompID_CompressedDataFormat);
    EXPECT_EQ(m_codec.IterateCDFInternal(cursor.Receive()), kCMException);
    m_host->Refuse(PlenkCompID_CompressedDataFormat);
    // Its result is not looked at here, so the third message is the only sign of this failure.
    m_codec.InitCompressedCapabilities();
    EXPECT_EQ(Messages(),
              "CMCodec : Error getting component factory\nCodec Operation failed\nCMCodec : Error creating CDF list\n");

    // The next call has to succeed on the same codec, which shows that no failure was remembered
    // as final.
    StopInterfering();
    ASSERT_EQ(m_codec.IterateCDFInternal(cursor.Receive()), kCMSuccess);
    _zefUID encoder{}, decoder{};
    InterfaceOf<IListNodeDF>(*cursor)->GetEncoderUID(&encoder);
    InterfaceOf<IListNodeDF>(*cursor)->GetDecoderUID(&decoder);
    EXPECT_EQ(encoder, IID_ICodec);
    EXPECT_EQ(decoder, zefUID_NULL);
}

TEST_F(CMCodec, TheListOfFormatsKeepsTheFactoryThatItUses) {
    /// Hands out a factory of its own for each request, which ends with its last reference.
    struct HostOfFactories : host::Host {
        // Holds a counted reference to its host, so the host outlives each factory. The host keeps
        // none of its factories, so no cycle arises.
        struct Factory : host::Object<IZEFComponentFactory> {
            explicit Factory(host::Host& host) : maker(ZEFPtr<host::Host>::Share(&host)) {}
            ZEFResult CreateInstance(const _zefUID& id, IZEFUnknown* outer, const _zefUID& iid, void** ppv) override {
                return maker->CreateInstance(id, outer, iid, ppv);
            }
            ZEFPtr<host::Host> maker;
        };

        // Detach passes the factory's only reference to the caller, whose release ends it. A list
        // that kept the bare pointer would then be using a destroyed factory.
        ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
            if (iid != IID_IZEFComponentFactory) return Host::QueryInterface(iid, ppv);
            *ppv = static_cast<IZEFComponentFactory*>(host::Make<Factory>(*this).Detach());
            return kZEFSuccess;
        }
    };
    const auto factories = host::Make<HostOfFactories>();
    // The fixture's codec is already tied to another host, so this test needs one of its own.
    ScriptedCodec codec;
    ASSERT_EQ(codec.InitializeInstance(factories->Unknown()), kZEFSuccess);

    ZEFPtr<IDataFormat> cursor;
    EXPECT_EQ(codec.IterateCDFInternal(cursor.Receive()), kCMSuccess);
    // Builds the list again between two iterations, so the second one runs after the first list
    // has had its chance to let go of a factory.
    codec.InitCompressedCapabilities();
    EXPECT_EQ(codec.IterateCDFInternal(cursor.Receive()), kCMSuccess);
    EXPECT_EQ(factories->console.Take(), "");
}

}  // namespace
}  // namespace quarn
