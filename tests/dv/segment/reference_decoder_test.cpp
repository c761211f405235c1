/*
 * Checks the reference decoder from the whole down to its parts. Segments go through
 * ExtractAndDecodeSegment and are compared with a naive model or with a block written bit by bit;
 * then the block readers get short bit strings, and last the source register is read, flushed and
 * refilled. The readers work on a BlockAccount that carries the position and an unfinished code
 * from one area to the next, which is why codes are cut in two here. OneTimeInitialization has to
 * run before a segment is decoded.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "dv/segment/block_decoder.h"
#include "dv/segment/naive_coder.h"
#include "dv/segment/source_register.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

constexpr DV_Bitrate k25 = DV_Bitrate::k25Mbps;
constexpr DV_Bitrate k50 = DV_Bitrate::k50Mbps;

// Initializes on every call, so the test that runs FinalCleanup cannot disturb the others. The
// mask starts with all bits set, so a decoder that only adds bits and leaves the rest alone fails
// the comparison.
naive::Decoded Decode(const naive::Segment& segment, DV_Bitrate rate) {
    EXPECT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess);
    naive::Decoded decoded{.modeMask = ~0u};
    decoded.result = DVVideoSegment(rate).ExtractAndDecodeSegment(segment.data(), decoded.coefficients.data(),
                                                                  &decoded.modeMask, false);
    return decoded;
}

TEST(ReferenceDecoder, ReadsSoundSegmentsAndRefusesMoreDamagedOnesThanTheFastOne) {
    std::mt19937 random(5);
    int refusedByItAlone = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const DV_Bitrate rate = random() % 2 ? k25 : k50;
        naive::Segment segment;
        for (uint8_t& byte : segment) byte = random();
        const TransformedSegment source = naive::RandomSegment(random, rate, std::pow(2.0, i % 11));
        ASSERT_EQ(
            DVVideoSegment_IntelSSE2(rate).RateDistortEncoding(segment.data(), source, SegmentBudgetBits(rate), 0), 0);

        const naive::Decoded expected = naive::Decode(segment, rate, true);
        const naive::Decoded actual = Decode(segment, rate);
        ASSERT_EQ(actual.result, kDVSuccess);
        ASSERT_EQ(actual.modeMask, expected.modeMask);
        ASSERT_EQ(actual.coefficients, expected.coefficients);

        // OR can only set bits, so a hit may change nothing. The count therefore runs over all 400
        // rounds and only has to end above zero.
        for (int damage = 0; damage < 6; ++damage) segment[random() % segment.size()] |= random();
        refusedByItAlone += Decode(segment, rate).result == -28 && naive::Decode(segment, rate, true).result == 0;
    }
    EXPECT_GT(refusedByItAlone, 0);
}

TEST(ReferenceDecoder, FollowsAHandWrittenBlockThroughAllThreePasses) {
    const auto repeat = [](const char* code, int times) {
        std::string bits;
        while (times-- > 0) bits += code;
        return bits;
    };
    naive::Segment segment{};
    for (int m = 0; m < 5; ++m) {
        segment[80 * m + 3] = 15;
        // The second byte of an area holds bits 8 to 15: four zeros that finish the 12-bit header,
        // then the end-of-block code 0110. Each block starts out empty, with the rest of its area
        // free.
        for (const int area : {4, 18, 32, 46, 60, 70}) segment[80 * m + area + 1] = 0b0110;
    }
    // In DIF block 1, all but two areas are filled exactly. Block 6 is DC -2, 2-4-8, class 3, with fourteen times 100;
    // its own area and the rest of the next hold all of that but 28 bits, and DIF block 0 takes those.
    for (const int area : {32, 46}) naive::WriteBits(&segment[80 + area], 12, repeat("0100", 24) + "0110");
    // 12 header bits, 16 pairs of 4 bits and the end code make 80 bits, the whole 10-byte area, so
    // block 6 finds no room here.
    for (const int area : {60, 70}) naive::WriteBits(&segment[80 + area], 12, repeat("0100", 16) + "0110");
    const std::string stream = "111111110111" + repeat("1111111011001000", 14) + "01111" + "0110";
    // After the 12 header bits there is room for six codes of 16 bits and 4 bits of the seventh,
    // so a cut code must be carried into the next area.
    naive::WriteBits(&segment[84], 0, stream.substr(0, 112));
    naive::WriteBits(&segment[100], 0, stream.substr(112, 96));
    // These 37 bits are the last 28 of the fourteen codes, 5 for a run of 1 with the value -1, and
    // the end code. They follow block 0's own header and end code.
    naive::WriteBits(&segment[6], 0, stream.substr(208));

    const naive::Decoded decoded = Decode(segment, k25);
    EXPECT_EQ(decoded.result, kDVSuccess);
    EXPECT_EQ(decoded.modeMask, 1 << 6);
    std::vector<int16_t> expected(64, 0);
    // Two ways to the same number: DC is -2 times 64, while the final -1 is scaled by 64 and
    // doubled for class 3. Its run of 1 leaves position 15 at zero.
    expected[0] = expected[16] = -128;
    std::fill_n(&expected[1], 14, 12800);
    EXPECT_THAT(std::span(decoded.coefficients).subspan(6 * 64, 64), testing::ElementsAreArray(expected));
}

TEST(ReferenceDecoder, NeedsASegmentAndTheOneTimeInitialization) {
    DVVideoSegment coder(k25);
    uint32_t modes = 0;
    DVVideoSegment::FinalCleanup();
    // The missing initialization is reported ahead of the null coefficient pointer.
    EXPECT_EQ(coder.ExtractAndDecodeSegment(naive::Segment{}.data(), nullptr, &modes, true), -3);
    ASSERT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess);
    EXPECT_EQ(coder.ExtractAndDecodeSegment(nullptr, nullptr, &modes, true), -23);
}

using Form = int (*)(AreaAccount*, BlockAccount*);

int FirstPass(AreaAccount* area, BlockAccount* block) {
    uint32_t modes = 0;
    return DecodeCodeWordsFirstPass(*area, *block, 15, 0, modes);
}
// The overloads of DecodeCodeWordsOpt differ in more than their arguments: this one, on
// references, is lenient, while the one on pointers, which the type Form picks below, is strict.
int Continuation(AreaAccount* area, BlockAccount* block) { return DecodeCodeWordsOpt(*area, *block); }

/// A block with a guard after it.
struct Reading {
    // Positions 0 to 63 and a guard at 64. The account points into this array, so a copied Reading
    // would still write to the original.
    std::array<int16_t, 65> values{};
    BlockAccount block{values.data(), s_qStepIDCT[0].data()};

    /// In an area of exactly these bits, after a header that is already read.
    int Read(Form form, std::string bits) {
        std::erase(bits, ' ');
        // The bytes last only for this call, so whatever is left of a cut code must be kept in the
        // account for the next Read.
        std::vector<uint8_t> bytes((12 + bits.size() + 7) / 8);
        naive::WriteBits(bytes.data(), 12, bits);
        AreaAccount area{bytes.data(), 12 + static_cast<int>(bits.size()), 12};
        return form(&area, &block);
    }
};

TEST(BlockDecoder, EveryFormReadsEveryPairWhereverAnAreaCutsIt) {
    const std::pair<Form, int> forms[] = {{Continuation, 64}, {DecodeCodeWordsFirstPass, 64}, {DecodeCodeWords, 1}};
    for (const auto& [form, scale] : forms) {
        for (int run = 0; run < 63; run += run < 16 ? 1 : 23) {
            for (const int sign : {1, -1}) {
                for (int magnitude = 1; magnitude < 256; magnitude += magnitude < 25 ? 1 : 102) {
                    const std::string bits = naive::Pair(run, sign * magnitude) + "0110";
                    // The remainder is at most size - 2, so the cut lies between 1 and size - 1
                    // and neither half is empty. Run 0 with magnitude 1 has 7 bits with its end
                    // code and is cut at 1 + 1 % 6 = 2. The end code is thus still unfinished
                    // after the first half.
                    const size_t cut = 1 + (run + magnitude) % (bits.size() - 1);
                    Reading reading;
                    ASSERT_EQ(reading.Read(form, bits.substr(0, cut)), 0);
                    ASSERT_FALSE(reading.block.complete);
                    ASSERT_EQ(reading.Read(form, bits.substr(cut)), 0);
                    ASSERT_TRUE(reading.block.complete);
                    ASSERT_EQ(reading.values[run + 1], sign * magnitude * scale) << bits;
                }
            }
        }
    }
}

TEST(BlockDecoder, OnlyTheStrictFormsRefuseWhatCanStillBeRead) {
    const std::string upTo63 = "1111110 111101 000 ";
    const std::tuple<std::string, int, int> cases[] = {
        {"1111111 00010110 1", -28, -28}, {"1111111 00010111 1", 0, 0},      {"1111110 000101", -28, 0},
        {"1111110 111110", -28, 0},       {upTo63 + "001 0110", 0, 0},       {upTo63 + "0100", -28, 0},
        {"1111110 111101 01110", 0, 0},   {"1111110 111101 101000", -28, 0}, {"", -28, -28}};
    // Strict and lenient results stand side by side. An escaped amplitude of 22 is refused by all
    // forms and 23 is read by all, while escaped runs of 5 and 62 are refused by the strict ones
    // alone. An empty area is an error for every form.
    for (const auto& [bits, strict, lenient] : cases) {
        const std::pair<Form, int> forms[] = {{FirstPass, strict},
                                              {DecodeCodeWordsFirstPass, strict},
                                              {DecodeCodeWordsOpt, strict},
                                              {Continuation, lenient},
                                              {DecodeCodeWords, lenient}};
        for (const auto& [form, result] : forms) {
            Reading reading;
            EXPECT_EQ(reading.Read(form, bits), result) << bits;
            EXPECT_EQ(reading.values[64], 0) << bits;
        }
    }
    Reading overrun;
    // From position 1, a run of 61 and another of 2 lead past 63. The lenient form answers 0 but
    // closes the block.
    overrun.Read(Continuation, "1111110 111101 101000");
    EXPECT_TRUE(overrun.block.complete);
    EXPECT_EQ(Reading().Read(DecodeCodeWordsOpt, "1111111 00010"), 0);
    EXPECT_EQ(Reading().Read(DecodeCodeWordsOpt, "1111111 000101"), -28);
}

TEST(BlockDecoder, ThePointerFormsCheckTheirAccounts) {
    for (const Form form : std::initializer_list<Form>{DecodeCodeWordsFirstPass, DecodeCodeWordsOpt, DecodeCodeWords}) {
        Reading reading;
        EXPECT_EQ(form(nullptr, &reading.block), -24);
        reading.block.nextPosition = 65;
        EXPECT_EQ(reading.Read(form, "0110"), -24);
        reading.block.nextPosition = 64;
        // The longest code has 16 bits, so an unfinished one leaves at most 15.
        reading.block.leftoverCount = 16;
        EXPECT_EQ(reading.Read(form, "0110"), -24);
    }
}

TEST(SourceRegister, GivesBackWhatItOnlyLookedAtAndCopiesWhatItConsumes) {
    const std::vector<uint8_t> source = {0xA5, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBF};
    SourceRegister reader;
    uint8_t bits = 0;
    EXPECT_EQ(reader.GetBitsFromSrcReg(&bits, 4), -24);
    EXPECT_EQ(reader.FillSrcReg(source.data(), 4, 48, 16, 0), -24);
    // The 4 bits 0xC go ahead of the source, which is read from bit 4 for 48 bits. It ends at bit
    // 52, so the B of 0xBF still counts and the F does not; zeros follow.
    ASSERT_EQ(reader.FillSrcReg(source.data(), 4, 48, 4, 0xC), 0);
    for (const int expected : {0xC5, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xB0, 0}) {
        for (int half = 0; half < 2; ++half) ASSERT_EQ(reader.GetBitsFromSrcReg(&bits, 4), 0);
        EXPECT_EQ(bits, expected);
    }

    std::array<uint8_t, 5> copied{};
    DestRegister copy{copied.data()};
    EXPECT_EQ(reader.FlushBitsFromSrcReg(32), -24);
    EXPECT_EQ(reader.FlushBitsFromSrcReg(4), 0);
    EXPECT_EQ(reader.FlushBitsFromSrcReg(24, &copy), 0);
    EXPECT_EQ(copied[0], 0);
    EXPECT_EQ(reader.FlushBitsFromSrcReg(8, &copy), 1);
    EXPECT_THAT(copied, testing::ElementsAre(0x51, 0x23, 0x45, 0, 0));
    // The three flushes consumed 36 bits, the nibbles C51234567, so 0x89 is next although the loop
    // above had read on to the end.
    ASSERT_EQ(reader.GetBitsFromSrcReg(&bits, 8), 0);
    EXPECT_EQ(bits, 0x89);

    uint32_t reg = 0;
    int position = 44;
    int valid = 0;
    EXPECT_EQ(reader.RefillReg(&reg, &position, &valid, 33), -24);
    // Only 8 bits are left between 44 and 52. Four zero bits fill the request up; valid counts
    // them, but position stops at 52.
    EXPECT_EQ(reader.RefillReg(&reg, &position, &valid, 12), 0);
    EXPECT_EQ(std::tuple(reg, position, valid), std::tuple(0xAB0, 52, 12));
}

}  // namespace
}  // namespace quarn
