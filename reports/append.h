#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace reports {

// Why a file could not be written: the system's error code and its text.
struct FileError {
    int code = 0;  // errno; 0 = written
    std::string reason;
    explicit operator bool() const { return code != 0; }
};

// Appends to the regular file `path`, created (0666 less the umask) when missing, all or
// nothing: `bytes` is asked for what to append, knowing whether the file was empty; the file is
// locked against other appenders meanwhile, and a write that fails half-way is cut back to the
// old length, so what the file held before is never changed. Opened without blocking; anything
// but a regular file is refused.
FileError AppendAllOrNothing(const std::string& path,
                             const std::function<std::string(bool wasEmpty)>& bytes);

}  // namespace reports
