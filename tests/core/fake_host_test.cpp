/*
 * Tests FakeHost's virtual clock and message boxes. processEvents advances the clock only as far
 * as the next due event within its limit, and advance runs posted work once its time is reached.
 * Message boxes take scripted answers from `answers` in order, give Yes once the queue is empty,
 * and record every message shown.
 */
#include "core/fake_host.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeHost, ProcessEventsWaitsOnlyUntilTheNextEvent) {
    core::FakeHost host;
    const double t0 = host.now();
    int ticks = 0;
    host.startTimer(300, [&] { ++ticks; });
    host.processEvents(1.0);  // the timer is due first
    EXPECT_NEAR(host.now() - t0, 0.3, 1e-9);
    EXPECT_EQ(ticks, 1);
    // A limit of 0 lets no time pass when nothing is due now.
    host.processEvents(0);  // nothing due: no time passes
    EXPECT_NEAR(host.now() - t0, 0.3, 1e-9);
}

TEST(FakeHost, PostedWorkRunsAtItsTimeAndAnswersAreScripted) {
    core::FakeHost host;
    bool ran = false;
    host.post(0.5, [&] { ran = true; });
    host.advance(0.4);
    EXPECT_FALSE(ran);
    host.advance(0.2);
    EXPECT_TRUE(ran);

    host.answers.push_back(core::Answer::No);
    EXPECT_EQ(host.message({"Q?", "T", core::Icon::Question, core::Buttons::YesNo}),
              core::Answer::No);
    // The scripted answers are used up, so the default, Yes, is returned.
    EXPECT_EQ(host.message({"Q?", "T", core::Icon::Question, core::Buttons::YesNo}),
              core::Answer::Yes);
    EXPECT_EQ(host.messages.size(), 2u);
}

}  // namespace
