/*
 * Checks app::ParseOptions, app::Usage and app::ExpandHome with tables of cases. Each accepted
 * case is parsed and compared field by field against an Options built by With, so a field the
 * parser sets when it should not shows up as a mismatch. Each rejected case must produce an error
 * text that contains a given fragment. The usage test ties the help text to cli::kFamilyWords, so
 * every family word must be documented. The tilde test fixes which forms of '~' are expanded.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace {

using Words = std::vector<std::string>;

// One list of parser input words and the Options it must produce. An empty expected value means
// every field keeps its default.
struct Case {
    Words words;
    app::Options expected;
};

// Builds the expected Options from the defaults plus whatever the lambda changes. The lambdas
// capture nothing, which is what lets them convert to this plain function pointer.
app::Options With(void (*set)(app::Options&)) {
    app::Options o;
    set(o);
    return o;
}

// Each option in both spellings, in any place, and the words left for the shell.
TEST(Options, EachOptionInBothSpellingsAndTheRestIsTheShellsCommandLine) {
    // A long option is accepted as '--name value' or as '--name=value', and a value keeps its
    // spaces. Words that are not options end up in shellArgs in order, whether they come before,
    // between or after options.
    const Case cases[] = {
        {{}, {}},
        {{"TOLMA", "xY"}, With([](app::Options& o) {
             o.shellArgs = {"TOLMA", "xY"};
         })},
        {{"--port", "/dev/ttyUSB0"}, With([](app::Options& o) { o.port = "/dev/ttyUSB0"; })},
        {{"--port=/dev/ttyUSB0"}, With([](app::Options& o) { o.port = "/dev/ttyUSB0"; })},
        {{"--trace", "t.txt"}, With([](app::Options& o) { o.trace = "t.txt"; })},
        {{"--trace=/tmp/a b.txt"}, With([](app::Options& o) { o.trace = "/tmp/a b.txt"; })},
        {{"--dir", "~/TKV3-80"}, With([](app::Options& o) { o.dir = "~/TKV3-80"; })},
        {{"--dir=/srv/tkv3"}, With([](app::Options& o) { o.dir = "/srv/tkv3"; })},
        {{"--simulate", "none"}, With([](app::Options& o) { o.simulate = true; })},
        {{"--simulate=none"}, With([](app::Options& o) { o.simulate = true; })},
        {{"--simulate", "kel20"}, With([](app::Options& o) {
             // Naming a family switches simulation on and also picks the family. 'none' switches
             // it on but leaves simulatedFamily empty.
             o.simulate = true;
             o.simulatedFamily = sim::Family::Kel20;
         })},
        {{"--simulate=wrongtype"}, With([](app::Options& o) {
             o.simulate = true;
             o.simulatedFamily = sim::Family::WrongType;
         })},
        // The last --simulate counts (scripts/run-sim.sh gives "none" first).
        {{"--simulate", "none", "--simulate=kel2232", "TOLMA"}, With([](app::Options& o) {
             o.simulate = true;
             o.simulatedFamily = sim::Family::Kel2232;
             o.shellArgs = {"TOLMA"};
         })},
        {{"TOLMA", "--simulate", "kel2030", "xY"}, With([](app::Options& o) {
             o.simulate = true;
             o.simulatedFamily = sim::Family::Kel2030;
             o.shellArgs = {"TOLMA", "xY"};
         })},
        {{"--port", "rfc2217://[::1]:2217", "TOLMAY"}, With([](app::Options& o) {
             // The port value is passed on as it is, even a URL-like form with brackets and
             // colons.
             o.port = "rfc2217://[::1]:2217";
             o.shellArgs = {"TOLMAY"};
         })},
        // After "--" everything is the shell's, even what looks like an option.
        {{"--", "--simulate", "Y"}, With([](app::Options& o) {
             o.shellArgs = {"--simulate", "Y"};
         })},
        {{"-h"}, With([](app::Options& o) { o.help = true; })},
        {{"--help"}, With([](app::Options& o) { o.help = true; })},
        {{"--version"}, With([](app::Options& o) { o.version = true; })},
    };
    // The words are joined into one trace string, so a failed expectation names the input it came
    // from.
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& w : c.words)
            words += w + " ";
        SCOPED_TRACE(words);
        const app::ParsedOptions p = app::ParseOptions(c.words);
        // An empty error string is how the parser reports success.
        EXPECT_EQ(p.error, "");
        const app::Options& o = p.options;
        const app::Options& e = c.expected;
        // Comparing the fields one by one makes a failure name the field that differs.
        EXPECT_EQ(o.help, e.help);
        EXPECT_EQ(o.version, e.version);
        EXPECT_EQ(o.simulate, e.simulate);
        EXPECT_EQ(o.simulatedFamily, e.simulatedFamily);
        EXPECT_EQ(o.port, e.port);
        EXPECT_EQ(o.trace, e.trace);
        EXPECT_EQ(o.dir, e.dir);
        EXPECT_EQ(o.shellArgs, e.shellArgs);
    }
}

// Bad input must come back as an error text that names the wrong part. The cases are a misspelt or
// unknown long option, an unknown short letter shown in quotes, an unknown family word, a value
// that is missing or empty after '=', and a value given to a flag that takes none.
TEST(Options, MistakesAreReportedNotPassedOn) {
    struct Mistake {
        Words words;
        const char* says;
    };
    const Mistake cases[] = {
        {{"--simualte=kel20"}, "simualte"},
        {{"TOLMA", "--trace-me"}, "trace-me"},
        {{"-x"}, "'x'"},
        {{"--simulate=kel30"}, "kel30"},
        {{"--simulate"}, "--simulate"},
        {{"--port"}, "--port"},
        {{"--port="}, "--port"},
        {{"--trace"}, "--trace"},
        {{"--dir="}, "--dir"},
        {{"--version=2"}, "version"},
    };
    for (const Mistake& m : cases) {
        const std::string error = app::ParseOptions(m.words).error;
        // Only the fragment is checked, so the wording around it is free. On failure the first
        // word and the whole message are printed.
        EXPECT_NE(error.find(m.says), std::string::npos) << m.words.front() << ": " << error;
    }
}

// Usage() must mention each option with its placeholder, the rfc2217 port form and an exit status
// section. It must also list every family word in cli::kFamilyWords, so adding a family word
// without documenting it fails here.
TEST(Options, HelpDescribesEveryOptionAndFamily) {
    const std::string usage = app::Usage();
    for (const char* word : {"--port DEVICE", "--dir FOLDER", "--trace FILE", "--simulate FAMILY",
                             "--version", "--help", "rfc2217://HOST:PORT", "Exit status"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
    for (const cli::FamilyWord& f : cli::kFamilyWords)
        EXPECT_NE(usage.find(f.word), std::string::npos) << f.word;
}

// ExpandHome takes the home folder as an argument, so the cases need no real environment. Only a
// '~' standing alone or followed by '/' at the start is replaced.
TEST(Options, ALeadingTildeInTheFolderIsTheHomeFolder) {
    const struct {
        const char* dir;
        const char* path;
    } cases[] = {
        {"~", "/home/op"},          {"~/TKV3-80", "/home/op/TKV3-80"},
        {"/srv/tkv3", "/srv/tkv3"}, {"run", "run"},
        {"~op/x", "~op/x"},  // another user's home is not looked up
        {"a/~/b", "a/~/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ExpandHome(c.dir, "/home/op"), c.path) << c.dir;
}

}  // namespace
