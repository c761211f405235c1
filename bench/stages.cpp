// stages [BENCHMARK OPTIONS] [FOOTAGE]: the time that each stage takes for one 525-line 4:1:1 frame, and whole frames
// on one and on eight threads. FOOTAGE is raw 720 x 480 UYVY.
#include <benchmark/benchmark.h>

#include <fstream>

#include "dv/format/dif_layout.h"
#include "dv/format/shuffle.h"
#include "dv/segment/video_segment_intel.h"
#include "factory/factory.h"
#include "support/frame_codec.h"

namespace quarn {
namespace {

// The stages and the whole frames share this format: bit budget and block count follow from its
// rate, picture size from its height.
constexpr DVFormat kFormat = k525_411;
constexpr int kBudget = SegmentBudgetBits(kFormat.rate);
constexpr int kBlocks = BlocksPerMacroblock(kFormat.rate);

/// Enough pictures that the processor cannot learn the branches of one.
constexpr int kPictures = 4;
// Filled before the benchmarks start and only read after that, so the eight threads of Frame can
// share it without a lock.
std::vector<ByteVector> g_pictures;

void LoadPictures(const char* path) {
    g_pictures.assign(kPictures, BusyPicture(kFormat.Height()));
    if (!path) return;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto bytes = std::ssize(g_pictures[0]);
    // The stream was opened at its end, so tellg gives the file size, and the division drops a
    // trailing partial frame.
    const auto frames = file.tellg() / bytes;
    for (int i = 0; i < kPictures; ++i) {
        // Spreads the pictures over the footage: 10 frames give frames 0, 2, 5 and 7, and 3 frames
        // give 0, 0, 1 and 2. Dividing before scaling to bytes keeps each read on a frame
        // boundary.
        file.seekg(frames * i / kPictures * bytes).read(reinterpret_cast<char*>(g_pictures[i].data()), bytes);
    }
    // One test at the end is enough, because a failed open or short read sets a fail bit that
    // later seeks do not clear.
    if (!file) throw std::runtime_error(std::string("cannot read pictures from ") + path);
}

/// One picture as every stage leaves it, so that each can run alone.
struct Road {
    struct Segment {
        TransformedSegment transformed;
        LevelCosts costs;
        PerMacroblock<DVMacroBlock> choices;
        TransformedSegment parsed;
        uint32_t modeBits = 0;
        CoefficientOrder order{};
    };

    // Runs the stages once in order to store the input of each. The parsed coefficients come from
    // the frame that FrameCodec encoded, not from the choices made here.
    explicit Road(const ByteVector& source) : picture(source), frame(FrameCodec(kFormat).Encode(source)) {
        const FormatterInfo_t info = FormatterInfoFor(kUyvy, kFormat);
        reader->InputDataFormatSetParameters(&info);
        writer->OutputDataFormatSetParameters(&info);
        FDCT_Preload(preload, {picture.data()}, kUyvy, kFormat);
        IDCT_Preload(preload, {decoded.data()}, kUyvy, kFormat);
        for (int i = 0; i < kFormat.Segments(); ++i) {
            Segment& segment = segments[i];
            FDCT_IntelSSE2({Origins(i).data(), reader.get()}, preload, segment.transformed);
            segment.costs = coder.CollectBitCosts(segment.transformed, kBudget);
            coder.AssignQNOAndClass(segment.costs, segment.transformed.bigAmplitudeMask, kBudget);
            segment.choices = coder.MacroBlocks();
            coder.DecodeForInverse(Bits(i), segment.parsed.Block(0), &segment.modeBits, &segment.order);
        }
    }

    // With five macroblocks to a DV segment, segment 2 takes positions 10 to 14.
    static std::span<const macroBlockOffsets> Origins(int segment) {
        return MacroblockPositions(kFormat).subspan(segment * kMacroblocksPerSegment, kMacroblocksPerSegment);
    }
    uint8_t* Bits(int segment) { return &frame[s_vidSegmentStart[segment]]; }

    void Read(int i) {
        for (const macroBlockOffsets& origin : Origins(i)) {
            const MacroblockAddress address = AddressOf(preload.encode.picture, origin);
            InPutFormattingStruct request = InputRequestFor(address);
            reader->ExtractMBDataFromInterleavedData(address.pixels, preload.MacroblockData(), 0, 1, &request);
        }
    }

    // With noReader the transform works on whatever the preload's macroblock buffer holds, so
    // reading is not timed. The result goes to scratch, which leaves the stored input of Price,
    // Search and Code as it was.
    void Forward(int i) { FDCT_IntelSSE2({Origins(i).data(), &noReader}, preload, scratch); }

    // Nothing else uses the costs, so without DoNotOptimize the compiler could drop the work.
    void Price(int i) { benchmark::DoNotOptimize(coder.CollectBitCosts(segments[i].transformed, kBudget)); }

    void Search(int i) {
        coder.AssignQNOAndClass(segments[i].costs, segments[i].transformed.bigAmplitudeMask, kBudget);
    }

    void Code(int i) {
        // The coder still holds the choices of another segment, so those stored for this one must
        // go back before it quantises.
        coder.MacroBlocks() = segments[i].choices;
        coder.VideoSegmentQuantizeDCT_MMX(segments[i].transformed);
        coder.DistributeBitStreams(Bits(i));
    }

    void Parse(int i) {
        // Scratch is reused and still holds earlier coefficients, so it is cleared here as part of
        // the timed work. The constructor needs no such step, since its segments start out zeroed.
        ClearDctArea_IntelSSE_Intrinsics(scratch.Block(0), sizeof scratch.coefficients, Bits(i));
        coder.DecodeForInverse(Bits(i), scratch.Block(0), &segments[i].modeBits, &segments[i].order);
    }

    void Inverse(int i) {
        const Segment& segment = segments[i];
        for (int first = 0; first < kMacroblocksPerSegment * kBlocks; first += kBlocks) {
            // Shifting by the index of the macroblock's first block brings that block's mode bit
            // to bit 0: with six blocks each, the second macroblock shifts by 6.
            const CodedMacroblock macroblock{segment.parsed.Block(first), segment.modeBits >> first, segment.order};
            IDCT_FullRes_IntelSSE_Intrinsics(macroblock, preload, {}, noWriter);
        }
    }

    // No inverse runs first, so the pixels are whatever the macroblock buffer holds. They go to
    // decoded, which leaves picture intact for Read.
    void Write(int i) {
        for (const macroBlockOffsets& origin : Origins(i)) {
            const MacroblockAddress address = AddressOf(preload.decode.picture, origin);
            OutPutFormattingStruct request = OutputRequestFor(address, kFormat.sampling);
            writer->ExtractInterleavedDataFromMBData(preload.MacroblockData(), address.pixels, 0, 1, &request);
        }
    }

    ByteVector picture;
    ByteVector frame;
    ByteVector decoded = picture;
    std::vector<Segment> segments = std::vector<Segment>(kFormat.Segments());
    TransformedSegment scratch;
    KernelPreload preload;
    DVVideoSegment_IntelSSE2 coder{kFormat.rate};
    std::unique_ptr<CDCTInputFormatter> reader = Factory().NewCDCTInputFormatter(kUyvy.componentType, kUyvy.colorSpace);
    std::unique_ptr<CDCTOutputFormatter> writer =
        Factory().NewCDCTOutputFormatter(kUyvy.componentType, kUyvy.resolution, _zefBool::kFalse, kUyvy.colorSpace);
    // These move no pixels.
    CDCTInputFormatter noReader;
    struct NoWriter : CDCTOutputFormatter {
        NoWriter() : CDCTOutputFormatter(kUyvy.componentType, HostPixels::kYCbCr422) {}
    } noWriter;
};

// One iteration takes a stage through all segments of one picture, so the reported time is per
// frame. The pictures take turns, iteration 5 using the second one, and building the roads stays
// outside the timed loop.
void Stage(benchmark::State& state, void (Road::*stage)(int)) {
    std::vector<std::unique_ptr<Road>> roads;
    for (const ByteVector& picture : g_pictures) roads.push_back(std::make_unique<Road>(picture));
    for (int n = 0; state.KeepRunning(); ++n) {
        for (int i = 0; i < kFormat.Segments(); ++i) (*roads[n % kPictures].*stage)(i);
    }
}

BENCHMARK_CAPTURE(Stage, read, &Road::Read);
BENCHMARK_CAPTURE(Stage, forward, &Road::Forward);
BENCHMARK_CAPTURE(Stage, price, &Road::Price);
BENCHMARK_CAPTURE(Stage, search, &Road::Search);
BENCHMARK_CAPTURE(Stage, code, &Road::Code);
BENCHMARK_CAPTURE(Stage, parse, &Road::Parse);
BENCHMARK_CAPTURE(Stage, inverse, &Road::Inverse);
BENCHMARK_CAPTURE(Stage, write, &Road::Write);

/// Each thread has a codec and buffers of its own.
void Frame(benchmark::State& state, CodecOperation_t operation, DF_Resolution_t size = DF_Resolution_t::kFull) {
    UncompInfo_t pixels = kUyvy;
    pixels.resolution = size;
    if (size != DF_Resolution_t::kFull) pixels.fieldOrder = DF_BufferFieldOrder_t::kUpperOnly;
    FrameCodec codec(kFormat, pixels);
    std::vector<ByteVector> frames;
    std::vector<GuardedBuffer> pictures;
    for (const ByteVector& picture : g_pictures) {
        // Encoded by a separate full-size codec, because the one under test may be set up for a
        // reduced picture.
        frames.push_back(FrameCodec(kFormat).Encode(picture));
        std::ranges::copy(picture, pictures.emplace_back(picture.size()).data());
    }
    for (int n = 0; state.KeepRunning(); n = (n + 1) % kPictures) {
        if (operation == CodecOperation_t::kEncode) {
            codec->EncodeFrame(frames[n].data(), pictures[n].data(), 0, 0, nullptr);
        } else {
            codec->DecodeFrame(frames[n].data(), pictures[n].data(), 0, 0);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// Each thread counts its own frames and the library adds them up, so by wall clock the item rate
// is the throughput of all threads together.
BENCHMARK_CAPTURE(Frame, encode, CodecOperation_t::kEncode)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(Frame, decode, CodecOperation_t::kDecode)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_CAPTURE(Frame, decode_half, CodecOperation_t::kDecode, DF_Resolution_t::kHalf);
BENCHMARK_CAPTURE(Frame, decode_quarter, CodecOperation_t::kDecode, DF_Resolution_t::kQuarter);

}  // namespace
}  // namespace quarn

int main(int argc, char** argv) try {
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    // Initialize removes the benchmark options that it knows from argv, so the footage path can be
    // read as argv[1] only after it. The pictures and the codec's set-up must both be in place
    // before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    quarn::LoadPictures(argc > 1 ? argv[1] : nullptr);
    quarn::QuarnDVCodec::InitializeCodec();
    benchmark::RunSpecifiedBenchmarks();
} catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
}
