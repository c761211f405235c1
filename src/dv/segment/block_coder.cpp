#include "dv/segment/block_coder.h"

#include <bit>

#include "dv/segment/bit_words.h"
#include "dv/segment/encode_tables.h"

namespace quarn {

int StageBlock(const int16_t* coefficients, BlockCoding coding, uint8_t* stream) {
    alignas(16) uint8_t magnitudes[kCoefficientsPerBlock];
    uint64_t pending = Quantize(DoubledMagnitudesOf(coefficients),
                                QuantizerOf(coding.qno, coding.mode, coding.blockClass), magnitudes);

    BitWriter writer(stream);
    writer.Put(BlockHeader(coefficients[0], coding.mode, coding.blockClass), kBlockHeaderBits);
    for (size_t next = 1; pending; pending &= pending - 1) {
        const size_t position = std::countr_zero(pending);
        const size_t run = position - next;
        const size_t magnitude = magnitudes[position];
        writer.Put(dv_enc_tables_new[run][magnitude] | (coefficients[position] < 0), DVTabCost[run][magnitude]);
        next = position + 1;
    }
    writer.Put(kEndOfBlockCode.bits, kEndOfBlockCode.length);
    return writer.Size();
}

}  // namespace quarn
