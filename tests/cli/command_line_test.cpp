/*
 * Tests the command line of both programs, tkv3-80 and tkv3-term. It first checks the shared table
 * of dosimeter family words. Next, app::ParseOptions and term::ParseArgs must give identical
 * results for the options they share, written either as "--opt value" or as "--opt=value".
 * Finally, the built programs, whose paths come from TKV3_80 and TKV3_TERM, are run through the
 * shell, and their exit status and both output streams are checked. Exit status 0 means version or
 * help was answered; 2 means a mistake in the arguments.
 */
#include "cli/command_line.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "core/version.h"
#include "tools/term/options.h"

namespace {

using Words = std::vector<std::string>;

TEST(FamilyWords, OneTableNamesEveryFamilyAndTheEmptyReader) {
    // The joined list names the same words that FindFamilyWord knows below. "none" is a known word
    // that maps to no family.
    EXPECT_EQ(cli::FamilyWordList(), "kel20, kel2030, kel2232, wrongtype or none");
    const struct {
        const char* word;
        bool known;
        std::optional<sim::Family> family;
    } cases[] = {
        {"kel20", true, sim::Family::Kel20},
        {"kel2030", true, sim::Family::Kel2030},
        {"kel2232", true, sim::Family::Kel2232},
        {"wrongtype", true, sim::Family::WrongType},
        {"none", true, std::nullopt},
        {"KEL20", false, std::nullopt},
        {"", false, std::nullopt},
        {"kel2", false, std::nullopt},
    };
    // Lookup is whole-word and case-exact: "KEL20", the prefix "kel2" and the empty word are all
    // unknown.
    for (const auto& c : cases) {
        const cli::FamilyWord* f = cli::FindFamilyWord(c.word);
        // ASSERT ends the test on a mismatch, so f is only dereferenced for words that were found.
        ASSERT_EQ(f != nullptr, c.known) << c.word;
        if (f) {
            EXPECT_EQ(f->family, c.family) << c.word;
        }
    }
}

// The options both programs have mean the same in both, in either spelling.
TEST(SharedOptions, BothProgramsReadThemAlike) {
    struct Case {
        Words words;
        std::string port, trace;
        bool simulate;
        std::optional<sim::Family> family;
    };
    // Each row holds the words, then the expected port, trace, simulate flag and family.
    // "--simulate none" sets simulate but leaves the family empty.
    const Case cases[] = {
        {{"--port", "/dev/ttyS0"}, "/dev/ttyS0", "", false, std::nullopt},
        {{"--port=/dev/ttyS0"}, "/dev/ttyS0", "", false, std::nullopt},
        {{"--simulate", "kel2030"}, "", "", true, sim::Family::Kel2030},
        {{"--simulate=kel2030"}, "", "", true, sim::Family::Kel2030},
        {{"--simulate", "none"}, "", "", true, std::nullopt},
        {{"--trace", "t.txt", "--port", "/dev/tkv3"}, "/dev/tkv3", "t.txt", false, std::nullopt},
        {{"--trace=t.txt", "--simulate=kel20"}, "", "t.txt", true, sim::Family::Kel20},
    };
    for (const Case& c : cases) {
        // The first word of the row names the failing case in the test output.
        SCOPED_TRACE(c.words.front());
        const app::ParsedOptions a = app::ParseOptions(c.words);
        const term::ParsedArgs t = term::ParseArgs(c.words);
        ASSERT_EQ(a.error, "");
        ASSERT_EQ(t.error, "");
        EXPECT_EQ(a.options.port, c.port);
        EXPECT_EQ(t.options.port, c.port);
        EXPECT_EQ(a.options.trace, c.trace);
        EXPECT_EQ(t.options.trace, c.trace);
        EXPECT_EQ(a.options.simulate, c.simulate);
        EXPECT_EQ(t.options.simulate, c.simulate);
        EXPECT_EQ(a.options.simulatedFamily, c.family);
        EXPECT_EQ(t.options.simulatedFamily, c.family);
    }
    for (const Words& w : {Words{"--help"}, Words{"-h"}}) {
        EXPECT_TRUE(app::ParseOptions(w).options.help);
        EXPECT_TRUE(term::ParseArgs(w).options.help);
    }
    EXPECT_TRUE(app::ParseOptions({"--version"}).options.version);
    EXPECT_TRUE(term::ParseArgs({"--version"}).options.version);
}

// The programs themselves, as an operator or a script runs them. tkv3-80 answers these before
// it needs a display.
struct Result {
    int status;
    std::string out, err;
};

// Runs one program through the shell with standard input from /dev/null, so a program that reads
// input sees end of file instead of waiting. Both output streams go to fixed files in the test
// temp folder and are read back. Every call reuses the same two files, so runs must not overlap.
// The status is -1 when the program did not exit normally, for example when a signal ended it.
Result RunProgram(const std::string& program, const std::string& args) {
    const std::string dir = ::testing::TempDir();
    const std::string cmd =
        program + " " + args + " </dev/null >" + dir + "cli_out.txt 2>" + dir + "cli_err.txt";
    // std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode below.
    const int raw = std::system(cmd.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "cli_out.txt"),
            slurp(dir + "cli_err.txt")};
}

TEST(Programs, AnswerVersionHelpAndMistakesAlike) {
    const std::string version(core::BuildVersion());
    struct Case {
        const char* program;
        const char* name;
        const char* args;
        int status;
        std::string out;  // part of standard output
        std::string err;  // part of standard error
    };
    // An unknown family word such as kel99 must be named in the error. Run with no arguments at
    // all, tkv3-term exits 2 and asks for a device or a family.
    const Case cases[] = {
        {TKV3_80, "tkv3-80", "--version", 0, "tkv3-80 " + version + "\n", ""},
        {TKV3_TERM, "tkv3-term", "--version", 0, "tkv3-term " + version + "\n", ""},
        {TKV3_80, "tkv3-80", "--help", 0, "Usage: tkv3-80", ""},
        {TKV3_TERM, "tkv3-term", "-h", 0, "Usage: tkv3-term", ""},
        {TKV3_80, "tkv3-80", "--baud=9600", 2, "", "tkv3-80: Unknown option 'baud'."},
        {TKV3_TERM, "tkv3-term", "--baud 9600", 2, "", "tkv3-term: Unknown option 'baud'."},
        {TKV3_80, "tkv3-80", "--simulate kel99", 2, "", "kel99"},
        {TKV3_TERM, "tkv3-term", "--simulate=kel99", 2, "", "kel99"},
        {TKV3_80, "tkv3-80", "TOLMA --port", 2, "", "Missing value after '--port'"},
        {TKV3_TERM, "tkv3-term", "--port", 2, "", "Missing value after '--port'"},
        {TKV3_TERM, "tkv3-term", "", 2, "", "--port DEVICE or --simulate FAMILY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args);
        const Result r = RunProgram(c.program, c.args);
        EXPECT_EQ(r.status, c.status);
        // out and err are matched as substrings. An empty expected string is found in any output,
        // so those rows check only the other stream.
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // A success must write nothing to standard error, and a failure nothing to standard
        // output.
        EXPECT_EQ(c.status == 0 ? r.err : r.out, "");
    }
}

}  // namespace
