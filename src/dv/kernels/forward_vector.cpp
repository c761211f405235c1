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

/// Weights the rows of a block, writes them in scan order and returns the overflow count.
template <DctMode kMode>
[[gnu::always_inline]] inline int WeightAndScan(WordBlock rows, int16_t* coefficients) {
    constexpr int kShift = kWeightBits - 16;
    for (int v = 0; v < 8; ++v) {
        rows[v] = (MulHigh(rows[v], Words::Load(&FDCT_Weights[kMode][8 * v])) + Words(1 << kShift >> 1)) >> kShift;
    }
    Words highest = rows[0];
    Words lowest = rows[0];
    for (int v = 1; v < 8; ++v) {
        highest = Max(highest, rows[v]);
        lowest = Min(lowest, rows[v]);
    }
    const bool mayOverflow = AnySet(Max(highest, -lowest) > Words(kMaxPlainAmplitude));

    alignas(16) BlockTable places;
    StoreBlock(rows, places.data());
    Reorder<kScanPlace[kMode]>(places.data(), coefficients);
    return mayOverflow ? CountOverflows(coefficients) : 0;
}

template <int kSampleBits, Rounding kChoice>
[[gnu::always_inline]] inline int TransformBlock(const int16_t* samples, int mode, int16_t* coefficients) {
    WordBlock lines = LoadBlock(samples);
    for (Words& line : lines) line = line << (kGuardBits - kSampleBits);
    lines = Transpose(ForwardAcross<kAcross>(Transpose(lines)));
    return mode == kDct88 ? WeightAndScan<kDct88>(ForwardDown88<DownRounding(kChoice)>(lines), coefficients)
                          : WeightAndScan<kDct248>(ForwardDown248(lines, FieldDct), coefficients);
}

/// Transforms the sample buffer, whose levels have kSampleBits fraction bits, into the blocks from `first` on.
template <int kSampleBits, Rounding kChoice = kDownTo2InLowLanes>
void TransformMacroblock(KernelPreload& preload, TransformedSegment& segment, int first) {
    const EncodePreload& encode = preload.encode;
    // The modes are hard to predict. Deciding them all first lets a wrong guess be found out at once.
    for (int b = 0; b < encode.blocks; ++b) {
        const BlockEnergy energy = MeasureEnergy<kSampleBits>(preload.Slot(b));
        segment.energies[first + b] = energy.ac;
        segment.modes[first + b] = encode.defaultMode | int{energy.FavoursFields() && !encode.directSamples};
    }
    for (int b = 0; b < encode.blocks; ++b) {
        const int i = first + b;
        segment.counts[i].overflows =
            TransformBlock<kSampleBits, kChoice>(preload.Slot(b), segment.modes[i], segment.Block(i));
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
