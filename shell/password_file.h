#pragma once

#include <string>

namespace shell {

inline constexpr const char* kPasswordFileName = "TKV3_80P.INI";
// The reserved word for "no password set".
inline constexpr const char* kNoPassword = "NONE";

struct PasswordRead {
    bool found = false;    // false: missing, empty or unreadable
    std::string password;  // the first line when found
};

// Reads the first line of "TKV3_80P.INI" in `dir`. A file that is missing, cannot be read or
// has an empty first line is not found.
PasswordRead ReadPasswordFile(const std::string& dir = ".");

// Writes "TKV3_80P.INI" in `dir` atomically: the one line `password` and CR LF, readable by its
// owner only. Returns an empty string on success, else the reason (the old file is kept).
std::string WritePasswordFile(const std::string& password, const std::string& dir = ".");

}  // namespace shell
