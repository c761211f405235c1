/*
 * Reads a bit string, highest bit first, through two registers over the same source. FillSrcReg
 * must come first and starts both at the same place. GetBitsFromSrcReg advances only m_peek, so a
 * code can be tried bit by bit; a flush advances m_commit and moves m_peek back to it. Beyond the
 * end of the source, zeros are read.
 */
#include "dv/segment/source_register.h"

#include <algorithm>

#include "dv/format/dv_error.h"

namespace quarn {

// The 64-bit shift pushes the wanted bits above the register and also allows a count of 32. Taking
// 3 from 0xA0000000 returns 5. Ensure must have run first.
uint32_t SourceRegister::Register::Take(int count) {
    const uint64_t shifted = uint64_t{bits} << count;
    bits = static_cast<uint32_t>(shifted);
    validBits -= count;
    return shifted >> kRegisterBits;
}

int SourceRegister::FillSrcReg(const uint8_t* src, int srcBitPos, int count, int leftoverCount, uint32_t leftoverBits) {
    if (!src || srcBitPos < 0 || count < 1 || leftoverCount < 0 || leftoverCount > kMaxLeftoverBits)
        return kDVInvalidParameter;
    m_source = src;
    m_endBit = srcBitPos + count;
    // Leftover bits precede the source and are aligned to the top: three bits 101 give 0xA0000000.
    // Zero is handled apart, as a shift by the full width is undefined.
    m_commit = {leftoverCount ? leftoverBits << (kRegisterBits - leftoverCount) : 0, srcBitPos, leftoverCount};
    Ensure(m_commit, kRegisterBits);
    m_peek = m_commit;
    return kDVSuccess;
}

int SourceRegister::GetBitsFromSrcReg(uint8_t* out, int count) {
    if (!out || !m_source || count < 1 || count > kRegisterBits) return kDVInvalidParameter;
    // The new bits are appended below those already in *out, so the caller must set it before the
    // first call.
    Ensure(m_peek, count);
    *out = static_cast<uint8_t>((uint64_t{*out} << count) + m_peek.Take(count));
    return kDVSuccess;
}

uint16_t SourceRegister::Window() {
    constexpr int kWindowBits = 16;
    Ensure(m_commit, kWindowBits);
    return m_commit.bits >> (kRegisterBits - kWindowBits);
}

int SourceRegister::FlushBitsFromSrcReg(int count) {
    // Turns the 1 that reports a refill into kDVSuccess.
    return std::min<int>(FlushBitsFromSrcReg(count, nullptr), kDVSuccess);
}

int SourceRegister::FlushBitsFromSrcReg(int count, DestRegister* copy) {
    if (!m_source || count < 0 || count >= kRegisterBits) return kDVInvalidParameter;
    const bool refilled = Ensure(m_commit, count);
    const uint32_t bits = m_commit.Take(count);
    m_peek = m_commit;
    if (copy) {
        if (refilled) copy->WritePending();
        copy->Append(bits, count);
    }
    return refilled;
}

// Fills the lowest count bits of *reg, which must be zero. validBits grows by the full count even
// when the source ends early.
int SourceRegister::RefillReg(uint32_t* reg, int* bitPos, int* validBits, int count) const {
    if (!reg || !bitPos || !validBits || *bitPos < 0 || *validBits < 0 || count < 1 || count > kRegisterBits)
        return kDVInvalidParameter;
    *validBits += count;
    while (count > 0 && *bitPos < m_endBit) {
        const int skipped = *bitPos % 8;
        // At bit 13 with 10 wanted, 5 bits are skipped and 3 taken, which leaves 7 for the next
        // bytes.
        const int taken = std::min({count, 8 - skipped, m_endBit - *bitPos});
        const uint32_t bits = static_cast<uint8_t>(m_source[*bitPos / 8] << skipped) >> (8 - taken);
        count -= taken;
        *bitPos += taken;
        *reg |= bits << count;
    }
    return kDVSuccess;
}

bool SourceRegister::Ensure(Register& reg, int count) const {
    if (reg.validBits >= count) return false;
    RefillReg(&reg.bits, &reg.bitPos, &reg.validBits, kRegisterBits - reg.validBits);
    return true;
}

}  // namespace quarn
