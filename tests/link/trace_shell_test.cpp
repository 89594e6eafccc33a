// The protocol trace as the operator switches it in the main window's Options menu.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "link/frame.h"
#include "link/link.h"
#include "shell/check_password_window.h"
#include "shell/main_window.h"
#include "shell/password_window.h"
#include "shell/shell.h"
#include "tests/link/scripted_port.h"
#include "tests/shell/temp_dir.h"

namespace {

// The fake host with a save-file dialog that answers `chosen`.
struct ChoosingHost : core::FakeHost {
    std::string chooseFileToWrite(const std::string& title, const std::string& suggested) override {
        asked.push_back(title + " | " + suggested);
        return chosen;
    }
    std::string chosen;
    std::vector<std::string> asked;
};

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

class TraceMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("TKV3_80.INI", "COM3\r\nLaser\r\ncert.txt\r\n");
        dir.write("TKV3_80P.INI", "K7QX\r\n");
        port.dsrLine = false;  // reader empty until a test inserts a dosimeter
    }
    core::MenuItem& menu() { return shell.mainWindow().mnuTrace; }
    std::string trace() const { return dir.read("trace.txt"); }

    shell::testing::TempDir dir;
    ChoosingHost host;
    core::SharedState state;
    comm::testing::ScriptedPort port{host.clock()};
    comm::Link link{host, state, [this](const std::string&) { return port.handle(); }};
    device::Session session{host, state, link};
    device::Registry registry;
    shell::Shell shell{host, session, registry, dir.path()};
};

TEST_F(TraceMenuTest, MenuStartsTracingIntoTheChosenFileAndStopsIt) {
    EXPECT_EQ(menu().parent(), "mnuOptions");
    host.chosen = dir.file("trace.txt");
    host.advance(1.25);
    menu().click();
    EXPECT_EQ(host.asked, std::vector<std::string>{"Protocol Trace | tkv3_80_trace.txt"});
    EXPECT_TRUE(menu().checked());
    EXPECT_TRUE(shell.tracing());

    ASSERT_EQ(shell.start({}), shell::StartResult::Running);  // opens the port
    menu().click();
    EXPECT_FALSE(menu().checked());
    EXPECT_EQ(host.asked.size(), 1u);      // stopping asks nothing
    shell.mainWindow().mnuConfig.click();  // reopens the port: no longer traced

    // Seconds count from the program's start, not from the moment tracing began.
    EXPECT_EQ(trace(), "1.250 ! open /dev/ttyS2\r\n");
}

TEST_F(TraceMenuTest, CancelledChoiceLeavesTracingOff) {
    host.chosen = "";
    menu().click();
    EXPECT_FALSE(menu().checked());
    EXPECT_FALSE(shell.tracing());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TraceMenuTest, UnopenableFileIsReported) {
    host.chosen = dir.file("no-such-folder/trace.txt");
    menu().click();
    EXPECT_FALSE(menu().checked());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_NE(host.messages[0].text.find(host.chosen), std::string::npos);
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(TraceMenuTest, AFileThatFailsLaterStopsTheTraceUnchecksTheMenuAndIsReportedOnce) {
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(shell.startTrace("/dev/full"));  // opens: the device takes no data though
    EXPECT_TRUE(menu().checked());
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);  // the port's opening is traced
    EXPECT_FALSE(shell.tracing());
    EXPECT_FALSE(menu().checked());
    // the box comes from the event loop, not from inside the link
    EXPECT_TRUE(host.messages.empty());
    host.advance(0.1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_NE(host.messages[0].text.find("/dev/full"), std::string::npos);
    EXPECT_NE(host.messages[0].text.find("Tracing has stopped"), std::string::npos);
    EXPECT_EQ(host.beeps, 1);

    shell.mainWindow().mnuConfig.click();  // reopens the port: nothing more is said
    host.advance(1.0);
    EXPECT_EQ(host.messages.size(), 1u);
    // the menu starts a new trace, as with no trace running
    host.chosen = dir.file("trace.txt");
    menu().click();
    EXPECT_TRUE(menu().checked());
    EXPECT_EQ(shell.mainWindow().mnuTrace.checked(), shell.tracing());
}

TEST_F(TraceMenuTest, PasswordsTypedInThePasswordDialogsNeverReachTheTrace) {
    ASSERT_TRUE(shell.startTrace(dir.file("trace.txt")));
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);

    // A dosimeter goes in while the password is changed and checked.
    port.expect("&\r").reply("!\r");
    port.expect(comm::Frame("R_A") + "\r").reply(comm::testing::DataLine("R_A0152V3.15"));
    port.expect("!\r");
    port.dsrLine = true;
    host.onModal["frmpassword"] = [this](core::Window& w) {
        auto& d = static_cast<shell::PasswordWindow&>(w);
        host.advance(0.5);  // the insert dialog detects meanwhile
        d.txtPassword.typeText("k7qx\r");
        d.txtNew.typeText("zb5wm\r");
        d.txtNew.typeText("zb5wm\r");
    };
    shell.mainWindow().mnuPassword.click();
    ASSERT_EQ(state.Password, "ZB5WM");
    host.onModal["frmCheckPassword"] = [](core::Window& w) {
        static_cast<shell::CheckPasswordWindow&>(w).txtCheckPassword.typeText("zb5wm\r");
    };
    EXPECT_TRUE(shell.checkPassword());
    shell.stopTrace();
    EXPECT_TRUE(port.finished()) << port.pending();

    const std::string t = upper(trace());
    EXPECT_NE(t.find("> #R_A4C"), std::string::npos) << t;  // the conversation was traced
    EXPECT_EQ(t.find("K7QX"), std::string::npos) << t;
    EXPECT_EQ(t.find("ZB5WM"), std::string::npos) << t;
}

}  // namespace
