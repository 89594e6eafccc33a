/*
 * Command-line handling common to the programs. Factory functions build the help, version, port,
 * trace and simulate options, and AddCommonOptions registers them. Parse runs a word list through
 * QCommandLineParser and copies the results into Common. It checks that value options are not
 * empty and that a simulated family is a known word. Help or version ends the checks early.
 */
#include "cli/command_line.h"

#include <QStringList>

#include "core/version.h"

namespace cli {

const FamilyWord* FindFamilyWord(std::string_view word) {
    for (const FamilyWord& f : kFamilyWords) {
        if (f.word == word)
            return &f;
    }
    return nullptr;
}

std::string FamilyWordList() {
    std::string list;
    const size_t n = std::size(kFamilyWords);
    for (size_t i = 0; i < n; ++i) {
        // ", " goes between words and " or " before the last: a, b and c give "a, b or c".
        if (i > 0)
            list += i + 1 == n ? " or " : ", ";
        list += kFamilyWords[i].word;
    }
    return list;
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + std::string(core::BuildVersion());
}

// Each call builds a new option; isSet with it still finds the registered one, because
// QCommandLineParser matches options by name.
QCommandLineOption HelpOption() {
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
}

QCommandLineOption VersionOption() {
    return QCommandLineOption(QStringLiteral("version"));
}

QCommandLineOption PortOption() {
    return {QStringLiteral("port"), QString(), QStringLiteral("DEVICE")};
}

QCommandLineOption TraceOption() {
    return {QStringLiteral("trace"), QString(), QStringLiteral("FILE")};
}

QCommandLineOption SimulateOption() {
    return {QStringLiteral("simulate"), QString(), QStringLiteral("FAMILY")};
}

void AddCommonOptions(QCommandLineParser& parser) {
    parser.addOptions(
        {HelpOption(), VersionOption(), PortOption(), TraceOption(), SimulateOption()});
}

std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option) {
    return parser.value(option).toStdString();
}

std::vector<std::string> Positional(const QCommandLineParser& parser) {
    std::vector<std::string> words;
    for (const QString& w : parser.positionalArguments())
        words.push_back(w.toStdString());
    return words;
}

bool Parse(QCommandLineParser& parser, const std::vector<std::string>& words, Common& common,
           std::string& error) {
    // The parser skips the first word: the program's name.
    QStringList args{QStringLiteral("program")};
    for (const std::string& w : words)
        args << QString::fromStdString(w);
    if (!parser.parse(args)) {
        error = parser.errorText().toStdString() + " (see --help)";
        return false;
    }
    common.help = parser.isSet(HelpOption());
    common.version = parser.isSet(VersionOption());
    // Returns before any other check, so "--help --simulate bogus" still succeeds.
    if (common.help || common.version)
        return true;

    common.port = Value(parser, PortOption());
    // "--port=" sets the option with an empty value, which parse accepts, hence this explicit
    // check.
    if (parser.isSet(PortOption()) && common.port.empty()) {
        error = "--port needs a device, e.g. --port /dev/ttyUSB0";
        return false;
    }
    common.trace = Value(parser, TraceOption());
    if (parser.isSet(TraceOption()) && common.trace.empty()) {
        error = "--trace needs a file, e.g. --trace trace.txt";
        return false;
    }
    common.simulate = parser.isSet(SimulateOption());
    if (common.simulate) {
        const std::string name = Value(parser, SimulateOption());  // the last one given
        const FamilyWord* f = FindFamilyWord(name);
        // An unknown word fails with the list of valid family words.
        if (f == nullptr) {
            error = "unknown dosimeter family \"" + name + "\" (" + FamilyWordList() + ")";
            return false;
        }
        common.simulatedFamily = f->family;
    }
    return true;
}

}  // namespace cli
