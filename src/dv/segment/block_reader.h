// Reads the codes of one block into its coefficients.
#pragma once

#include "dv/segment/bit_words.h"
#include "dv/segment/code_groups.h"
#include "dv/segment/quantization.h"

namespace quarn::parsing {

/// Where the coefficient at a scan position goes, and what it is multiplied by.
struct Destination {
    uint16_t place;
    uint16_t factor;
};

/// By quantiser and scan position. The positions that a run can reach past the end of a block have a factor that
/// overflows any amplitude, so that one test finds both mishaps.
using Destinations = std::array<std::array<Destination, 2 * kCoefficientsPerBlock + 1>, kQuantizerCount>;

extern const Destinations kScanDestinations;
extern const Destinations kColumnDestinations;

enum Outcome : unsigned {
    kCutOff = 0,
    kFinished = 1,
    kFinishedByBadCode = 2,  ///< With bits to spare, by a code that no encoder puts there.
    kFilledByLastBit = 3,    ///< The last bit took the block just past its end, without an end-of-block code.
};

/// A block goes through one range of bits after another. In each: Enter, then TakeGroup for as long as GroupFits and it
/// succeeds, then Leave. The steps are apart so that blocks can take turns, and none branches on what the codes say.
class BlockReader {
public:
    /// Enters the block's own area, of which `window` holds the beginning.
    void Start(int16_t* coefficients, const Destination* destinations, BitRange area, uint64_t window) {
        m_coefficients = coefficients;
        m_start = m_at = destinations;
        m_bit = area.begin;
        m_end = area.end;
        Look(window);
    }

    /// The beginning of a code that the last range cut off counts as lying just before this one, so there must be
    /// kLongestCodeBits of buffer there.
    void Enter(const uint8_t* bytes, BitRange range) {
        const unsigned carried = m_end - m_bit;
        m_bit = range.begin - carried;
        m_end = range.end;
        Look((m_window & LeadingBits(carried)) | PeekBits(bytes, range.begin) >> carried);
    }

    /// Never true of a group that ends the block.
    bool GroupFits() const { return m_bit + m_length <= m_end; }

    [[gnu::always_inline]] bool TakeGroup(const uint8_t* bytes) {
        const CodeGroup& group = kCodeGroups.GroupAt(m_window);
        const Destination* after = m_at + group.advance[2];
        if (!Store(group)) return false;
        m_at = after;
        // Loading from before the group need not wait for its length.
        const uint64_t next = PeekBits(bytes, m_bit) << m_length;
        m_bit += m_length;
        Look(next);
        return true;
    }

    /// Takes the last codes of the block, or the last that the range holds whole.
    [[gnu::always_inline]] Outcome Leave(const uint8_t* bytes) {
        const unsigned left = m_end - m_bit;
        const size_t index = CodeGroups::PrefixIndex(m_window, std::min<unsigned>(left, CodeGroups::kIndexBits));
        const CodeGroup& group = kCodeGroups.groups[index];
        if (GroupFits() || !Store(group)) [[unlikely]]
            return TakeSingleCodes(bytes);

        const unsigned entry = kCodeGroups.lengths[index];
        const unsigned listed = entry % CodeGroups::kEndsBlock;
        const unsigned length = listed * (listed <= left);  // A long code is listed by its beginning.
        m_at += group.advance[2] * (length > 0);
        m_window <<= length;
        m_bit += length;
        return entry >= CodeGroups::kEndsBlock ? kFinished : kCutOff;
    }

    /// Where the bits begin that a block leaves to others when it is over.
    int FirstUnreadBit() const { return m_bit; }

private:
    void Look(uint64_t window) {
        m_window = window;
        m_length = kCodeGroups.lengths[CodeGroups::FullIndex(window)];
    }

    /// False, with nothing stored, when a value might overflow or lie outside the block.
    [[gnu::always_inline]] bool Store(const CodeGroup& group) const {
        const Destination& last = m_at[group.advance[2]];
        if (group.peak * last.factor > INT16_MAX) [[unlikely]]
            return false;
        const Destination& first = m_at[group.advance[0]];
        const Destination& second = m_at[group.advance[1]];
        m_coefficients[first.place] = group.first * first.factor;
        m_coefficients[second.place] = group.second * second.factor;
        m_coefficients[last.place] = group.last * last.factor;
        return true;
    }

    [[gnu::cold]] Outcome TakeSingleCodes(const uint8_t* bytes);

    int16_t* m_coefficients;
    const Destination* m_start;
    const Destination* m_at;  ///< Of the last coefficient read.
    unsigned m_bit;
    uint64_t m_window;  ///< The bits from m_bit on.
    unsigned m_end;
    size_t m_length;  ///< Of the group that begins the window.
};

}  // namespace quarn::parsing
