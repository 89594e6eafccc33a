#include "tools/term/term.h"

#include <array>
#include <string_view>
#include <utility>

#include "link/frame.h"
#include "link/link_observer.h"

namespace term {

namespace {

constexpr std::array<std::pair<std::string_view, sim::Family>, 4> kFamilies{{
    {"kel20", sim::Family::Kel20},
    {"kel2030", sim::Family::Kel2030},
    {"kel2232", sim::Family::Kel2232},
    {"wrongtype", sim::Family::WrongType},
}};

bool isLinkCommand(const std::string& line) {
    return line == "&" || line == "?" || line == "!";
}

std::string notReady(comm::Link& link) {
    if (link.portOpen() && link.port()->dsr() == std::nullopt) {
        return "! reader not ready: the port has no DSR line (see --assume-ready); nothing sent";
    }
    return "! reader not ready (no dosimeter): nothing sent";
}

// Counts what actually went out on the line.
struct WriteCounter : comm::LinkObserver {
    int writes = 0;
    void wrote(const std::string&) override { ++writes; }
};

}  // namespace

std::string Usage() {
    return "Usage: tkv3-term --port DEVICE [--assume-ready] [--trace FILE]\n"
           "       tkv3-term --simulate FAMILY [--trace FILE]\n"
           "\n"
           "Service console for the TKV-3 reader. Reads command lines from standard input and\n"
           "exchanges each with the reader at 4800 baud, 8 data bits, no parity, 2 stop bits:\n"
           "a line \"&\", \"?\" or \"!\" is sent as it stands, any other line as a command frame\n"
           "(\"#\", the line, its checksum). For every line it prints\n"
           "  > what was sent (without the carriage return)\n"
           "  < the reply, checksum removed       or\n"
           "  ! why the exchange failed (the \"%\" reply, or \"no reply\")\n"
           "Messages the program would show in a box go to standard error. Ends with status 0\n"
           "at the end of input.\n"
           "\n"
           "  --port DEVICE     the serial port, for example /dev/ttyS0 or /dev/ttyUSB0, or\n"
           "                    rfc2217://HOST:PORT for a reader on a network serial server\n"
           "  --simulate FAMILY a simulated reader with a dosimeter inserted: kel20, kel2030,\n"
           "                    kel2232 or wrongtype\n"
           "  --assume-ready    treat the reader as ready when the port has no DSR line\n"
           "                    (pseudo-terminal, three-wire cable)\n"
           "  --trace FILE      append a protocol trace to FILE: one line per transmission\n"
           "                    (\"T > TEXT\"), received line (\"T < TEXT\") and event\n"
           "                    (\"T ! WHAT\"), T in seconds since the start\n"
           "  --help            this text\n";
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
    ParsedArgs r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--assume-ready") {
            r.options.assumeReady = true;
        } else if (a == "--port" && hasValue) {
            r.options.port = args[++i];
        } else if (a == "--trace" && hasValue) {
            r.options.trace = args[++i];
        } else if (a == "--simulate" && hasValue) {
            const std::string& name = args[++i];
            for (const auto& [key, family] : kFamilies) {
                if (name == key)
                    r.options.simulate = family;
            }
            if (!r.options.simulate)
                return {{}, "unknown dosimeter family: " + name};
        } else if (a == "--port" || a == "--simulate" || a == "--trace") {
            return {{}, a + " needs a value"};
        } else {
            return {{}, "unknown argument: " + a};
        }
    }
    if (r.options.help)
        return r;
    if (r.options.port.empty() == !r.options.simulate) {
        return {{}, "give either --port DEVICE or --simulate FAMILY"};
    }
    return r;
}

int Run(comm::Link& link, std::istream& in, std::ostream& out) {
    WriteCounter counter;
    link.addObserver(&counter);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string frame = isLinkCommand(line) ? line : comm::Frame(line);
        if (!link.ReaderReady()) {
            out << notReady(link) << std::endl;
            continue;
        }
        out << "> " << frame << std::endl;
        counter.writes = 0;
        std::string reply;
        const bool ok = link.Exchange(frame, reply);
        if (ok) {
            out << "< " << reply << std::endl;
        } else if (counter.writes == 0) {
            out << notReady(link) << std::endl;
        } else if (frame == "!") {
            out << "! no reply awaited" << std::endl;
        } else if (!reply.empty()) {
            out << "! " << reply << std::endl;
        } else {
            out << "! no reply" << std::endl;
        }
    }
    link.removeObserver(&counter);
    return 0;
}

}  // namespace term
