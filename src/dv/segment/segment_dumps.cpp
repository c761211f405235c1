// What a segment coder can tell a developer who is tuning it.
#include "dv/segment/video_segment.h"

namespace quarn {
namespace {

/// Calls writeLine(file, macroblock) for each macroblock, and ends its line. Returns the result of closing the file.
template <class WriteLine>
int AppendLines(const char* name, WriteLine writeLine) {
    // Appending keeps the output of earlier calls, so a call adds one line for each macroblock. A
    // file that cannot be opened is skipped and gives 0, the same value as a successful close.
    FILE* file = std::fopen(name, "a");
    if (!file) return 0;
    for (int m = 0; m < kMacroblocksPerSegment; ++m) {
        writeLine(file, m);
        std::fputc('\n', file);
    }
    return std::fclose(file);
}

}  // namespace

void DVVideoSegment::DisplayEncodingStats() const {
    DebugOutput("Encoded %d video segments -  over: %d under: %d\n", m_stats.segmentsEncoded,
                m_stats.segmentsOverBudget, m_stats.segmentsUnderBudget);
}

// A line lists the blocks of one macroblock in order, each as its value followed by its maxima.
int DVVideoSegment::DumpVideoSegStats(const PerBlock<int>& values, const PerBlock<AreaMaxima>& maxima) const {
    return AppendLines("vidSegStats.txt", [&](FILE* file, int m) {
        for (int i = BlockIndex(m, 0); i < BlockIndex(m + 1, 0); ++i) {
            std::fprintf(file, "%u ", static_cast<unsigned>(values[i]));
            for (const int maximum : maxima[i]) std::fprintf(file, "%d ", maximum);
        }
    });
}

// A line holds the QNO and then one number for each block. Before shaping that is the bare class,
// and classOffsets is not read. Afterwards a class of 1 with an offset of 2 is written as 3.
int DVVideoSegment::DumpQNOAndQLevel(bool beforeShaping, const PerBlock<int>& classOffsets) const {
    return AppendLines(beforeShaping ? "UnitTestRateShape.txt" : "postRateShape.txt", [&](FILE* file, int m) {
        std::fprintf(file, "%d", m_macroBlocks[m].qno);
        for (int b = 0; b < Layout().blocksPerMacroblock; ++b) {
            const int offset = beforeShaping ? 0 : classOffsets[BlockIndex(m, b)];
            std::fprintf(file, " %d", m_macroBlocks[m].blockClass[b] + offset);
        }
    });
}

// Both files get one line per block and one entry per level, so an entry has the same place in
// each. Both streams must be open, and they stay open.
void DVVideoSegment::DumpQuantStats(FILE* quantStats, FILE* levelBits) const {
    for (int i = 0; i < Layout().Blocks(); ++i) {
        for (const RateAndDistortion& level : m_levels.blocks[i].at) {
            std::fputs("0 ", quantStats);
            std::fprintf(levelBits, "%d ", static_cast<int>(level.bits));
        }
        std::fputc('\n', quantStats);
        std::fputc('\n', levelBits);
    }
}

// HasBlock comes first because CodingOf needs a valid index. ThresholdData passes through here as
// well, so it also needs the dequantized dump to be open.
int DVVideoSegment::CheckDumpedBlock(int macroblock, int block, int mode) const {
    if (!m_dumpFiles[kDequantizedDump]) return kDVInvalidPointer;
    return HasBlock(macroblock, block) ? CheckCoding(CodingOf(BlockIndex(macroblock, block), mode))
                                       : kDVInvalidParameter;
}

int DVVideoSegment::DumpDeQuantData(int macroblock, int block, const int16_t* coefficients, int mode) const {
    constexpr uint16_t kNoMoreCodes = 0xFFFF;
    if (const int error = CheckDumpedBlock(macroblock, block, mode)) return error;
    const int quantizer = QuantizerOf(CodingOf(BlockIndex(macroblock, block), mode));
    const QuantizedBlock quantized(coefficients, quantizer);

    using Row = std::array<uint16_t, kCoefficientsPerBlock>;
    // The DC is copied without quantising. The other positions start at 0 and stay there unless
    // the block has a value for them.
    Row dequantized{static_cast<uint16_t>(coefficients[0])};
    Row costs;
    costs.fill(kNoMoreCodes);
    int codes = 0;
    // Values go to their own positions, but costs are packed from the front in the order of the
    // codes, so the first kNoMoreCodes ends the list. A value of -3 at a shift of 2 becomes -12
    // and is stored as 0xFFF4.
    quantized.ForEachValue([&](int run, int p) {
        dequantized[p] = quantized.Value(p) * (1 << s_qStep[quantizer][p]);
        costs[codes++] = PairBits(run, quantized.Magnitudes()[p]);
    });

    const auto write = [this](DumpFile which, const Row& row) {
        // CheckDumpedBlock has made sure of the dequantized dump only. Either of the other two may
        // be closed, and is then skipped.
        if (FILE* file = m_dumpFiles[which].get()) std::fwrite(row.data(), sizeof row, 1, file);
    };
    write(kDequantizedDump, dequantized);
    write(kCodeCostsDump, costs);
    write(kMagnitudesDump, quantized.Magnitudes());
    return kDVSuccess;
}

int DVVideoSegment::DumpSegment(const TransformedSegment& source) const {
    // With 6 blocks per macroblock, i = 13 is block 1 of macroblock 2.
    return ForEachCodableBlock(source, [&, count = Layout().blocksPerMacroblock](int i) {
        return DumpDeQuantData(i / count, i % count, source.Block(i), source.modes[i]);
    });
}

int DVVideoSegment::ThresholdData(int macroblock, int block, int16_t* coefficients, int mode) const {
    constexpr int kFirstSparedShift = 4;
    if (const int error = CheckDumpedBlock(macroblock, block, mode)) return error;
    const auto& shifts = s_qStep[QuantizerOf(CodingOf(BlockIndex(macroblock, block), mode))];
    for (int p = kDctAreaStart[Layout().IsChroma(block) ? 1 : 0]; p < kCoefficientsPerBlock; ++p) {
        // At a shift of 1 the bound is 2 << 1 = 4, so -3 becomes 0 and -4 stays. Positive
        // coefficients are left as they are.
        if (shifts[p] < kFirstSparedShift && coefficients[p] < 0 && -coefficients[p] < 2 << shifts[p])
            coefficients[p] = 0;
    }
    return kDVSuccess;
}

// Changes the coefficients in place. ThresholdData does not update the energies or counts of the
// source, which still describe the old coefficients.
int DVVideoSegment::ThresholdSegment(TransformedSegment& source) const {
    return ForEachCodableBlock(source, [&, count = Layout().blocksPerMacroblock](int i) {
        return ThresholdData(i / count, i % count, source.Block(i), source.modes[i]);
    });
}

}  // namespace quarn
