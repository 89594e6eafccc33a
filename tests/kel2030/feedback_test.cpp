// What the window tells the operator in words: the progress of each conversation, in order, and
// the values marked as old while they are not those of a dosimeter in the reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/notice_log.h"
#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

// Adds lookup of the window's notices by name and a log of every caption lblProgress takes.
class FeedbackTest : public WindowTest {
  protected:
    core::Notice& notice(const std::string& name) {
        return core::testing::NoticeNamed(window, name);
    }
    // Each caption change is appended to progress, so tests can check the whole sequence in order,
    // including the final empty caption.
    void recordProgress() { core::testing::LogCaptions(notice("lblProgress"), progress); }
    std::vector<std::string> progress;
};

// One caption for the identification, one per read command, then "" when the line goes. The last
// check allows lblProgress to stay visible only if its caption is empty.
TEST_F(FeedbackTest, InsertionIdentifiesThenReadsFourCommandsThenTheLineGoes) {
    openEmpty();
    recordProgress();
    expectInsertion();
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Identifying…", "Reading 1 of 4", "Reading 2 of 4",
                                        "Reading 3 of 4", "Reading 4 of 4", ""}));
    EXPECT_FALSE(notice("lblProgress").visible() && !notice("lblProgress").caption().empty());
}

// Each write command is scripted to be echoed back; the eight writes are followed by the
// four-command read.
TEST_F(FeedbackTest, WriteCountsItsCommandsThenReadsAgain) {
    openAndInsert();
    recordProgress();
    for (const char* c : {"W_IFF", "W_W0004D2", "W_M1HELLO", "W_u2_KC0_k81", "W_L20000C8000064",
                          "W_U000064", "W_O018B82", "W_S01_H0_F1"}) {
        expectCommand(c, c);
    }
    expectFullRead(Replies{});
    window.Okei.click();
    const std::vector<std::string> expected{"Writing 1 of 8", "Writing 2 of 8", "Writing 3 of 8",
                                            "Writing 4 of 8", "Writing 5 of 8", "Writing 6 of 8",
                                            "Writing 7 of 8", "Writing 8 of 8", "Reading 1 of 4",
                                            "Reading 2 of 4", "Reading 3 of 4", "Reading 4 of 4"};
    // Guards the slice below, which takes the first 12 captions as the step sequence.
    ASSERT_GE(progress.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(progress.begin(), progress.begin() + 12), expected);
    // then what the write came to, until the next conversation
    EXPECT_EQ(progress.back(), "Written and verified");
    EXPECT_EQ(notice("lblProgress").tone(), core::Notice::Tone::Good);
    port.expect("&\r").reply("!\r");
    // A keep-alive is not a conversation that replaces the outcome text; only the removal below
    // clears it.
    host.advance(4.0);  // a keep-alive leaves it
    EXPECT_EQ(notice("lblProgress").caption(), "Written and verified");
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_EQ(notice("lblProgress").caption(), "");
}

// confirm answers yes, so the reset sends its one command and reads the dose fields back.
// "Resetting dose" is then cleared once the read-back is shown.
TEST_F(FeedbackTest, ResetSaysSoUntilTheReadBackIsShown) {
    openAndInsert();
    recordProgress();
    window.confirm = [](const std::string&) { return true; };
    expectCommand("W_D0_P0_Q0_F1", "W_D0_P0_Q0_F1");
    expectRead("R_D_P_Q_G", "R_D000000_P000000_Q000000_G0000000F");
    window.cmdResetDose.click();
    EXPECT_EQ(progress, (std::vector<std::string>{"Resetting dose", ""}));
}

TEST_F(FeedbackTest, ValuesAreMarkedOldOnRemovalAndUntilTheNextReadHasFilledThem) {
    // Fixes the clock that the notice quotes; 14:02 appears in the captions below.
    host.today = {2026, 12, 12, 14, 2, 0};
    openAndInsert();
    core::Notice& values = notice("lblValues");
    // While the values belong to the dosimeter in the reader, the notice is empty.
    EXPECT_EQ(values.caption(), "");

    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_EQ(values.caption(),
              "Reader empty — showing the last values read from serial 54321 at 14:02");
    EXPECT_EQ(values.tone(), core::Notice::Tone::Warning);
    // kept: the values stay for printing
    EXPECT_EQ(window.txtSerial.text(), "54321");
    EXPECT_EQ(window.TxtID.text(), "255");

    // a new dosimeter whose read fails half-way: the values stay marked
    std::vector<std::string> whileReading;
    // Records every caption the notice takes while the new dosimeter is being read.
    values.setObserver([&] { whileReading.push_back(values.caption()); });
    expectDetection();
    expectRead("R_R_A_F_j_C", Replies{}.identity);
    expectRead("R_C_K_k_O_G_F", Replies{}.settings);
    for (int i = 0; i < 4; ++i)
        port.expect(framed("R_P_D_U_L_Q_T")).reply("%DATA ERROR\r");
    port.dsrLine = true;
    host.advance(1.0);
    ASSERT_FALSE(whileReading.empty());
    EXPECT_EQ(whileReading.front(),
              "New dosimeter — until it has been read, the values shown are the last ones read "
              "from serial 54321 at 14:02");
    // The read failed part-way, so the "New dosimeter" mark remains instead of being cleared.
    EXPECT_EQ(values.caption(), whileReading.front());

    // out and in again: read completely, the mark goes
    port.dsrLine = false;
    host.advance(1.0);
    // After the complete read at the new time, removal quotes 14:05, the time of the read it now
    // marks as old.
    host.today = {2026, 12, 12, 14, 5, 0};
    expectInsertion();
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(values.caption(), "");
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_EQ(values.caption(),
              "Reader empty — showing the last values read from serial 54321 at 14:05");
}

// With no read yet there are no old values to mark, even after ticks.
TEST_F(FeedbackTest, NothingIsMarkedBeforeTheFirstRead) {
    openEmpty();
    host.advance(2.0);
    EXPECT_EQ(notice("lblValues").caption(), "");
}

}  // namespace
}  // namespace kel2030::testing
