// What frmConfig20 tells the operator in words: the progress of each conversation, in order, and
// its values marked as old once the dosimeter has left.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/notice_log.h"
#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

// Adds a log of progress captions. recordProgress hooks lblProgress so that every caption it takes
// is appended to progress in order.
class FeedbackTest : public WindowTest {
  protected:
    core::Notice& notice(const std::string& name) {
        return core::testing::NoticeNamed(window, name);
    }
    void recordProgress() { core::testing::LogCaptions(notice("lblProgress"), progress); }
    std::vector<std::string> progress;
};

// Three conversations in turn. Insertion shows "Identifying…", "Reading…" and then a blank. The
// write shows "Writing 1 of 2", "Writing 2 of 2" and "Reading…", then ends on "Written and
// verified". A confirmed dose reset shows "Resetting dose" and then a blank.
TEST_F(FeedbackTest, InsertionWriteAndResetInWords) {
    openEmpty();
    recordProgress();
    expectInsertion();
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(progress, (std::vector<std::string>{"Identifying…", "Reading…", ""}));

    progress.clear();
    expectCommand("W_P01020103_K835", "W_P01020103_K835");
    expectCommand("W_U1", "W_U1");
    expectRead("R_R_K_P_D_U_C", Replies{}.config);
    window.Okei.click();
    ASSERT_GE(progress.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(progress.begin(), progress.begin() + 3),
              (std::vector<std::string>{"Writing 1 of 2", "Writing 2 of 2", "Reading…"}));
    EXPECT_EQ(notice("lblProgress").caption(), "Written and verified");

    progress.clear();
    // Answers the reset's question with Yes, so the W_D0 exchange goes ahead.
    host.answers.push_back(core::Answer::Yes);
    expectCommand("W_D0", "W_D0");
    expectRead("R_D", "R_D0000000");
    window.cmdResetDose.click();
    EXPECT_EQ(progress, (std::vector<std::string>{"Resetting dose", ""}));
}

// The values label stays empty while the dosimeter is present. Once it is removed, the label names
// the last serial read and the clock time taken from host.today, and the serial box keeps "1234".
TEST_F(FeedbackTest, RemovalMarksTheValuesKeptAsOld) {
    host.today = {2026, 12, 12, 9, 7, 0};
    openAndInsert();
    EXPECT_EQ(notice("lblValues").caption(), "");
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_EQ(notice("lblValues").caption(),
              "Reader empty — showing the last values read from serial 1234 at 09:07");
    EXPECT_EQ(window.txtSerial.text(), "1234");
}

}  // namespace
}  // namespace kel20::testing
