/*
 * Moves bit strings between buffers at any bit position, through a register whose top bits go out
 * first. Append gathers short codes in the register until one no longer fits, and WritePending
 * must follow the last one, or its bits stay unwritten.
 */
#include "dv/segment/bit_copy.h"

#include "dv/format/dv_error.h"
#include "dv/segment/code_list.h"

namespace quarn {
namespace {

int BitsLeftInByte(int position) { return 8 - position % 8; }

}  // namespace

void DestRegister::WriteDestReg(int count) {
    while (count > 0) {
        const int taken = std::min(count, BitsLeftInByte(writeBitPos));
        const int after = BitsLeftInByte(writeBitPos) - taken;
        uint8_t& byte = writeDest[writeBitPos / 8];
        // Replaces just the taken bits and keeps their neighbours. Six bits at position 5 go as
        // three into the end of byte 0 and three into the top of byte 1.
        byte = (byte & ~(((1 << taken) - 1) << after)) | writeReg >> (kRegisterBits - taken) << after;
        writeReg <<= taken;
        writeBitPos += taken;
        count -= taken;
    }
}

void DestRegister::Append(uint32_t bits, int count) {
    if (pendingBits + count > kRegisterBits) WritePending();
    pendingBits += count;
    writeReg |= static_cast<uint32_t>(uint64_t{bits} << (kRegisterBits - pendingBits));
}

void DestRegister::WritePending() {
    WriteDestReg(pendingBits);
    pendingBits = 0;
}

int CopyBits(const uint8_t* src, int srcBitPos, uint8_t* dst, int dstBitPos, int count) {
    DestRegister out{dst, dstBitPos};
    for (const int end = srcBitPos + count; srcBitPos < end;) {
        const int left = BitsLeftInByte(srcBitPos);
        out.writeReg = uint32_t{src[srcBitPos / 8]} << (kRegisterBits - left);
        out.WriteDestReg(std::min(left, end - srcBitPos));
        srcBitPos += left;
    }
    return 1;
}

int AddEOB(uint8_t* buffer, int* bitCount, int limit, int base) {
    if (!buffer || !bitCount || base < 0 || *bitCount < base) return kDVInvalidParameter;
    const int start = *bitCount - base;
    const int end = start + kEndOfBlockCode.length;
    // A code that would end exactly at the limit is left out too, with success returned and the
    // count unchanged.
    if (end >= limit) return kDVSuccess;

    DestRegister out{buffer, start, kEndOfBlockCode.bits << (kRegisterBits - kEndOfBlockCode.length)};
    // Zeros fill up the last byte but are not counted: an end at bit 13 adds three, one at bit 16
    // none.
    out.WriteDestReg(kEndOfBlockCode.length + BitsLeftInByte(end) % 8);
    *bitCount = end;
    return kDVSuccess;
}

}  // namespace quarn
