// The optimised decoder. Each block is read from its own area first; the bits that the finished ones leave are strung
// together, and the others go on in those of their own DIF block and then in those of the whole segment.
#include <bit>

#include "dv/segment/block_reader.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using namespace parsing;

/// A segment's bits with room for two word-sized accesses at their end.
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

/// Appends a range of at most 104 bits to the `size` bits of a buffer. Whatever follows the range comes along.
void AppendBits(uint8_t* buffer, unsigned size, const uint8_t* bytes, unsigned firstBit) {
    uint8_t* to = buffer + size / 8;
    const unsigned kept = size % 8;
    StoreBigEndian(to, (uint64_t{*to} << 56 & LeadingBits(kept)) | PeekBits(bytes, firstBit) >> kept);
    StoreBigEndian(to + kBitsPerMove / 8, PeekBits(bytes, firstBit + kBitsPerMove - kept));
}

/// The layout is a constant here, so that the places of the areas cost nothing.
template <const SegmentLayout& kLayout>
class SegmentReader {
public:
    explicit SegmentReader(const uint8_t* segment) {
        // Left to itself the compiler picks a string instruction, which is slow to start.
#pragma GCC unroll 25
        for (int i = 0; i < kSegmentBytes; i += sizeof(Bytes)) Bytes::Load(segment + i).Store(&m_segment[i]);
        Bytes::Zero().Store(&m_segment[kSegmentBytes]);
    }

    int Read(const Destinations& destinations, int16_t* coefficients, uint32_t& modeMask, bool fullDecode) {
        modeMask = ReadHeaders(destinations, coefficients);
        if (const int error = ReadOwnAreas()) return error;
        if (fullDecode && m_unfinished) ReadOverflow();
        return kDVSuccess;
    }

private:
    static constexpr int kBlocks = kLayout.blocksPerMacroblock;
    static constexpr uint32_t kMacroblockMask = (1u << kBlocks) - 1;

    /// Returns the mask of DCT modes.
    uint32_t ReadHeaders(const Destinations& destinations, int16_t* coefficients) {
        uint32_t modeMask = 0;
        for (int m = 0; m < kMacroblocksPerSegment; ++m) {
            const auto& quantizers = s_quantStepTable[m_segment[m * kDifBlockBytes + kQnoByte] % kQnoCount];
#pragma GCC unroll 6
            for (int b = 0; b < kBlocks; ++b) {
                const int i = m * kBlocks + b;
                const int byte = kLayout.AreaByte(m, b);
                const uint64_t word = LoadBigEndian(&m_segment[byte]);
                const int header = static_cast<int64_t>(word) >> (64 - kBlockHeaderBits);
                const unsigned modeAndClass = header & 7;
                modeMask |= modeAndClass / kClassCount << i;

                int16_t* block = coefficients + i * kCoefficientsPerBlock;
                block[0] = header >> 3 << kDecodedFractionBits;
                m_blocks[i].Start(block, destinations[quantizers[modeAndClass]].data(),
                                  {8 * byte + kBlockHeaderBits, kLayout.AreaEndBit(m, b)}, word << kBlockHeaderBits);
            }
        }
        return modeMask;
    }

    int ReadOwnAreas() {
        PerBlock<BlockReader*> readers;
        size_t count = 0;
        for (int i = 0; i < kLayout.Blocks(); ++i) {
            readers[count] = &m_blocks[i];
            count += m_blocks[i].GroupFits();
        }
        TakeGroupsInTurn(readers.data(), count, m_segment.data());

        uint32_t unfinished = 0;
        for (int i = 0; i < kLayout.Blocks(); ++i) {
            const Outcome outcome = m_blocks[i].Leave(m_segment.data());
            if (outcome == kFinishedByBadCode) return kDVVldError;
            unfinished |= uint32_t{outcome != kFinished} << i;
        }
        m_unfinished = unfinished;
        return kDVSuccess;
    }

    PerMacroblock<BitRange> GatherSpareBits() {
        PerMacroblock<BitRange> ranges;
        StoreBigEndian(m_spareBits.data(), 0);
        int size = kLongestCodeBits;
        for (int m = 0; m < kMacroblocksPerSegment; ++m) {
            ranges[m].begin = size;
#pragma GCC unroll 6
            for (const int area : kLayout.areaOrder) {
                const int i = m * kBlocks + area;
                const int bit = area < kBlocks ? m_blocks[i].FirstUnreadBit() : 8 * kLayout.AreaByte(m, area);
                const int isSpare = area < kBlocks ? ~m_unfinished >> i & 1 : 1;
                AppendBits(m_spareBits.data(), size, m_segment.data(), bit);
                size += (kLayout.AreaEndBit(m, area) - bit) * isSpare;
            }
            ranges[m].end = size;
        }
        return ranges;
    }

    /// Serves the unfinished ones among the blocks of a mask, in order, from the front of the range.
    [[gnu::noinline]] void Continue(uint32_t blocks, BitRange& spare) {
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

    void ReadOverflow() {
        PerMacroblock<BitRange> spare = GatherSpareBits();
        for (int m = 0; m < kMacroblocksPerSegment; ++m) Continue(kMacroblockMask << m * kBlocks, spare[m]);
        for (BitRange& range : spare) Continue(m_unfinished, range);
    }

    PaddedBits m_segment;
    PaddedBits m_spareBits;
    PerBlock<BlockReader> m_blocks;
    uint32_t m_unfinished = 0;
};

int Decode(const uint8_t* segment, DV_Bitrate rate, const Destinations& destinations, int16_t* coefficients,
           uint32_t& modeMask, bool fullDecode) {
    if (!segment) return kDVInvalidPointer;
    const auto read = [&](auto&& reader) { return reader.Read(destinations, coefficients, modeMask, fullDecode); };
    if (rate == DV_Bitrate::k50Mbps) return read(SegmentReader<kLayout50Mbps>(segment));
    return read(SegmentReader<kLayout25Mbps>(segment));
}

}  // namespace

int DVVideoSegment_Intel::ExtractAndDecodeSegment(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                                  bool fullDecode) {
    if (!s_bSymbolTablesInit) return kDVNotInitialized;
    return Decode(segment, GetBitRate(), kScanDestinations, coefficients, *dctModeMask, fullDecode);
}

int DVVideoSegment_Intel::DecodeForInverse(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                           CoefficientOrder* order) {
    if (!s_bSymbolTablesInit) return kDVNotInitialized;
    *order = CoefficientOrder::kColumns;
    return Decode(segment, GetBitRate(), kColumnDestinations, coefficients, *dctModeMask, true);
}

}  // namespace quarn
