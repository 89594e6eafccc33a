#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/link.h"
#include "sim/dosimeter.h"

namespace term {

struct Options {
    std::string port;                     // --port DEVICE
    std::optional<sim::Family> simulate;  // --simulate FAMILY
    bool assumeReady = false;             // --assume-ready
    std::string trace;                    // --trace FILE
    bool help = false;                    // --help
};

struct ParsedArgs {
    Options options;
    std::string error;  // empty when the arguments are usable
};

// The arguments after the program name.
ParsedArgs ParseArgs(const std::vector<std::string>& args);
std::string Usage();

// One exchange per input line; "&", "?" and "!" go out as they stand, any other line as a
// command frame. Prints "> " and what was sent, then "< " and the reply, or "! " and why the
// exchange failed. Returns the exit status.
int Run(comm::Link& link, std::istream& in, std::ostream& out);

}  // namespace term
