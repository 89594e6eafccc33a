#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(Options, OurOptionsComeOffAndTheRestIsTheShellsCommandLine) {
    struct Case {
        Words words;
        bool simulate;
        std::optional<sim::Family> family;
        std::string port;
        Words rest;
    };
    const Case cases[] = {
        {{}, false, std::nullopt, "", {}},
        {{"TOLMA", "xY"}, false, std::nullopt, "", {"TOLMA", "xY"}},
        {{"--simulate"}, true, std::nullopt, "", {}},
        {{"--simulate=none"}, true, std::nullopt, "", {}},
        {{"--simulate=kel20"}, true, sim::Family::Kel20, "", {}},
        {{"--simulate=kel2030", "TOLMA"}, true, sim::Family::Kel2030, "", {"TOLMA"}},
        {{"TOLMA", "--simulate=kel2232"}, true, sim::Family::Kel2232, "", {"TOLMA"}},
        {{"--simulate=wrongtype"}, true, sim::Family::WrongType, "", {}},
        {{"--port", "/dev/ttyUSB0", "TOLMAY"}, false, std::nullopt, "/dev/ttyUSB0", {"TOLMAY"}},
        {{"--port=/dev/ttyS3"}, false, std::nullopt, "/dev/ttyS3", {}},
        // After "--" everything is the shell's, even what looks like an option.
        {{"--", "--simulate", "Y"}, false, std::nullopt, "", {"--simulate", "Y"}},
    };
    for (const Case& c : cases) {
        const app::ParsedOptions p = app::ParseOptions(c.words);
        EXPECT_EQ(p.error, "");
        EXPECT_EQ(p.options.simulate, c.simulate);
        EXPECT_EQ(p.options.simulatedFamily, c.family);
        EXPECT_EQ(p.options.port, c.port);
        EXPECT_EQ(p.options.shellArgs, c.rest);
        EXPECT_FALSE(p.options.help);
    }
}

TEST(Options, MistakesAreReportedNotPassedOn) {
    const Words cases[] = {
        {"--simulate=kel30"}, {"--port"}, {"--port="}, {"--simualte"}, {"TOLMA", "--trace-me"},
    };
    for (const Words& w : cases) {
        EXPECT_NE(app::ParseOptions(w).error, "") << w.front();
    }
}

TEST(Options, HelpIsAskedForAndDescribesEveryOption) {
    EXPECT_TRUE(app::ParseOptions({"--help"}).options.help);
    EXPECT_TRUE(app::ParseOptions({"-h"}).options.help);
    const std::string usage = app::Usage();
    for (const char* word :
         {"--port", "--simulate", "kel20", "kel2030", "kel2232", "wrongtype", "none", "--help"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace

TEST(Options, TraceTakesAFile) {
    const app::ParsedOptions spaced = app::ParseOptions({"--trace", "t.txt", "TOLMA"});
    EXPECT_EQ(spaced.error, "");
    EXPECT_EQ(spaced.options.trace, "t.txt");
    EXPECT_EQ(spaced.options.shellArgs, Words{"TOLMA"});
    EXPECT_EQ(app::ParseOptions({"--trace=/tmp/a b.txt"}).options.trace, "/tmp/a b.txt");
    EXPECT_NE(app::ParseOptions({"--trace"}).error, "");
    EXPECT_NE(app::ParseOptions({"--trace="}).error, "");
    EXPECT_NE(app::Usage().find("--trace FILE"), std::string::npos);
    EXPECT_NE(app::Usage().find("rfc2217://HOST:PORT"), std::string::npos);
}
