// Files and pipes, read and written a frame at a time with no buffer in between. Failures are thrown as
// std::system_error that name the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarn::host {

class File {
public:
    /// The path "-" is standard input or standard output.
    static File Open(const std::string& path);
    static File Create(const std::string& path);

    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const std::string& Name() const { return m_name; }
    /// Whether Create(path) would write over this very file.
    bool IsOverwrittenBy(const std::string& path) const;

    /// Returns the bytes read, which fall short only at the end of the file.
    size_t Read(std::span<uint8_t> bytes);
    void Write(std::span<const uint8_t> bytes);
    /// Some file systems report a full disk only here.
    void Close();

private:
    File(int descriptor, std::string name);
    [[noreturn]] void Fail(const char* action) const;

    int m_descriptor;
    std::string m_name;
};

}  // namespace quarn::host
