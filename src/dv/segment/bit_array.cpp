/*
 * Implements copying, writing and counting bits one at a time, with the range check left to SetBit
 * and GetBit.
 */
#include "dv/segment/bit_array.h"

#include <algorithm>

namespace quarn {

BitArray::BitArray(int numBits) : m_owned((numBits + 7) / 8), m_bytes(m_owned.data()), m_numBits(numBits) {}

// The delegated constructor first gives the copy its own zeroed bytes, which the assignment then
// fills.
BitArray::BitArray(const BitArray& other) : BitArray(other.m_numBits) { *this = other; }

BitArray& BitArray::operator=(const BitArray& other) {
    if (this == &other) return *this;
    for (int i = 0; i < other.m_numBits; ++i) SetBit(other.GetBit(i), i);
    return *this;
}

void BitArray::ClearBits() { std::fill_n(m_bytes, (m_numBits + 7) / 8, 0); }

bool BitArray::SetBit(uint8_t value, int index) {
    if (!Holds(index)) return false;
    // Index 10 is in byte 1, under mask 0x20.
    const int mask = 0x80 >> index % 8;
    uint8_t& byte = m_bytes[index / 8];
    byte = value ? byte | mask : byte & ~mask;
    return true;
}

int BitArray::GetNumActiveBits() const {
    int count = 0;
    for (int i = 0; i < m_numBits; ++i) count += GetBit(i);
    return count;
}

}  // namespace quarn
