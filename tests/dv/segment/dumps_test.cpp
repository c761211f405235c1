#include <gmock/gmock.h>

#include <filesystem>

#include "dv/segment/measured_segment.h"
#include "dv/segment/video_segment_intel.h"
#include "support/peer.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;

/// Works in a folder of its own, on a segment whose first block is DC -3, then -9, a zero and 60.
class Dumps : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DVVideoSegment::OneTimeInitialization(), kDVSuccess);
        fs::current_path(mkdtemp(m_folder.data()));
        std::ranges::copy(std::array{-3, -9, 0, 60}, m_source.Block(0));
        Measure(m_source);
        m_coder.Record({.qnos = {15, 14, 13, 12, 11}, .classes = {3, 1}});
    }

    void TearDown() override {
        fs::current_path(m_home);
        fs::remove_all(m_folder);
    }

    /// Each is named after its number.
    void OpenDumpFiles() {
        for (int i = 0; i < DVVideoSegment::kDumpFileCount; ++i)
            m_coder.AdoptDumpFile(DVVideoSegment::DumpFile(i), std::fopen(std::to_string(i).c_str(), "w"));
    }

    static std::string Text(const char* name) {
        const std::vector<uint8_t> bytes = ReadFile(name);
        return {bytes.begin(), bytes.end()};
    }

    /// The first four of a file of twenty blocks.
    static std::array<int16_t, 4> FirstWords(const char* name) {
        std::string bytes = Text(name);
        EXPECT_EQ(bytes.size(), 20 * 128);
        std::array<int16_t, 4> words{};
        bytes.copy(reinterpret_cast<char*>(words.data()), sizeof words);
        return words;
    }

    /// The counters go to the process's results file too, which then stays open, so they are shown by a process of
    /// their own that prints them where the death test reads.
    void ExpectDisplayed(const std::string& text) {
        const auto display = [this] {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            m_coder.DisplayEncodingStats();
            std::fflush(stdout);
            _exit(0);
        };
        EXPECT_EXIT(display(), testing::ExitedWithCode(0), text);
    }

    TransformedSegment m_source;
    DVVideoSegment_IntelSSE2 m_coder{DV_Bitrate::k50Mbps};
    const fs::path m_home = fs::current_path();
    std::string m_folder = testing::TempDir() + "dumpsXXXXXX";
};

TEST_F(Dumps, AppendALineForEachMacroblock) {
    for (const bool before : {true, false, false}) EXPECT_EQ(m_coder.DumpQNOAndQLevel(before, {0, 1}), 0);
    const std::string rest = "14 0 0 0 0\n13 0 0 0 0\n12 0 0 0 0\n11 0 0 0 0\n";
    EXPECT_EQ(Text("UnitTestRateShape.txt"), "15 3 1 0 0\n" + rest);
    EXPECT_EQ(Text("postRateShape.txt"), "15 3 2 0 0\n" + rest + "15 3 2 0 0\n" + rest);

    EXPECT_EQ(m_coder.DumpVideoSegStats({-1, 7}, m_coder.FindAreaAmplitudeMaxes(m_source)), 0);
    EXPECT_THAT(Text("vidSegStats.txt"), StartsWith("4294967295 60 0 0 0 7 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n0 "));
}

TEST_F(Dumps, ListTheBitsOfEveryLevelAndOfTheChoice) {
    OpenDumpFiles();
    m_coder.ComputeBitCostsAndError(m_source);
    ASSERT_EQ(m_coder.ChooseBestQNO(2640, nullptr), kDVSuccess);
    FILE* files[] = {std::fopen("stats", "w"), std::fopen("bits", "w")};
    m_coder.DumpQuantStats(files[0], files[1]);
    for (FILE* file : files) std::fclose(file);
    m_coder.CloseDumpFiles();
    EXPECT_THAT(Text("stats"), StartsWith("0 0 0 0 0 0 0 0 0 \n0"));
    EXPECT_THAT(Text("bits"), StartsWith("39 39 39 39 36 36 28 28 16 \n4 "));
    EXPECT_EQ(Text("2"), "115\n");
}

TEST_F(Dumps, TheFastQnoEncoderRecordsASegmentThatIsOverTheBudget) {
    naive::Segment segment{};
    m_source.counts[0].overflows = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_coder.HighQualityEncodeOptQNO(segment.data(), m_source, 100), -23);
    OpenDumpFiles();
    EXPECT_EQ(m_coder.HighQualityEncodeOptQNO(segment.data(), m_source, 100), kDVSuccess);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "112 112 112\n");
    EXPECT_EQ(segment[3], 15);

    m_coder.CloseDumpFiles();
    EXPECT_THAT(Text("0"), StartsWith("48 16 "));
    EXPECT_THAT(FirstWords("1"), ElementsAre(-3, -9, 0, 60));
    EXPECT_EQ(Text("2") + Text("3"), "112 15 15 15 15 15 \n");
    EXPECT_THAT(FirstWords("4"), ElementsAre(-3, -8, 0, 60));
    EXPECT_THAT(FirstWords("5"), ElementsAre(5, 27, -1, -1));
    EXPECT_THAT(FirstWords("6"), ElementsAre(0, 4, 0, 30));
}

TEST_F(Dumps, ShowTheCountsSinceTheLastReset) {
    naive::Segment segment{};
    const TransformedSegment flat;
    for (int i = 0; i < 3; ++i) {
        if (i == 1) m_coder.ResetEncodingStats();
        ASSERT_EQ(m_coder.RateDistortEncoding(segment.data(), flat, 2640, i), kDVSuccess);
    }
    ExpectDisplayed("Encoded 0 video segments -  over: 0 under: 2\n");
}

TEST_F(Dumps, ThresholdingSparesPositiveValuesAndTheFirstAreaOfChroma) {
    for (const int block : {0, 2}) std::ranges::copy(std::array{-1, -1, 1, -3, -4, -1, -1}, m_source.Block(block));
    EXPECT_EQ(m_coder.ThresholdSegment(m_source), -23);
    OpenDumpFiles();
    EXPECT_EQ(m_coder.ThresholdSegment(m_source), kDVSuccess);
    EXPECT_THAT(std::span(m_source.Block(0), 7), ElementsAre(-1, 0, 1, 0, -4, 0, 0));
    EXPECT_THAT(std::span(m_source.Block(2), 7), ElementsAre(-1, -1, 1, -3, -4, -1, 0));
    m_source.modes[19] = 2;
    EXPECT_EQ(m_coder.DumpSegment(m_source), -31);
}

TEST_F(Dumps, TheCountersArePrinted) {
    ASSERT_EQ(m_coder.DraftEncode(naive::Segment{}.data(), m_source, 1), kDVSuccess);
    ExpectDisplayed("Encoded 1 video segments -  over: 1 under: 0\n");
}

}  // namespace
}  // namespace quarn
