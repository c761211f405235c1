// The reference decoder: the three passes of the format, a code at a time.
#include "dv/segment/block_decoder.h"
#include "dv/segment/video_segment.h"

namespace quarn {
namespace {

/// How far every area and every block of a segment has been read.
class DecodeAccounts {
public:
    // The accounts point into the caller's segment and coefficients and keep a reference to the
    // layout, so these must stay alive while decoding goes on.
    DecodeAccounts(const uint8_t* segment, int16_t* coefficients, const SegmentLayout& layout) : m_layout(layout) {
        for (int m = 0; m < kMacroblocksPerSegment; ++m) {
            for (int a = 0; a < kAreasPerMacroblock; ++a)
                m_areas[m][a] = {segment + layout.AreaByte(m, a), layout.areaLengths[a]};
        }
        for (int i = 0; i < layout.Blocks(); ++i) m_blocks[i].coefficients = coefficients + i * kCoefficientsPerBlock;
    }

    // Areas beyond the blocks' own are not read here; they stay free for Borrow.
    int ReadOwnAreas(int macroblock, int qno, uint32_t& dctModeMask) {
        for (int b = 0; b < m_layout.blocksPerMacroblock; ++b) {
            const int i = macroblock * m_layout.blocksPerMacroblock + b;
            if (const int error = DecodeCodeWordsFirstPass(m_areas[macroblock][b], m_blocks[i], qno, i, dctModeMask))
                return error;
        }
        return kDVSuccess;
    }

    /// Each unfinished block of a macroblock in turn goes on in the free bits of DIF blocks first to last.
    int Borrow(int macroblock, int firstDifBlock, int lastDifBlock) {
        for (int b = 0; b < m_layout.blocksPerMacroblock; ++b) {
            BlockAccount& block = m_blocks[macroblock * m_layout.blocksPerMacroblock + b];
            for (int difBlock = firstDifBlock; difBlock <= lastDifBlock; ++difBlock) {
                for (const int a : m_layout.areaOrder) {
                    AreaAccount& area = m_areas[difBlock][a];
                    // Tested for every area because the call below may just have finished the
                    // block or used up the area.
                    if (block.complete || area.Full()) continue;
                    if (const int error = DecodeCodeWordsOpt(area, block)) return error;
                }
            }
        }
        return kDVSuccess;
    }

private:
    const SegmentLayout& m_layout;
    PerMacroblock<std::array<AreaAccount, kAreasPerMacroblock>> m_areas;
    PerBlock<BlockAccount> m_blocks;
};

}  // namespace

int DVVideoSegment::ExtractAndDecodeSegment(const uint8_t* segment, int16_t* coefficients, uint32_t* dctModeMask,
                                            bool /*fullDecode*/) {
    // Both checks come before the mask is cleared, so a call that they refuse leaves it as it was.
    if (!s_bSymbolTablesInit) return kDVNotInitialized;
    if (!segment) return kDVInvalidPointer;
    *dctModeMask = 0;

    DecodeAccounts accounts(segment, coefficients, Layout());
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        const int qno = segment[m * kDifBlockBytes + kQnoByte] % kQnoCount;
        if (const int error = accounts.ReadOwnAreas(m, qno, *dctModeMask)) return error;
        // Borrowing starts with the macroblock's own DIF block, after all of its blocks have read
        // their own areas; otherwise one block could take bits that belong to another.
        if (const int error = accounts.Borrow(m, m, m)) return error;
    }
    // The pass over the whole segment has to wait until every macroblock has been through the
    // first two, since only then is it known which bits are free. It searches from DIF block 0 for
    // each macroblock, and finished blocks and full areas are skipped.
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        if (const int error = accounts.Borrow(m, 0, kMacroblocksPerSegment - 1)) return error;
    }
    return kDVSuccess;
}

}  // namespace quarn
