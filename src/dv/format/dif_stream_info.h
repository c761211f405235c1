// The layout of a stream as objects that can be queried block by block. An operation that returns false has written
// nothing.
#pragma once

#include <vector>

#include "dv/format/dv_format.h"

namespace quarn {

/// Where the video blocks of one sequence lie.
class DIFSequenceInfo {
public:
    /// -1 until a count has been set.
    int GetNumDIFBlocks() const { return m_count; }
    void SetNumDIFBlocks(int count);

    bool AssignDIFBlock(int index, int position, int byteOffset);
    bool AssignAllDIFBlocks(int sequenceNumber);

    /// From the start of the frame.
    bool GetDIFBlockByteOffset(int index, int* out) const { return Get(index, &Block::byteOffset, out); }
    /// The block's position among the 150 of its sequence.
    bool GetDIFBlockNumber(int index, int* out) const { return Get(index, &Block::position, out); }

private:
    struct Block {
        int position;
        int byteOffset;
    };

    bool Has(int index) const { return index >= 0 && index < m_count; }
    bool Get(int index, int Block::*member, int* out) const;

    int m_count = -1;
    std::vector<Block> m_blocks;
};

/// The sequences of one channel, and the shuffle of the format.
class DIFStreamInfo {
public:
    /// Unknown values stand for 525 lines, 25 Mb/s and 4:1:1.
    DIFStreamInfo(DV_VideoStandard standard, DV_Bitrate rate, DV_ColorSpace sampling);

    int GetNumDIFSequences() const { return static_cast<int>(m_sequences.size()); }
    /// Leaves every sequence empty.
    void SetNumDIFSequences(int count);

    bool GetDIFSequenceInfoPtr(int index, DIFSequenceInfo** out);
    bool AssignDIFSequence(int index, int sequenceNumber, int);

    /// The origin of the macroblock in video block `block` of a sequence.
    bool GetXandYStartPoint(int sequence, int block, int* x, int* y, bool* special, int channel) const;

private:
    bool Has(int index) const { return index >= 0 && index < GetNumDIFSequences(); }

    DVFormat m_format;
    std::vector<DIFSequenceInfo> m_sequences;
};

}  // namespace quarn
