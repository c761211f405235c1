// The vector forward kernels: one transform, fed by the input formatter or by the built-in pixel reader.
#include "dv/kernels/forward_transform.h"
#include "dv/kernels/pixel_reader.h"

namespace quarn {
namespace {

using namespace kernels;

constexpr Rounding4 kAcross4{kDown, kDown, kDownTo2};
constexpr Rounding8 kAcross{kAcross4, kAcross4, kDownTo2, kDown, kDown, kDown, kDown};

/// The kernels agree on all but two products of the pass down.
constexpr Rounding8 DownRounding(Rounding choice) {
    return {{choice, kDown, kDownTo2}, {kDownTo2, choice, kDownTo2}, kDownTo2, kDown, kDown, kDown, kDownTo2};
}

/// A quarter of the transform of one field.
[[gnu::always_inline]] inline Four<Words> FieldDct(const Four<Words>& x) {
    return FinishDct4<kDown>((x[0] + x[3]) >> 2, (x[1] + x[2]) >> 2,
                             Scale<(splatW_C_1_8_N15 >> 1), kDown>((x[0] - x[3]) >> 1),
                             Scale<(splatW_C_3_8_N14 >> 2), kDown>(x[1] - x[2]));
}

template <int kSampleBits>
[[gnu::always_inline]] inline WordBlock FirstPass(WordBlock lines) {
    for (Words& line : lines) line = line << (kGuardBits - kSampleBits);
    return Transpose(ForwardAcross<kAcross>(Transpose(lines)));
}

/// Weights the rows of a block and stores them by place. Returns whether any coefficient, DC or AC, is a big one.
[[gnu::always_inline]] inline bool StoreWeighted(WordBlock rows, const BlockTable& weights, BlockTable& places) {
    constexpr int kShift = kWeightBits - 16;
    for (int v = 0; v < 8; ++v) {
        rows[v] = (MulHigh(rows[v], Words::Load(&weights[8 * v])) + Words(1 << kShift >> 1)) >> kShift;
    }
    StoreBlock(rows, places.data());

    Words highest = rows[0];
    Words lowest = rows[0];
    for (int v = 1; v < 8; ++v) {
        highest = Max(highest, rows[v]);
        lowest = Min(lowest, rows[v]);
    }
    return AnySet(Max(highest, -lowest) > Words(kMaxPlainAmplitude));
}

/// Finishes a block in place and returns its overflow count.
template <Rounding kChoice>
[[gnu::always_inline]] inline int SecondPass(BlockTable& block, int mode) {
    const WordBlock lines = LoadBlock(block.data());
    const bool big = mode == kDct88
                         ? StoreWeighted(ForwardDown88<DownRounding(kChoice)>(lines), FDCT_Weights[kDct88], block)
                         : StoreWeighted(ForwardDown248(lines, FieldDct), FDCT_Weights[kDct248], block);
    return big ? CountOverflows(block.data()) : 0;
}

/// Transforms the sample buffer, whose levels have kSampleBits fraction bits, into the blocks from `first` on. All the
/// blocks go through each stage in turn, so that the processor can overlap their chains of dependent products, and
/// knows each mode long before it branches on it.
template <int kSampleBits, Rounding kChoice = kDownTo2InLowLanes>
void TransformMacroblock(KernelPreload& preload, TransformedSegment& segment, int first) {
    const EncodePreload& encode = preload.encode;
    const int count = encode.blocks;
    int* modes = &segment.modes[first];
    alignas(16) std::array<BlockTable, kMaxBlocksPerMacroblock> blocks;

    for (int b = 0; b < count; ++b) {
        const BlockEnergy energy = MeasureEnergy<kSampleBits>(preload.Slot(b));
        segment.energies[first + b] = energy.ac;
        modes[b] = encode.defaultMode | int{energy.FavoursFields() && !encode.directSamples};
    }
    for (int b = 0; b < count; ++b) StoreBlock(FirstPass<kSampleBits>(LoadBlock(preload.Slot(b))), blocks[b].data());
    for (int b = 0; b < count; ++b) segment.counts[first + b].overflows = SecondPass<kChoice>(blocks[b], modes[b]);
    for (int b = 0; b < count; ++b) {
        if (modes[b] == kDct88) {
            Reorder<kScanPlace[kDct88]>(blocks[b].data(), segment.Block(first + b));
        } else {
            Reorder<kScanPlace[kDct248]>(blocks[b].data(), segment.Block(first + b));
        }
    }
}

void AssignClasses(const SegmentSource& source, const EncodePreload& encode, TransformedSegment& segment) {
    const int blocks = encode.blocks * (source.singleMacroblock ? 1 : kMacroblocksPerSegment);
    uint32_t mask = 0;
    for (int i = 0; i < blocks; ++i) {
        const bool big = segment.counts[i].overflows != 0;
        segment.classes[i] = big ? kBigAmplitudeClass : kOrdinaryClass;
        mask |= uint32_t{big} << i;
    }
    segment.bigAmplitudeMask = mask;
}

/// Takes block 0 from the start of the picture, and leaves the others as they are.
template <int kSampleBits>
void ReadDirectSamples(KernelPreload& preload) {
    const uint8_t* words = AddressOf(preload.encode.picture, {}).pixels;
    for (int y = 0; y < 8; ++y) (Words::Load(words + y * sizeof(Words)) << kSampleBits).Store(preload.Slot(0) + 8 * y);
}

void ReadWithoutFormatter(KernelPreload& preload, const MacroblockAddress& address, bool direct) {
    if (direct) {
        ReadDirectSamples<kGuardBits>(preload);
    } else {
        ReadPixels(preload, address);
    }
}

bool TakesDirectSamples(const SegmentSource& source, const EncodePreload& encode) {
    return encode.directSamples || source.singleMacroblock;
}

}  // namespace

int FDCT_IntelSSE2(const SegmentSource& source, KernelPreload& preload, TransformedSegment& segment) {
    const int result = ForEachMacroblock(source, preload.encode, [&](const MacroblockAddress& address, int first) {
        if (TakesDirectSamples(source, preload.encode)) {
            ReadDirectSamples<0>(preload);
        } else if (const int read = ReadMacroblock(preload, address, *source.formatter); read != kFormatterOk) {
            return read;
        }
        TransformMacroblock<0>(preload, segment, first);
        return int{kFormatterOk};
    });
    AssignClasses(source, preload.encode, segment);
    return result;
}

int FDCT_IntelSSE(const SegmentSource& source, KernelPreload& preload, TransformedSegment& segment) {
    return ForEachMacroblock(source, preload.encode, [&](const MacroblockAddress& address, int first) {
        ReadWithoutFormatter(preload, address, TakesDirectSamples(source, preload.encode));
        TransformMacroblock<kGuardBits>(preload, segment, first);
        return kFormatterOk;
    });
}

int FDCT_IntelSSE_Intrinsics(const SegmentSource& source, KernelPreload& preload, TransformedSegment& segment) {
    if (!CanReadPixels(preload.encode.picture)) return FDCT_IntelSSE2(source, preload, segment);
    const int result = FDCT_IntelSSE(source, preload, segment);
    AssignClasses(source, preload.encode, segment);
    return result;
}

void FDCT_IntelSSE2_Intrinsics(const MacroblockAddress& address, KernelPreload& preload, TransformedSegment& segment) {
    ReadWithoutFormatter(preload, address, preload.encode.directSamples);
    TransformMacroblock<kGuardBits, kDownTo2>(preload, segment, 0);
}

}  // namespace quarn
