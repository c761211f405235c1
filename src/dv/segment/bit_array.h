// A buffer that is read and written a bit at a time, most significant bit first.
#pragma once

#include <cstdint>
#include <vector>

namespace quarn {

class BitArray {
public:
    /// Owns that many zero bits.
    explicit BitArray(int numBits);
    /// Works on the caller's memory.
    BitArray(uint8_t* memory, int numBytes) : m_bytes(memory), m_numBits(8 * numBytes) {}
    /// A copy always owns its bits.
    BitArray(const BitArray& other);
    /// Copies the bits that both arrays have. The size stays.
    BitArray& operator=(const BitArray& other);

    void ClearBits();
    /// False, and no change, for an index outside the array.
    bool SetBit(uint8_t value, int index);
    bool ClearBit(int index) { return SetBit(0, index); }
    /// Bits outside the array read as 0.
    int GetBit(int index) const { return Holds(index) ? m_bytes[index / 8] >> (7 - index % 8) & 1 : 0; }
    int GetNumActiveBits() const;
    int GetTotalNumBits() const { return m_numBits; }

private:
    bool Holds(int index) const { return index >= 0 && index < m_numBits; }

    std::vector<uint8_t> m_owned;
    uint8_t* m_bytes;
    int m_numBits;
};

}  // namespace quarn
