#include "dv/segment/block_coder.h"

#include <bit>

#include "dv/segment/bit_words.h"
#include "dv/segment/encode_tables.h"

namespace quarn {
namespace {

/// The codes of a block's quantised AC coefficients, in scan order.
class CodeSource {
public:
    /// `survivors` has a bit for each position whose magnitude is not zero.
    CodeSource(const int16_t* coefficients, const uint8_t* magnitudes, uint64_t survivors)
        : m_coefficients(coefficients), m_magnitudes(magnitudes), m_pending(survivors) {}

    bool HasTwo() const { return (m_pending & (m_pending - 1)) != 0; }

    Code Take() {
        const unsigned position = std::countr_zero(m_pending);
        const Code code = CodeAt(position, position - m_next);
        m_pending &= m_pending - 1;
        m_next = position + 1;
        return code;
    }

    /// The one code that is left, or an empty one. A branch would guess wrong for every second block.
    Code TakeLast() const {
        constexpr unsigned kLastPosition = kCoefficientsPerBlock - 1;
        const unsigned position = std::countr_zero(m_pending | uint64_t{1} << kLastPosition);
        const Code code = CodeAt(position, position - std::min(m_next, kLastPosition));
        const int isThere = m_pending != 0;
        return {code.bits * isThere, code.length * isThere};
    }

private:
    Code CodeAt(size_t position, size_t run) const {
        const size_t magnitude = m_magnitudes[position];
        return {dv_enc_tables_new[run][magnitude] | (m_coefficients[position] < 0), DVTabCost[run][magnitude]};
    }

    const int16_t* m_coefficients;
    const uint8_t* m_magnitudes;
    uint64_t m_pending;
    unsigned m_next = 1;
};

/// One store serves both codes, unless both are escapes after long runs.
[[gnu::always_inline]] inline void PutTwo(BitWriter& writer, Code first, Code second) {
    if (first.length + second.length > kBitsPerMove) [[unlikely]] {
        writer.Put(first.bits, first.length);
        first = {0, 0};
    }
    writer.Put(uint64_t{first.bits} << second.length | second.bits, first.length + second.length);
}

}  // namespace

int StageBlock(const int16_t* coefficients, BlockCoding coding, uint8_t* stream) {
    alignas(16) uint8_t magnitudes[kCoefficientsPerBlock];
    const int quantizer = QuantizerOf(coding.qno, coding.mode, coding.blockClass);
    CodeSource codes(coefficients, magnitudes, Quantize(DoubledMagnitudesOf(coefficients), quantizer, magnitudes));

    BitWriter writer(stream);
    writer.Put(BlockHeader(coefficients[0], coding.mode, coding.blockClass), kBlockHeaderBits);
    while (codes.HasTwo()) {
        const Code first = codes.Take();
        PutTwo(writer, first, codes.Take());
    }
    PutTwo(writer, codes.TakeLast(), kEndOfBlockCode);
    return writer.Size();
}

}  // namespace quarn
