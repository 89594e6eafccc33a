/*
 * Reads the factory key file from a directory and passes its read status and error through
 * unchanged.
 */
#include "shell/factory_key.h"

namespace shell {

FactoryKeyRead ReadFactoryKey(const std::string& dir) {
    FactoryKeyRead result;
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, kFactoryKeyFileName));
    result.status = file.status;
    result.error = file.error;
    if (file.status == core::ReadStatus::Read) {
        const std::vector<std::string> lines = core::SplitLines(file.bytes);
        // A read file with no lines leaves key empty.
        if (!lines.empty())
            result.key = lines[0];
    }
    return result;
}

}  // namespace shell
