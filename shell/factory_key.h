#pragma once

#include <optional>
#include <string>

namespace shell {

// Optional file holding the factory code on its first line. Without it the built-in default
// (core::SharedState::FactoryKey) stays; an empty first line switches factory mode off for good.
inline constexpr const char* kFactoryKeyFileName = "TKV3_80K.INI";

// The key from the file in `dir`, or nothing when the file is missing or cannot be read.
std::optional<std::string> ReadFactoryKey(const std::string& dir = ".");

}  // namespace shell
