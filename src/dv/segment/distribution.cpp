#include "dv/segment/distribution.h"

#include "dv/format/dv_error.h"
#include "dv/segment/bit_copy.h"
#include "dv/segment/bit_words.h"
#include "dv/segment/code_list.h"

namespace quarn {
namespace {

constexpr int kWordBytes = sizeof(uint64_t);

/// Ranges that wait their turn. Which of them are empty is unpredictable, so nothing here branches on that.
class RangeQueue {
public:
    bool Empty() const { return m_first == m_end; }
    BitRange Front() const { return m_ranges[m_first]; }

    void PushUnlessEmpty(BitRange range) {
        m_ranges[m_end] = range;
        m_end += range.Size() > 0;
    }

    void Consume(int bits) {
        BitRange& front = m_ranges[m_first];
        front.begin += bits;
        m_first += front.Size() == 0;
    }

    /// Takes over what is left of one macroblock's ranges.
    void Append(const RangeQueue& rest) {
        std::memcpy(&m_ranges[m_end], &rest.m_ranges[rest.m_first], kAreasPerMacroblock * sizeof(BitRange));
        m_end += rest.m_end - rest.m_first;
    }

private:
    std::array<BitRange, kMaxBlocksPerSegment> m_ranges;
    size_t m_first = 0;
    size_t m_end = 0;
};

/// The bits of the streams that have no place yet, and the bits of the segment that are still free.
struct Overflow {
    RangeQueue tails;
    RangeQueue gaps;
};

/// Touches no byte outside the segment.
void MergeBits(uint64_t word, unsigned count, uint8_t* segment, unsigned bit) {
    const unsigned byte = std::min<unsigned>(bit / 8, kSegmentBytes - kWordBytes);
    const unsigned offset = bit - 8 * byte;
    const uint64_t old = LoadBigEndian(segment + byte);
    StoreBigEndian(segment + byte, old ^ ((old ^ word >> offset) & LeadingBits(count) >> offset));
}

void Pour(Overflow& overflow, const BlockStreams& streams, uint8_t* segment) {
    while (!overflow.tails.Empty() && !overflow.gaps.Empty()) {
        const BitRange tail = overflow.tails.Front();
        const BitRange gap = overflow.gaps.Front();
        const int count = std::min(std::min(tail.Size(), gap.Size()), kBitsPerMove);
        overflow.tails.Consume(count);
        overflow.gaps.Consume(count);
        MergeBits(PeekBits(streams.bytes.data(), tail.begin), count, segment, gap.begin);
    }
}

void PlaceHead(const uint8_t* stream, int bits, StreamPadding padding, uint8_t* area) {
    if (padding == StreamPadding::kNone) {
        CopyBits(stream, 0, area, 0, bits);
        return;
    }
    // No area is longer than two words, which may overlap.
    const int second = std::max((bits + 7) / 8 - kWordBytes, 0);
    std::memcpy(area, stream, kWordBytes);
    std::memcpy(area + second, stream + second, kWordBytes);
}

/// Other decoders find the overflow areas behind the end of an empty block.
void PlaceEmptyBlockBefore(uint8_t* area) {
    area[-2] = 0;
    area[-1] = kEndOfBlockCode.bits;
}

}  // namespace

int DistributeStreams(const BlockStreams& streams, const PerMacroblock<DVMacroBlock>& macroblocks,
                      const SegmentLayout& layout, StreamPadding padding, uint8_t* segment) {
    if (!segment) return kDVInvalidPointer;

    Overflow ofSegment;
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        if (macroblocks[m].sta != 0) return kDVInvalidRateControl;
        segment[m * kDifBlockBytes + kQnoByte] = macroblocks[m].qno;

        Overflow ofMacroblock;
        for (const int area : layout.areaOrder) {
            const int byte = layout.AreaByte(m, area);
            int used = 0;
            if (area < layout.blocksPerMacroblock) {
                const int block = m * layout.blocksPerMacroblock + area;
                const int start = 8 * BlockStreams::kBytesPerBlock * block;
                used = std::min(streams.bits[block], layout.areaLengths[area]);
                PlaceHead(streams.Block(block), used, padding, segment + byte);
                ofMacroblock.tails.PushUnlessEmpty({start + used, start + streams.bits[block]});
            } else {
                PlaceEmptyBlockBefore(segment + byte);
            }
            ofMacroblock.gaps.PushUnlessEmpty({8 * byte + used, layout.AreaEndBit(m, area)});
        }
        Pour(ofMacroblock, streams, segment);
        ofSegment.tails.Append(ofMacroblock.tails);
        ofSegment.gaps.Append(ofMacroblock.gaps);
    }
    Pour(ofSegment, streams, segment);
    return kDVSuccess;
}

}  // namespace quarn
