#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "device/registry.h"
#include "device/session.h"
#include "link/frame.h"
#include "link/link.h"
#include "shell/shell.h"
#include "tests/link/scripted_port.h"
#include "tests/shell/temp_dir.h"

namespace shell::testing {

// The shell on the fake host, with its files in a fresh folder and a scripted reader port.
class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        shell.endProgram = [this] { ++ended; };
    }

    void writeSettings(const std::string& bytes = "COM3\r\nLaser\r\ncert.txt\r\n") {
        dir.write("TKV3_80.INI", bytes);
    }
    void writePassword(const std::string& bytes = "NONE\r\n") { dir.write("TKV3_80P.INI", bytes); }

    // The reader poll and identification of a dosimeter whose identification block is `id`.
    void scriptDetection(const std::string& id) {
        port.expect("&\r").reply("!\r");
        port.expect(comm::Frame("R_A") + "\r").reply(comm::testing::DataLine(id));
        port.expect("!\r");
    }

    const core::Message* lastMessage() const {
        return host.messages.empty() ? nullptr : &host.messages.back();
    }

    TempDir dir;
    core::FakeHost host;
    core::SharedState state;
    comm::testing::ScriptedPort port{host.clock()};
    comm::Link link{host, state, [this](const std::string&) { return port.handle(); }};
    device::Session session{host, state, link};
    device::Registry registry;
    Shell shell{host, session, registry, dir.path()};
    int ended = 0;
};

}  // namespace shell::testing
