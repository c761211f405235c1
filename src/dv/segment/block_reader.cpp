/*
 * Builds the tables that give each scan position its place and factor, and reads codes one by one
 * where the grouped look-up gives up. That slower path clamps values that overflow, and decides
 * how the block ended.
 */
#include "dv/segment/block_reader.h"

#include <cstdlib>

#include "dv/format/scans.h"
#include "dv/segment/decode_tables.h"

namespace quarn::parsing {
namespace {

constexpr Destinations DestinationsIn(CoefficientOrder order) {
    Destinations table{};
    for (int q = 0; q < kQuantizerCount; ++q) {
        // Entries from 64 on keep this factor: times a peak of at least 1 it exceeds INT16_MAX, so
        // Store refuses the group before writing.
        table[q].fill({0, UINT16_MAX});
        for (int p = 0; p < kCoefficientsPerBlock; ++p) {
            table[q][p].place = order == CoefficientOrder::kScan ? p : kScanColumnPlace[ModeOfQuantizer(q)][p];
            table[q][p].factor = 1 << s_qStepIDCT[q][p];
        }
    }
    return table;
}

}  // namespace

constexpr Destinations kScanDestinations = DestinationsIn(CoefficientOrder::kScan);
constexpr Destinations kColumnDestinations = DestinationsIn(CoefficientOrder::kColumns);

Outcome BlockReader::TakeSingleCodes(const uint8_t* bytes) {
    // The first code comes from the window as it stands, which may begin with carried bits that
    // the bytes before the range do not hold.
    for (;; m_window = PeekBits(bytes, m_bit)) {
        const LutEntry code = LookUpCode(m_window >> (64 - kLongestCodeBits));
        if (m_bit + code.length > m_end) return kCutOff;
        m_bit += code.length;
        const ptrdiff_t position = m_at - m_start + code.run + 1;
        m_at = m_start + std::min<ptrdiff_t>(position, kCoefficientsPerBlock);
        if (position < kCoefficientsPerBlock) {
            m_coefficients[m_at->place] = std::clamp(code.amplitude * m_at->factor, INT16_MIN, INT16_MAX);
            continue;
        }
        if (code.amplitude == kEndOfBlockEntry.amplitude) return kFinished;
        if (m_bit == m_end) return position == kCoefficientsPerBlock ? kFilledByLastBit : kFinished;
        return code.run == 0 && std::abs(code.amplitude) == 1 ? kFinished : kFinishedByBadCode;
    }
}

}  // namespace quarn::parsing
