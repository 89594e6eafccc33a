// The simulated reader on the real clock: true 4800-baud timing, and a panel acting from
// another thread. These tests sleep for real, briefly.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "link/frame.h"
#include "sim/reader.h"
#include "sim/sim_port.h"

namespace sim {
namespace {

TEST(ReaderRealTime, ReplyTakesItsWireTime) {
    core::SteadyClock clock;
    // Real-clock wire timing with a 5 ms turn-around.
    auto reader = std::make_shared<Reader>(clock, Timing::Wire(0.005));
    reader->insert(Family::Kel2030);
    SimPort port(reader);
    ASSERT_TRUE(port.open().ok);

    const std::string frame = comm::Frame("R_P_D_U_L_Q_T");
    const double t0 = clock.now();
    port.write(frame + "\r");
    std::string line;
    // Reads characters until CR or a 2 s limit, blocking in waitForInput for the remaining time
    // instead of spinning while nothing is readable.
    while (clock.now() - t0 < 2.0) {
        if (port.bytesAvailable() <= 0) {
            port.waitForInput(2.0 - (clock.now() - t0));
            continue;
        }
        const int c = port.readChar();
        if (c == '\r')
            break;
        line += static_cast<char>(c);
    }
    const double elapsed = clock.now() - t0;
    std::string reply;
    ASSERT_EQ(comm::CheckReplyLine(line, reply), comm::ReplyCheck::Accepted) << line;
    // about 0.17 s: never sooner than the line allows
    EXPECT_GE(elapsed, reader->timing().exchangeSeconds(frame.size(), line.size()) - 1e-6);
    EXPECT_LT(elapsed, 1.5);
}

TEST(ReaderRealTime, InsertionFromAnotherThreadWakesAWaitingPort) {
    core::SteadyClock clock;
    auto reader = std::make_shared<Reader>(clock);
    SimPort port(reader);
    ASSERT_TRUE(port.open().ok);
    ASSERT_EQ(port.dsr(), false);

    std::thread panel([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reader->insert(Family::Kel20);
    });
    const double t0 = clock.now();
    // No byte arrives, so the wait returns false. The DSR change from the insertion ends it once
    // the panel's 50 ms sleep is over, well before 5 s.
    EXPECT_FALSE(port.waitForInput(5.0));
    const double elapsed = clock.now() - t0;
    panel.join();
    EXPECT_EQ(port.dsr(), true);
    EXPECT_GE(elapsed, 0.04);
    EXPECT_LT(elapsed, 2.0);
}

}  // namespace
}  // namespace sim
