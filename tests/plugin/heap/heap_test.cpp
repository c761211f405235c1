// What the loaded bundle takes from the heap, that it gives it all back, and what it does when it gets nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "host/bundle.h"
#include "host/data_format.h"
#include "plugin/heap/heap_watch.h"
#include "support/guarded_buffer.h"
#include "support/offered_pairs.h"

namespace quarn {
namespace {

using Bytes = std::vector<uint8_t>;
using enum CodecOperation_t;
using enum DF_RasterGeometryType_t;

/// Room for 625 lines of 16-bit RGB with their black lines.
constexpr size_t kPictureBytes = 592 * 720 * 8;

/// The host's objects for one kind of frame, made beforehand so that running it allocates only inside the bundle's
/// calls.
class Job {
public:
    // Takes the frame by value and moves it in: for a decoder it is the input, for an encoder the
    // room for the output.
    Job(CodecOperation_t operation, const OfferedPair& pair, Bytes frame)
        : m_encoding(operation == kEncode),
          m_frame(std::move(frame)),
          m_compressed(host::MakeFormat(*pair.format)),
          m_uncompressed(host::MakeFormat(pair.picture)) {}

    // The source comes first and the destination second, so the two directions swap the same pair
    // of formats. Execute does likewise with the buffers.
    CMError_t Negotiate(ICodec& codec) {
        return m_encoding ? codec.SetInputOutputDataFormats(m_uncompressed.Get(), m_compressed.Get())
                          : codec.SetInputOutputDataFormats(m_compressed.Get(), m_uncompressed.Get());
    }

    CMError_t Execute(ICodec& codec) {
        return m_encoding ? codec.Execute(m_pixels.Get(), m_bits.Get()) : codec.Execute(m_bits.Get(), m_pixels.Get());
    }

    void TurnChromaFilterOn() { m_bits->SetParameter(key::kEnableChromaFilterDVDecode, _zefBool::kTrue); }

    /// Leaves something else in the place of the output.
    Bytes TakeOutput() {
        // The output is overwritten after the copy, so a later run that writes nothing cannot pass
        // by handing back the previous result.
        const std::span<uint8_t> output = m_encoding ? m_frame : m_picture.Span();
        Bytes taken(output.begin(), output.end());
        std::ranges::fill(output, GuardedBuffer::kGuard);
        return taken;
    }

private:
    bool m_encoding;
    Bytes m_frame;
    GuardedBuffer m_picture{kPictureBytes};
    ZEFPtr<host::DataFormat> m_compressed;
    ZEFPtr<host::DataFormat> m_uncompressed;
    // Points into m_frame, which must therefore be declared earlier and must not be resized
    // afterwards. The same order holds for m_picture and m_pixels.
    ZEFPtr<host::BufferDescriptor> m_bits = host::Describe({m_frame.data(), m_frame.size()});
    ZEFPtr<host::BufferDescriptor> m_pixels = host::Describe({m_picture.data(), m_picture.size()});
};

// Encodes the picture buffer as a new Job holds it, with a bundle of its own that is unloaded
// again on return. The result serves as input for the decoding jobs.
Bytes FlatFrame(const CompInfo_t& format) {
    host::Bundle bundle(DV_BUNDLE_PATH);
    host::Codec codec = bundle.CreateCodec();
    Job job(kEncode, {&format, host::PlainPictureFormat(format)}, Bytes(format.maxCompressedFrameSize));
    EXPECT_EQ(job.Negotiate(codec.Interface()), kCMSuccess);
    EXPECT_EQ(job.Execute(codec.Interface()), kCMSuccess);
    return job.TakeOutput();
}

/// At 625 lines the standard raster passes through the converter's own buffer.
Job JobWithConversion(CodecOperation_t operation) {
    // An encoding job gets the ready frame as well, but merely as room that it overwrites.
    const CompInfo_t& format = *FindDVFormat(kVcDV25_420, DF_SignalStandard_t::k625);
    UncompInfo_t picture = host::PlainPictureFormat(format);
    picture.rasterGeometry = kPicture;
    return {operation, {&format, picture}, FlatFrame(format)};
}

/// From start-up to shut-down; gives the output of its one frame. A step that fails must do so for want of memory, and
/// succeed when it is tried again with enough.
std::optional<Bytes> Live(host::Module& module, IZEFUnknown* host, Job& job, HeapWatch& heap) {
    ZEFPtr<IZEFPluginDefinition> plugin;
    ZEFPtr<IZEFComponentDefinition> component;
    ZEFPtr<IZEFClassFactory> factory;
    ZEFPtr<ICodec> codec;
    const auto getFactory = [&](auto& iid, void** ppv) {
        return module.getClassFactory(host, UidOfName("CLSID_CMQuarnDVCodec"), iid, ppv);
    };
    const auto create = [&](auto& iid, void** ppv) { return factory->CreateInstance(host, nullptr, iid, ppv); };
    // In the order a host would take them, since each step uses what earlier ones left in the
    // pointers above. The function objects are made outside During(), so their own memory is
    // neither counted nor refused.
    const std::function<int()> steps[] = {
        [&] { return module.registerPlugin(host, plugin.Receive()); },
        [&] { return module.registerComponent(host, 0, component.Receive()); },
        [&] { return factory.ReceiveFrom(getFactory); },
        [&] { return codec.ReceiveFrom(create); },
        [&] { return job.Negotiate(*codec); },
        [&] { return job.Execute(*codec); },
    };
    // Returns whether the step succeeded at the first attempt. The second attempt runs outside
    // During(), where nothing is refused even if the shortage lasts, so it must succeed with
    // whatever state the failed one left.
    const auto take = [&](const std::function<int()>& step) {
        if (heap.During(step) == 0) return true;
        EXPECT_TRUE(heap.HasRefused());
        EXPECT_EQ(step(), 0);
        return false;
    };

    // Most allocations are those of the start-up, too many to follow each with a frame.
    std::optional<Bytes> output;
    if (take([&] { return module.startup(host); })) {
        for (const auto& step : steps) take(step);
        output = job.TakeOutput();
    }
    // The codec and the factory keep the bundle in use, so both must go before it is asked whether
    // it can unload.
    codec.Reset();
    factory.Reset();
    EXPECT_EQ(module.canUnloadNow(host), kZEFSuccess);
    // Shutting down gets no second attempt: it must succeed even while memory is still being
    // refused.
    EXPECT_EQ(heap.During([&] { return module.shutdown(host); }), kZEFSuccess);
    return output;
}

// Runs the whole life of the module again and again, refusing allocation 0, then 1, then 2, until
// a run ends before it reaches the refused number. That run was complete, so every request has had
// its turn.
void FailEachAllocation(CodecOperation_t operation, bool forGood) {
    Job job = JobWithConversion(operation);
    host::Module module(DV_BUNDLE_PATH);
    const auto host = host::Make<host::Host>();
    // The run with enough memory gives the output to compare with. Its watch ends with the lambda,
    // because there may be one at a time.
    const std::optional<Bytes> expected = [&] {
        HeapWatch plenty;
        return Live(module, host->Unknown(), job, plenty);
    }();
    const int hostObjects = host::g_liveObjects;

    // Stops at the first failure, as the many runs that follow would probably repeat it.
    for (size_t first = 0; !testing::Test::HasFailure(); ++first) {
        SCOPED_TRACE(testing::Message() << "allocation " << first);
        HeapWatch heap({first, forGood});
        const std::optional<Bytes> output = Live(module, host->Unknown(), job, heap);
        // Output is missing just when the start-up needed its second attempt. In the other runs a
        // step that was repeated must still lead to the very same bytes.
        EXPECT_TRUE(!output || output == expected);
        EXPECT_EQ(heap.BytesHeld(), 0u);
        EXPECT_EQ(host::g_liveObjects, hostObjects);
        if (heap.HasRefused()) continue;
        // Without a single refusal at number 0, no request reached the watch at all, and the test
        // would have proved nothing.
        EXPECT_GT(first, 0u) << "the bundle does not use this program's allocator";
        break;
    }
}

TEST(Heap, EncodingSurvivesAnyOneFailedAllocation) { FailEachAllocation(kEncode, false); }
TEST(Heap, DecodingSurvivesAnyOneFailedAllocation) { FailEachAllocation(kDecode, false); }
// Here the chosen allocation and those after it fail, so that a fallback which itself needs memory
// is tried as well.
TEST(Heap, EncodingSurvivesRunningOutAtAnyPoint) { FailEachAllocation(kEncode, true); }
TEST(Heap, DecodingSurvivesRunningOutAtAnyPoint) { FailEachAllocation(kDecode, true); }

TEST(Heap, LoadingAndUnloadingLeavesNothingBehind) {
    Job job = JobWithConversion(kDecode);
    // Bundle and codec are local, so both are gone when the call returns. The job is made outside
    // and its memory does not count.
    const auto visit = [&] {
        host::Bundle bundle(DV_BUNDLE_PATH);
        host::Codec codec = bundle.CreateCodec();
        return !codec.Formats().empty() && job.Negotiate(codec.Interface()) == kCMSuccess &&
               job.Execute(codec.Interface()) == kCMSuccess;
    };
    ASSERT_TRUE(visit());  // The loader sets up tables of its own.
    HeapWatch heap;
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(heap.During(visit));
        ASSERT_EQ(dlopen(DV_BUNDLE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
        // One watch serves all the rounds, so even a small block left behind by one of them would
        // show here.
        ASSERT_EQ(heap.BytesHeld(), 0u);
    }
}

/// One pair for every pixel format and sampling at 625 lines, with and without the raster converter.
std::vector<OfferedPair> KindsOfPair(std::span<const FormatPairing> map) {
    // Keeps the first pair of each kind and drops those whose key is already in the set. The key
    // reduces the raster geometry to stored or not, and pairs at other line counts never enter it.
    // The set is captured by reference, so copies of the predicate share it.
    std::vector<OfferedPair> pairs = OfferedPairs(map);
    std::set<std::array<uint32_t, 5>> seen;
    std::erase_if(pairs, [&](const OfferedPair& pair) {
        const UncompInfo_t& picture = pair.picture;
        return picture.signalStandard != DF_SignalStandard_t::k625 ||
               !seen.insert({uint32_t(pair.format->chromaSubSampling), uint32_t(picture.colorSpace),
                             uint32_t(picture.componentType), uint32_t(picture.resolution),
                             picture.rasterGeometry == kStored})
                    .second;
    });
    return pairs;
}

// For each kind of pair, creates a codec, runs two frames and checks that the second asks for no
// memory.
void ExpectSmallAndSteady(CodecOperation_t operation, std::span<const FormatPairing> map) {
    constexpr size_t kMostBytes = 2 << 20;
    std::map<const CompInfo_t*, Bytes> frames;
    // Made before the bundle below is opened, as FlatFrame loads and unloads one itself. The key
    // is the address of the format's entry in the table.
    for (const CompInfo_t& format : DVCompInfo) frames[&format] = FlatFrame(format);

    host::Bundle bundle(DV_BUNDLE_PATH);
    for (const OfferedPair& pair : KindsOfPair(map)) {
        SCOPED_TRACE(testing::Message() << pair.format->compressionTypeLabel.data() << ", component type "
                                        << int(pair.picture.componentType));
        Job job(operation, pair, frames[pair.format]);
        HeapWatch heap;
        host::Codec codec = heap.During([&] { return bundle.CreateCodec(); });
        ASSERT_EQ(heap.During([&] { return job.Negotiate(codec.Interface()); }), kCMSuccess);
        const auto execute = [&] { return job.Execute(codec.Interface()); };
        ASSERT_EQ(heap.During(execute), kCMSuccess);

        // Requests are compared, not bytes held, so memory that was taken and given back within
        // the second frame would count too. Turning on the chroma filter in between must not cost
        // a request either; setting the parameter happens outside During().
        const size_t requests = heap.Requests();
        job.TurnChromaFilterOn();
        ASSERT_EQ(heap.During(execute), kCMSuccess);
        EXPECT_EQ(heap.Requests(), requests);
        // The limit of 2 MiB leaves out pairs that need the raster converter. It applies to what
        // is still held after two frames, not to the peak.
        if (pair.picture.rasterGeometry != kStored) continue;
        EXPECT_LE(heap.BytesHeld(), kMostBytes);
    }
}

TEST(Heap, AnEncoderIsSmallAndAllocatesNothingAfterItsFirstFrame) { ExpectSmallAndSteady(kEncode, DVEncodeMap); }
TEST(Heap, ADecoderIsSmallAndAllocatesNothingAfterItsFirstFrame) { ExpectSmallAndSteady(kDecode, DVDecodeMap); }

}  // namespace
}  // namespace quarn
