// A loop over one block's coefficients ends at a point that no processor can predict, and that costs as much as the
// loop. So the coefficients that survive quantisation are listed for the whole segment, and priced in one run.
#include "dv/segment/segment_pricer.h"

#include "dv/segment/encode_tables.h"

namespace quarn {
namespace {

constexpr int kSegmentCoefficients = kMaxBlocksPerSegment * kCoefficientsPerBlock;

/// For every byte: the numbers of its set bits, and how many they are.
struct SetBits {
    alignas(16) std::array<std::array<uint16_t, 8>, 256> numbers;
    std::array<uint8_t, 256> count;
};

constexpr SetBits kSetBits = [] {
    SetBits table{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            if (byte >> bit & 1) table.numbers[byte][table.count[byte]++] = bit;
        }
    }
    return table;
}();

/// Appends base + the number of each set bit at list[size], and returns the new size. Eight more entries are spoilt.
size_t ListSetBits(uint64_t mask, Words base, uint16_t* list, size_t size) {
    for (int i = 0; i < 8; ++i, mask >>= 8) {
        const uint8_t byte = mask;
        (Words::Load(&kSetBits.numbers[byte]) + base).Store(list + size);
        size += kSetBits.count[byte];
        base = base + Words(8);
    }
    return size;
}

}  // namespace

SegmentPricer::SegmentPricer(const TransformedSegment& segment, const SegmentLayout& layout)
    : m_segment(segment), m_layout(layout) {
    for (int i = 0; i < layout.Blocks(); ++i) m_magnitudes[i] = DoubledMagnitudesOf(segment.Block(i));
}

int SegmentPricer::Price(const PerMacroblock<int>& qnos, PerBlock<int>& bits) const {
    alignas(16) uint8_t magnitudes[kSegmentCoefficients];
    uint16_t survivors[kSegmentCoefficients + 8];
    size_t firstSurvivor[kMaxBlocksPerSegment + 1];

    // Every DC is listed, so that the first run of a block counts from there.
    size_t count = 0;
    int blocks = 0;
    for (const int qno : qnos) {
        for (int b = 0; b < m_layout.blocksPerMacroblock; ++b, ++blocks) {
            const int quantizer = QuantizerOf(qno, m_segment.modes[blocks], m_segment.classes[blocks]);
            const int base = blocks * kCoefficientsPerBlock;
            firstSurvivor[blocks] = count;
            count = ListSetBits(Quantize(m_magnitudes[blocks], quantizer, magnitudes + base) | 1, Words(base),
                                survivors, count);
        }
    }
    firstSurvivor[blocks] = count;

    uint32_t bitsUpTo[kSegmentCoefficients];
    uint32_t sum = bitsUpTo[0] = 0;
    size_t previous = 0;
#pragma GCC unroll 4
    for (size_t i = 1; i < count; ++i) {
        const size_t position = survivors[i];
        sum += DVTabCost[position - previous - 1][magnitudes[position]];
        bitsUpTo[i] = sum;
        previous = position;
    }

    int total = 0;
    for (int i = 0; i < blocks; ++i) {
        bits[i] = bitsUpTo[firstSurvivor[i + 1] - 1] - bitsUpTo[firstSurvivor[i]] + kEndOfBlockCode.length;
        total += bits[i];
    }
    return total;
}

}  // namespace quarn
