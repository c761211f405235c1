// The encoder of the scalar kernel set. It guesses the quantisers, and if the segment does not fit it moves the costly
// blocks to coarser classes; if that cannot be enough, it lowers the QNOs until it can.
#include "dv/segment/block_statistics.h"
#include "dv/segment/thresholding.h"
#include "dv/segment/video_segment.h"

namespace quarn {

// Serves one segment: it borrows the coder and the source, so both must outlive it. The roles say
// how a block may still change, the options list what each change costs, and m_available is the
// share of the budget that those options must fit. The chosen codings and streams land in the
// coder itself.
class DVVideoSegment::RateAdjuster {
public:
    RateAdjuster(DVVideoSegment& coder, const TransformedSegment& source)
        : m_coder(coder), m_source(source), m_maxima(coder.FindAreaAmplitudeMaxes(source)) {}

    /// With `thinning`, the blocks that it suits first try to do without their noise.
    int Encode(uint8_t* segment, int budget, bool thinning) {
        // Staging comes first because the attempt is judged by the bits that were really staged.
        // When they fit, the steps inside the branch are skipped and the guess is distributed as
        // it stands.
        if (const int error = StageFirstGuess()) return error;
        if (!m_coder.CountFirstAttempt(budget)) {
            PickCandidates(budget, thinning);
            if (const int error = FindOptionsThatFit(budget)) return error;
            if (const int error = ChooseAndRestage()) return error;
        }
        return m_coder.DistributeBitStreams(segment);
    }

private:
    // kFixed has to stay first, since m_roles starts out value-initialised and PickCandidates
    // assigns a role to costly blocks alone.
    enum class Role { kFixed, kChangesClass, kThins };

    BlockCoding CodingOf(int block) const { return m_coder.CodingOf(block, m_source.modes[block]); }
    bool IsBig(int block) const { return m_coder.m_levels.bigAmplitudeMask >> block & 1; }

    int StageFirstGuess() {
        Selection selection;
        if (const int error = SelectQNOAndClass(m_source, m_coder.GetBitRate(), m_maxima, selection)) return error;
        m_coder.Record(selection);
        return m_coder.ForEachBlock([this](int i) {
            BlockStats stats;
            return m_coder.QuantizeDCTEncodedAndReturnEncodeStats(i, CodingOf(i), m_source.Block(i), stats);
        });
    }

    // Splits the segment into blocks that keep their staged stream and blocks that may shrink.
    // With a budget of 2500 and fixed blocks that take 1100 bits, the others have 1400 to share.
    void PickCandidates(int budget, bool thinning) {
        const SegmentLayout& layout = m_coder.Layout();
        m_coder.m_levels.bigAmplitudeMask = OverflowMask(m_source, layout);
        m_available = budget;
        for (int i = 0; i < layout.Blocks(); ++i) {
            if (IsCostly(m_coder.StagedBits(i), i, layout)) {
                m_roles[i] = thinning && SuitsThinning(m_maxima[i]) ? Role::kThins : Role::kChangesClass;
            } else {
                m_available -= m_coder.StagedBits(i);
            }
        }
    }

    /// Ends at QNO 0 whether they fit or not.
    int FindOptionsThatFit(int budget) {
        for (;;) {
            if (const int error = m_coder.ForEachBlock([this](int i) { return Measure(i); })) return error;
            if (FewestBits(m_options) <= m_available) return kDVSuccess;

            // Thinning is given up before any QNO is touched. The same blocks then change class
            // instead, so m_available still holds.
            if (std::ranges::count(m_roles, Role::kThins) > 0) {
                std::ranges::replace(m_roles, Role::kThins, Role::kChangesClass);
            } else if (!LowerQnos(budget)) {
                return kDVSuccess;
            }
        }
    }

    // Lists what the block could become. For a class changer, option n is its present class plus
    // n, which ChooseAndRestage relies on: a block in class 1 gets class 1 as option 0 and class 3
    // as option 2.
    int Measure(int block) {
        BlockCoding coding = CodingOf(block);
        // The reset matters because this runs again after a change of roles or QNOs, and Add would
        // otherwise extend the old list. A fixed block leaves with an empty one.
        BlockOptions& options = m_options[block] = {};
        if (m_roles[block] == Role::kThins) options = ThinningOptions(m_source.Block(block), QuantizerOf(coding));
        if (m_roles[block] != Role::kChangesClass) return kDVSuccess;

        for (; coding.blockClass < kClassCount; ++coding.blockClass) {
            BlockStats stats;
            if (const int error = m_coder.QuantizeDCTAndReturnEncodeStats(m_source.Block(block), coding, stats))
                return error;
            options.Add(stats.bits, stats.Distortion());
        }
        return kDVSuccess;
    }

    /// Every block is then open to every class again. False when all QNOs are 0 already.
    bool LowerQnos(int budget) {
        // The largest QNO decides, as the others stop at 0 by themselves: 3 and 0 become 2 and 0.
        // This is also what ends the loop in FindOptionsThatFit.
        if (std::ranges::max(m_coder.m_macroBlocks, {}, &DVMacroBlock::qno).qno == 0) return false;
        for (DVMacroBlock& macroblock : m_coder.m_macroBlocks) macroblock.qno = std::max(macroblock.qno - 1, 0);
        for (int i = 0; i < m_coder.Layout().Blocks(); ++i) {
            m_coder.ClassOf(i) = IsBig(i) ? kBigAmplitudeClass : 0;
            m_roles[i] = Role::kChangesClass;
        }
        // No block is fixed any more, so the whole budget is open again.
        m_available = budget;
        return true;
    }

    int ChooseAndRestage() {
        Choice choice;
        if (const int error = OptRDBlended(m_available, m_options, choice)) return error;
        return m_coder.ForEachBlock([&](int i) -> int {
            const int option = choice.options[i];
            if (m_roles[i] == Role::kChangesClass) {
                // The class has to move before Restage, which builds its coding from the recorded
                // one.
                m_coder.ClassOf(i) += option;
                return m_coder.Restage(i, m_source.Block(i), m_source.modes[i]);
            }
            // The staged stream still holds here: lowering the QNOs would have turned this block
            // into a class changer, so its QNO and class are those of the first guess.
            if (option == 0) return kDVSuccess;
            return m_coder.Restage(i, Thinned(m_source.Block(i), option).data(), m_source.modes[i]);
        });
    }

    DVVideoSegment& m_coder;
    const TransformedSegment& m_source;
    const PerBlock<AreaMaxima> m_maxima;
    PerBlock<Role> m_roles{};
    PerBlock<BlockOptions> m_options{};
    int m_available = 0;  ///< The bits that the fixed blocks leave.
};

int DVVideoSegment::RateDistortEncoding(uint8_t* segment, const TransformedSegment& source, int budget,
                                        int /*segmentIndex*/) {
    return RateAdjustEncoding(segment, source, budget);
}

int DVVideoSegment::RateAdjustEncoding(uint8_t* segment, const TransformedSegment& source, int budget) {
    return RateAdjuster(*this, source).Encode(segment, budget, false);
}

int DVVideoSegment::BlendedEncoding(uint8_t* segment, const TransformedSegment& source, int budget) {
    return RateAdjuster(*this, source).Encode(segment, budget, true);
}

}  // namespace quarn
