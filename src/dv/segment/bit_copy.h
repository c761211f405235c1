// Writing and copying bits in buffers with no room to spare: only bytes that hold the bits in question are touched.
// Bit 0 is the most significant bit of byte 0.
#pragma once

#include <cstdint>

namespace quarn {

inline constexpr int kRegisterBits = 32;

struct DestRegister {
    uint8_t* writeDest = nullptr;
    int writeBitPos = 0;
    uint32_t writeReg = 0;  ///< The pending bits, left-aligned.
    int pendingBits = 0;

    /// Writes the first `count` pending bits, at most 32, and moves on. The bits around them keep their values.
    void WriteDestReg(int count);

    /// Adds right-aligned bits to the pending ones, which are written first if the register is too full.
    void Append(uint32_t bits, int count);
    void WritePending();
    int Size() const { return writeBitPos + pendingBits; }
};

/// Every other bit of the destination keeps its value. Returns 1.
int CopyBits(const uint8_t* src, int srcBitPos, uint8_t* dst, int dstBitPos, int count);
/// Copies from the second 64-bit word of the source on.
inline int CopyBits_New(const uint8_t* src, uint8_t* dst, int dstBitPos, int count) {
    return CopyBits(src, 64, dst, dstBitPos, count);
}

/// Writes the end-of-block code at bit *bitCount - base, with zeros to the end of its byte, and sets *bitCount to the
/// position after it. Does nothing unless that position is below `limit`. Returns a DVError.
int AddEOB(uint8_t* buffer, int* bitCount, int limit, int base);

}  // namespace quarn
