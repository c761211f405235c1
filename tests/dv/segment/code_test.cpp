#include <gmock/gmock.h>

#include "dv/segment/code_tree.h"
#include "dv/segment/decode_tables.h"
#include "dv/segment/encode_tables.h"
#include "dv/segment/naive_coder.h"
#include "dv/segment/quantization.h"

namespace quarn {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class CodeTree : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_tree.ReadCodeTree()); }

    std::string Written(int end) const { return naive::BitsOf(m_bytes, 0, end); }

    DVCodeTree m_tree;
    uint8_t m_bytes[8] = {};
    BitArray m_bits{m_bytes, sizeof m_bytes};
};

TEST_F(CodeTree, ListsItsCodeWordsAndTheirLengths) {
    const auto wordAt = [&](int index) {
        Codeword word;
        EXPECT_TRUE(m_tree.GetCodeWord(&word, index));
        return std::tuple(std::string(word.bits), word.run, word.amp, word.type);
    };
    EXPECT_THAT(wordAt(2), FieldsAre("0110e", 254, 254, 6));
    EXPECT_THAT(wordAt(3), FieldsAre("0111e", 1, 1, 2));
    EXPECT_THAT(wordAt(91), FieldsAre("1111110e", -1, 0, 4));
    EXPECT_THAT(wordAt(94), FieldsAre("1111111e", 0, -1, 3));
    Codeword word;
    EXPECT_FALSE(m_tree.GetCodeWord(&word, 95) || m_tree.GetCodeWord(&word, -1) || m_tree.GetCodeWord(nullptr, 0));

    for (const auto [run, amplitude, length] :
         {std::array{0, 23, 16}, {0, 24, -1}, {1, 17, 13}, {1, 18, -1}, {15, 0, 13}, {15, 1, -1}})
        EXPECT_EQ(m_tree.CodeLength(run, amplitude), length);
    const int maxRuns[] = {61, 14, 10, 8, 4, 4, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int amplitude = 0; amplitude < 25; ++amplitude) {
        EXPECT_EQ(DVCodeTree::MaxRun(amplitude), maxRuns[amplitude]);
        EXPECT_EQ(s_maxRunLength[amplitude], amplitude < 23 ? maxRuns[amplitude] : 0xFFFF);
    }
}

TEST_F(CodeTree, AndAllTheDecodingTablesReadEveryWindowAlike) {
    for (int window = 0; window < 0x10000; ++window) {
        m_bytes[0] = window >> 8;
        m_bytes[1] = window;
        int amp = 0;
        int run = 0;
        const int length = m_tree.DecodeDatum(&m_bits, 0, &amp, &run);
        const bool ends = run == 254;
        const LutEntry entry = LookUpCode(window);
        ASSERT_EQ(std::tuple(entry.length, entry.run, entry.amplitude),
                  std::tuple(length, ends ? 96 : run, ends ? 127 : amp))
            << window;
        ASSERT_EQ(s_actionTable[window >> 8], ends               ? 4
                                              : window >= 0xFE00 ? 2
                                              : window >= 0xFC00 ? 3
                                                                 : window >= 0xF000);
        if (window >= 0xFC00) continue;

        const PackedLutEntry packed =
            window < 0xF000 ? s_decodeLUT1_New[window >> 7] : s_decodeLUT2_New[window >> 3 & 511];
        ASSERT_EQ(std::tuple(packed.runAndLength, packed.amplitude),
                  std::tuple((16 * run + length) % 256, entry.amplitude));
        const ByteLutEntry byByte = window < 0xF000 ? s_decodeLUT1[window >> 8] : s_decodeLUT2[window >> 4 & 255];
        ASSERT_EQ(std::tuple(byByte.length, byByte.run, byByte.amplitude, byByte.signFollows),
                  std::tuple(length, run, ends ? 254 : std::abs(amp), amp != 0));
    }
    EXPECT_THAT(s_decodeLUT1[0xF0], FieldsAre(255, 255, 255, 255));
    EXPECT_THAT(s_decodeLUT1[0xFC], FieldsAre(8, 255, 0, 1));
}

TEST_F(CodeTree, AndTheEncodingTablesWriteTheZerosAndThenTheAmplitude) {
    for (int run = 0; run <= 62; ++run) {
        for (int amp = 1; amp <= 255; ++amp) {
            const std::string code = naive::Pair(run, amp);
            ASSERT_EQ(naive::Bits(dv_enc_tables_new[run][amp], DVTabCost[run][amp]), code);
            ASSERT_EQ(Written(DVCodeTree::EncodeDatum(&m_bits, 0, -amp, run, 64)), naive::Pair(run, -amp));
            if (run >= 16 || amp >= 25) continue;

            ASSERT_EQ(s_bitCostTable[run][amp], code.size());
            const int index = s_runAmpToIndexLUT[run][amp];
            ASSERT_EQ(index >= 0, run <= DVCodeTree::MaxRun(amp));
            ASSERT_EQ(s_encodeTable[run][amp], index < 0 ? 0 : code.size() << 16 | dv_enc_tables[run][amp]);
            if (index < 0) continue;
            ASSERT_EQ(naive::Bits(s_codeWordTable[index + 1], s_codeWordNumBits[index + 1]), naive::Pair(run, -amp));
        }
    }
    EXPECT_EQ(dv_enc_tables[3][8], 0x7D666);
    EXPECT_EQ(s_encodeTable[7][0], 13 << 16 | 0b1111110000111);
    EXPECT_THAT((std::array{DVTabCost[0][0], DVTabCost[15][0], DVTabCost[61][0], DVTabCost[63][1]}),
                ElementsAre(11, 13, 24, 0));
    EXPECT_THAT((std::array{s_codeWordNumBits[175], s_codeWordNumBits[176]}), ElementsAre(16, -1));

    EXPECT_EQ(Written(DVCodeTree::EncodeAmplitude(&m_bits, 0, -30, 2, 64)), naive::Pair(2, -30));
    EXPECT_EQ(Written(DVCodeTree::EncodeSymbol(&m_bits, 0, 1, 1, 1, 64)), "01111");
    EXPECT_EQ(Written(DVCodeTree::EncodeSymbol(&m_bits, 0, 0, 9, 1, 64)), "1111110001001");
    EXPECT_EQ(Written(DVCodeTree::EncodeZeros(&m_bits, 0, 2, 64)), "1111110000010");
    EXPECT_EQ(Written(DVCodeTree::EncodeDatum(&m_bits, 0, 0, 1, 64)), "11111001111");
}

TEST_F(CodeTree, LeavesRoomToEndTheBlock) {
    // (0, 7) takes seven bits.
    for (const auto [end, result] : {std::array{11, 7}, {10, -998}, {7, 7}, {6, -998}, {4, -998}, {3, -999}})
        EXPECT_EQ(DVCodeTree::EncodeGenericValue(&m_bits, 0, 7, 0, end), result) << end;
    m_bits.ClearBits();
    EXPECT_EQ(Written(DVCodeTree::EncodeDatum(&m_bits, 1, 7, 0, 9)), "001100000");
    EXPECT_EQ(DVCodeTree::EncodeDatum(&m_bits, 0, 256, 0, 64), -1);
    EXPECT_EQ(DVCodeTree::EncodeDatum(&m_bits, 0, 1, 64, 64), -1);
    EXPECT_EQ(DVCodeTree::EncodeDatum(nullptr, 0, 1, 0, 64), -1);
    EXPECT_EQ(DVCodeTree::EncodeSymbol(&m_bits, 0, 18, 1, 0, 64), -1);
    EXPECT_EQ(DVCodeTree::EncodeAmplitude(&m_bits, 5, 30, -1, 64), 5);

    int amp = 0;
    int run = 0;
    EXPECT_EQ(m_tree.DecodeDatum(&m_bits, 62, &amp, &run), -1);
    EXPECT_EQ(DVCodeTree().DecodeDatum(&m_bits, 0, &amp, &run), -1);
}

TEST_F(CodeTree, RefusesLinesThatItCannotUse) {
    EXPECT_FALSE(m_tree.InsertCodeWord({0, 1, "012", "s"}));
    EXPECT_FALSE(m_tree.InsertCodeWord({0, 1, "01", "x"}));
    EXPECT_FALSE(m_tree.FillCodeWordTable(95, {0, 1, "01", "s"}));
    EXPECT_FALSE(m_tree.FillCodeWordTable(0, {0, 1, "0101010101010101010", "s"}));

    char text[] = "\n-1 0  1111110 run\n0 1 00\n0 x 00 s\n0 1 00000000 s\n";
    FILE* file = fmemopen(text, sizeof text - 1, "r");
    char bits[8];
    char type[8];
    int run = 0;
    int amp = 9;
    const auto readFrom = [&](FILE* from) {
        return DVCodeTree::ReadCodeEntryLine(from, bits, sizeof bits, type, sizeof type, &run, &amp);
    };
    ASSERT_TRUE(readFrom(file));
    EXPECT_THAT(std::tuple(run, amp, std::string(bits), std::string(type)), FieldsAre(-1, 0, "1111110", "run"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(readFrom(file)) << i;
    EXPECT_FALSE(readFrom(nullptr));
    std::fclose(file);

    auto node = std::make_unique<BinaryNode>();
    node->child[1] = std::make_unique<BinaryNode>();
    DVCodeTree::DeleteTree(node);
    EXPECT_FALSE(node);
}

TEST(Quantizers, AreNumberedByModeClassAndRow) {
    EXPECT_THAT(s_quantStepTable[0], ElementsAre(14, 16, 17, 35, 5, 7, 8, 26));
    EXPECT_THAT(s_quantStepTable[13], ElementsAre(9, 9, 11, 28, 0, 0, 2, 19));
    for (int i = 0; i < 16 * 8 * 64; ++i) {
        const int qno = i / 512, column = i / 64 % 8, position = i % 64;
        const int shift = position ? naive::Shift(qno, column % 4, position) : 0;
        ASSERT_EQ(s_qStep[s_quantStepTable[qno][column]][position], shift);
        ASSERT_EQ(s_qStepIDCT[s_quantStepTable[qno][column]][position], shift + 6);
    }
}

}  // namespace
}  // namespace quarn
