#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/unique_fd.h"

namespace core {

namespace {

std::string SystemError(int err) {
    return std::strerror(err);
}

std::string TooLarge(size_t maxBytes) {
    return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

using Fd = core::UniqueFd;

}  // namespace

FileRead ReadWholeFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    const auto fail = [&result](std::string why) {
        result.status = ReadStatus::Unreadable;
        result.bytes.clear();
        result.error = std::move(why);
        return result;
    };
    // Look before opening: opening a device can block or act on it (a serial line raises DTR).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err != ENOENT)
            return fail(SystemError(err));
        result.error = SystemError(err);
        return result;  // Missing
    }
    if (!S_ISREG(st.st_mode))
        return fail(NotRegularReason(st.st_mode));
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(TooLarge(maxBytes));

    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        if (err != ENOENT)
            return fail(SystemError(err));
        result.error = SystemError(err);
        return result;  // gone since it was looked at
    }
    // The name may have been given to something else between the look and the open.
    if (::fstat(fd.get(), &st) != 0)
        return fail(SystemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(NotRegularReason(st.st_mode));

    std::array<char, 16384> chunk{};
    while (true) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(SystemError(errno));
        }
        if (n == 0)
            break;
        // A file that grows while it is read is cut off here rather than followed.
        if (static_cast<size_t>(n) > maxBytes - result.bytes.size())
            return fail(TooLarge(maxBytes));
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
    // A file that is replaced keeps its permissions and, where the user may, its group: a
    // folder shared by several operators stays usable by all of them after anyone's save.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        // fails harmlessly for a user outside the file's group
        [[maybe_unused]] const int groupKept =
            ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd.get(), mode) != 0)
        return fail(errno);
    if (const int err = WriteAll(fd.get(), bytes); err != 0)
        return fail(err);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.release() != 0)
        return fail(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail(errno);
    return {};
}

std::string AppendToFile(const std::string& path, std::string_view bytes, mode_t mode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return NotRegularReason(st.st_mode);
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 mode));
    if (fd.get() < 0)
        return SystemError(errno);
    if (::fstat(fd.get(), &st) != 0)
        return SystemError(errno);
    if (!S_ISREG(st.st_mode))
        return NotRegularReason(st.st_mode);
    if (const int err = WriteAll(fd.get(), bytes); err != 0)
        return SystemError(err);
    if (fd.release() != 0)
        return SystemError(errno);
    return {};
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string RestrictPermissions(const std::string& path, mode_t allowed) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const mode_t bits = st.st_mode & 07777;
    if ((bits & ~allowed) == 0)
        return {};
    if (::chmod(path.c_str(), bits & allowed) != 0)
        return SystemError(errno);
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
