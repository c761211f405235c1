// Quantising a block, and turning it into its bit stream.
#pragma once

#include "dv/segment/quantization.h"
#include "dv/segment/segment_layout.h"
#include "xplat/simd/words.h"

namespace quarn {

/// Twice the magnitudes of a block, so that a high product can stand for any right shift, even one of 0.
using DoubledMagnitudes = WordBlock;

inline DoubledMagnitudes DoubledMagnitudesOf(const int16_t* coefficients) {
    DoubledMagnitudes rows;
    for (int i = 0; i < 8; ++i) {
        const Words row = Words::Load(coefficients + 8 * i);
        const Words magnitude = Max(row, SubSaturated(Words::Zero(), row));
        rows[i] = magnitude + magnitude;
    }
    return rows;
}

alignas(64) inline constexpr auto kQuantizerFactors = InitializeLUTS<uint16_t>([](int shift) {
    return 0x8000 >> shift;
});

/// Stores the 64 quantised magnitudes, clamped to the 255 that a code can carry. Bit p of the result is set when AC
/// coefficient p is not zero.
inline uint64_t Quantize(const DoubledMagnitudes& rows, int quantizer, uint8_t* magnitudes) {
    const uint16_t* factors = kQuantizerFactors[quantizer].data();
    uint64_t zeros = 1;
    for (int i = 0; i < 8; i += 2) {
        const Bytes quantized = Pack(MulHighUnsigned(rows[i], Words::Load(factors + 8 * i)),
                                     MulHighUnsigned(rows[i + 1], Words::Load(factors + 8 * i + 8)));
        quantized.Store(magnitudes + 8 * i);
        zeros |= uint64_t{ZeroLanes(quantized)} << 8 * i;
    }
    return ~zeros;
}

/// The bit streams of a segment's blocks, before they are placed: header, codes and end-of-block code, then zeros to
/// the end of the byte and at least to the eighth.
struct BlockStreams {
    static constexpr int kBytesPerBlock = 880;

    alignas(16) std::array<uint8_t, kMaxBlocksPerSegment * kBytesPerBlock> bytes{};
    PerBlock<int> bits{};

    uint8_t* Block(int index) { return bytes.data() + index * kBytesPerBlock; }
    const uint8_t* Block(int index) const { return bytes.data() + index * kBytesPerBlock; }
};

/// How one block is to be coded.
struct BlockCoding {
    int qno;
    int mode;
    int blockClass;
};

/// Writes the stream of a block and returns its length in bits. The DC is clamped to what the header can hold.
int StageBlock(const int16_t* coefficients, BlockCoding coding, uint8_t* stream);

}  // namespace quarn
