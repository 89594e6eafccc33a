#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "device/reporter.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "tests/link/scripted_port.h"

namespace comm::testing {

// What the link reported: status boxes and trace.
struct Recorder : LinkObserver {
    std::vector<std::string> sent, replies, writes, lines, events;
    void statusSent(const std::string& t) override { sent.push_back(t); }
    void statusReply(const std::string& r) override { replies.push_back(r); }
    void wrote(const std::string& d) override { writes.push_back(d); }
    void received(const std::string& l) override { lines.push_back(l); }
    void event(const std::string& e) override { events.push_back(e); }
};

// A link on a scripted port, opened on ComPort 1 with the reader ready, in virtual time.
class LinkFixture : public ::testing::Test {
  protected:
    LinkFixture()
        : port(host.clock()), link(host, state, [this](const std::string& device) {
              devices.push_back(device);
              return port.handle();
          }) {
        state.ComPort = 1;
        link.addObserver(&rec);
    }
    void SetUp() override {
        link.openPort();
        ASSERT_TRUE(link.portOpen());
    }
    void TearDown() override {
        EXPECT_TRUE(port.finished()) << "never written: " << port.pending();
    }

    double elapsed() { return host.now() - start; }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> t;
        for (const auto& m : host.messages)
            t.push_back(m.text);
        return t;
    }

    core::FakeHost host;
    core::SharedState state;
    ScriptedPort port;
    std::vector<std::string> devices;
    Link link;
    Recorder rec;
    double start = host.now();
};

// The link on its own, with the reporter that shows its failures as the session would.
class LinkTest : public LinkFixture {
  protected:
    LinkTest() { link.addObserver(&reporter); }
    device::Reporter reporter{host};
};

}  // namespace comm::testing
