// The encoders that the SSE2 set does not use, a segment at a time.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "dv/segment/measured_segment.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using testing::Each;
using testing::FieldsAre;
using Fast = DVVideoSegment_IntelSSE2;

// `Coder` must be the real type of the object or a base of it, as the cast is not checked; the
// `fast` flag of the row in kEncoders has to match. ORing the results gives zero only if both
// calls return zero.
template <class Coder, int (Coder::*kSearch)(const TransformedSegment&, int)>
int SearchAndEncode(DVVideoSegment& coder, uint8_t* segment, const TransformedSegment& source, int budget) {
    return (static_cast<Coder&>(coder).*kSearch)(source, budget) | coder.QuantizeAndEncodeSegment(segment, source);
}

int SearchAllLevels(DVVideoSegment& coder, uint8_t* segment, const TransformedSegment& source, int budget) {
    coder.ComputeBitCostsAndError(source);
    return coder.ChooseBestQNO(budget, nullptr) | coder.QuantizeAndEncodeSegment(segment, source);
}

struct Encoder {
    const char* name;
    bool fast;
    std::function<int(DVVideoSegment&, uint8_t*, const TransformedSegment&, int)> encode;
    // Exclusive limit on the size of a coefficient that may be missing although the segment had
    // room: 1 allows none, 16 allows up to 15.
    int mayDropBelow = 1;
};

const Encoder kEncoders[] = {
    {"rate adjustment", false, &DVVideoSegment::RateAdjustEncoding},
    {"blended", false, &DVVideoSegment::BlendedEncoding, 16},
    {"draft", false, &DVVideoSegment::DraftEncode},
    {"threshold", false, &DVVideoSegment::HighQualityEncodeOptThreshold, 16},
    {"QNO", false, &DVVideoSegment::HighQualityEncodeOptQNO},
    {"level ranges", false, SearchAndEncode<DVVideoSegment, &DVVideoSegment::LimitQLevelRange>},
    {"all levels", false, SearchAllLevels},
    {"fast rate adjustment", true, &DVVideoSegment::RateAdjustEncoding},
    {"fast draft", true, &DVVideoSegment::DraftEncode},
    {"fast threshold", true, &DVVideoSegment::HighQualityEncodeOptThreshold, 16},
    {"fast level ranges", true, SearchAndEncode<DVVideoSegment_Intel, &DVVideoSegment_Intel::LimitQLevelRanges>},
};

/// By how many bits the streams of some macroblocks exceed their DIF blocks.
int Excess(const DVVideoSegment& coder, int firstMacroblock, int macroblocks) {
    // A macroblock has room for 4 * 112 + 2 * 80 = 608 bits with six blocks and for 576 with four,
    // headers included. A sum of 700 for one macroblock of six blocks gives 92; a negative result
    // is room left over.
    const int blocks = coder.Layout().blocksPerMacroblock;
    const auto bits = std::span(coder.Streams().bits).subspan(firstMacroblock * blocks, macroblocks * blocks);
    return std::reduce(bits.begin(), bits.end()) - macroblocks * (blocks == 6 ? 608 : 576);
}

// Takes a temporary, so each decoding starts with a coder that kept nothing from the encoding.
naive::Decoded DecodeWith(DVVideoSegment&& coder, const naive::Segment& segment) {
    naive::Decoded decoded;
    decoded.result =
        coder.ExtractAndDecodeSegment(segment.data(), decoded.coefficients.data(), &decoded.modeMask, true);
    return decoded;
}

/// Every coefficient must be the source's, quantised as the records say, or missing. Returns the largest missing one.
int LargestMissing(const naive::Decoded& decoded, const TransformedSegment& source, DVVideoSegment& coder) {
    const int blocks = coder.Layout().blocksPerMacroblock;
    int largest = 0;
    for (int i = 0; i < 5 * blocks; ++i) {
        // The qno and classes come from the coder's records, so a segment written with other ones
        // shows up as a mismatch.
        const DVMacroBlock& macroblock = coder.MacroBlocks()[i / blocks];
        EXPECT_EQ(decoded.modeMask >> i & 1, source.modes[i]);
        for (int p = 0; p < 64; ++p) {
            const int step = p ? 1 << naive::Shift(macroblock.qno, macroblock.blockClass[i % blocks], p) : 1;
            // Rounds towards zero to a multiple of the step: 107 with a step of 4 gives 104, which
            // the decoder returns as 104 * 64 = 6656.
            const int expected = source.Block(i)[p] / step * step;
            const int actual = decoded.coefficients[64 * i + p];
            if (actual == expected * 64) continue;
            EXPECT_EQ(actual, 0) << "block " << i << " position " << p;
            largest = std::max(largest, std::abs(expected));
        }
    }
    return largest;
}

class OtherEncoders : public testing::Test {
protected:
    // Runs before each test, and so also restores what FinalCleanup took down in an earlier one.
    void SetUp() override { ASSERT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess); }

    std::mt19937 m_random{7};
    naive::Segment m_segment{};
};

TEST_F(OtherEncoders, WriteWhatBothDecodersReadBack) {
    constexpr int kSegments = 40;
    for (const Encoder& encoder : kEncoders) {
        for (const DV_Bitrate rate : kBothRates) {
            // Each encoder starts from the same random numbers, so at a given rate they are all
            // measured on the same sources.
            m_random.seed(7);
            int whole = 0;
            int wholeByTheThirdPass = 0;
            for (int i = 0; i < kSegments; ++i) {
                SCOPED_TRACE(testing::Message() << encoder.name << ", rate " << static_cast<int>(rate) << ", " << i);
                // Scales run from 1 to 2^6.3, about 79, and then repeat, which mixes quiet
                // segments with very busy ones.
                const TransformedSegment source = MeasuredSegment(m_random, rate, std::pow(2.0, i % 10 * 0.7));
                // Noise in the buffer exposes bits that an encoder leaves unwritten where a
                // decoder reads them.
                for (uint8_t& byte : m_segment) byte = m_random();
                DVVideoSegment reference(rate);
                Fast fast(rate);
                DVVideoSegment& coder = encoder.fast ? fast : reference;
                ASSERT_EQ(encoder.encode(coder, m_segment.data(), source, SegmentBudgetBits(rate)), kDVSuccess);

                const naive::Decoded decoded = DecodeWith(DVVideoSegment(rate), m_segment);
                ASSERT_EQ(decoded.result, kDVSuccess);
                ASSERT_EQ(decoded.coefficients, DecodeWith(Fast(rate), m_segment).coefficients);
                const int missing = LargestMissing(decoded, source, coder);
                // The streams exceed the whole segment, so some bits had to go and missing
                // coefficients are no error.
                if (Excess(coder, 0, 5) > 0) continue;

                EXPECT_LT(missing, encoder.mayDropBelow);
                ++whole;
                // If the segment fits but one macroblock does not, its bits must have gone into
                // other macroblocks.
                wholeByTheThirdPass +=
                    std::ranges::any_of(std::array{0, 1, 2, 3, 4}, [&](int m) { return Excess(coder, m, 1) > 0; });
            }
            // These two counts make sure that the checks above were reached often enough to mean
            // something.
            EXPECT_GE(whole, kSegments / 2) << encoder.name;
            EXPECT_GT(wholeByTheThirdPass, 0) << encoder.name;
        }
    }
}

TEST_F(OtherEncoders, TheSearchingOnesFollowTheBudget) {
    for (const DV_Bitrate rate : kBothRates) {
        const TransformedSegment source = MeasuredSegment(m_random, rate, 16);
        // Counts codes without the 12 header bits of each block. EXPECT_EQ is used because
        // ASSERT_EQ cannot stand in a function that returns a value.
        const auto bitsAt = [&](auto encode, int budget) {
            DVVideoSegment coder(rate);
            EXPECT_EQ((coder.*encode)(m_segment.data(), source, budget), kDVSuccess);
            return std::reduce(coder.Streams().bits.begin(), coder.Streams().bits.end()) - 12 * coder.Layout().Blocks();
        };
        for (const auto encode : {&DVVideoSegment::RateAdjustEncoding, &DVVideoSegment::BlendedEncoding,
                                  &DVVideoSegment::HighQualityEncodeOptThreshold}) {
            const int unbounded = bitsAt(encode, 100000);
            for (const double share : {0.95, 0.85}) {
                const int budget = unbounded * share;
                // Accepts 90 to 102 per cent of the budget: for 3800 bits, 3420 to 3876.
                EXPECT_NEAR(bitsAt(encode, budget), 0.96 * budget, 0.06 * budget);
            }
        }
    }
}

TEST_F(OtherEncoders, RateAdjustmentMeetsTheBudgetInTheShortestCodes) {
    for (const DV_Bitrate rate : kBothRates) {
        for (int i = 0; i < 40; ++i) {
            const TransformedSegment source = MeasuredSegment(m_random, rate, 4 + i);
            DVVideoSegment coder(rate);
            ASSERT_EQ(coder.RateAdjustEncoding(m_segment.data(), source, SegmentBudgetBits(rate)), kDVSuccess);
            const int blocks = BlocksPerMacroblock(rate);
            // Counted afresh by the naive coder from the chosen qno and classes, so the encoder's
            // own sums are not relied on. The mode passed is 0, as it does not change the length.
            int bits = 0;
            for (int b = 0; b < 5 * blocks; ++b) {
                const DVMacroBlock& chosen = coder.MacroBlocks()[b / blocks];
                bits +=
                    std::ssize(naive::BlockStream(source.Block(b), chosen.qno, 0, chosen.blockClass[b % blocks])) - 12;
            }
            EXPECT_LE(bits, SegmentBudgetBits(rate)) << i;
        }
    }
}

TEST_F(OtherEncoders, OnlyTheReferenceThresholdEncoderRefusesABlockOfMoreThan880Bits) {
    TransformedSegment source;
    // Sixty-three equal values leave no zeros to skip, while the other blocks keep their defaults.
    // Measure has to come afterwards, as it derives energies and counts from the coefficients.
    std::fill_n(source.Block(0) + 1, 63, 100);
    Measure(source);
    EXPECT_EQ(DVVideoSegment(DV_Bitrate::k25Mbps).HighQualityEncodeOptThreshold(m_segment.data(), source, 1000), -24);
    EXPECT_EQ(Fast(DV_Bitrate::k25Mbps).HighQualityEncodeOptThreshold(m_segment.data(), source, 1000), kDVSuccess);
}

TEST_F(OtherEncoders, RateAdjustmentEndsAtQnoZeroWhenNothingFits) {
    DVVideoSegment coder(DV_Bitrate::k25Mbps);
    // The end codes of thirty blocks alone take 120 bits, so no choice of levels can meet a budget
    // of 100.
    ASSERT_EQ(coder.RateDistortEncoding(m_segment.data(), MeasuredSegment(m_random, coder.GetBitRate(), 30), 100, 0),
              0);
    // FieldsAre goes by the order of declaration and needs a matcher for each member, so a change
    // to DVMacroBlock has to be followed here.
    EXPECT_THAT(coder.MacroBlocks(), Each(FieldsAre(Each(3), 0, 0, 6)));
}

TEST_F(OtherEncoders, TheReferenceCoderClosesTheEmptyBlocksAt50Mbps) {
    m_segment.fill(0xFF);
    ASSERT_EQ(DVVideoSegment(DV_Bitrate::k50Mbps).RateDistortEncoding(m_segment.data(), {}, 2640, 0), kDVSuccess);
    for (int m = 0; m < 5; ++m) {
        // Bytes 0 and 6 are twelve zero header bits and the end code 0110; the 0xFF after them was
        // never written. Offsets 4 and 32 belong to coded blocks, 18 and 46 to the ones that stay
        // empty at this rate.
        for (const int byte : {4, 18, 32, 46})
            EXPECT_THAT(std::span(m_segment).subspan(80 * m + byte, 3), testing::ElementsAre(0, 6, 0xFF));
    }
}

TEST_F(OtherEncoders, CountTheirSegmentsAndRefuseBadModesAndSegments) {
    // An empty segment takes 120 bits. These are the counts after budgets of 119, 120 and 121.
    const std::pair<decltype(&DVVideoSegment::DraftEncode), EncodingStats> cases[] = {
        {&DVVideoSegment::DraftEncode, {3, 1, 1}},
        {&DVVideoSegment::HighQualityEncodeOptThreshold, {3, 1, 2}},
        {&DVVideoSegment::RateAdjustEncoding, {3, 0, 2}}};
    TransformedSegment badMode;
    badMode.modes[7] = 2;
    for (const auto& [encode, counts] : cases) {
        DVVideoSegment reference(DV_Bitrate::k25Mbps);
        Fast fast(DV_Bitrate::k25Mbps);
        // The cast gives both pointers one type, which the braced list needs.
        for (DVVideoSegment* coder : {&reference, static_cast<DVVideoSegment*>(&fast)}) {
            for (const int budget : {119, 120, 121}) EXPECT_EQ((coder->*encode)(m_segment.data(), {}, budget), 0);
            // The counts add up over the three calls. They are read before the failing calls
            // below, so nothing is said here about how a refused segment is counted.
            EXPECT_THAT(coder->Stats(), FieldsAre(3, counts.segmentsOverBudget, counts.segmentsUnderBudget));
            EXPECT_EQ((coder->*encode)(m_segment.data(), badMode, 2680), coder == &fast ? -24 : -31);
            EXPECT_EQ((coder->*encode)(nullptr, {}, 2680), -23);
        }
    }
    DVVideoSegment coder(DV_Bitrate::k25Mbps);
    coder.Record({});
    EXPECT_EQ(coder.QuantizeAndEncodeSegment(m_segment.data(), badMode), -31);
    // Has to come last, as encoding returns -3 from here until the next initialisation.
    DVVideoSegment::FinalCleanup();
    EXPECT_EQ(coder.QuantizeAndEncodeSegment(m_segment.data(), {}), -3);
}

TEST_F(OtherEncoders, TheFastQnoEncoderCodesAsTheThresholdOneWhileItFits) {
    const TransformedSegment source = MeasuredSegment(m_random, DV_Bitrate::k50Mbps, 1);
    Fast coder(DV_Bitrate::k50Mbps);
    // Both buffers start as zeros, so bytes that neither encoder writes compare equal.
    naive::Segment expected{};
    ASSERT_EQ(coder.HighQualityEncodeOptThreshold(expected.data(), source, 2640), kDVSuccess);
    ASSERT_EQ(coder.HighQualityEncodeOptQNO(m_segment.data(), source, 2640), kDVSuccess);
    EXPECT_EQ(m_segment, expected);
    EXPECT_EQ(DecodeWith(DVVideoSegment(DV_Bitrate::k50Mbps), m_segment).coefficients,
              DecodeWith(Fast(DV_Bitrate::k50Mbps), m_segment).coefficients);
    EXPECT_EQ(Fast::EstBitsAndDis_ChooseQNO(source, 0), kDVSuccess);
}

}  // namespace
}  // namespace quarn
