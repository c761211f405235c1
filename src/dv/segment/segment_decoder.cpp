// The optimised decoder. Each block is read from its own area first; the bits that the finished ones leave are strung
// together, and the others go on in those of their own DIF block and then in those of the whole segment.
#include <bit>

#include "dv/segment/bit_words.h"
#include "dv/segment/decode_tables.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

constexpr int kFirstLongWindow = kLongCodePrefix.bits << (kLongestCodeBits - kLongCodePrefix.length);
constexpr int kShortIndexShift = kLongestCodeBits - kLutIndexBits;

/// The short codes by their first nine bits, then the long ones and the escapes by all sixteen.
constexpr auto kCodes = [] {
    std::array<LutEntry, kLut1Entries + 0x10000 - kFirstLongWindow> codes{};
    for (int i = 0; i < std::ssize(codes); ++i)
        codes[i] = LookUpCode(i < kLut1Entries ? i << kShortIndexShift : i - kLut1Entries + kFirstLongWindow);
    return codes;
}();

const LutEntry& CodeAt(uint64_t window) {
    const ptrdiff_t first = window >> (64 - kLongestCodeBits);
    return kCodes[std::max(first >> kShortIndexShift, first - kFirstLongWindow + kLut1Entries)];
}

/// The first eight bits tell the length of a code.
constexpr auto kLengths = [] {
    std::array<uint8_t, 256> lengths{};
    for (int i = 0; i < 256; ++i) lengths[i] = LookUpCode(i << 8).length;
    return lengths;
}();

/// Where the coefficient at a scan position goes, and what it is multiplied by.
struct Destination {
    uint16_t place;
    int16_t factor;
};

constexpr QuantizerTable<Destination> DestinationsIn(CoefficientOrder order) {
    QuantizerTable<Destination> table{};
    for (int q = 0; q < kQuantizerCount; ++q) {
        for (int p = 0; p < kCoefficientsPerBlock; ++p) {
            table[q][p].place = order == CoefficientOrder::kScan ? p : kScanColumnPlace[ModeOfQuantizer(q)][p];
            table[q][p].factor = 1 << s_qStepIDCT[q][p];
        }
    }
    return table;
}

constexpr auto kScanDestinations = DestinationsIn(CoefficientOrder::kScan);
constexpr auto kColumnDestinations = DestinationsIn(CoefficientOrder::kColumns);

struct BlockState {
    int16_t* coefficients;
    const Destination* destinations;
    size_t position;  ///< Of the last coefficient read.
    uint64_t carry;   ///< The beginning of a code that its area cut off, left-aligned.
    int carryBits;

    /// Reads codes until one takes the block past its last position, and returns that one; or until the range is
    /// spent, and returns null.
    [[gnu::always_inline]] const LutEntry* Read(const uint8_t* bytes, BitRange& range) {
        uint64_t window = carry | PeekBits(bytes, range.begin) >> carryBits;
        int bit = range.begin - carryBits;
        const int end = range.end;
        size_t at = position;
        for (;;) {
            const uint64_t ahead = PeekBits(bytes, bit);
            const int length = kLengths[window >> 56];
            if (bit + length > end) break;
            bit += length;
            const LutEntry& code = CodeAt(window);
            at += code.run + 1;
            if (at >= kCoefficientsPerBlock) {
                position = at;
                range.begin = bit;
                return &code;
            }
            int value = code.amplitude * destinations[at].factor;
            if (value != static_cast<int16_t>(value)) [[unlikely]]
                value = value < 0 ? INT16_MIN : INT16_MAX;
            coefficients[destinations[at].place] = value;
            window = ahead << length;
        }
        position = at;
        carryBits = end - bit;
        carry = window & LeadingBits(carryBits);
        range.begin = end;
        return nullptr;
    }
};

class SegmentReader {
public:
    SegmentReader(const uint8_t* segment, const SegmentLayout& layout) : m_layout(layout) {
        std::memcpy(m_segment, segment, kSegmentBytes);
    }

    int ReadOwnAreas(const QuantizerTable<Destination>& destinations, int16_t* coefficients, uint32_t& modeMask);
    void ReadOverflow();

private:
    const SegmentLayout& m_layout;
    uint8_t m_segment[kSegmentBytes + 16];
    PerBlock<BlockState> m_blocks;
    PerMacroblock<PerArea> m_firstFreeBit;
    uint32_t m_unfinished = 0;
};

int SegmentReader::ReadOwnAreas(const QuantizerTable<Destination>& destinations, int16_t* coefficients,
                                uint32_t& modeMask) {
    std::memset(m_segment + kSegmentBytes, 0, sizeof m_segment - kSegmentBytes);
    int i = 0;
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        const int qno = m_segment[m * kDifBlockBytes + kQnoByte] % kQnoCount;
        for (int b = 0; b < kAreasPerMacroblock; ++b) {
            const int byte = m_layout.AreaByte(m, b);
            m_firstFreeBit[m][b] = 8 * byte;
            if (b >= m_layout.blocksPerMacroblock) continue;
            const int header = static_cast<int64_t>(LoadBigEndian(m_segment + byte)) >> (64 - kBlockHeaderBits);
            modeMask |= (header >> 2 & 1u) << i;
            BlockState block = {coefficients + i * kCoefficientsPerBlock,
                                destinations[s_quantStepTable[qno][header & 7]].data(), 0, 0, 0};
            block.coefficients[0] = (header >> 3) * (1 << kDecodedFractionBits);

            BitRange area{8 * byte + kBlockHeaderBits, m_layout.AreaEndBit(m, b)};
            const LutEntry* last = block.Read(m_segment, area);
            bool finished = last;
            if (last && last->amplitude != kEndOfBlockEntry.amplitude) [[unlikely]] {
                if (area.Size() > 0 && (last->run != 0 || std::abs(last->amplitude) != 1)) return kDVVldError;
                finished = area.Size() > 0 || block.position > kCoefficientsPerBlock;
            }
            m_firstFreeBit[m][b] = area.begin;
            m_blocks[i] = block;
            m_unfinished |= uint32_t{!finished} << i++;
        }
    }
    return kDVSuccess;
}

void SegmentReader::ReadOverflow() {
    if (!m_unfinished) return;
    uint8_t spill[kSegmentBytes + 16];
    PerMacroblock<BitRange> ranges;
    BitWriter writer(spill);
    writer.Put(0, kLongestCodeBits);
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        ranges[m].begin = writer.Size();
        for (const int area : m_layout.areaOrder) {
            const int bit = m_firstFreeBit[m][area];
            const int count = m_layout.AreaEndBit(m, area) - bit;
            const int half = count / 2;
            writer.PutLeading(PeekBits(m_segment, bit), half);
            writer.PutLeading(PeekBits(m_segment, bit + half), count - half);
        }
        ranges[m].end = writer.Size();
    }

    const auto finish = [&](uint32_t blocks, BitRange& range) {
        for (blocks &= m_unfinished; blocks && m_blocks[std::countr_zero(blocks)].Read(spill, range);
             blocks &= blocks - 1)
            m_unfinished ^= blocks & -blocks;
    };
    const int blocks = m_layout.blocksPerMacroblock;
    for (int m = 0; m < kMacroblocksPerSegment; ++m) finish(((1u << blocks) - 1) << m * blocks, ranges[m]);
    for (BitRange& range : ranges)
        if (range.Size()) finish(~0u, range);
}

int Decode(const uint8_t* segment, const SegmentLayout& layout, const QuantizerTable<Destination>& destinations,
           int16_t* coefficients, uint32_t& modeMask, bool fullDecode) {
    if (!segment) return kDVInvalidPointer;
    modeMask = 0;
    SegmentReader reader(segment, layout);
    if (const int error = reader.ReadOwnAreas(destinations, coefficients, modeMask)) return error;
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
