// The service console end to end on the simulated reader, in virtual time, and the program
// itself on the simulator at wire speed.
#include "tools/term/term.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/fake_host.h"
#include "core/shared_state.h"
#include "device/reporter.h"
#include "link/frame.h"
#include "link/link.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tests/link/scripted_port.h"
#include "tools/term/console_host.h"
#include "tools/term/options.h"

namespace {

// getline splits on '\n' only, so a trailing newline adds no empty last entry and a '\r' inside a
// line stays in it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

class TermTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so clock comes before host and reader, reader before
    // link, and host before reporter; reordering them would hand an unbuilt object to a
    // constructor. The Kel2030 is in the reader before the link opens its port.
    TermTest() {
        reader->insert(sim::Family::Kel2030);
        state.PortDevice = "simulator";
        link.addObserver(&reporter);
        link.openPort();
    }
    // Each call runs a whole session over `input`, stores term::Run's exit status in `status` and
    // returns what it printed, split into lines.
    std::vector<std::string> run(const std::string& input) {
        std::istringstream in(input);
        std::ostringstream out;
        status = term::Run(link, in, out);
        return Lines(out.str());
    }

    int status = -1;  // of the last run

    core::VirtualClock clock;
    std::ostringstream messages;
    term::ConsoleHost host{clock, messages};
    core::SharedState state;
    std::shared_ptr<sim::Reader> reader = std::make_shared<sim::Reader>(clock);
    comm::Link link{host, state, sim::MakePortFactory(reader)};
    device::Reporter reporter{host};
};

TEST_F(TermTest, SendsLinkCommandsAsTheyStandAndOtherLinesAsFrames) {
    // Five input lines give eight output lines: the empty line sends nothing, each other line
    // gives a '>' line and one '<' or '!' line, and the '\r' before the first newline is not sent,
    // as received() shows.
    const auto out = run("&\r\nR_A\n\n!\n?\n");
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], "> &");
    EXPECT_EQ(out[1], "< !");
    EXPECT_EQ(out[2], "> #R_A4C");
    EXPECT_EQ(out[3].substr(0, 6), "< #R_A");
    EXPECT_EQ(out[3].substr(8, 2), "52");  // the family mark of a KEL-20/30
    EXPECT_EQ(out[4], "> !");
    EXPECT_EQ(out[5], "! no reply awaited");
    EXPECT_EQ(out[6], "> ?");
    EXPECT_EQ(out[7], "< !");
    EXPECT_EQ(reader->received(), (std::vector<std::string>{"&", "#R_A4C", "!", "?"}));
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(status, 0);  // "!" awaits no reply: sent is all it can be
}

// The exit status tells a script whether every line got its reply.
TEST_F(TermTest, ExitStatusIsZeroOnlyWhenEveryLineGotItsReply) {
    struct Case {
        const char* what;
        void (*prepare)(sim::Reader&);
        const char* input;
        int status;
    };
    const Case cases[] = {
        {"all answered", [](sim::Reader&) {}, "&\nR_A\n!\n", 0},
        {"time-out", [](sim::Reader& r) { r.silence(4); }, "R_A\n", 1},
        {"time-out after a reply", [](sim::Reader& r) { r.silence(4); }, "&\nR_A\n&\n", 1},
        {"error replies", [](sim::Reader& r) { r.errorReplies(4); }, "R_A\n", 1},
        {"not ready", [](sim::Reader& r) { r.remove(); }, "&\n", 1},
        {"empty input", [](sim::Reader&) {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dosimeter is put back before each case, so a case that removes it does not leave the
        // next one without it.
        reader->insert(sim::Family::Kel2030);
        c.prepare(*reader);
        run(c.input);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(TermTest, ReportsErrorRepliesAndSilence) {
    // The scripted tests show the link sending a command four times before it gives up; four error
    // replies use up every try, yet only one '>' line is printed and no box appears.
    reader->errorReplies(4);
    auto out = run("R_A\n");
    EXPECT_EQ(out,
              (std::vector<std::string>{"> #R_A4C", "! " + std::string(sim::kReplyNotResponding)}));
    EXPECT_EQ(messages.str(), "");

    // Four silent tries cost about 11 seconds of virtual time, measured from here; unlike error
    // replies, silence also raises the reporter's box on `messages`.
    const double start = clock.now();
    reader->silence(4);
    out = run("R_A\n");
    EXPECT_EQ(out, (std::vector<std::string>{"> #R_A4C", "! no reply"}));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(messages.str(), "ERROR: COMMUNICATION ERROR !!\n");  // the box, on its own stream
    EXPECT_NEAR(clock.now() - start, 11.0, 0.1);
}

TEST_F(TermTest, NothingIsSentWithoutADosimeter) {
    // Both the framed command and the bare link command are held back, so each line gets the same
    // report and the reader receives nothing.
    reader->remove();
    EXPECT_EQ(run("R_A\n&\n"),
              (std::vector<std::string>(2, "! reader not ready (no dosimeter): nothing sent")));
    EXPECT_TRUE(reader->received().empty());
}

// The port factory ignores the device name and always returns the scripted port's handle; that
// port plays back expected writes with their replies on the fake host's clock.
struct ScriptedTerm : ::testing::Test {
    ScriptedTerm() {
        state.ComPort = 1;
        link.addObserver(&reporter);
        link.openPort();
    }
    std::string run(const std::string& input) {
        std::istringstream in(input);
        std::ostringstream out;
        term::Run(link, in, out);
        return out.str();
    }
    core::FakeHost host;
    core::SharedState state;
    comm::testing::ScriptedPort port{host.clock()};
    comm::Link link{host, state, [this](const std::string&) { return port.handle(); }};
    device::Reporter reporter{host};
};

TEST_F(ScriptedTerm, RepliesThatCameBackUnusableSayWhyNotNoReply) {
    // Four bad-checksum replies fill all four tries, and the report gives the checksum as the
    // reason.
    for (int i = 0; i < 4; ++i)
        port.expect("#R_A4C\r").reply("#R_A0152XY\r");
    EXPECT_EQ(run("R_A\n"), "> #R_A4C\n! rejected: bad checksum\n");
    // Only the first try gets the 5000-character reply and the three later tries get none, yet the
    // report still names "too long": the reason for an unusable reply wins over later silence.
    port.expect("#R_A4C\r").reply("#" + std::string(5000, 'A') + "\r");
    for (int i = 0; i < 3; ++i)
        port.expect("#R_A4C\r");
    EXPECT_EQ(run("R_A\n"), "> #R_A4C\n! rejected: too long\n");
    // finished() confirms that every expected write was consumed, no more and no fewer.
    EXPECT_TRUE(port.finished());
}

TEST_F(ScriptedTerm, ALostConnectionIsNotAnEmptyReader) {
    // Once the connection is lost, each line reports the loss with its reason and sends nothing,
    // while the reporter's box appears only once for the two lines.
    port.lose("the server closed the connection");
    EXPECT_EQ(run("R_A\n&\n"),
              "! connection lost (the server closed the connection): nothing sent\n"
              "! connection lost (the server closed the connection): nothing sent\n");
    ASSERT_EQ(host.messages.size(), 1u);  // the box, once
    EXPECT_NE(host.messages[0].text.find("was lost"), std::string::npos);
}

TEST(TermWithoutDsr, ExplainsAssumeReadyThenWorksWithIt) {
    core::FakeHost host;
    core::SharedState state;
    comm::testing::ScriptedPort port(host.clock());
    port.dsrLine = std::nullopt;  // a pseudo-terminal or three-wire cable
    state.ComPort = 1;
    comm::Link link(host, state, [&](const std::string&) { return port.handle(); });
    link.openPort();
    std::istringstream in1("R_A\n");
    std::ostringstream out1;
    term::Run(link, in1, out1);
    // Without a DSR line the link cannot tell whether a dosimeter is in, so it sends nothing and
    // the output points to --assume-ready.
    EXPECT_NE(out1.str().find("--assume-ready"), std::string::npos) << out1.str();

    link.setAssumeReady(true);
    port.expect("#R_A4C\r").reply("#R_A0152??\r");
    std::istringstream in2("R_A\n");
    std::ostringstream out2;
    term::Run(link, in2, out2);
    EXPECT_EQ(out2.str(), "> #R_A4C\n< #R_A0152\n");
    EXPECT_TRUE(port.finished());
}

struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
};

// The rules these cases hold: exactly one of --port or --simulate, --help and --version alone are
// enough, --assume-ready takes no value, and no positional arguments are allowed.
TEST(TermArgs, NeedExactlyOnePortOrSimulator) {
    const std::vector<ArgsCase> cases = {
        {{"--port", "/dev/ttyUSB0"}, true},
        {{"--port", "/dev/pts/3", "--assume-ready"}, true},
        {{"--port=/dev/pts/3", "--assume-ready"}, true},
        {{"--simulate", "kel20"}, true},
        {{"--simulate=wrongtype"}, true},
        {{"--simulate", "none"}, true},
        {{"--help"}, true},
        {{"--version"}, true},
        {{}, false},
        {{"--port"}, false},
        {{"--port="}, false},
        {{"--simulate", "kel99"}, false},
        {{"--port", "/dev/ttyS0", "--simulate", "kel20"}, false},
        {{"--baud", "9600"}, false},
        {{"--assume-ready=yes", "--port", "/dev/ttyS0"}, false},
        {{"--port", "/dev/ttyS0", "R_A"}, false},  // commands come on standard input
    };
    for (const auto& c : cases) {
        const auto parsed = term::ParseArgs(c.args);
        // Only whether the error is empty is checked; the trace names the first argument.
        EXPECT_EQ(parsed.error.empty(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]);
    }
    const auto p = term::ParseArgs({"--port", "/dev/ttyUSB0", "--assume-ready"});
    EXPECT_EQ(p.options.port, "/dev/ttyUSB0");
    EXPECT_TRUE(p.options.assumeReady);
    EXPECT_EQ(term::ParseArgs({"--simulate", "kel2232"}).options.simulatedFamily,
              sim::Family::Kel2232);
}

// The program itself, as an operator runs it (real time: a few exchanges at 4800 baud).
struct Result {
    int status;
    std::string out, err;
};

// Input goes through a temp file, and the program's output and errors go to two more, all with
// fixed names, so each call overwrites the last. A run ended by a signal reports status -1.
Result RunProgram(const std::string& args, const std::string& input) {
    const std::string dir = ::testing::TempDir();
    std::ofstream(dir + "term_in.txt") << input;
    const std::string cmd = std::string(TKV3_TERM) + " " + args + " <" + dir + "term_in.txt >" +
                            dir + "term_out.txt 2>" + dir + "term_err.txt";
    // std::system runs the line through the shell, so `args` is split on spaces and is not quoted.
    const int raw = std::system(cmd.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "term_out.txt"),
            slurp(dir + "term_err.txt")};
}

TEST(TermProgram, ExchangesWithTheSimulatorAndEndsAtEndOfInput) {
    const auto r = RunProgram("--simulate kel20", "&\nR_A\n!\n");
    EXPECT_EQ(r.status, 0);
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 6u) << r.out;
    EXPECT_EQ(out[1], "< !");
    EXPECT_EQ(out[3].substr(0, 6), "< #R_A");
    // Simulating kel20 must give a family mark other than the "52" of a KEL-20/30.
    EXPECT_NE(out[3].substr(8, 2), "52");
    EXPECT_EQ(r.err, "");
}

TEST(TermProgram, AnEmptyReaderAnswersNothingAndTheStatusSaysSo) {
    const auto r = RunProgram("--simulate=none", "&\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "! reader not ready (no dosimeter): nothing sent\n");
}

TEST(TermProgram, HelpAndBadArguments) {
    auto r = RunProgram("--help", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--simulate FAMILY"), std::string::npos);
    r = RunProgram("--simulate kel99", "");
    // Bad arguments end with status 2, apart from the 1 of a failed exchange, and the error names
    // the bad value.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("kel99"), std::string::npos);
}

TEST(TermProgram, ATraceThatFailsIsReportedOnceAndTheSessionGoesOn) {
    // /dev/full opens but rejects every write, so the trace fails while the exchanges continue;
    // the test is skipped where that device is missing.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    const auto r = RunProgram("--simulate kel20 --trace /dev/full", "&\nR_A\n!\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out).size(), 6u) << r.out;
    const auto err = Lines(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_NE(err[0].find("/dev/full"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("Tracing has stopped"), std::string::npos) << err[0];
}

TEST(TermProgram, PortThatCannotOpenEndsWithItsReason) {
    // A port that cannot open ends with status 1 and its reason on standard error, before anything
    // reaches standard output.
    const auto r = RunProgram("--port /dev/tkv-no-such-port", "R_A\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/dev/tkv-no-such-port"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

}  // namespace
