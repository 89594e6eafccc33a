// Write of frmConfig20 on a scripted reader: the two frames, the custom levels with their range
// check, the factory serial number, and the failures that end a write.
#include <gtest/gtest.h>

#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

// Helpers that script the port exchanges a successful press of Okei needs, queued in the order the
// window is expected to send them: the settings frame, then the chirp frame, then a re-read of the
// whole configuration.
class WriteTest : public WindowTest {
  protected:
    // The frame is taken: the dosimeter echoes it.
    void expectWrite(const std::string& frame) { expectCommand(frame, frame); }
    // The re-read is answered with the default Replies configuration, so what the window shows
    // after a write comes from a known reply rather than from the values just sent.
    void expectReRead() { expectRead("R_R_K_P_D_U_C", Replies{}.config); }
    void expectWrites(const std::string& settings, const std::string& chirp) {
        expectWrite(settings);
        expectWrite(chirp);
        expectReRead();
    }
};

// A configuration read in and written back without edits goes out with its settings field changed
// from K5E3 to K5F3, and the re-read must start at least 0.2 s of fake time after the chirp
// frame's exchange.
TEST_F(WriteTest, UneditedReadIsWrittenBackWithTheReservedBitSet) {
    Replies r;
    r.config = "R_R001234_F00_K5E3_P01020013_D0000123_U2_CS0000000BB8";
    openAndInsert(r);
    // The read reply must have selected Option3 before the write, so the expected frames rest on
    // that selection.
    ASSERT_TRUE(window.Option3.value());
    expectWrite("W_P01020102_K5F3");
    expectWrite("W_U2");
    double sentAt = 0;
    port.then([&] { sentAt = host.clock().now(); });
    expectReRead();
    double reReadAt = 0;
    port.then([&] { reReadAt = host.clock().now(); });
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
    // After a good write the buttons are enabled again and the busy cursor is off.
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_FALSE(host.busyCursor);
    EXPECT_GE(reReadAt - sentAt, 0.2);
}

TEST_F(WriteTest, ButtonOnlyInRUnits) {
    openAndInsert();
    // Two user clicks leave chkButton as it was after opening, while still running its click
    // handling.
    window.chkButton.userClick();
    window.chkButton.userClick();
    for (core::CheckBox* c :
         {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch, &window.chkChirp,
          &window.chkDisplay, &window.chkDoseAlarm, &window.chkChirp_on})
        c->setValue(0);
    window.Check1.setValue(1);
    window.optR.userClick();
    window.Option1.userClick();
    window.Option9.userClick();
    window.optChrp0.userClick();
    // With every button function cleared, R units and the first option of each group selected, the
    // frames become W_P01000100_K030 and W_U0.
    expectWrites("W_P01000100_K030", "W_U0");
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
}

// Each case types a custom level, picks a unit entry and gives the four-character code expected in
// the P field: the dose-rate code comes before the fixed 0103 pair and the dose code after it.
TEST_F(WriteTest, CustomLevelsBecomeAlarmCodes) {
    struct Case {
        bool rUnits;
        bool rate;  // the dose-rate box, else the dose box
        const char* text;
        int entry;
        const char* code;
    };
    const Case cases[] = {
        {false, false, "150", 0, "1501"},  {false, false, "2500", 0, "2502"},
        {false, false, "1.5", 1, "1502"},  {false, false, "100", 0, "0102"},
        {false, false, "9999", 0, "9992"}, {false, false, "1000", 1, "0106"},
        {false, true, "1", 0, "0100"},     {true, true, "1", 0, "0101"},
        {true, false, "15", 0, "0152"},    {true, false, "0.5", 1, "5002"},
    };
    openAndInsert();
    for (const Case& c : cases) {
        if (c.rUnits)
            window.optR.userClick();
        else
            window.optSv.userClick();
        // These two are clicked before the custom option in every round, so each case starts from
        // the same selection in both alarm groups.
        window.Option4.userClick();
        window.Option12.userClick();
        core::OptionButton& custom = c.rate ? window.Option16 : window.Option8;
        core::TextBox& box = c.rate ? window.txtDoseRateAlarm : window.txtDoseAlarm;
        core::ListBox& list = c.rate ? window.listDRA : window.listDA;
        custom.userClick();
        box.setText(c.text);
        list.setListIndex(c.entry);
        // Only the unit system changes the settings field: K834 for R units, K835 for Sv.
        const std::string settings = c.rUnits ? "_K834" : "_K835";
        const std::string frame = c.rate ? std::string("W_P") + c.code + "0103" + settings
                                         : std::string("W_P0103") + c.code + settings;
        expectWrites(frame, "W_U1");
        window.Okei.click();
        EXPECT_TRUE(host.messages.empty()) << c.text;
        // All three queued exchanges must be used up before the next case queues its own;
        // pending() names whatever is left.
        ASSERT_TRUE(port.finished()) << c.text << ": " << port.pending();
    }
}

// For an empty, zero or too-large custom level, Okei shows exactly one critical error box and one
// beep and sends nothing, since no exchange is queued, and it leaves the buttons enabled.
TEST_F(WriteTest, CustomLevelOutOfRangeSendsNothing) {
    struct Case {
        bool rate;
        const char* text;
        int entry;
        const char* message;
    };
    const Case cases[] = {
        {false, "", 0, "Custom dose alarm is out of allowed range !"},
        {false, "0", 0, "Custom dose alarm is out of allowed range !"},
        {false, "1100", 1, "Custom dose alarm is out of allowed range !"},
        {true, "2000", 1, "Custom dose rate alarm is out of allowed range !"},
    };
    openAndInsert();
    for (const Case& c : cases) {
        host.messages.clear();
        host.beeps = 0;
        window.Option4.userClick();
        window.Option12.userClick();
        (c.rate ? window.Option16 : window.Option8).userClick();
        (c.rate ? window.txtDoseRateAlarm : window.txtDoseAlarm).setText(c.text);
        (c.rate ? window.listDRA : window.listDA).setListIndex(c.entry);
        window.Okei.click();
        ASSERT_EQ(host.messages.size(), 1u) << c.text;
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].title, "** ERROR **");
        EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
        EXPECT_EQ(host.beeps, 1);
        EXPECT_TRUE(buttonsAre(true)) << c.text;
        EXPECT_FALSE(host.busyCursor);
    }
}

TEST_F(WriteTest, FactoryModeWritesTheSerialNumber) {
    state.FactoryCode = "TOLMA";
    openAndInsert();
    window.txtSerial.setText("12.7");
    // With a factory code set, the serial box is written as well: "12.7" is expected as R000012
    // after the chirp field, with no trace of the fraction.
    expectWrites("W_P01020103_K835", "W_U1_R000012");
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(WriteTest, NothingHappensWithTheReaderEmpty) {
    openEmpty();
    window.Okei.click();
    EXPECT_TRUE(buttonsAre(true));
}

// The settings frame is scripted four times, each answered with a data error. After the failure
// the buttons stay disabled and the busy cursor stays on until the DSR line drops and a second of
// fake time passes.
TEST_F(WriteTest, ErrorReplyEndsTheWriteLocked) {
    openAndInsert();
    for (int i = 0; i < 4; ++i)
        port.expect(framed("W_P01020103_K835")).reply("%DATA ERROR\r");
    window.Okei.click();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Communication Error"});
    EXPECT_EQ(host.messages[0].title, "ERROR");
    EXPECT_TRUE(buttonsAre(false));
    EXPECT_TRUE(host.busyCursor);
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsAre(true));
}

TEST_F(WriteTest, EmptyReplyIsAFailedCommand) {
    openAndInsert();
    // A single scripted reply holding only a carriage return is enough to give the same
    // communication error.
    port.expect(framed("W_P01020103_K835")).reply("\r");
    window.Okei.click();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Communication Error"});
    EXPECT_TRUE(buttonsAre(false));
}

TEST_F(WriteTest, NoReplyToTheChirpFrameIsAFailure) {
    openAndInsert();
    expectWrite("W_P01020103_K835");
    for (int i = 0; i < 4; ++i)
        port.expect(framed("W_U1"));  // time-outs
    window.Okei.click();
    // the link's own message first, then the write's
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"COMMUNICATION ERROR !!", "Communication Error"}));
    EXPECT_TRUE(buttonsAre(false));
}

TEST_F(WriteTest, ReaderEmptiedDuringTheWriteEndsIt) {
    openAndInsert();
    // the dosimeter leaves while the first frame is on its way; the removal poll runs in the
    // exchange's wait
    port.expect(framed("W_P01020103_K835")).reply("%DOSIMETER NOT RESPONDING\r", 0.9).then([&] {
        port.dsrLine = false;
    });
    window.Okei.click();
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Communication Error"});
}

}  // namespace
}  // namespace kel20::testing
