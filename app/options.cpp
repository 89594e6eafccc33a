/*
 * Turns the words of a command line into Options or an error message, and also gives the --help
 * text and the home-folder expansion of --dir. ParseOptions builds a QCommandLineParser with the
 * options shared through cli::AddCommonOptions plus --dir, and lets cli::Parse read the words. It
 * then copies the common values into Options and keeps the leftover positional words for the
 * shell.
 */
#include "app/options.h"

#include <QCommandLineParser>

#include "cli/command_line.h"

namespace app {

namespace {
// A fresh option is built for each use; QCommandLineParser matches options by name, so isSet and
// Value find the one added to the parser.
QCommandLineOption DirOption() {
    return {QStringLiteral("dir"), QString(), QStringLiteral("FOLDER")};
}
}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& words) {
    QCommandLineParser parser;
    cli::AddCommonOptions(parser);
    parser.addOption(DirOption());

    ParsedOptions r;
    cli::Common common;
    // On a parse failure cli::Parse has filled r.error, and the options keep their defaults.
    if (!cli::Parse(parser, words, common, r.error))
        return r;
    Options& o = r.options;
    o.help = common.help;
    o.version = common.version;
    o.port = common.port;
    o.trace = common.trace;
    o.simulate = common.simulate;
    o.simulatedFamily = common.simulatedFamily;
    o.dir = cli::Value(parser, DirOption());
    // "--dir=" (or an empty word after --dir) sets the option with an empty value; that is an
    // error rather than staying in the current folder.
    if (parser.isSet(DirOption()) && o.dir.empty()) {
        r.error = "--dir needs a folder, e.g. --dir ~/TKV3-80";
        return r;
    }
    o.shellArgs = cli::Positional(parser);
    return r;
}

// Only a bare "~" or a leading "~/" is expanded: with home "/home/u", "~/TKV3-80" gives
// "/home/u/TKV3-80" (substr(1) keeps the slash), while "~other/x" is returned unchanged.
std::string ExpandHome(const std::string& folder, const std::string& home) {
    if (folder == "~")
        return home;
    if (folder.starts_with("~/"))
        return home + folder.substr(1);
    return folder;
}

std::string Usage() {
    return "Usage: tkv3-80 [OPTIONS] [COMMAND LINE]\n"
           "Configures electronic personal dosimeters through a TKV-3 reader.\n"
           "\n"
           "Options (--opt=VALUE and --opt VALUE are the same):\n"
           "  --port DEVICE       use this serial device (e.g. /dev/ttyUSB0) instead of the\n"
           "                      port in TKV3_80.INI; the file is not changed.\n"
           "                      rfc2217://HOST:PORT names a reader on a network serial\n"
           "                      server\n"
           "  --dir FOLDER        work in FOLDER (created if missing) instead of the current\n"
           "                      working directory; a leading ~ is your home folder\n"
           "  --trace FILE        append a protocol trace to FILE: every transmission, every\n"
           "                      received line and every link event, one line each with the\n"
           "                      seconds since the start (Options > Protocol Trace does the\n"
           "                      same from the menu)\n"
           "  --simulate FAMILY   use the built-in reader simulator instead of a serial port,\n"
           "                      with a panel to insert and remove dosimeters and to inject\n"
           "                      faults. FAMILY is what the reader holds at start:\n"
           "                      " +
           cli::FamilyWordList() +
           " (empty)\n"
           "  --version           show the version and end\n"
           "  -h, --help          show this text and end\n"
           "  --                  end of options: the rest is the command line\n"
           "\n"
           "The command line that remains is the program's own: when it begins with the factory\n"
           "code, factory mode is on, and a last character \"Y\" adds the certificate button.\n"
           "The settings (TKV3_80.INI), password (TKV3_80P.INI), preset and report files\n"
           "are read from and written to the working directory.\n"
           "\n"
           "Exit status: 0 when the program ends normally, 1 when the working folder cannot be\n"
           "used, 2 for a mistake on the command line.\n";
}

}  // namespace app
