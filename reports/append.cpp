#include "reports/append.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "core/text_file.h"
#include "core/unique_fd.h"

namespace reports {

namespace {

FileError Failed(int code) {
    return {code, std::strerror(code)};
}

FileError NotAFile(mode_t mode) {
    return {S_ISDIR(mode) ? EISDIR : EINVAL, core::NotRegularReason(mode)};
}

using Fd = core::UniqueFd;

}  // namespace

FileError AppendAllOrNothing(const std::string& path,
                             const std::function<std::string(bool wasEmpty)>& bytes) {
    // Look before opening: opening a device or a pipe can block or act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return NotAFile(st.st_mode);
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0666));
    if (fd.get() < 0)
        return Failed(errno);
    if (::fstat(fd.get(), &st) != 0)
        return Failed(errno);
    if (!S_ISREG(st.st_mode))
        return NotAFile(st.st_mode);
    // operators sharing a folder append one after the other
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return Failed(errno);
    }
    if (::fstat(fd.get(), &st) != 0)
        return Failed(errno);
    const off_t oldLength = st.st_size;
    int err = core::WriteAll(fd.get(), bytes(oldLength == 0));
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    if (err != 0) {
        // what was written of this append goes; what was there before stays
        [[maybe_unused]] const int cut = ::ftruncate(fd.get(), oldLength);
        return Failed(err);
    }
    if (fd.release() != 0)
        return Failed(errno);
    return {};
}

}  // namespace reports
