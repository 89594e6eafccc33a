#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct CommandLine {
    std::string factoryCode;  // the first characters (five unless asked for more)
    std::string tail;         // the last character, empty for an empty command line
};

// The command line is the words joined by single blanks; characters are UTF-8 sequences.
// factoryCode takes its first `headChars` characters.
CommandLine ParseCommandLine(const std::vector<std::string>& words, size_t headChars = 5);

// The number of UTF-8 characters in `text`.
size_t CharacterCount(std::string_view text);

}  // namespace shell
