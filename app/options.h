#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/dosimeter.h"

namespace app {

// The program's own command-line options. They are taken off the command line first; the
// words left over are the command line the shell sees (factory code, last character).
struct Options {
    bool help = false;
    bool version = false;
    bool simulate = false;                       // --simulate FAMILY: the built-in reader
    std::optional<sim::Family> simulatedFamily;  // in the reader at start; none: empty
    std::string port;                            // --port DEVICE
    std::string trace;                           // --trace FILE
    std::string dir;                             // --dir FOLDER: the working folder
    std::vector<std::string> shellArgs;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is usable
};

// `words` without the program's name. Options may stand anywhere, as --opt=VALUE or
// --opt VALUE; "--" ends them: all after it goes to the shell.
ParsedOptions ParseOptions(const std::vector<std::string>& words);

// The --help text.
std::string Usage();

// FOLDER of --dir as a path: a leading "~" is the home folder `home` (a desktop entry starts
// the program without a shell to expand it).
std::string ExpandHome(const std::string& folder, const std::string& home);

}  // namespace app
