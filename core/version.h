#pragma once

#include <string_view>

namespace core {

// This build's version, "MAJOR.MINOR.PATCH", set once by the project in CMake. It is shown by
// --version and in the about box beside the program's own historic version text.
std::string_view BuildVersion();

}  // namespace core
