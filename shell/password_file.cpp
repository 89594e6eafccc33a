#include "shell/password_file.h"

#include "core/text_file.h"

namespace shell {

PasswordRead ReadPasswordFile(const std::string& dir) {
    PasswordRead result;
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, kPasswordFileName));
    switch (file.status) {
        case core::ReadStatus::Missing:
            return result;
        case core::ReadStatus::Unreadable:
            result.status = PasswordFileStatus::Unusable;
            result.problem = file.error;
            return result;
        case core::ReadStatus::Read:
            break;
    }
    const std::vector<std::string> lines = core::SplitLines(file.bytes);
    if (lines.empty() || lines[0].empty()) {
        result.status = PasswordFileStatus::Unusable;
        result.problem = file.bytes.empty() ? "it is empty" : "its first line is empty";
        return result;
    }
    result.status = PasswordFileStatus::Found;
    result.password = lines[0];
    return result;
}

void RestrictPasswordFile(const std::string& dir) {
    // Best effort: a file of another owner keeps its mode, and is read as it is. The group keeps
    // what it was given: a site that shares one working folder among its operators' group makes
    // the file readable by that group (a new file is its owner's only).
    (void)core::RestrictPermissions(core::PathIn(dir, kPasswordFileName), 0660);
}

std::string WritePasswordFile(const std::string& password, const std::string& dir) {
    return core::WriteFileAtomic(core::PathIn(dir, kPasswordFileName), password + "\r\n", 0600);
}

std::string UnusablePasswordMessage(const std::string& problem) {
    return std::string("Password File ") + kPasswordFileName + " cannot be used: " + problem +
           ".\rThe password stays set: calibration and Change Password are refused until the "
           "file can be read.\rTo reset the password to none, remove the file.";
}

}  // namespace shell
