/*
 * Answers where a video block lies in the frame and which macroblock it carries. The byte offsets
 * are stored and have to be assigned before they can be read, whereas macroblock origins are
 * computed from the format on demand. The sequence count bounds both kinds of query.
 */
#include "dv/format/dif_stream_info.h"

#include <algorithm>

#include "dv/format/dif_layout.h"
#include "dv/format/shuffle.h"

namespace quarn {

void DIFSequenceInfo::SetNumDIFBlocks(int count) {
    m_blocks.assign(std::max(count, 0), {});
    // A negative count is kept as given. Has then refuses every index.
    m_count = count;
}

bool DIFSequenceInfo::AssignDIFBlock(int index, int position, int byteOffset) {
    if (!Has(index)) return false;
    m_blocks[index] = {position, byteOffset};
    return true;
}

bool DIFSequenceInfo::AssignAllDIFBlocks(int sequenceNumber) {
    // Sizing the list first makes every index below valid, so the results of AssignDIFBlock can be
    // ignored. In sequence 2, block 15 gets position 23, past the second audio block, and offset
    // 25840.
    SetNumDIFBlocks(kVideoBlocksPerSequence);
    for (int block = 0; block < kVideoBlocksPerSequence; ++block) {
        const int position = PositionOfVideoBlock(block);
        AssignDIFBlock(block, position, BlockOffset(sequenceNumber, position));
    }
    return true;
}

bool DIFSequenceInfo::Get(int index, int Block::*member, int* out) const {
    if (!Has(index)) return false;
    *out = m_blocks[index].*member;
    return true;
}

// m_sequences takes its size from m_format, which must therefore stay declared before it.
DIFStreamInfo::DIFStreamInfo(DV_VideoStandard standard, DV_Bitrate rate, DV_ColorSpace sampling)
    : m_format{standard, rate == DV_Bitrate::k50Mbps ? rate : DV_Bitrate::k25Mbps,
               sampling == DV_ColorSpace::k420 || sampling == DV_ColorSpace::k422 ? sampling : DV_ColorSpace::k411},
      m_sequences(m_format.SequencesPerChannel()) {}

void DIFStreamInfo::SetNumDIFSequences(int count) { m_sequences.assign(std::max(count, 0), {}); }

bool DIFStreamInfo::GetDIFSequenceInfoPtr(int index, DIFSequenceInfo** out) {
    if (!Has(index)) return false;
    *out = &m_sequences[index];
    return true;
}

bool DIFStreamInfo::AssignDIFSequence(int index, int sequenceNumber, int) {
    // The index picks the entry and the number only sets the offsets, so the two may differ.
    return Has(index) && m_sequences[index].AssignAllDIFBlocks(sequenceNumber);
}

bool DIFStreamInfo::GetXandYStartPoint(int sequence, int block, int* x, int* y, bool* special, int channel) const {
    if (!Has(sequence) || block < 0 || block >= kVideoBlocksPerSequence) return false;
    const macroBlockOffsets origin = MacroblockOfVideoBlock(m_format, sequence, block, channel);
    *x = origin.x;
    *y = origin.y;
    *special = origin.special != 0;
    return true;
}

}  // namespace quarn
