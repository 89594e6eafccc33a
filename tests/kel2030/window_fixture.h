#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "kel2030/config22_window.h"
#include "link/frame.h"
#include "link/link.h"
#include "tests/link/scripted_port.h"

namespace kel2030::testing {

// The replies of one dosimeter to the identification block and the four reads (bodies without
// "#" and checksum).
struct Replies {
    std::string identity = "R_R00D431_A1V52.10295_F81_jABCDEF_CK00000004D2";
    std::string settings = "R_CK00000004D2_KC0_k81_O018B82_G0000000F_F00";
    std::string doses = "R_P000019_D0004D2_U000064_L20000C8000064_Q018B82_T00001C";
    std::string ident = "R_I000000FF_S01_W0004D2_V64";
    std::string memo = "R_u2_M1HELLO";
};

// frmConfig22 on a scripted reader port in virtual time, with the main window's status boxes.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest()
        : port(host.clock()),
          link(host, state, [this](const std::string&) { return port.handle(); }),
          window(host, session, driver, registry, picStatusbar1, picStatusbar2) {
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
    void expectDetection(const std::string& identification = "R_A1V52.10295") {
        port.expect("&\r").reply("!\r");
        expectCommand("R_A", identification);
        expectAck();
    }
    void expectFullRead(const Replies& r) {
        expectRead("R_C_K_k_O_G_F", r.settings);
        expectRead("R_P_D_U_L_Q_T", r.doses);
        expectRead("R_I_S_W_V", r.ident);
        expectRead("R_u_M1", r.memo);
    }
    void expectInsertion(const Replies& r = {}) {
        expectDetection();
        expectRead("R_R_A_F_j_C", r.identity);
        expectFullRead(r);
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
    // Hands the window a reply to decode, as a read would.
    void decode(const std::string& reply, bool restore = false) {
        window.DecodeReply(reply, restore);
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : host.messages)
            t.push_back(m.text);
        return t;
    }
    bool buttonsEnabled() const {
        for (const core::CommandButton* b :
             {&window.ReadKEL, &window.Okei, &window.Cancel, &window.cmdPrint, &window.cmdFF,
              &window.cmdCertificate, &window.cmdCalibrate, &window.cmdResetDose}) {
            if (!b->enabled())
                return false;
        }
        return true;
    }
    bool buttonsDisabled() const {
        for (const core::CommandButton* b :
             {&window.ReadKEL, &window.Okei, &window.Cancel, &window.cmdPrint, &window.cmdFF,
              &window.cmdCertificate, &window.cmdCalibrate, &window.cmdResetDose}) {
            if (b->enabled())
                return false;
        }
        return true;
    }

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
    Config22Window window;
};

}  // namespace kel2030::testing
