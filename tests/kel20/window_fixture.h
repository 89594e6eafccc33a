#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "kel20/config20_window.h"
#include "link/frame.h"
#include "link/link.h"
#include "tests/link/scripted_port.h"
#include "tests/shell/temp_dir.h"

namespace kel20::testing {

// The replies of one KEL-20 to the identification block and the configuration read (bodies
// without "#" and checksum).
struct Replies {
    std::string identity = "R_A1V1.070596_F00_j101099_CS0000000BB8";
    std::string config = "R_R001234_F00_K835_P01020103_D0000123_U1_CS0000000BB8";
};

// frmConfig20 on a scripted reader port in virtual time, with the main window's status boxes,
// its quick configuration file in a folder of its own.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest()
        : port(host.clock()),
          link(host, state, [this](const std::string&) { return port.handle(); }),
          window(host, session, driver, registry, picStatusbar1, picStatusbar2, dir.path()) {
        state.ComPort = 1;
        link.openPort();
    }
    void TearDown() override {
        EXPECT_TRUE(port.finished()) << "never written: " << port.pending();
    }

    static std::string framed(const std::string& command) { return comm::Frame(command) + "\r"; }

    // The next command must be `command` (framed) and is answered with `body`.
    void expectCommand(const std::string& command, const std::string& body) {
        port.expect(framed(command)).reply(comm::testing::DataLine(body));
    }
    void expectAck() { port.expect("!\r"); }
    void expectRead(const std::string& command, const std::string& body) {
        expectCommand(command, body);
        expectAck();
    }
    void expectDetection(const std::string& identification = "R_A1V1.070596") {
        port.expect("&\r").reply("!\r");
        expectCommand("R_A", identification);
        expectAck();
    }
    void expectInsertion(const Replies& r = {}) {
        expectDetection();
        expectRead("R_A_F_j_C", r.identity);
        expectRead("R_R_K_P_D_U_C", r.config);
    }
    // Loads the window with the reader empty and lets the first tick unlock it.
    void openEmpty() {
        port.dsrLine = false;
        window.load();
        host.advance(1.0);
    }
    // Loads the window, inserts a dosimeter and lets the insertion poll read it.
    void openAndInsert(const Replies& r = {}) {
        openEmpty();
        expectInsertion(r);
        port.dsrLine = true;
        host.advance(1.0);
    }
    // Hands the window a reply body to decode, as a read would.
    void decode(const std::string& body) { window.DecodeReply("#" + body); }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : host.messages)
            t.push_back(m.text);
        return t;
    }
    bool buttonsAre(bool enabled) const {
        for (const core::CommandButton* b : window.buttons) {
            if (b->enabled() != enabled)
                return false;
        }
        return true;
    }

    shell::testing::TempDir dir;
    core::FakeHost host;
    core::SharedState state;
    comm::testing::ScriptedPort port;
    comm::Link link;
    device::Session session{host, state, link};
    device::Registry registry;
    Driver driver;
    core::Window mainWindow{host, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main};
    core::StatusBox picStatusbar1{mainWindow, "picStatusbar1"};
    core::StatusBox picStatusbar2{mainWindow, "picStatusbar2"};
    Config20Window window;
};

}  // namespace kel20::testing
