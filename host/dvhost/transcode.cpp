/*
 * Converts a whole input to an output, frame by frame, through one codec. Transcoder reads the
 * start of the input, picks the format from the job or that start, negotiates, and only then
 * creates the output and loops. Every frame passes through the same two buffers; Progress counts
 * the frames, and RequireComplete turns failures and a cut-off end into one exception after the
 * loop.
 */
#include "host/dvhost/transcode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/dvhost/files.h"

namespace quarn::host {
namespace {

using enum DF_SignalStandard_t;
using std::to_string;

/// One picture or frame, on a cache line boundary.
class FrameBuffer {
public:
    // Adds a line after rounding down, so any size fits and even 0 gets storage: 100 bytes take 2
    // lines, 128 take 3. The vector zeroes them all.
    explicit FrameBuffer(size_t size) : m_lines(size / sizeof(CacheLine) + 1), m_size(size) {}

    // Shows exactly the size asked for, without the padding, because its length decides how much
    // is read and written per frame.
    std::span<uint8_t> Bytes() { return {reinterpret_cast<uint8_t*>(m_lines.data()), m_size}; }

private:
    // The vector honours the alignment of its element type, which is what puts the buffer on a
    // cache line boundary.
    struct alignas(64) CacheLine {
        uint8_t bytes[64];
    };

    std::vector<CacheLine> m_lines;
    size_t m_size;
};

/// Counts frames, and on a terminal keeps a line up to date with them.
class Progress {
public:
    Progress() = default;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // Runs too when an exception ends the loop, so the last count is shown and the cursor moves to
    // a fresh line before the error is printed.
    ~Progress() {
        if (m_onTerminal && m_frames > 0) Show('\n');
    }

    uint64_t Frames() const { return m_frames; }

    void Advance() {
        ++m_frames;
        // The carriage return leaves the cursor at the start of the line, so the next count
        // overwrites this one, at most about five times a second.
        if (m_onTerminal && Clock::now() - m_shown > kInterval) Show('\r');
    }

    void Warn(const std::string& text) const {
        // On a terminal the cursor stands on the current count, which has to be cleared before the
        // warning takes its place.
        std::fprintf(stderr, "%sdvhost: %s\n", m_onTerminal ? kClearLine : "", text.c_str());
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{200};
    static constexpr const char* kClearLine = "\033[K";

    void Show(char ending) {
        m_shown = Clock::now();
        const auto frames = static_cast<double>(m_frames);
        const double seconds = std::chrono::duration<double>(m_shown - m_start).count();
        std::fprintf(stderr, "%s%.0f frames, %.0f frames/s%c", kClearLine, frames, frames / seconds, ending);
    }

    bool m_onTerminal = isatty(STDERR_FILENO) != 0;
    Clock::time_point m_start = Clock::now();
    // Initialised from m_start, so it has to be declared after it.
    Clock::time_point m_shown = m_start;
    uint64_t m_frames = 0;
};

/// The start of a DV frame, as far as the source pack that gives its data rate.
struct FrameHeader {
    // Byte 451 is the last one looked at, so 452 bytes are just enough.
    static constexpr size_t kBytes = 452;
    static constexpr int kSourceType50 = 4;

    std::span<const uint8_t> bytes;

    /// The first block is the header block of the first sequence.
    bool IsValid() const { return bytes.size() >= kBytes && bytes[0] >> 5 == 0 && bytes[1] >> 3 == 0 && bytes[2] == 0; }
    // Reads byte 451 unchecked, so the span has to hold kBytes bytes.
    bool Is50() const { return (bytes[451] & 0x1F) == kSourceType50; }
    DF_SignalStandard_t Standard() const { return bytes[3] & 0x80 ? k625 : k525; }

    // Names only the three formats without a P. The other three cannot be told from the header
    // here and have to be asked for with --format.
    CompressionId Format(DF_SignalStandard_t standard) const {
        if (Is50()) return kVcDV50;
        const int application = bytes[4] & 7;
        // 4:2:0 needs both 625 lines and an application value of 0; 525 lines, or any other value,
        // give 4:1:1.
        return standard == k625 && application == 0 ? kVcDV25_420 : kVcDV25_411;
    }
};

/// Throws unless every frame was whole and was converted.
void RequireComplete(uint64_t frames, uint64_t failed, size_t leftOver, size_t frameBytes) {
    // With 10 frames counted, 2 of them failed, and 500 bytes left of a 120,000-byte frame, the
    // text is: 2 of 10 frames failed, and frame 11 is cut off after 500 of 120000 bytes.
    std::string faults;
    if (failed > 0) faults = to_string(failed) + " of " + to_string(frames) + " frames failed";
    if (failed > 0 && leftOver > 0) faults += ", and ";
    if (leftOver > 0) {
        faults += "frame " + to_string(frames + 1) + " is cut off after " + to_string(leftOver) + " of " +
                  to_string(frameBytes) + " bytes";
    }
    if (!faults.empty()) throw std::runtime_error(faults);
}

class Transcoder {
public:
    Transcoder(Bundle& bundle, const Job& job)
        : m_bundle(bundle), m_job(job), m_codec(bundle.CreateCodec()), m_input(File::Open(job.input)) {
        // Has to come before File::Create, which would empty the input if both were the same file.
        if (m_input.IsOverwrittenBy(job.output)) throw UsageError("the output would overwrite " + m_input.Name());
        // Shrinks to what was really read, so a very short input fails the header's length check
        // instead of passing with zeros.
        m_readAhead.resize(m_input.Read(m_readAhead));
        if (m_readAhead.empty()) throw std::runtime_error(m_input.Name() + " is empty");
    }

    void Encode() {
        const CompInfo_t format = ChooseFormat();
        const RawPicture picture(format, m_job.pixels, m_job.resolution, m_job.matrix);
        // A refusal throws before Run creates the output, so an existing file there keeps its
        // contents.
        RequireAccepted(m_codec.Negotiate(picture.Format(), format));
        FrameBuffer in(picture.Bytes()), out(format.maxCompressedFrameSize);
        Run(in.Bytes(), out.Bytes());
    }

    void Decode() {
        const CompInfo_t format = ChooseFormat();
        const RawPicture picture(format, m_job.pixels, m_job.resolution, m_job.matrix);
        RequireAccepted(m_codec.Negotiate(format, picture.Format()));
        FrameBuffer in(format.maxCompressedFrameSize), out(picture.Bytes());
        // If the first frames fail and the codec writes nothing, black pictures go out in their
        // place.
        picture.PaintBlack(out.Bytes());
        m_reads50 = format.vcID == kVcDV50 || format.vcID == kVcDV50P;
        Run(in.Bytes(), out.Bytes());
    }

private:
    CompInfo_t ChooseFormat() {
        // Only a view into m_readAhead, so it is good until ReadFrame clears that.
        const FrameHeader header{m_readAhead};
        if (!(m_job.format && m_job.standard) && !header.IsValid()) {
            const char* advice = "if only its start is damaged, give --format and --lines";
            throw std::runtime_error(m_input.Name() + " does not start with a DV frame; " + advice);
        }
        const DF_SignalStandard_t standard = m_job.standard ? *m_job.standard : header.Standard();
        // The header fills in only what the job lacks, and its format is worked out for the chosen
        // line count, which may differ from its own.
        const auto format = m_codec.FindFormat(m_job.format ? *m_job.format : header.Format(standard), standard);
        if (!format)
            throw UsageError("there is no such format at " + to_string(standard == k525 ? 525 : 625) + " lines");
        return *format;
    }

    void RequireAccepted(CMError_t result) {
        if (result == kCMSuccess) return;
        if (result == kCMBadResolution) throw UsageError("the codec does not give these pixels at that resolution");
        throw std::runtime_error("the codec refuses these formats (" + to_string(result) + "): " + Messages());
    }

    /// The bundle's console messages, on one line.
    std::string Messages() {
        std::string text = m_bundle.TakeMessages();
        // Drops the newline that ends the last message, so that it does not turn into a trailing
        // space.
        if (!text.empty()) text.pop_back();
        std::ranges::replace(text, '\n', ' ');
        return text;
    }

    // The first call puts the bytes read ahead in front and fills up the rest from the input;
    // later calls find none and read whole frames. The frame has to be at least as long as the
    // bytes read ahead.
    size_t ReadFrame(std::span<uint8_t> frame) {
        const size_t ahead = m_readAhead.size();
        std::ranges::copy(m_readAhead, frame.begin());
        m_readAhead.clear();
        return ahead + m_input.Read(frame.subspan(ahead));
    }

    /// What went wrong with the frame, if anything.
    std::optional<std::string> Convert(IBufferDescriptor& in, IBufferDescriptor& out, FrameHeader header) {
        if (m_codec.Interface().Execute(&in, &out) != kCMSuccess) {
            std::string messages = Messages(), reason = m_codec.LastErrorText();
            return reason.empty() ? messages : reason;
        }
        // The codec follows the frame's own rate, so the second of two 25 Mb/s frames would be lost without a word.
        if (m_reads50 && !header.Is50()) return "a 25 Mb/s frame where one of 50 Mb/s should be";
        return std::nullopt;
    }

    void Run(std::span<uint8_t> in, std::span<uint8_t> out) {
        // Made once for the whole run, since each frame is read into and converted in the same
        // memory.
        const auto source = Describe({.data = in.data(), .size = in.size(), .chromaFilter = m_job.chromaFilter});
        const auto destination = Describe({.data = out.data(), .size = out.size()});
        File output = File::Create(m_job.output);
        Progress progress;
        uint64_t failed = 0;
        size_t bytes = 0;
        // Any short read ends the loop, a clean end with 0 bytes. An input of 250,000 bytes in
        // frames of 120,000 gives two frames and leaves 10,000 in bytes for RequireComplete.
        while ((bytes = ReadFrame(in)) == in.size()) {
            if (const auto fault = Convert(*source, *destination, {in})) {
                progress.Warn("frame " + to_string(progress.Frames() + 1) + ": " + *fault);
                ++failed;
            }
            // Written after a failure too, so picture number n in the output belongs to frame
            // number n of the input.
            output.Write(out);
            progress.Advance();
        }
        // Comes before the summary, so a write error that shows up only on closing is thrown ahead
        // of any failed frames.
        output.Close();
        RequireComplete(progress.Frames(), failed, bytes, in.size());
    }

    Bundle& m_bundle;
    const Job& m_job;
    Codec m_codec;
    File m_input;
    /// Kept, because a pipe cannot be wound back.
    std::vector<uint8_t> m_readAhead = std::vector<uint8_t>(FrameHeader::kBytes);
    // Set by Decode alone. While encoding, the input is pixels, and a rate read from them would
    // mean nothing.
    bool m_reads50 = false;
};

}  // namespace

void Encode(Bundle& bundle, const Job& job) { Transcoder(bundle, job).Encode(); }
void Decode(Bundle& bundle, const Job& job) { Transcoder(bundle, job).Decode(); }

}  // namespace quarn::host
