#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "sim/dosimeter.h"

// What tkv3-80 and tkv3-term share on their command lines: the options both have, spelled and
// parsed alike, the words that name a simulated dosimeter, and the version line.
namespace cli {

// Exit status of a command line that cannot be used.
inline constexpr int kUsageError = 2;

// A word of --simulate and what it puts into the simulated reader at start.
struct FamilyWord {
    std::string_view word;
    std::optional<sim::Family> family;  // none: an empty reader
};

inline constexpr FamilyWord kFamilyWords[] = {
    {"kel20", sim::Family::Kel20},
    {"kel2030", sim::Family::Kel2030},
    {"kel2232", sim::Family::Kel2232},
    {"wrongtype", sim::Family::WrongType},
    {"none", std::nullopt},
};

// The entry for `word` (exact, lower case), or nullptr.
const FamilyWord* FindFamilyWord(std::string_view word);

// "kel20, kel2030, kel2232, wrongtype or none".
std::string FamilyWordList();

// "PROGRAM VERSION", e.g. "tkv3-term 3.15.0".
std::string VersionLine(std::string_view program);

// The options both programs have.
QCommandLineOption HelpOption();
QCommandLineOption VersionOption();
QCommandLineOption PortOption();
QCommandLineOption TraceOption();
QCommandLineOption SimulateOption();

// Adds the five options above to `parser`.
void AddCommonOptions(QCommandLineParser& parser);

// What the shared options asked for.
struct Common {
    bool help = false;
    bool version = false;
    std::string port;                            // --port DEVICE
    std::string trace;                           // --trace FILE
    bool simulate = false;                       // --simulate FAMILY
    std::optional<sim::Family> simulatedFamily;  // none: an empty reader
};

// Parses `words` (without the program's name) with `parser`, which holds the shared options and
// the program's own. Options may come in either spelling (--port=DEVICE, --port DEVICE) and
// anywhere; "--" ends them. Gives the shared options' values, or false and a one-line `error`.
bool Parse(QCommandLineParser& parser, const std::vector<std::string>& words, Common& common,
           std::string& error);

// `parser`'s positional words, in order.
std::vector<std::string> Positional(const QCommandLineParser& parser);

// The option's value as UTF-8.
std::string Value(const QCommandLineParser& parser, const QCommandLineOption& option);

}  // namespace cli
