#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>

namespace core {

namespace {

std::string SystemError(int err) {
    return std::strerror(err);
}

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can lose written data).
    int release() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

}  // namespace

FileRead ReadWholeFile(const std::string& path) {
    FileRead result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        result.status = err == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = SystemError(err);
        return result;
    }
    std::array<char, 4096> chunk{};
    while (true) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Unreadable;
            result.error = SystemError(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        result.bytes.append(chunk.data(), static_cast<size_t>(n));
    }
    result.status = ReadStatus::Read;
    return result;
}

std::string WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string tmp = path + ".XXXXXX";
    // mkstemp creates the file readable by its owner only; the mode is widened below if asked.
    Fd fd(::mkstemp(tmp.data()));
    if (fd.get() < 0)
        return SystemError(errno);
    auto fail = [&tmp](int err) {
        ::unlink(tmp.c_str());
        return SystemError(err);
    };
    if (::fchmod(fd.get(), mode) != 0)
        return fail(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.release() != 0)
        return fail(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string PathIn(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

}  // namespace core
