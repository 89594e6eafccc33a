// The event log: its bound, the once-per-insertion texts, the saved text, the command names it
// gives, and the link's failures and the detection's refusals in words.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/event_log.h"
#include "link/frame.h"
#include "tests/device/session_fixture.h"

namespace device::testing {
namespace {

// Collects the entries' texts in insertion order, leaving out the time stamps, so tests can
// compare only the contents.
std::vector<std::string> Texts(const EventLog& log) {
    std::vector<std::string> t;
    for (const LogEntry& e : log.entries())
        t.push_back(e.text);
    return t;
}

// The bound is 3, so the fourth add drops "one", the oldest entry. Each add and the clear fire
// onChanged once, giving 4 and then 5 calls. "\r\n" becomes two spaces, so every entry stays on
// one line of text(), and a non-ASCII text such as "µSv" is kept unchanged.
TEST(EventLog, KeepsTheNewestEntriesStampedAndSavesThemOneALine) {
    core::FakeHost host;
    EventLog log(host, 3);
    int changes = 0;
    log.onChanged = [&] { ++changes; };
    log.add("one");
    // This moves the clock from 09:30:00 to 09:31:01, which is the stamp on the three entries that
    // remain.
    host.advance(61.0);
    log.add("two\r\nlines");
    log.add("three");
    log.add("four µSv");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"two  lines", "three", "four µSv"}));
    EXPECT_EQ(changes, 4);
    // FakeHost's day starts at 09:30:00
    EXPECT_EQ(log.text(), "09:31:01  two  lines\n09:31:01  three\n09:31:01  four µSv\n");
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(changes, 5);
}

// add always appends. addOnce skips a text it has already logged until readerEmptied() is called.
// That gives "refused" once, "plain" twice, and then "refused" again.
TEST(EventLog, OnceTextsReturnOnlyAfterTheReaderWasEmpty) {
    core::FakeHost host;
    EventLog log(host);
    log.addOnce("refused");
    log.addOnce("refused");
    log.add("plain");
    log.add("plain");
    log.readerEmptied();
    log.addOnce("refused");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"refused", "plain", "plain", "refused"}));
}

// In every case the expected name is the input without its leading '#' and cut at its first digit.
// A bare "#" therefore gives "", and "&" stays "&".
TEST(EventLog, CommandNamesCarryNoValues) {
    const struct {
        const char* in;
        const char* name;
    } cases[] = {
        {"#R_A4C", "R_A"},
        {"#R_R_A_F_j_C3B", "R_R_A_F_j_C"},
        {"#W_U0003E85A", "W_U"},
        {"#W_M1SECRET ROOM77", "W_M"},
        {"W_D0_P0_Q0_F1", "W_D"},
        {"&", "&"},
        {"#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandName(c.in), c.name) << c.in;
}

class EventLogSessionTest : public SessionTest {};

// The four expected writes are the first attempt plus three retries, all without a reply. The
// command fails with one box, and the log names only "W_U", never the value that was sent.
TEST_F(EventLogSessionTest, NoReplyNamesTheCommandAndItsRetriesWhileTheBoxStaysAsItWas) {
    for (int i = 0; i < 4; ++i)
        port.expect(comm::Frame("W_U000064") + "\r");
    EXPECT_FALSE(session.command("W_U000064"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "COMMUNICATION ERROR !!");
    // not part of a counted write: only the link's words
    EXPECT_EQ(Texts(session.eventLog()), std::vector<std::string>{"No reply to W_U (3 retries)"});
}

// The identification reply "#R_A003.51" maps to no family, so detection refuses it. The box
// appears on every refusal, but the log keeps the text only once until the reader has been seen
// empty.
TEST_F(EventLogSessionTest, WrongTypeIsLoggedOncePerInsertion) {
    const auto detectWrongType = [this] {
        port.expect("&\r").reply("!\r");
        port.expect("#R_A4C\r").reply(comm::testing::DataLine("R_A003.51"));
        port.expect("!\r");
        EXPECT_FALSE(session.DetectDosimeter());
    };
    detectWrongType();
    detectWrongType();
    EXPECT_EQ(host.messages.size(), 2u);  // the box comes each time, as it always did
    // With DSR low, ReaderReady reports the reader as empty. That lets the next refusal be logged
    // a second time.
    port.dsrLine = false;
    EXPECT_FALSE(session.ReaderReady());
    port.dsrLine = true;
    detectWrongType();
    EXPECT_EQ(Texts(session.eventLog()),
              (std::vector<std::string>{"Dosimeter of a type this program does not serve",
                                        "Dosimeter of a type this program does not serve"}));
}

// The lost connection is logged once even though ReaderReady is polled twice. An open failure logs
// the port's own text. When ComPort is 0, the port is named "(none)" and the entry reads "Invalid
// Port Number".
TEST_F(EventLogSessionTest, LostConnectionAndPortsThatCannotBeOpened) {
    port.lose("connection reset");
    EXPECT_FALSE(session.ReaderReady());
    EXPECT_FALSE(session.ReaderReady());  // told once
    port.openResult = {false, "Serial port /dev/ttyS0 is in use by another program."};
    link.openPort();
    state.ComPort = 0;
    link.openPort();
    EXPECT_EQ(Texts(session.eventLog()),
              (std::vector<std::string>{"The connection to the reader at /dev/ttyS0 was lost: "
                                        "connection reset.",
                                        "Serial port /dev/ttyS0 is in use by another program.",
                                        "Port (none) could not be opened: Invalid Port Number"}));
}

}  // namespace
}  // namespace device::testing
