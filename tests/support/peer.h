// The ffmpeg command as an independent encoder, decoder and pixel converter, and the camcorder's frames.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quarn {

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// What `ffmpeg INPUT_OPTIONS -i INPUT OUTPUT_OPTIONS OUTPUT` writes.
inline std::vector<uint8_t> RunPeer(const std::string& inputOptions, const std::vector<uint8_t>& input,
                                    const std::string& outputOptions) {
    const std::string in = testing::TempDir() + "peer-" + std::to_string(getpid());
    const std::string out = in + ".out";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), std::ssize(input));
    const std::string command =
        "ffmpeg -v fatal -nostdin -y " + inputOptions + " -i '" + in + "' " + outputOptions + " '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> output = ReadFile(out);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return output;
}

/// A frame's Y, Cb and Cr planes at their coded sizes.
inline std::vector<uint8_t> PeerDecode(const std::vector<uint8_t>& frame) {
    return RunPeer("-f dv", frame, "-an -f rawvideo");
}

/// A file of the folder that DV_SAMPLES names; empty without one.
inline std::vector<uint8_t> ReadSample(const char* name) {
    const char* folder = std::getenv("DV_SAMPLES");
    return folder ? ReadFile(std::filesystem::path(folder) / name) : std::vector<uint8_t>();
}

}  // namespace quarn
