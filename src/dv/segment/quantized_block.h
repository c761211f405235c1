// One block in plain arithmetic, for the reference and the alternative encoders: quantising, pricing and staging it.
#pragma once

#include "dv/segment/bit_copy.h"
#include "dv/segment/block_coder.h"
#include "dv/segment/code_list.h"

namespace quarn {

using BlockCoefficients = std::array<int16_t, kCoefficientsPerBlock>;

/// kDVInvalidDctMode for an unknown mode, kDVInvalidQuantSteps for a QNO or a class that has no quantiser.
int CheckCoding(BlockCoding coding);

constexpr int QuantizerOf(BlockCoding coding) { return QuantizerOf(coding.qno, coding.mode, coding.blockClass); }

/// The largest magnitude in each area of the scan.
using AreaMaxima = std::array<int, kDctAreas>;
AreaMaxima AreaMaximaOf(const int16_t* coefficients);

/// When a run and its coefficient take two codes, though the list may have one for the pair.
enum class SplitRule {
    kShortest,  ///< Never.
    kEstimate,  ///< At the longest run that is listed for the magnitude.
    kEager,     ///< There, and from thirteen zeros on.
    kCautious,  ///< As kEstimate, but before a small magnitude it charges for one zero more. For pricing only.
};

/// What a quantisation costs and loses.
struct BlockStats {
    int bits = 0;     ///< With the end-of-block code, without the header.
    int nonzero = 0;  ///< The AC coefficients that were not zero beforehand.
    int dropped = 0;  ///< The sum of the magnitudes that became zero.

    /// The mean loss, with six fraction bits.
    int Distortion() const { return nonzero ? dropped * 64 / nonzero : 0; }
};

/// Refers to the coefficients that it was made from.
class QuantizedBlock {
public:
    /// Coefficients of a magnitude below `dropBelow` count as zero.
    QuantizedBlock(const int16_t* coefficients, int quantizer, int dropBelow = 0);

    /// By scan position; 0 for the DC.
    const std::array<uint16_t, kCoefficientsPerBlock>& Magnitudes() const { return m_magnitudes; }
    int Value(int position) const {
        return m_coefficients[position] < 0 ? -m_magnitudes[position] : m_magnitudes[position];
    }
    int Largest() const { return *std::ranges::max_element(m_magnitudes); }
    /// The last position that is not zero, or 0.
    int Last() const { return m_last; }

    /// Calls visit(run, position) for every value that is not zero.
    template <class Visit>
    void ForEachValue(Visit visit) const {
        for (int position = 1, next = 1; position <= m_last; ++position) {
            if (!m_magnitudes[position]) continue;
            visit(position - next, position);
            next = position + 1;
        }
    }

    /// Without the header and the end-of-block code.
    int CodeBits(SplitRule rule = SplitRule::kShortest) const;
    BlockStats Stats() const;
    /// Over the AC positions up to `last`.
    float SquaredError(int last = kCoefficientsPerBlock - 1) const;

private:
    const int16_t* m_coefficients;
    const uint8_t* m_shifts;
    std::array<uint16_t, kCoefficientsPerBlock> m_magnitudes{};
    int m_last = 0;
};

/// The bits of `run` zeros and a coefficient.
int PairBits(int run, int magnitude, SplitRule rule = SplitRule::kShortest);

/// The longest stream that the capped stagers write.
inline constexpr int kCappedStreamBits = 880;

/// Appends a code of at most 16 bits. kDVInvalidParameter if that leaves no room for the end-of-block code.
int InjectCodeStream(DestRegister& writer, Code code, int capacity = kCappedStreamBits);

struct StagingOptions {
    SplitRule split = SplitRule::kShortest;
    int capacity = 8 * BlockStreams::kBytesPerBlock;
};

/// Writes the stream of block `index`. No magnitude may exceed kMaxAmplitude. False when the codes did not all fit; the
/// stream is then closed after those that did.
bool StageQuantized(const QuantizedBlock& block, uint32_t header, StagingOptions options, BlockStreams& streams,
                    int index);

}  // namespace quarn
