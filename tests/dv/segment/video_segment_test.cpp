/*
 * Covers the coder around the actual coding: what a change of rate resets, how blocks are
 * numbered, empty statistics, debug output and dump files. The output tests work on real streams
 * and on the current directory, so they put both back in order before they end.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "dv/segment/naive_coder.h"
#include "dv/segment/video_segment_intel.h"

namespace quarn {
namespace {

using testing::_;
using testing::Each;
using testing::FieldsAre;

TEST(VideoSegment, ForgetsItsMacroblocksOnlyWhenTheRateChanges) {
    DVVideoSegment_IntelSSE2 coder(DV_Bitrate::k25Mbps);
    const TransformedSegment source;
    naive::Segment segment{};
    // A segment of zeros suffices to fill the macroblock records. The budget is 5 * (4 * 112 + 2 *
    // 80) = 3040 bits less 30 headers of 12 bits, 2680.
    ASSERT_EQ(coder.RateDistortEncoding(segment.data(), source, 2680, 0), kDVSuccess);
    coder.SetBitRate(DV_Bitrate::k25Mbps);
    EXPECT_EQ(DVMacroBlock::DetermineQLevel(3) + DVMacroBlock::AssignQuantizationSteps(3), 0);
    EXPECT_THAT(coder.MacroBlocks(), Each(FieldsAre(_, 0, 12, 6)));
    // With 6 blocks per macroblock this is 2 * 6 + 1 = 13; at the 50 Mbps rate below, with 4, it
    // is 2 * 4 + 1 = 9.
    EXPECT_EQ(coder.GetPointerToDCTArray(source, 2, 1), source.Block(13));

    coder.SetBitRate(DV_Bitrate::k50Mbps);
    EXPECT_THAT(coder.MacroBlocks(), Each(FieldsAre(_, -1, -1, 4)));
    EXPECT_EQ(coder.GetPointerToScratchArray(2, 1), coder.Streams().Block(9));
    coder.ClearScratchArea();
    EXPECT_THAT(coder.Streams().bytes, Each(0));
}

TEST(VideoSegment, StatisticsRecordsStartEmpty) {
    DCTData data;
    data.SetZeroRunBitCost(11);
    EXPECT_THAT(data, FieldsAre(Each(0), 0, 0, 11));
    // Without samples the mean must come out as 0 and not divide by the count.
    EXPECT_EQ(data.GetMeanValue() + data.GetPeakValue(), 0);
}

TEST(VideoSegment, DebugOutputGoesToBothPlacesOnceTheFileOpens) {
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    std::string folder = testing::TempDir() + "debugXXXXXX";
    fs::current_path(mkdtemp(folder.data()));
    // Where the backslash does not separate directories, this is one plain file name in the
    // current directory, hence the move to a temporary folder.
    const fs::path results = R"(c:\temp\tmpResults.txt)";

    testing::internal::CaptureStdout();
    // A directory of the same name makes opening the file fail, so only the error message is
    // printed and "lost" appears nowhere.
    fs::create_directory(results);
    DVVideoSegment::DebugOutput("lost");
    fs::remove(results);
    // The text is cut to 511 characters, so the 1 at the end of the wide field is gone. The %n
    // arrives as an argument and must come out literally, which would fail if the finished text
    // were used as a format again.
    DVVideoSegment::DebugOutput("%s%600d", "%n", 1);
    const std::string printed = testing::internal::GetCapturedStdout();

    std::string written;
    std::getline(std::ifstream(results), written);
    EXPECT_EQ(written, "%n" + std::string(509, ' '));
    EXPECT_EQ(printed, "Error in opening the file tmpResults.txt for writing" + written);
    fs::current_path(home);
    fs::remove_all(folder);
}

TEST(VideoSegment, ClosesEachDumpFileOnce) {
    struct Coder : DVVideoSegment_IntelSSE2 {
        // Hands the stream over to the coder, which closes it from then on; the test must not call
        // fclose itself.
        explicit Coder(FILE* dump) : DVVideoSegment_IntelSSE2(DV_Bitrate::k25Mbps) { m_dumpFiles.back().reset(dump); }
    };
    char text[8] = {};
    FILE* dump = fmemopen(text, sizeof text, "w");
    std::fputs("dump", dump);
    Coder coder(dump);
    Coder::InitializeDCTData();
    Coder::SetAndOpenDumpFiles("unused");
    Coder::TestLUT();
    Coder::DisplayEncodingStream(0, 0, 0, 0, 0);
    // The text is still in the stream's buffer, which shows that none of the calls above closed or
    // flushed it.
    EXPECT_STREQ(text, "");
    coder.CloseDumpFiles();
    // The second call must find nothing left to close, as closing a stream twice is undefined.
    coder.CloseDumpFiles();
    EXPECT_STREQ(text, "dump");
}

}  // namespace
}  // namespace quarn
