#include <gmock/gmock.h>

#include <cmath>

#include "dv/segment/naive_coder.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

constexpr DV_Bitrate k25 = DV_Bitrate::k25Mbps;
constexpr DV_Bitrate k50 = DV_Bitrate::k50Mbps;

class SegmentDecoder : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess); }
    void TearDown() override { DVVideoSegment::FinalCleanup(); }

    naive::Decoded Decode(const naive::Segment& segment, DV_Bitrate rate, bool fullDecode = true) {
        naive::Decoded decoded{.modeMask = ~0u};
        m_coder.SetBitRate(rate);
        const auto decode =
            rate == k25 ? &DVVideoSegment::ExtractAndDecodeSegment25 : &DVVideoSegment::ExtractAndDecodeSegment50;
        decoded.result = (m_coder.*decode)(segment.data(), decoded.coefficients.data(), &decoded.modeMask, fullDecode);
        return decoded;
    }

    /// Empty blocks at QNO 15, but for the bits at the start of the first.
    static naive::Segment SegmentOpeningWith(const std::string& bits) {
        naive::Segment segment{};
        for (int m = 0; m < 5; ++m) {
            segment[80 * m + 3] = 15;
            for (const int area : {4, 18, 32, 46, 60, 70}) segment[80 * m + area + 1] = 0b0110;
        }
        naive::WriteBits(&segment[4], 0, bits);
        return segment;
    }

    DVVideoSegment_IntelSSE2 m_coder{DV_Bitrate::kNone};
};

TEST_F(SegmentDecoder, AgreesWithTheNaiveModelOnSoundDamagedAndRandomBits) {
    std::mt19937 random(2);
    int refused = 0;
    for (int i = 0; i < 900; ++i) {
        SCOPED_TRACE(i);
        const DV_Bitrate rate = random() % 2 ? k25 : k50;
        naive::Segment segment;
        for (uint8_t& byte : segment) byte = random();
        m_coder.SetBitRate(rate);
        if (i % 3) {
            const TransformedSegment source = naive::RandomSegment(random, rate, std::pow(2.0, i % 11));
            ASSERT_EQ(m_coder.RateDistortEncoding(segment.data(), source, SegmentBudgetBits(rate), 0), kDVSuccess);
        }
        for (int damage = i % 3 == 1 ? 6 : 0; damage > 0; --damage) segment[random() % segment.size()] |= random();

        const bool fullDecode = i % 7;
        const naive::Decoded expected = naive::Decode(segment, rate, fullDecode);
        const naive::Decoded actual = Decode(segment, rate, fullDecode);
        ASSERT_EQ(actual.result, expected.result);
        refused += actual.result != 0;
        if (actual.result) continue;
        ASSERT_EQ(actual.modeMask, expected.modeMask);
        ASSERT_EQ(actual.coefficients, expected.coefficients);
    }
    EXPECT_THAT(refused, testing::AllOf(testing::Gt(10), testing::Lt(450)));
}

TEST_F(SegmentDecoder, RecoversTheQuantizedCoefficientsInBothOrders) {
    std::mt19937 random(3);
    for (const DV_Bitrate rate : {k25, k50}) {
        m_coder.SetBitRate(rate);
        const TransformedSegment source = naive::RandomSegment(random, rate, 20);
        naive::Segment segment{};
        ASSERT_EQ(m_coder.RateDistortEncoding(segment.data(), source, SegmentBudgetBits(rate), 0), kDVSuccess);
        const naive::Decoded inScanOrder = Decode(segment, rate);
        EXPECT_NE(Decode(segment, rate, false).coefficients, inScanOrder.coefficients);

        naive::Decoded inColumns;
        CoefficientOrder order = CoefficientOrder::kScan;
        ASSERT_EQ(m_coder.DecodeForInverse(segment.data(), inColumns.coefficients.data(), &inColumns.modeMask, &order),
                  0);
        ASSERT_EQ(order, CoefficientOrder::kColumns);

        const int blocks = BlocksPerMacroblock(rate);
        for (int i = 0; i < 5 * blocks; ++i) {
            const DVMacroBlock& macroblock = m_coder.MacroBlocks()[i / blocks];
            ASSERT_EQ(inColumns.modeMask >> i & 1, source.modes[i]);
            for (int p = 0; p < 64; ++p) {
                const int step = p ? 1 << naive::Shift(macroblock.qno, macroblock.blockClass[i % blocks], p) : 1;
                const int expected = source.Block(i)[p] / step * step * 64;
                ASSERT_EQ(inScanOrder.coefficients[64 * i + p], expected);
                ASSERT_EQ(inColumns.coefficients[64 * i + kScanColumnPlace[source.modes[i]][p]], expected);
            }
        }
    }
}

TEST_F(SegmentDecoder, ReadsAHandWrittenBlockThatOverflowsInTheMiddleOfACode) {
    const std::string hundred = " 1111111 01100100 0";
    // DC -2, 2-4-8, class 3; (0, 1), (1, -1), six times 100, (2, 2). The area ends four bits before the last 100 does.
    const naive::Segment segment = [&] {
        naive::Segment bytes = SegmentOpeningWith("111111110 1 11  000 01111" + hundred + hundred + hundred + hundred +
                                                  hundred + " 1111111 01100");
        naive::WriteBits(&bytes[20], 0, "100 0  1101010 0  0110");
        return bytes;
    }();
    const naive::Coefficients expected = {-128, 128, 0, -128, 12800, 12800, 12800, 12800, 12800, 12800, 0, 0, 256};
    for (const DV_Bitrate rate : {k25, k50}) {
        const naive::Decoded decoded = Decode(segment, rate);
        EXPECT_EQ(decoded.result, kDVSuccess);
        EXPECT_EQ(decoded.modeMask, 1);
        EXPECT_EQ(decoded.coefficients, expected);
    }
}

TEST_F(SegmentDecoder, SaturatesAmplitudesThatOutgrowSixteenBits) {
    naive::Segment segment = SegmentOpeningWith("000000000 0 11  1111111 11111111 0  1111111 11111111 1  0110");
    segment[3] = 0;
    const naive::Coefficients expected = {0, INT16_MAX, INT16_MIN};
    EXPECT_EQ(Decode(segment, k25).coefficients, expected);
}

TEST_F(SegmentDecoder, JudgesTheCodeAfterTheLastCoefficientAndStoresNothingForIt) {
    const std::string upTo63 = "000000000 0 00  1111110 111101  000 ";
    naive::Coefficients expected{};
    expected[63] = 64;
    const std::pair<const char*, int> cases[] = {{"0110", 0}, {"000", 0}, {"001", 0}, {"0100", -28}, {"01110", -28}};
    for (const auto& [code, result] : cases) {
        const naive::Decoded decoded = Decode(SegmentOpeningWith(upTo63 + code), k25);
        EXPECT_EQ(decoded.result, result) << code;
        EXPECT_EQ(decoded.coefficients, expected) << code;
    }
}

TEST_F(SegmentDecoder, ABlockThatReachesPosition64WithItsLastBitTakesOneMoreCode) {
    const auto repeat = [](const char* code, int times) {
        std::string bits;
        while (times-- > 0) bits += code;
        return bits;
    };
    naive::Segment segment = SegmentOpeningWith("000000000 0 00  1111110 100010" + repeat("000", 29));
    naive::WriteBits(&segment[18], 12, repeat("0100", 25));
    naive::WriteBits(&segment[34], 0, "0110  1000 0  0110");
    const naive::Decoded decoded = Decode(segment, k25);
    EXPECT_EQ(decoded.result, kDVSuccess);
    EXPECT_EQ(decoded.coefficients[64], 0);
    EXPECT_EQ(decoded.coefficients[64 + 26], 3 * 64);
}

TEST_F(SegmentDecoder, NeedsASegmentAndTheOneTimeInitialization) {
    uint32_t modes = 0;
    EXPECT_EQ(m_coder.ExtractAndDecodeSegment(nullptr, nullptr, &modes, true), -23);
    DVVideoSegment::FinalCleanup();
    EXPECT_EQ(Decode(SegmentOpeningWith(""), k25).result, -3);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess);
    EXPECT_EQ(Decode(SegmentOpeningWith(""), k25).result, kDVSuccess);
}

}  // namespace
}  // namespace quarn
