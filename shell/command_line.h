#pragma once

#include <string>
#include <vector>

namespace shell {

struct CommandLine {
    std::string factoryCode;  // the first five characters
    std::string tail;         // the last character, empty for an empty command line
};

// The command line is the words joined by single blanks; characters are UTF-8 sequences.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

}  // namespace shell
