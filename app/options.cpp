#include "app/options.h"

#include <string_view>

namespace app {

namespace {

struct FamilyName {
    std::string_view word;
    std::optional<sim::Family> family;
};

constexpr FamilyName kFamilies[] = {
    {"kel20", sim::Family::Kel20},
    {"kel2030", sim::Family::Kel2030},
    {"kel2232", sim::Family::Kel2232},
    {"wrongtype", sim::Family::WrongType},
    {"none", std::nullopt},
};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& words) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string_view w = words[i];
        if (w == "--") {
            o.shellArgs.insert(o.shellArgs.end(), words.begin() + static_cast<long>(i) + 1,
                               words.end());
            break;
        }
        if (w == "--help" || w == "-h") {
            o.help = true;
        } else if (w == "--simulate") {
            o.simulate = true;
        } else if (startsWith(w, "--simulate=")) {
            const std::string_view name = w.substr(11);
            o.simulate = true;
            bool known = false;
            for (const FamilyName& f : kFamilies) {
                if (f.word == name) {
                    o.simulatedFamily = f.family;
                    known = true;
                }
            }
            if (!known) {
                r.error = "unknown dosimeter family \"" + std::string(name) +
                          "\" (kel20, kel2030, kel2232, wrongtype or none)";
                return r;
            }
        } else if (w == "--port") {
            if (i + 1 >= words.size() || words[i + 1].empty()) {
                r.error = "--port needs a device, e.g. --port /dev/ttyUSB0";
                return r;
            }
            o.port = words[++i];
        } else if (startsWith(w, "--port=")) {
            o.port = std::string(w.substr(7));
            if (o.port.empty()) {
                r.error = "--port needs a device, e.g. --port=/dev/ttyUSB0";
                return r;
            }
        } else if (w == "--trace" || startsWith(w, "--trace=")) {
            if (w == "--trace") {
                o.trace = i + 1 < words.size() ? words[++i] : std::string();
            } else {
                o.trace = std::string(w.substr(8));
            }
            if (o.trace.empty()) {
                r.error = "--trace needs a file, e.g. --trace trace.txt";
                return r;
            }
        } else if (startsWith(w, "--")) {
            r.error = "unknown option " + std::string(w) + " (see --help)";
            return r;
        } else {
            o.shellArgs.emplace_back(w);
        }
    }
    return r;
}

std::string Usage() {
    return "Usage: tkv3-80 [OPTIONS] [COMMAND LINE]\n"
           "Configures electronic personal dosimeters through a TKV-3 reader.\n"
           "\n"
           "Options:\n"
           "  --port DEVICE         use this serial device (e.g. /dev/ttyUSB0) instead of the\n"
           "                        port in TKV3_80.INI; the file is not changed.\n"
           "                        rfc2217://HOST:PORT names a reader on a network serial\n"
           "                        server\n"
           "  --trace FILE          append a protocol trace to FILE: every transmission, every\n"
           "                        received line and every link event, one line each with the\n"
           "                        seconds since the start (Options > Protocol Trace does the\n"
           "                        same from the menu)\n"
           "  --simulate[=FAMILY]   use the built-in reader simulator instead of a serial port,\n"
           "                        with a panel to insert and remove dosimeters and to inject\n"
           "                        faults; FAMILY is inserted at start: kel20, kel2030, kel2232,\n"
           "                        wrongtype, or none for an empty reader (the default)\n"
           "  --help                show this text\n"
           "  --                    end of options: the rest is the command line\n"
           "\n"
           "The command line that remains is the program's own: its first five characters are\n"
           "the factory code, and a last character \"Y\" adds the certificate button in factory\n"
           "mode. The settings (TKV3_80.INI) and password (TKV3_80P.INI) files are read from and\n"
           "written to the working directory.\n";
}

}  // namespace app
