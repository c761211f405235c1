// The bit reader of the reference decoder: two 32-bit registers over one source, so that bits can be looked at and
// then either consumed or given back. It touches only bytes that hold bits of its range, and reads zeros after them.
#pragma once

#include "dv/segment/bit_copy.h"

namespace quarn {

/// Operations return a DVError.
class SourceRegister {
public:
    static constexpr int kMaxLeftoverBits = 15;

    /// Starts on the right-aligned leftover bits, followed by `count` bits of the source.
    int FillSrcReg(const uint8_t* src, int srcBitPos, int count, int leftoverCount, uint32_t leftoverBits);

    /// Shifts the next bits into *out. They are given back unless they are flushed.
    int GetBitsFromSrcReg(uint8_t* out, int count);
    /// The sixteen bits after the last flush.
    uint16_t Window();

    /// Consumes fewer than 32 bits.
    int FlushBitsFromSrcReg(int count);
    /// Also collects them for `copy`, unless that is null, and writes them to it at each refill. 1 after a refill.
    int FlushBitsFromSrcReg(int count, DestRegister* copy);

    /// Loads the low `count` bits of *reg, which must be clear, from *bitPos on.
    int RefillReg(uint32_t* reg, int* bitPos, int* validBits, int count) const;

private:
    struct Register {
        uint32_t bits = 0;  ///< Left-aligned.
        int bitPos = 0;     ///< Of the next source bit to load.
        int validBits = 0;

        uint32_t Take(int count);
    };

    /// Whether the register had to be refilled to hold `count` bits.
    bool Ensure(Register& reg, int count) const;

    const uint8_t* m_source = nullptr;
    int m_endBit = 0;
    Register m_peek;
    Register m_commit;
};

}  // namespace quarn
