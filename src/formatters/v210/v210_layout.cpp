/*
 * Reads and writes runs of 10-bit fields that may begin or end inside a 32-bit word. Pack
 * completes a started word, stores whole words outright and merges what is left, so a neighbour's
 * fields survive in shared words. Extract_From_V210 goes the other way: FieldWalk hands it fields
 * in the order Cb, Y, Cr, Y, and it returns the phase from which the next run continues.
 */
#include "formatters/v210/v210_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formatters/reference/portable_reader.h"

namespace quarn {
namespace v210 {
namespace {

uint32_t LoadWord(const uint8_t* from) {
    uint32_t word = 0;
    std::memcpy(&word, from, sizeof word);
    return word;
}

void StoreWord(uint8_t* to, uint32_t word) { std::memcpy(to, &word, sizeof word); }

/// Replaces some fields of one word, from field `first` on.
void MergeWord(std::span<const uint16_t> fields, uint8_t* dst, int first) {
    // Pack passes an empty rest when a run ends on a word boundary; `dst` may then be past the
    // buffer and must not be touched.
    if (fields.empty()) return;
    uint32_t word = LoadWord(dst);
    int shift = first * kFieldBits;
    for (const uint32_t field : fields) {
        word = (word & ~(kFieldMask << shift)) | (field & kFieldMask) << shift;
        shift += kFieldBits;
    }
    // A shift of 30 means the third field was written, so bits 31:30 are masked off.
    if (shift == kFieldsPerWord * kFieldBits) word &= PackWord(kFieldMask, kFieldMask, kFieldMask);
    StoreWord(dst, word);
}

/// Hands out consecutive fields, and loads each word once, when the first of its fields is wanted.
class FieldWalk {
public:
    FieldWalk(const uint8_t* src, V210_BROKEN_LONG phase) : m_next(src), m_skip(FieldsBefore(phase)) {}

    int Next() {
        // Loading on demand keeps the walk from reading a word past the last field wanted.
        if (m_left == 0) {
            m_word = LoadWord(m_next) >> (m_skip * kFieldBits);
            m_left = kFieldsPerWord - m_skip;
            m_skip = 0;
            m_next += kWordBytes;
        }
        const auto field = static_cast<int>(m_word & kFieldMask);
        m_word >>= kFieldBits;
        --m_left;
        return field;
    }

private:
    const uint8_t* m_next;
    int m_skip;      ///< Fields of the next word that lie before the walk.
    int m_left = 0;  ///< Fields of m_word not yet handed out, from its low bits.
    uint32_t m_word = 0;
};

}  // namespace

void Pack(std::span<const uint16_t> fields, uint8_t* dst, V210_BROKEN_LONG phase) {
    if (const int before = FieldsBefore(phase); before != 0) {
        // With one field before and four to write, two complete this word and the other two open
        // the next. A shorter run is cut to its own size.
        const size_t head = std::min<size_t>(kFieldsPerWord - before, fields.size());
        MergeWord(fields.first(head), dst, before);
        fields = fields.subspan(head);
        dst += kWordBytes;
    }
    for (; fields.size() >= kFieldsPerWord; fields = fields.subspan(kFieldsPerWord), dst += kWordBytes) {
        StoreWord(dst, PackWord(fields[0], fields[1], fields[2]));
    }
    MergeWord(fields, dst, 0);
}

void PackPair(std::array<int, 4> cbYCrY, uint8_t* row, Position position) {
    std::array<uint16_t, 4> fields{};
    std::ranges::copy(cbYCrY, fields.begin());
    Pack(fields, row + position.byteOffset, position.phase);
}

}  // namespace v210

V210_BROKEN_LONG Extract_From_V210(const void* src, V210_BROKEN_LONG phase, int16_t* y, int16_t* cb, int16_t* cr,
                                   unsigned count, uint16_t offset, uint8_t bits, uint16_t lumaMin, uint16_t lumaMax,
                                   uint16_t chromaMin, uint16_t chromaMax) {
    const reading::ClipLimits luma{lumaMin, lumaMax}, chroma{chromaMin, chromaMax};
    const int depth = std::min<int>(bits, v210::kFieldBits);
    const auto sample = [&](int field, reading::ClipLimits limits) {
        // Clamping precedes the offset, so the limits are on the unsigned scale: with 8 bits, an
        // offset of 128 and limits that allow it, field 940 becomes 235 and then 107.
        return static_cast<int16_t>(limits(reading::Rescale(field, v210::kFieldBits, depth)) - offset);
    };
    v210::FieldWalk fields(static_cast<const uint8_t*>(src), phase);
    // An odd last pixel is dropped: a count of 5 yields four pixels and the phase after them.
    const unsigned pairs = count / 2;
    for (unsigned pair = 0; pair < pairs; ++pair) {
        *cb++ = sample(fields.Next(), chroma);
        *y++ = sample(fields.Next(), luma);
        *cr++ = sample(fields.Next(), chroma);
        *y++ = sample(fields.Next(), luma);
    }
    return v210::PositionOf(static_cast<int>(2 * pairs), phase).phase;
}

}  // namespace quarn
