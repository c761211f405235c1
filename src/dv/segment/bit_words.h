// Bit streams, most significant bit first, moved a 64-bit word at a time. Every access touches eight bytes, so the
// buffers need that much room after their last bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace quarn {

/// The bits that one word always holds, wherever in a byte they begin.
inline constexpr int kBitsPerMove = 56;

inline uint64_t LoadBigEndian(const uint8_t* from) {
    uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return __builtin_bswap64(word);
}

inline void StoreBigEndian(uint8_t* to, uint64_t word) {
    word = __builtin_bswap64(word);
    std::memcpy(to, &word, sizeof word);
}

/// At least kBitsPerMove bits from that position on, left-aligned.
inline uint64_t PeekBits(const uint8_t* bytes, unsigned bit) { return LoadBigEndian(bytes + bit / 8) << bit % 8; }

/// A mask of the first 0 to 63 bits of a word.
constexpr uint64_t LeadingBits(unsigned count) { return ~(~uint64_t{0} >> count); }

/// Positions in a bit stream.
struct BitRange {
    int begin;
    int end;

    int Size() const { return end - begin; }
};

/// Writes through on every call, which costs less than deciding when to. Put leaves zeros after its last bit.
class BitWriter {
public:
    explicit BitWriter(uint8_t* bytes) : m_bytes(bytes) {}

    /// Appends 1 to kBitsPerMove right-aligned bits.
    void Put(uint64_t bits, unsigned count) {
        m_recent = m_recent << count | bits;
        StoreBigEndian(m_bytes + m_size / 8, m_recent << (-(m_size % 8 + count) & 63));
        m_size += count;
    }

    int Size() const { return m_size; }

private:
    uint8_t* m_bytes;
    uint64_t m_recent = 0;
    unsigned m_size = 0;
};

}  // namespace quarn
