/*
 * Wraps a descriptor in an object that closes it, with reads and writes that carry on until the
 * whole span is done. Open and Create map a dash to the standard streams; anything else goes
 * through OpenOrThrow. Errors end in Fail, which turns errno into an exception.
 */
#include "host/dvhost/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace quarn::host {
namespace {

constexpr const char* kPipe = "-";
/// Room for a whole picture, so that the two ends of a pipe need not take turns within one.
constexpr int kPipeBytes = 1 << 20;

int OpenOrThrow(const std::string& path, int flags) {
    // The mode matters only when O_CREAT makes a new file, and the process's umask still narrows
    // it.
    const int descriptor = open(path.c_str(), flags, DEFFILEMODE);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    return descriptor;
}

}  // namespace

File File::Open(const std::string& path) {
    if (path == kPipe) return {STDIN_FILENO, "standard input"};
    return {OpenOrThrow(path, O_RDONLY), path};
}

File File::Create(const std::string& path) {
    if (path == kPipe) return {STDOUT_FILENO, "standard output"};
    return {OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC), path};
}

File::File(int descriptor, std::string name) : m_descriptor(descriptor), m_name(std::move(name)) {
    fcntl(m_descriptor, F_SETPIPE_SZ, kPipeBytes);  // Fails harmlessly on anything but a pipe.
}

File::~File() {
    // Close leaves -1 behind, so a descriptor is not closed twice. An error here goes unreported,
    // which is why writers call Close first.
    if (m_descriptor >= 0) close(m_descriptor);
}

bool File::IsOverwrittenBy(const std::string& path) const {
    struct stat mine, other;
    // Only regular files and block devices hold data that could be overwritten; a pipe or terminal
    // at both ends is no conflict.
    if (fstat(m_descriptor, &mine) != 0 || !(S_ISREG(mine.st_mode) || S_ISBLK(mine.st_mode))) return false;
    if ((path == kPipe ? fstat(STDOUT_FILENO, &other) : stat(path.c_str(), &other)) != 0) return false;
    // Device and inode together identify a file, so links and other spellings of its path match as
    // well.
    return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

size_t File::Read(std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may hand over less than was asked for, so reading goes on until the span is full
        // or read returns 0.
        const ssize_t count = read(m_descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0) Fail("read");
        if (count == 0) break;
        done += count;
    }
    return done;
}

void File::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(m_descriptor, bytes.data(), bytes.size());
        if (count < 0) Fail("write");
        bytes = bytes.subspan(count);
    }
}

void File::Close() {
    // The member becomes -1 before the result is looked at, so the destructor has nothing left to
    // close when Fail throws.
    if (close(std::exchange(m_descriptor, -1)) != 0) Fail("write");
}

void File::Fail(const char* action) const {
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), std::string("cannot ") + action + " " + m_name);
}

}  // namespace quarn::host
