// Runs dvhost encode and dvhost decode as a user does, from a shell in an empty folder.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/guarded_buffer.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// 480 rows of 720 pixels at two bytes each: 691,200 bytes.
constexpr size_t kPictureBytes = 1440 * 480;
// One DV25 frame at 525 lines; a DV50 frame takes twice as much.
constexpr size_t kFrameBytes = 120000;

/// UYVY ramps, across and down, that start at a level of their own.
std::string Ramps(int level, int lines = 480) {
    std::string picture;
    for (int y = 0; y < lines; ++y) {
        // Two pixels share one pair of chroma bytes in UYVY, hence the step of 2 and the same luma
        // written twice.
        for (int x = 0; x < 720; x += 2) {
            // Stays inside the video range: at level 100 the last sample of 480 lines is 100 + 44
            // + 59 = 203, so nothing is clipped on the way through the codec.
            const char luma = static_cast<char>(level + x / 16 + y / 8);
            picture += {static_cast<char>(110 + x / 32), luma, static_cast<char>(140 - y / 32), luma};
        }
    }
    return picture;
}

int LargestDifference(const std::string& first, const std::string& second) {
    // Bytes differ by 255 at most, so 256 fails every tolerance in these tests.
    if (first.size() != second.size()) return 256;
    int largest = 0;
    for (size_t n = 0; n < first.size(); ++n)
        largest = std::max(largest, std::abs(uint8_t(first[n]) - uint8_t(second[n])));
    return largest;
}

// Gives each test a folder of its own with a dvhost command in it, and runs shell command lines
// there.
class Dvhost : public testing::Test {
protected:
    void SetUp() override {
        std::string folder = testing::TempDir() + "dvhost-XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        // A link and not a copy: a copy placed in this folder fails for want of its plug-in, as
        // one of the failure cases below shows.
        fs::create_symlink(DVHOST_PATH, m_folder / "program");
        // The launcher is put in front only when LAUNCHER is not empty, and PROGRAM lets one
        // command use another binary. Through exec the program replaces the shell, so its exit
        // code and signals arrive unchanged.
        Write("dvhost", "#!/bin/sh\nexec ${LAUNCHER:+\"$LAUNCHER\"} ${PROGRAM:-./program} \"$@\"\n");
        fs::permissions(m_folder / "dvhost", fs::perms::owner_all);
        setenv("LAUNCHER", LAUNCHER, 1);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    /// The exit code. Standard error goes to the file "errors".
    int Run(const std::string& command) {
        // The stream is a temporary, so the file is closed before bash reads it. With pipefail a
        // failure anywhere in a pipe shows in the exit code, and "errors" starts empty on every
        // run.
        std::ofstream(m_folder / "command")
            << "set -o pipefail; cd '" << m_folder.string() << "'; PATH=.:$PATH; exec 2>errors\n"
            << command;
        const int status = std::system(("bash '" + (m_folder / "command").string() + "'").c_str());
        // -1 means that bash itself did not exit normally; it matches no expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A file that does not exist reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ostringstream contents;
        contents << std::ifstream(m_folder / name).rdbuf();
        return contents.str();
    }
    void Write(const std::string& name, const std::string& contents) { std::ofstream(m_folder / name) << contents; }
    bool Exists(const std::string& name) const { return fs::exists(m_folder / name); }

    /// Three different pictures in "in.raw", and their DV25 frames in "in.dv".
    void MakeClip() {
        // The levels lie 20 apart, far beyond the tolerance of 4, so a lost, repeated or swapped
        // picture is noticed.
        Write("in.raw", Ramps(60) + Ramps(80) + Ramps(100));
        ASSERT_EQ(Run("dvhost encode --format dv25-411 --lines 525 in.raw in.dv"), 0) << Read("errors");
    }

private:
    fs::path m_folder;
};

TEST_F(Dvhost, EveryFormatComesBackThroughPipesWithoutBeingNamed) {
    const struct {
        std::string format;
        int lines;
        size_t frameBytes;
    } cases[] = {
        {"dv25-411", 525, 120000}, {"dv25-411", 625, 144000},  {"dv25-420", 625, 144000},  {"dv50", 525, 240000},
        {"dv50", 625, 288000},     {"dv25p-411", 525, 120000}, {"dv25p-420", 625, 144000}, {"dv50p", 625, 288000},
    };
    for (const auto& row : cases) {
        const std::string options = "--format " + row.format + " --lines " + std::to_string(row.lines);
        SCOPED_TRACE(options);
        const int lines = row.lines == 525 ? 480 : 576;
        Write("in.raw", Ramps(60, lines) + Ramps(90, lines));
        // Decoding gets no options and has to recognize the format from the stream. The tee keeps
        // the DV frames so that their size can be checked too.
        EXPECT_EQ(Run("cat in.raw | dvhost encode " + options + " - - | tee out.dv | dvhost decode - - >out.raw"), 0);
        EXPECT_EQ(Read("errors"), "");
        EXPECT_EQ(Read("out.dv").size(), 2 * row.frameBytes);
        EXPECT_LE(LargestDifference(Read("out.raw"), Read("in.raw")), 4);
    }
}

TEST_F(Dvhost, EveryPixelFormatCarriesThePictureAndHasItsBlack) {
    // Bytes in a row of 720 pixels. For instance, uyvy10 packs two 10-bit samples a pixel, 720 *
    // 20 / 8 = 1800, and v210 puts six pixels in 16 bytes, 720 / 6 * 16 = 1920.
    const std::pair<std::string, size_t> rowBytes[] = {
        {"uyvy", 1440},     {"yuyv", 1440},   {"uyvy10", 1800}, {"yuyv10", 1800}, {"uyvy2.14", 2880},
        {"yuyv2.14", 2880}, {"v210", 1920},   {"argb", 2880},   {"bgra", 2880},   {"argb2.14", 5760},
        {"bgra2.14", 5760}, {"argb16", 5760}, {"bgra16", 5760},
    };
    std::string black(kPictureBytes, 16);
    // Chroma sits in the even bytes of UYVY, and 128 is its neutral value; the luma between stays
    // at 16.
    for (size_t n = 0; n < black.size(); n += 2) black[n] = static_cast<char>(128);
    const std::string ramps = Ramps(60);
    Write("in.raw", ramps);
    ASSERT_EQ(Run("dvhost encode --format dv50 --lines 525 in.raw in.dv"), 0);
    // No decoder takes a frame of zeros, so the picture in its place is the one that dvhost starts with.
    Write("in.dv", std::string(2 * kFrameBytes, 0) + Read("in.dv"));

    std::set<size_t> layouts;
    for (const auto& [name, bytes] : rowBytes) {
        SCOPED_TRACE(name);
        const std::string options = " --format dv50 --lines 525 --pixels " + name;
        // Exit code 1 because the frame of zeros fails, yet both pictures must be written, as the
        // size below shows.
        EXPECT_EQ(Run("dvhost decode" + options + " in.dv pixels.raw"), 1);
        const std::string pixels = Read("pixels.raw");
        EXPECT_EQ(pixels.size(), 2 * 480 * bytes);
        // The insertion fails if the same bytes were seen before, so two names that lead to one
        // layout are caught.
        EXPECT_TRUE(layouts.insert(std::hash<std::string>()(pixels)).second);
        // Encodes from the pixel format under test and decodes to the default one, so all thirteen
        // are compared with the same UYVY pictures.
        EXPECT_EQ(Run("dvhost encode" + options + " pixels.raw - | dvhost decode - out.raw"), 0) << Read("errors");
        const std::string decoded = Read("out.raw");
        EXPECT_LE(LargestDifference(decoded.substr(0, kPictureBytes), black), 1);
        EXPECT_LE(LargestDifference(decoded.substr(kPictureBytes), ramps), 4);
    }
}

TEST_F(Dvhost, DecodeOptionsReachTheCodec) {
    MakeClip();
    const auto decoded = [&](const std::string& options) {
        EXPECT_EQ(Run("dvhost decode " + options + " in.dv out.raw"), 0) << options << Read("errors");
        return Read("out.raw");
    };
    const std::string plain = decoded("");
    // Naming the defaults must change nothing. Inside EXPECT_TRUE a mismatch does not print two
    // megabytes of pixels.
    EXPECT_TRUE(decoded("--lines 525 --resolution full --matrix 601 --chroma-filter off") == plain);
    for (const char* options : {"--matrix 709", "--chroma-filter on"}) {
        // The option must have an effect, but a small one; ten levels or more would mean a damaged
        // picture.
        EXPECT_THAT(LargestDifference(decoded(options), plain), testing::AllOf(testing::Gt(0), testing::Lt(10)))
            << options;
    }
    // The step applies to width and height, so half size leaves a quarter of the bytes and quarter
    // size a sixteenth.
    for (const auto& [resolution, step] : {std::pair<std::string, size_t>{"half", 2}, {"quarter", 4}}) {
        const std::string small = decoded("--resolution " + resolution);
        ASSERT_EQ(small.size(), plain.size() / step / step);
        // The last luma sample of the clip stays about the same, which shows that the small
        // picture is the whole one scaled down and not its upper left corner.
        EXPECT_NEAR(uint8_t(small.back()), uint8_t(plain.back()), 3);
        EXPECT_TRUE(decoded("--format dv25p-411 --resolution " + resolution) == small);
    }
}

TEST_F(Dvhost, ARefusedFrameIsNamedAndKeepsItsPlace) {
    MakeClip();
    std::string frames = Read("in.dv");
    // Offset 120,080 lies in the second frame, 80 bytes from its start, so the frames around it
    // stay intact.
    frames[kFrameBytes + 80] = 0;  // The identifier of a subcode block.
    Write("in.dv", frames);
    EXPECT_EQ(Run("dvhost decode in.dv out.raw"), 1);
    EXPECT_THAT(Read("errors"), HasSubstr("frame 2: DV Error: Invalid DV Video Header"));
    EXPECT_THAT(Read("errors"), HasSubstr("1 of 3 frames failed"));
    // The first picture stands in for the refused second one, which keeps the third in its place.
    EXPECT_LE(LargestDifference(Read("out.raw"), Ramps(60) + Ramps(60) + Ramps(100)), 4);
}

TEST_F(Dvhost, ACutFrameIsReportedAfterTheWholeOnesAreWritten) {
    MakeClip();
    // Takes the last byte off 360,000, leaving two whole frames and 119,999 bytes.
    EXPECT_EQ(Run("head -c -1 in.dv | dvhost decode - out.raw"), 1);
    EXPECT_THAT(Read("errors"), HasSubstr("frame 3 is cut off after 119999 of 120000 bytes"));
    EXPECT_EQ(Read("out.raw").size(), 2 * kPictureBytes);

    // One picture takes 691,200 bytes, so 8,800 bytes of the second remain.
    EXPECT_EQ(Run("head -c 700000 in.raw | dvhost encode --format dv25-411 --lines 525 - out.dv"), 1);
    EXPECT_THAT(Read("errors"), HasSubstr("frame 2 is cut off"));
    EXPECT_TRUE(Read("out.dv") == Read("in.dv").substr(0, kFrameBytes));
}

// Exit code 1 stands for work that failed, 2 for a command line that is refused, including one
// that would overwrite its input.
TEST_F(Dvhost, FailuresGiveAMessageAndAnExitCodeAndCostNoFile) {
    MakeClip();
    const std::string frames = Read("in.dv");
    const auto noise = RandomValues<char>(2 * kFrameBytes, -128, 127, 1);
    Write("noise", {noise.begin(), noise.end()});
    Write("empty", "");
    const struct {
        const char* command;
        int exitCode;
        const char* message;
    } cases[] = {
        {"dvhost decode missing out", 1, "cannot open missing: No such file"},
        {"dvhost decode . out", 1, "cannot read .: Is a directory"},
        {"dvhost decode empty out", 1, "empty is empty"},
        {"dvhost encode --format dv50 --lines 525 - out <empty", 1, "standard input is empty"},
        {"head -c 451 in.dv | dvhost decode - out", 1, "does not start with a DV frame"},
        {"dvhost decode noise out", 1, "does not start with a DV frame"},
        {"dvhost decode --format dv25-411 --lines 525 noise /dev/null", 1, "2 of 2 frames failed"},
        {"head -c 240000 in.dv | dvhost decode --format dv50 - /dev/null", 1, "frame 1: a 25 Mb/s frame"},
        {"dvhost decode in.dv missing/out", 1, "cannot open missing/out"},
        {"dvhost decode in.dv /dev/full", 1, "cannot write /dev/full: No space left"},
        {"ulimit -f 100; dvhost decode in.dv limited", 1, "cannot write limited: File too large"},
        {"dvhost decode in.dv - | true", 1, "cannot write standard output: Broken pipe"},
        {"cp program alone; PROGRAM=./alone dvhost decode in.dv out", 1, "CMQuarnDVCodec.plenk"},

        {"dvhost decode in.dv in.dv", 2, "would overwrite in.dv"},
        {"ln in.dv link; dvhost decode - link <in.dv", 2, "would overwrite standard input"},
        {"dvhost decode in.dv - >>in.dv", 2, "would overwrite in.dv"},
        {"dvhost decode in.dv", 2, "OUT"},
        {"dvhost decode --pixels rgb in.dv out", 2, "--pixels"},
        {"dvhost decode --pixels v210 --resolution half in.dv out", 2, "at that resolution"},
        {"dvhost encode --format dv50 in.raw out", 2, "--lines"},
        {"dvhost encode --format 142 --lines 525 in.raw out", 2, "--format"},
        {"dvhost encode --format dv25-420 --lines 525 in.raw out", 2, "no such format at 525 lines"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(Run(row.command), row.exitCode);
        EXPECT_THAT(Read("errors"), HasSubstr(row.message));
        // The rows share one folder, so a single "out" left behind would fail this row and those
        // after it.
        EXPECT_FALSE(Exists("out"));
        EXPECT_TRUE(Read("in.dv") == frames);
    }
}

TEST_F(Dvhost, ATerminalShowsTheSpeed) {
    MakeClip();
    // The script command provides a pseudo-terminal, since the speed is meant for one. Its -e
    // option returns the exit code of dvhost.
    EXPECT_EQ(Run("script -qec 'dvhost decode in.dv /dev/null' /dev/null </dev/null >terminal"), 0);
    EXPECT_THAT(Read("terminal"), testing::ContainsRegex("3 frames, [0-9]+ frames/s"));
}

}  // namespace
}  // namespace quarn
