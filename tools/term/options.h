#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/dosimeter.h"

namespace term {

struct Options {
    std::string port;                            // --port DEVICE
    bool simulate = false;                       // --simulate FAMILY
    std::optional<sim::Family> simulatedFamily;  // in the simulated reader; none: empty
    bool assumeReady = false;                    // --assume-ready
    std::string trace;                           // --trace FILE
    bool help = false;                           // --help
    bool version = false;                        // --version
};

struct ParsedArgs {
    Options options;
    std::string error;  // empty when the arguments are usable
};

// The arguments after the program name, parsed as tkv3-80 parses its own.
ParsedArgs ParseArgs(const std::vector<std::string>& args);
std::string Usage();

}  // namespace term
