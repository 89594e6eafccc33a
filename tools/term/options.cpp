/*
 * Parses tkv3-term's command line with a QCommandLineParser, set up by the shared cli helpers plus
 * an --assume-ready switch, and provides the usage text. ParseArgs never throws: every problem
 * goes into ParsedArgs::error and parsing stops there. The problems are a failed parse, a
 * positional argument, or not exactly one of --port and --simulate. Help and version return before
 * those checks, so they are accepted even when the rest is incomplete.
 */
#include "tools/term/options.h"

#include <QCommandLineParser>

#include "cli/command_line.h"

namespace term {

namespace {
// Each call builds a new option with the same name, so the one added to the parser and the one
// passed to isSet match by name.
QCommandLineOption AssumeReadyOption() {
    return QCommandLineOption(QStringLiteral("assume-ready"));
}
}  // namespace

// The family words are filled in from cli::FamilyWordList() each time the text is built.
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
           "  ! why the exchange failed (the \"%\" reply, \"rejected: bad checksum\" and the\n"
           "    like for lines that came back unusable, \"no reply\", \"connection lost\")\n"
           "Messages the program would show in a box go to standard error.\n"
           "\n"
           "Options (--opt=VALUE and --opt VALUE are the same):\n"
           "  --port DEVICE      the serial port, for example /dev/ttyS0 or /dev/ttyUSB0, or\n"
           "                     rfc2217://HOST:PORT for a reader on a network serial server\n"
           "  --simulate FAMILY  a simulated reader holding a dosimeter: " +
           cli::FamilyWordList() +
           "\n"
           "                     (empty)\n"
           "  --assume-ready     treat the reader as ready when the port has no DSR line\n"
           "                     (pseudo-terminal, three-wire cable)\n"
           "  --trace FILE       append a protocol trace to FILE: one line per transmission\n"
           "                     (\"T > TEXT\"), received line (\"T < TEXT\") and event\n"
           "                     (\"T ! WHAT\"), T in seconds since the start\n"
           "  --version          show the version and end\n"
           "  -h, --help         show this text and end\n"
           "\n"
           "Exit status: 0 when every line got its reply (\"!\", which awaits none, was sent),\n"
           "1 when an exchange failed, the reader was not ready or the port could not be\n"
           "opened, 2 for a mistake on the command line.\n";
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    cli::AddCommonOptions(parser);
    parser.addOption(AssumeReadyOption());

    ParsedArgs r;
    cli::Common common;
    // On a parse failure the options keep their defaults and only error is set.
    if (!cli::Parse(parser, args, common, r.error))
        return r;
    Options& o = r.options;
    o.help = common.help;
    o.version = common.version;
    // Returning here skips the positional and port checks, so "--help" alone is not an error.
    if (o.help || o.version)
        return r;
    const std::vector<std::string> extra = cli::Positional(parser);
    // Only the first stray argument is named in the message.
    if (!extra.empty()) {
        r.error = "unexpected argument \"" + extra.front() + "\": commands come on standard input";
        return r;
    }
    o.port = common.port;
    o.trace = common.trace;
    o.simulate = common.simulate;
    o.simulatedFamily = common.simulatedFamily;
    o.assumeReady = parser.isSet(AssumeReadyOption());
    // The two sides are equal exactly when both or neither are given. With neither, the port is
    // empty and simulate is false, so both sides are true. With both, both sides are false. With
    // just one, they differ and there is no error.
    if (o.port.empty() == !o.simulate)
        r.error = "give either --port DEVICE or --simulate FAMILY";
    return r;
}

}  // namespace term
