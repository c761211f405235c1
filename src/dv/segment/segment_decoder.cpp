// The optimised decoder. Each block is read from its own area first; the bits that the finished ones leave are strung
// together, and the others go on in those of their own DIF block and then in those of the whole segment.
#include <bit>

#include "dv/segment/block_reader.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using namespace parsing;

/// A segment's bits with room for word-sized accesses at their end.
using PaddedBits = std::array<uint8_t, kSegmentBytes + sizeof(Bytes)>;

/// One group of each block in turn, so that no block waits for its own last step and no branch has to guess where one
/// ends. The first group of each must fit.
[[gnu::noinline]] void TakeGroupsInTurn(BlockReader** readers, size_t count, const uint8_t* bytes) {
    while (count > 0) {
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            BlockReader* reader = readers[kept] = readers[i];
            if (reader->TakeGroup(bytes)) kept += reader->GroupFits();
        }
        count = kept;
    }
}

class SegmentReader {
public:
    SegmentReader(const uint8_t* segment, const SegmentLayout& layout) : m_layout(layout) {
        // Left to itself the compiler picks a string instruction, which is slow to start.
#pragma GCC unroll 25
        for (int i = 0; i < kSegmentBytes; i += sizeof(Bytes)) Bytes::Load(segment + i).Store(&m_segment[i]);
        Bytes::Zero().Store(&m_segment[kSegmentBytes]);
    }

    /// Returns the mask of DCT modes.
    uint32_t ReadHeaders(const Destinations& destinations, int16_t* coefficients);
    int ReadOwnAreas();
    void ReadOverflow();

private:
    PerMacroblock<BitRange> GatherSpareBits();
    void Continue(uint32_t blocks, BitRange& spare);

    const SegmentLayout& m_layout;
    PaddedBits m_segment;
    PaddedBits m_spareBits;
    PerBlock<BlockReader> m_blocks;
    uint32_t m_unfinished = 0;
};

uint32_t SegmentReader::ReadHeaders(const Destinations& destinations, int16_t* coefficients) {
    uint32_t modeMask = 0;
    for (int m = 0, i = 0; m < kMacroblocksPerSegment; ++m) {
        const int qno = m_segment[m * kDifBlockBytes + kQnoByte] % kQnoCount;
        for (int b = 0; b < m_layout.blocksPerMacroblock; ++b, ++i) {
            const int byte = m_layout.AreaByte(m, b);
            const int header = static_cast<int64_t>(LoadBigEndian(&m_segment[byte])) >> (64 - kBlockHeaderBits);
            const int modeAndClass = header & 7;
            modeMask |= modeAndClass / kClassCount << i;

            int16_t* block = coefficients + i * kCoefficientsPerBlock;
            block[0] = header >> 3 << kDecodedFractionBits;
            m_blocks[i].Start(block, destinations[s_quantStepTable[qno][modeAndClass]].data());
            m_blocks[i].Enter(m_segment.data(), {8 * byte + kBlockHeaderBits, m_layout.AreaEndBit(m, b)});
        }
    }
    return modeMask;
}

int SegmentReader::ReadOwnAreas() {
    const int blocks = m_layout.Blocks();
    PerBlock<BlockReader*> readers;
    size_t count = 0;
    for (int i = 0; i < blocks; ++i) {
        readers[count] = &m_blocks[i];
        count += m_blocks[i].GroupFits();
    }
    TakeGroupsInTurn(readers.data(), count, m_segment.data());

    for (int i = 0; i < blocks; ++i) {
        const Outcome outcome = m_blocks[i].Leave(m_segment.data());
        if (outcome == kFinishedByBadCode) return kDVVldError;
        m_unfinished |= uint32_t{outcome != kFinished} << i;
    }
    return kDVSuccess;
}

PerMacroblock<BitRange> SegmentReader::GatherSpareBits() {
    const int blocks = m_layout.blocksPerMacroblock;
    PerMacroblock<BitRange> ranges;
    BitWriter writer(m_spareBits.data());
    writer.Put(0, kLongestCodeBits);
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        ranges[m].begin = writer.Size();
        for (const int area : m_layout.areaOrder) {
            const int i = m * blocks + area;
            const int bit = area < blocks ? m_blocks[i].FirstUnreadBit() : 8 * m_layout.AreaByte(m, area);
            const unsigned isSpare = area < blocks ? ~m_unfinished >> i & 1 : 1;
            const unsigned count = (m_layout.AreaEndBit(m, area) - bit) * isSpare;
            const unsigned half = count / 2;
            writer.PutLeading(PeekBits(m_segment.data(), bit), half);
            writer.PutLeading(PeekBits(m_segment.data(), bit + half), count - half);
        }
        ranges[m].end = writer.Size();
    }
    return ranges;
}

/// Serves the unfinished ones among the blocks of a mask, in order, from the front of the range.
void SegmentReader::Continue(uint32_t blocks, BitRange& spare) {
    const uint8_t* bytes = m_spareBits.data();
    for (blocks &= m_unfinished; blocks && spare.Size() > 0; blocks &= blocks - 1) {
        const int i = std::countr_zero(blocks);
        BlockReader& reader = m_blocks[i];
        reader.Enter(bytes, spare);
        while (reader.GroupFits() && reader.TakeGroup(bytes)) continue;
        const bool over = reader.Leave(bytes) != kCutOff;
        spare.begin = over ? reader.FirstUnreadBit() : spare.end;
        m_unfinished ^= uint32_t{over} << i;
    }
}

void SegmentReader::ReadOverflow() {
    if (!m_unfinished) return;
    PerMacroblock<BitRange> spare = GatherSpareBits();
    const int blocks = m_layout.blocksPerMacroblock;
    for (int m = 0; m < kMacroblocksPerSegment; ++m) Continue(((1u << blocks) - 1) << m * blocks, spare[m]);
    for (BitRange& range : spare) Continue(m_unfinished, range);
}

int Decode(const uint8_t* segment, const SegmentLayout& layout, const Destinations& destinations, int16_t* coefficients,
           uint32_t& modeMask, bool fullDecode) {
    if (!segment) return kDVInvalidPointer;
    SegmentReader reader(segment, layout);
    modeMask = reader.ReadHeaders(destinations, coefficients);
    if (const int error = reader.ReadOwnAreas()) return error;
    if (fullDecode) reader.ReadOverflow();
    return kDVSuccess;
}

}  // namespace

int DVVideoSegment_Intel::ExtractAndDecodeSegment(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                                  bool fullDecode) {
    if (!s_bSymbolTablesInit) return kDVNotInitialized;
    return Decode(segment, Layout(), kScanDestinations, coefficients, *dctModeMask, fullDecode);
}

int DVVideoSegment_Intel::DecodeForInverse(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                           CoefficientOrder* order) {
    if (!s_bSymbolTablesInit) return kDVNotInitialized;
    *order = CoefficientOrder::kColumns;
    return Decode(segment, Layout(), kColumnDestinations, coefficients, *dctModeMask, true);
}

}  // namespace quarn
