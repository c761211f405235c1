/*
 * Quantises a block once, in the constructor, and derives its bit count, its error and its coded
 * stream from the stored magnitudes. Splits decides, for pricing and for writing alike, whether a
 * run of zeros gets a code of its own before the value. The DC at position 0 is left out
 * throughout; StageQuantized expects it in the header that its caller passes.
 */
#include "dv/segment/quantized_block.h"

#include <cstdlib>

#include "dv/format/dv_error.h"
#include "dv/segment/encode_tables.h"

namespace quarn {
namespace {

/// From this magnitude on, no code carries a run.
constexpr int kFirstRunlessMagnitude = 18;
constexpr int kFirstEagerRun = 13;

// If the longest run listed for a magnitude is 14, a run of 14 stays whole under kShortest and is
// split under the other rules; a run of 13 is split under kEager alone.
bool Splits(int run, int magnitude, SplitRule rule) {
    if (magnitude >= kFirstRunlessMagnitude) return true;
    if (rule == SplitRule::kShortest) return run > kMaxRuns[magnitude];
    return run >= kMaxRuns[magnitude] || (rule == SplitRule::kEager && run >= kFirstEagerRun);
}

}  // namespace

int CheckCoding(BlockCoding coding) {
    if (!IsDctMode(coding.mode)) return kDVInvalidDctMode;
    return IsQno(coding.qno) && IsClass(coding.blockClass) ? kDVSuccess : kDVInvalidQuantSteps;
}

AreaMaxima AreaMaximaOf(const int16_t* coefficients) {
    AreaMaxima maxima{};
    for (int area = 0; area < kDctAreas; ++area) {
        for (int p = kDctAreaStart[area]; p < kDctAreaStart[area + 1]; ++p)
            maxima[area] = std::max<int>(maxima[area], static_cast<int16_t>(std::abs(coefficients[p])));
    }
    return maxima;
}

QuantizedBlock::QuantizedBlock(const int16_t* coefficients, int quantizer, int dropBelow)
    : m_coefficients(coefficients), m_shifts(s_qStep[quantizer].data()) {
    for (int p = 1; p < kCoefficientsPerBlock; ++p) {
        // Shifting the magnitude rounds towards zero for both signs: -7 shifted by 2 is kept as 1,
        // where shifting -7 itself would give -2.
        const int magnitude = std::abs(coefficients[p]);
        m_magnitudes[p] = magnitude < dropBelow ? 0 : magnitude >> m_shifts[p];
        if (m_magnitudes[p]) m_last = p;
    }
}

int QuantizedBlock::CodeBits(SplitRule rule) const {
    int bits = 0;
    ForEachValue([&](int run, int position) { bits += PairBits(run, m_magnitudes[position], rule); });
    return bits;
}

BlockStats QuantizedBlock::Stats() const {
    BlockStats stats{.bits = CodeBits() + kEndOfBlockCode.length};
    for (int p = 1; p < kCoefficientsPerBlock; ++p) {
        stats.nonzero += m_coefficients[p] != 0;
        // Counts coefficients that became zero, not what the others lost by rounding.
        stats.dropped += m_magnitudes[p] ? 0 : std::abs(m_coefficients[p]);
    }
    return stats;
}

float QuantizedBlock::SquaredError(int last) const {
    int64_t sum = 0;
    for (int p = 1; p <= last; ++p) {
        // A 7 shifted by 2 comes back as 4 and adds 3 * 3 = 9. Positions after `last` are not
        // charged.
        const int error = std::abs(m_coefficients[p]) - (m_magnitudes[p] << m_shifts[p]);
        sum += error * error;
    }
    return static_cast<float>(sum);
}

int PairBits(int run, int magnitude, SplitRule rule) {
    magnitude = std::min(magnitude, kMaxAmplitude);
    if (rule == SplitRule::kShortest || run == 0 || !Splits(run, magnitude, rule)) return DVTabCost[run][magnitude];
    // kCautious prices a split run of 5 as 6 zeros, but only for magnitudes below 18.
    const bool oneMore = rule == SplitRule::kCautious && magnitude < kFirstRunlessMagnitude;
    return ZerosCode(run + oneMore).length + DVTabCost[0][magnitude];
}

int InjectCodeStream(DestRegister& writer, Code code, int capacity) {
    // Room for the end-of-block code is held back, so that it can still follow after a refusal.
    if (code.length > kLongestCodeBits || writer.Size() + code.length + kEndOfBlockCode.length > capacity)
        return kDVInvalidParameter;
    writer.Append(code.bits, code.length);
    return kDVSuccess;
}

bool StageQuantized(const QuantizedBlock& block, uint32_t header, StagingOptions options, BlockStreams& streams,
                    int index) {
    DestRegister writer{streams.Block(index)};
    writer.Append(header, kBlockHeaderBits);

    bool whole = true;
    const auto put = [&](Code code) {
        // After the first refusal nothing more is put, so the stream is cut there and has no gaps.
        whole = whole && InjectCodeStream(writer, code, options.capacity) == kDVSuccess;
    };
    block.ForEachValue([&](int run, int position) {
        const int magnitude = block.Magnitudes()[position];
        const int zerosApart = Splits(run, magnitude, options.split) ? run : 0;
        const Code value = CodeFor(run - zerosApart, magnitude);
        put(ZerosCode(zerosApart));
        // The sign is the lowest bit of the code.
        put({value.bits | (block.Value(position) < 0), value.length});
    });
    writer.Append(kEndOfBlockCode.bits, kEndOfBlockCode.length);
    // Taken before the padding, so it covers the header, the codes and the end of block.
    streams.bits[index] = writer.Size();

    // The distributor may copy the rest of a 64-bit word along with the stream.
    while (writer.Size() % 64 != 0) writer.Append(0, 8 - writer.Size() % 8);
    writer.WritePending();
    return whole;
}

}  // namespace quarn
