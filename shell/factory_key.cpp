#include "shell/factory_key.h"

#include "core/text_file.h"

namespace shell {

std::optional<std::string> ReadFactoryKey(const std::string& dir) {
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, kFactoryKeyFileName));
    if (file.status != core::ReadStatus::Read)
        return std::nullopt;
    const std::vector<std::string> lines = core::SplitLines(file.bytes);
    return lines.empty() ? std::string() : lines[0];
}

}  // namespace shell
