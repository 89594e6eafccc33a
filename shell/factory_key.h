#pragma once

#include <string>

#include "core/text_file.h"

namespace shell {

// Optional file holding the factory code on its first line. Without it the built-in default
// (core::SharedState::FactoryKey) stays; an empty first line switches factory mode off for good.
inline constexpr const char* kFactoryKeyFileName = "TKV3_80K.INI";

struct FactoryKeyRead {
    core::ReadStatus status = core::ReadStatus::Missing;
    std::string key;    // the first line when Read
    std::string error;  // why it could not be read (Unreadable)
};

// Reads the key from the file in `dir`.
FactoryKeyRead ReadFactoryKey(const std::string& dir = ".");

}  // namespace shell
