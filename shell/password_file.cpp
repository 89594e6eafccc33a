#include "shell/password_file.h"

#include "core/text_file.h"

namespace shell {

PasswordRead ReadPasswordFile(const std::string& dir) {
    PasswordRead result;
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, kPasswordFileName));
    if (file.status != core::ReadStatus::Read)
        return result;
    const std::vector<std::string> lines = core::SplitLines(file.bytes);
    if (lines.empty() || lines[0].empty())
        return result;
    result.found = true;
    result.password = lines[0];
    return result;
}

std::string WritePasswordFile(const std::string& password, const std::string& dir) {
    return core::WriteFileAtomic(core::PathIn(dir, kPasswordFileName), password + "\r\n", 0600);
}

}  // namespace shell
