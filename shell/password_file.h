#pragma once

#include <string>

namespace shell {

inline constexpr const char* kPasswordFileName = "TKV3_80P.INI";
// The reserved word for "no password set".
inline constexpr const char* kNoPassword = "NONE";

enum class PasswordFileStatus {
    Found,     // the first line holds the password (or "NONE")
    Missing,   // no file: no password has been set yet
    Unusable,  // there is a file, but it cannot be read or its first line is empty
};

struct PasswordRead {
    PasswordFileStatus status = PasswordFileStatus::Missing;
    std::string password;  // the first line when Found
    std::string problem;   // why the file is Unusable, for the operator
};

// Reads the first line of "TKV3_80P.INI" in `dir`. Only a file that does not exist is Missing.
PasswordRead ReadPasswordFile(const std::string& dir = ".");

// Takes away any access to "TKV3_80P.INI" in `dir` by others than its owner and its group.
void RestrictPasswordFile(const std::string& dir = ".");

// Writes "TKV3_80P.INI" in `dir` atomically: the one line `password` and CR LF, readable by its
// owner only. Returns an empty string on success, else the reason (the old file is kept).
std::string WritePasswordFile(const std::string& password, const std::string& dir = ".");

// The operator's message for an unusable password file: which file, why, what is refused and
// how to reset it.
std::string UnusablePasswordMessage(const std::string& problem);

}  // namespace shell
