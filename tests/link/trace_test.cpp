/*
 * Checks the protocol trace. Each event is one line: seconds with three decimals, a mark ('>'
 * sent, '<' received, '!' for link events) and the text, ending in CR LF. The fixture builds a
 * Link on a ScriptedPort driven by FakeHost's virtual clock and attaches a Trace as an observer,
 * so each scripted exchange lands in the file at exact times. Further tests cover opening the file
 * (appending, a missing folder, a FIFO with no reader), Tracing's single report and stop on a
 * failed write, escaping of non-printable bytes, and time formatting.
 */
#include "link/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "link/frame.h"
#include "link/link.h"
#include "tests/link/scripted_port.h"

namespace comm {
namespace {

namespace fs = std::filesystem;
using testing::DataLine;
using testing::ScriptedPort;

// Reads in binary mode so the CR LF line ends are compared exactly.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts CR LF after every line, the last one included, as the trace file does.
std::string crlfLines(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and test name give each test its own folder. It is emptied first in case
        // a run left files behind.
        dir_ = fs::temp_directory_path() /
               ("tkv_trace_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "trace.txt";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A link on the scripted port with a trace that counts from the program's start, now.
    void start() {
        // This device name is the one shown in the "! open" and "! open-failed" lines.
        state_.PortDevice = "/dev/ttyS9";
        link_ = std::make_unique<Link>(host_, state_,
                                       [&](const std::string&) { return port_.handle(); });
        std::string error;
        // The clock lambda captures the time at start, so trace times count from here.
        trace_ = Trace::open(
            path_.string(), [&, t0 = host_.now()] { return host_.now() - t0; }, error);
        ASSERT_TRUE(trace_) << error;
        // The trace sees only events that happen after it is added as an observer.
        link_->addObserver(trace_.get());
    }

    fs::path dir_, path_;
    core::FakeHost host_;
    core::SharedState state_;
    ScriptedPort port_{host_.clock()};
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Link> link_;
};

TEST_F(TraceTest, ConversationWithTimeoutErrorReplyBadChecksumAndGoodReply) {
    const std::string frame = Frame("R_A");  // #R_A4C
    const std::string good = DataLine("R_A0152V3.15");
    // The expected trace shows the timings: no reply, so the time-out comes at 2.000; each new
    // attempt goes out 1 s after the failed one (3.000, 4.050, 5.100); and each reply arrives
    // after reply()'s default 0.05 s.
    port_.expect(frame + "\r");  // no answer: time-out after 2 s
    port_.expect(frame + "\r").reply("%\r");
    // The literal is split after "\xFF" because a hex escape would otherwise take the following
    // digits "52" as part of the byte.
    port_.expect(frame + "\r")
        .reply(
            "#R_A\x01\xFF"
            "5200\r");  // wrong checksum, unprintables
    port_.expect(frame + "\r").reply(good);
    port_.expect("!\r");  // acknowledgement, no reply awaited
    start();
    link_->openPort();
    std::string reply;
    // The reply comes back with its checksum and CR removed.
    ASSERT_TRUE(link_->Exchange(frame, reply));
    EXPECT_EQ(reply, "#R_A0152V3.15");
    // "!" is written without waiting, so it is traced as "> !" with no received line.
    link_->Exchange("!", reply);
    link_->closePort();

    // Received lines are traced without their CR but with the checksum, which is why good.substr
    // drops only the last character. Non-printable bytes appear as \x01 and \xFF.
    EXPECT_EQ(readFile(path_), crlfLines({
                                   "0.000 ! open /dev/ttyS9",
                                   "0.000 ! dsr-high",
                                   "0.000 > #R_A4C",
                                   "2.000 ! timeout",
                                   "3.000 > #R_A4C",
                                   "3.050 < %",
                                   "4.050 > #R_A4C",
                                   "4.100 < #R_A\\x01\\xFF5200",
                                   "4.100 ! rejected: bad checksum",
                                   "5.100 > #R_A4C",
                                   "5.150 < " + good.substr(0, good.size() - 1),
                                   "5.150 > !",
                                   "5.150 ! close",
                               }));
}

TEST_F(TraceTest, ReaderNotReadyAndDsrChanges) {
    port_.expect("&\r").reply("!\r");
    start();
    link_->openPort();
    // DSR goes low before the link first looks at it, so the trace shows "! not-ready" and no DSR
    // line at the open.
    port_.dsrLine = false;
    std::string reply = "kept";
    EXPECT_FALSE(link_->Exchange(Frame("R_A"), reply));
    host_.advance(0.5);
    port_.dsrLine = true;
    // The DSR change is traced after "> &" at 0.500, and the reply "!" is read at 0.550.
    EXPECT_TRUE(link_->CheckReader());
    host_.advance(0.25);
    port_.dsrLine = false;
    // Advancing 0.5 s, then 0.05 s while reading the reply, then 0.25 s puts this check at 0.800,
    // where the drop to low is traced as "! dsr-low".
    EXPECT_FALSE(link_->ReaderReady());
    EXPECT_EQ(readFile(path_), crlfLines({
                                   "0.000 ! open /dev/ttyS9",
                                   "0.000 ! not-ready",
                                   "0.500 > &",
                                   "0.500 ! dsr-high",
                                   "0.550 < !",
                                   "0.800 ! dsr-low",
                               }));
}

TEST_F(TraceTest, FailedOpenIsTracedWithItsReason) {
    state_.PortDevice = "/dev/ttyS9";
    // A factory that returns no port makes the open fail, traced with the link's reason. The fixed
    // time 12.3456 is written as 12.346.
    Link link(host_, state_, [](const std::string&) { return nullptr; });
    std::string error;
    auto trace = Trace::open(
        path_.string(), [] { return 12.3456; }, error);
    ASSERT_TRUE(trace);
    link.addObserver(trace.get());
    link.openPort();
    EXPECT_EQ(readFile(path_), "12.346 ! open-failed /dev/ttyS9: Invalid Port Number\r\n");
}

TEST_F(TraceTest, AppendsToAnExistingFile) {
    { std::ofstream(path_, std::ios::binary) << "1.000 > &\r\n"; }
    std::string error;
    auto trace = Trace::open(
        path_.string(), [] { return 2.0; }, error);
    ASSERT_TRUE(trace);
    trace->received("!");
    // Written at once, not when the trace closes.
    EXPECT_EQ(readFile(path_), "1.000 > &\r\n2.000 < !\r\n");
}

TEST_F(TraceTest, UnwritablePathIsAnErrorValue) {
    std::string error;
    auto trace = Trace::open((dir_ / "missing" / "trace.txt").string(), [] { return 0.0; }, error);
    EXPECT_EQ(trace, nullptr);
    EXPECT_NE(error.find("could not be opened"), std::string::npos) << error;
}

TEST_F(TraceTest, PipeNobodyReadsFailsToOpenAtOnce) {
    // With no program reading the FIFO, Trace::open is expected to give up at once with an error
    // naming the path, instead of waiting for a reader.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    std::string error;
    auto trace = Trace::open(
        path_.string(), [] { return 0.0; }, error);
    EXPECT_EQ(trace, nullptr);
    EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
    EXPECT_NE(error.find("no program reads from it"), std::string::npos) << error;
}

// Files that take no more lines: a full device, a pipe whose reader never reads.
TEST_F(TraceTest, AFailedWriteIsReportedOnceAndTheTraceStops) {
    struct Target {
        std::string path;
        std::string reason;
    };
    std::vector<Target> targets;
    // /dev/full is tried only where it can be opened for writing.
    if (::access("/dev/full", W_OK) == 0)
        targets.push_back({"/dev/full", "No space left on device"});
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    // Opening the read end without blocking gives the FIFO a reader that never reads. The trace
    // can open it, and its writes later fill the pipe.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    targets.push_back({path_.string(), "does not take data"});

    for (const Target& target : targets) {
        SCOPED_TRACE(target.path);
        state_.PortDevice = "/dev/ttyS9";
        Link link(host_, state_, [](const std::string&) { return nullptr; });
        std::vector<std::string> reports;
        // Tracing runs the trace on the link at a fixed time of 1.0 and hands each error text to
        // the callback.
        Tracing reported(
            link, [] { return 1.0; }, [&](const std::string& error) { reports.push_back(error); });
        std::string error;
        ASSERT_TRUE(reported.start(target.path, error)) << error;
        EXPECT_TRUE(reported.active());
        // far more than a pipe holds, written without ever blocking
        for (int i = 0; i < 2000; ++i)
            link.openPort();
        // Two thousand opens produce exactly one report, however many writes failed.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(target.path), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(target.reason), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("Tracing has stopped"), std::string::npos) << reports[0];
        EXPECT_FALSE(reported.active());
        // After stopping, the path is empty, as with no trace running.
        EXPECT_EQ(reported.path(), "");
    }
    ::close(reader);
}

struct EscapeCase {
    std::string in;
    std::string out;
};

class TraceEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TraceEscape, PrintableAsciiStaysEverythingElseIsHex) {
    EXPECT_EQ(EscapeTraceText(GetParam().in), GetParam().out);
}

// Bytes 0x20 to 0x7E stay as they are, backslash included. Every other byte becomes \x and two
// upper-case hex digits, one escape per byte, so the UTF-8 pair C2 B5 in "µSv" gives two escapes.
INSTANTIATE_TEST_SUITE_P(Cases, TraceEscape,
                         ::testing::Values(EscapeCase{"#R_A4C", "#R_A4C"}, EscapeCase{" ~", " ~"},
                                           EscapeCase{"\\", "\\"},
                                           EscapeCase{std::string("\0", 1), "\\x00"},
                                           EscapeCase{"\t\r\n", "\\x09\\x0D\\x0A"},
                                           EscapeCase{"\x1F\x7F", "\\x1F\\x7F"},
                                           EscapeCase{"\x80\xFF", "\\x80\\xFF"},
                                           EscapeCase{"\xC2\xB5Sv", "\\xC2\\xB5Sv"}));

// Times are rounded to three decimals: 1.9996 becomes 2.000 and 3600.0004 becomes 3600.000.
TEST(TraceLine, SecondsWithThreeDecimals) {
    EXPECT_EQ(TraceLine(0, '>', "&"), "0.000 > &");
    EXPECT_EQ(TraceLine(61.2, '<', "!"), "61.200 < !");
    EXPECT_EQ(TraceLine(3600.0004, '!', "close"), "3600.000 ! close");
    EXPECT_EQ(TraceLine(1.9996, '!', "timeout"), "2.000 ! timeout");
}

}  // namespace
}  // namespace comm
