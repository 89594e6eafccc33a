#include "shell/factory_key.h"

#include "shell/text_file.h"

namespace shell {

std::optional<std::string> ReadFactoryKey(const std::string& dir) {
    const FileRead file = ReadWholeFile(PathIn(dir, kFactoryKeyFileName));
    if (file.status != ReadStatus::Read)
        return std::nullopt;
    const std::vector<std::string> lines = SplitLines(file.bytes);
    return lines.empty() ? std::string() : lines[0];
}

}  // namespace shell
