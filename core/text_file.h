#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class ReadStatus { Read, Missing, Unreadable };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // why it could not be read (Unreadable)
};

// Reads a whole file. A file that does not exist is Missing; any other failure is Unreadable.
FileRead ReadWholeFile(const std::string& path);

// Replaces `path` with `bytes` atomically: a temporary file in the same folder, written, flushed
// to disk and renamed over the old one. Returns an empty string on success, else the reason;
// on failure the old file is untouched.
std::string WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode);

// Splits text into lines ended by CR LF, a lone CR or a lone LF. A last line without an end is
// kept; nothing follows the last line end.
std::vector<std::string> SplitLines(std::string_view text);

// `name` in folder `dir` ("." for the working directory).
std::string PathIn(const std::string& dir, const std::string& name);

}  // namespace core
