#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class ReadStatus { Read, Missing, Unreadable };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // why it could not be read (Unreadable), for the operator
};

// The program's own files hold a few lines; none comes near this.
inline constexpr size_t kMaxTextFileBytes = size_t{1} << 20;

// Reads a whole file. Only a regular file of at most maxBytes is read, and it is opened without
// blocking, so a pipe, a device or a folder in a file's place can neither hang nor exhaust the
// program. A name that does not exist is Missing; anything else that cannot be read (no
// permission, not a regular file, too large, a read error) is Unreadable with the reason.
FileRead ReadWholeFile(const std::string& path, size_t maxBytes = kMaxTextFileBytes);

// Replaces `path` with `bytes` atomically: a temporary file in the same folder, written, flushed
// to disk and renamed over the old one. Returns an empty string on success, else the reason;
// on failure the old file is untouched. A new file gets `mode`; a replaced one keeps its mode
// and, where the user belongs to it, its group.
std::string WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode);

// Appends `bytes` to the regular file `path`, creating it with `mode` when it does not exist
// (less the umask, or as the folder's default ACL says: by default a group that shares the
// folder may append too). Opened without blocking; anything but a regular file is refused.
// Returns an empty string on success, else the reason.
std::string AppendToFile(const std::string& path, std::string_view bytes, mode_t mode = 0666);

// Takes every permission bit outside `allowed` off the regular file `path` (never adds one).
// Returns an empty string when done or nothing was to do (also for a missing file or one that
// is not a regular file), else the reason.
std::string RestrictPermissions(const std::string& path, mode_t allowed);

// Writes all of `bytes` to `fd`, going on after an interruption. Returns 0 or the errno.
int WriteAll(int fd, std::string_view bytes);

// Why a file of `mode` is refused where a regular file is wanted: "it is a folder, not a file".
std::string NotRegularReason(mode_t mode);

// Splits text into lines ended by CR LF, a lone CR or a lone LF. A last line without an end is
// kept; nothing follows the last line end.
std::vector<std::string> SplitLines(std::string_view text);

// `name` in folder `dir` ("." for the working directory).
std::string PathIn(const std::string& dir, const std::string& name);

}  // namespace core
