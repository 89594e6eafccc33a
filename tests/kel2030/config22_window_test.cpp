/*
 * Checks the KEL-20/30 configuration window: the controls it shows on opening, how a "#R" reply is
 * decoded into them, and the editing rules that tie its check boxes, options and text boxes
 * together. Every test opens the window through the shared fixture, usually with openEmpty.
 * Replies go in through decode, and state such as FactoryCode and CmdLineTail is set before
 * opening because it decides which factory controls appear. The three aliases only group the tests
 * by topic.
 */
#include "kel2030/config22_window.h"

#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

using DecodeTest = WindowTest;
using RulesTest = WindowTest;
using OpeningTest = WindowTest;

// ---- opening the window ----------------------------------------------------------------------

struct ControlRow {
    const char* name;
    const char* caption;  // nullptr: not checked
    int value;            // check box value or option selected (1/0); -1: not checked
    // Unlike caption and value, enabled and visible are compared for every row.
    bool enabled;
    bool visible;
};

// Each row is found by name. Enabled and visible are always compared, the caption only when given,
// and the value only for check boxes and option buttons with 0 or 1. After the table come length
// limits, the menu parent and the two timers: Timer2 at 1000 running, Timer3 at 4000 stopped.
TEST_F(OpeningTest, ControlTableAsTheWindowOpens) {
    openEmpty();
    const ControlRow rows[] = {
        {"Label1", "Serial Number:", -1, true, true},
        {"txtSerial", nullptr, -1, false, true},
        {"Label3", "Program Version:", -1, true, true},
        {"Label4", "Cal. Coeff.:", -1, true, true},
        {"txtFieldValue", nullptr, -1, false, true},
        {"Label10", "Detector Test Result:", -1, true, true},
        {"txtTestResult", nullptr, -1, false, true},
        {"Label8", "Dose:", -1, true, true},
        {"lblUnit_0", "µSv", -1, true, true},
        {"Label6", "Dose Rate:", -1, true, true},
        {"lblUnitDR_0", "µSv/h", -1, true, true},
        {"Label18", "At:", -1, true, true},
        {"Label21", "Battery:", -1, true, true},
        {"Label23", "%", -1, true, true},
        {"Label9", "Errors:", -1, true, true},
        {"lblFlag_0", "P", -1, true, false},
        {"lblFlag_6", "-", -1, true, false},
        {"lblFlag_7", "C", -1, true, false},
        {"lstErrors", nullptr, -1, true, false},
        {"Label22", "Service Counter:", -1, true, true},
        {"lblUnit_3", "µSv", -1, true, true},
        {"Label20", "Work:", -1, true, true},
        {"Label11", "ID:", -1, true, true},
        {"Label15", "Memo:", -1, true, true},
        {"Label5", "Alarms:", -1, true, true},
        {"Label7", "Dose:", -1, true, true},
        {"Label12", "1.", -1, true, true},
        {"Label13", "2.", -1, true, true},
        {"txtAl_1", nullptr, -1, true, true},
        {"Label17", "Dose Rate:", -1, true, true},
        {"lblUnitDR_1", "µSv/h", -1, true, true},
        {"Label19", "Timer (hhh:mm:ss):", -1, true, true},
        {"chkDoseAlarm", "Set and Show", 0, true, true},
        {"chkDoseRateAlarm", "Show Only", 0, true, true},
        {"Frame3", "Mode", -1, true, true},
        {"optStandAlone", "Stand Alone", 0, true, true},
        {"optSystem", "System", 0, true, true},
        {"Frame2", "Units", -1, true, true},
        {"optSv", "Sv ", 1, false, true},  // units fixed outside the factory
        {"optR", "R ", 0, false, true},
        {"Frame1", "Status", -1, true, true},
        {"OptState_0", "OFF", 0, true, true},
        {"OptState_3", "IN3", 0, true, true},
        {"chkChirp_on", "Chirper Enabled", 1, true, true},
        {"Frame4", "Chirp rate", -1, true, true},
        {"optChrp0", "Chirp / Pulse", 1, true, true},
        {"optChrp1", "Chirp / 0.1 µSv", 0, true, true},
        {"optChrp4", "Chirp / 100 µSv", 0, true, true},
        {"Label2", "Default Display:", -1, true, true},
        {"Check1", "Dose", 1, true, true},
        {"Check2", "Dose Rate", 0, true, true},
        {"Check3", "ID", 0, true, true},
        {"Label14", "Button Functions:", -1, true, true},
        {"chkButton", "Enabled", 1, true, true},
        {"chkAlarmAck", "Alarm Ack.", 0, false, true},
        {"chkDoseClear", "Dose Clear", 0, false, true},
        {"chkBatterytest", "Battery Test", 0, false, true},
        {"chkSwitch", "Switch/on/off", 0, false, true},
        {"chkChirp", "Chirp on/off", 0, false, true},
        {"chkDisplay", "Display", 0, false, true},
        {"ReadKEL", "&Read", -1, true, true},
        {"Okei", "&Write", -1, true, true},
        {"cmdResetDose", "Reset&Dose", -1, true, true},
        {"cmdPrint", "&Print", -1, true, true},
        {"cmdFF", "&FF", -1, true, true},
        {"cmdCertificate", "C&ertif.", -1, true, false},  // factory mode only
        {"cmdCalibrate", "C&alibrate", -1, true, false},
        {"Cancel", "&Close", -1, true, true},
        {"QuickConf", "Quick", -1, true, true},
        {"Conf1", "Configuration 1", -1, true, true},
        {"lline1", "-", -1, false, true},
        {"Cont4", "Configuration 4", -1, true, true},
        {"lline4", "-", -1, false, true},
        {"Conf5", "Configuration 5", -1, true, true},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        core::Control* c = window.find(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->enabled(), row.enabled);
        EXPECT_EQ(c->visible(), row.visible);
        std::string caption;
        // At most one of these casts matches a control. A control of any other type keeps an empty
        // caption, so a row giving it a caption would fail.
        if (auto* l = dynamic_cast<core::Label*>(c))
            caption = l->caption();
        if (auto* b = dynamic_cast<core::CommandButton*>(c))
            caption = b->caption();
        if (auto* k = dynamic_cast<core::CheckBox*>(c))
            caption = k->caption();
        if (auto* o = dynamic_cast<core::OptionButton*>(c))
            caption = o->caption();
        if (auto* m = dynamic_cast<core::MenuItem*>(c))
            caption = m->caption();
        if (row.caption) {
            EXPECT_EQ(caption, row.caption);
        }
        if (auto* k = dynamic_cast<core::CheckBox*>(c); k && row.value >= 0) {
            EXPECT_EQ(k->value(), row.value);
        }
        if (auto* o = dynamic_cast<core::OptionButton*>(c); o && row.value >= 0) {
            // Option buttons hold a bool, so the row's 1 means selected and 0 means not.
            EXPECT_EQ(o->value(), row.value == 1);
        }
    }
    EXPECT_EQ(window.txtSerial.maxLength(), 6);
    EXPECT_EQ(window.txtWork.maxLength(), 7);
    EXPECT_EQ(window.TxtID.maxLength(), 9);
    EXPECT_EQ(window.txtMemo.maxLength(), 16);
    EXPECT_EQ(window.Conf1.parent(), "QuickConf");
    EXPECT_EQ(window.Timer2.interval(), 1000);
    EXPECT_EQ(window.Timer3.interval(), 4000);
    EXPECT_TRUE(window.Timer2.running());
    EXPECT_FALSE(window.Timer3.running());
}

// With DSR already low, loading locks the buttons, shows the busy cursor, clears DosimeterPresent
// and fills the seven-line legend. The first tick then unlocks, empties status box 1 and leaves
// CmdString at "?".
TEST_F(OpeningTest, LockedUntilTheFirstTickAndTheLegendIsFilled) {
    port.dsrLine = false;
    state.DosimeterPresent = true;
    window.load();
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_TRUE(host.busyCursor);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_EQ(
        window.lstErrors.items(),
        (std::vector<std::string>{"P = 'Reset' - flag", "N = NVRAM - error (DEF)",
                                  "T = Timer alarm", "R = Error in program memory check-sum (DEF)",
                                  "L = Service Counter is too high (DEF)",
                                  "G = Detector defective (DEF)", "C = Calibration error (DEF)"}));
    // Text is put in the status box before the tick so the test can see the tick clear it.
    picStatusbar1.print("#R_A4C");
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_EQ(picStatusbar1.text(), "");
    EXPECT_EQ(state.CmdString, "?");
}

// The factory code with tail "Y" shows both Calibrate and Certificate and enables both unit
// options, while the serial number stays locked.
TEST_F(OpeningTest, FactoryModeShowsCalibrationAndFreesTheUnits) {
    state.FactoryCode = "TOLMA";
    state.CmdLineTail = "Y";
    openEmpty();
    EXPECT_TRUE(window.cmdCalibrate.visible());
    EXPECT_TRUE(window.cmdCertificate.visible());
    EXPECT_TRUE(window.optR.enabled());
    EXPECT_TRUE(window.optSv.enabled());
    EXPECT_FALSE(window.txtSerial.enabled());
}

// Any tail other than "Y" shows Calibrate alone.
TEST_F(OpeningTest, CertificateNeedsTheTailY) {
    state.FactoryCode = "TOLMA";
    state.CmdLineTail = "N";
    openEmpty();
    EXPECT_TRUE(window.cmdCalibrate.visible());
    EXPECT_FALSE(window.cmdCertificate.visible());
}

// rfind with position 0 is a prefix test. The caption first ends in "1", turns to spaces after a
// tick, and System mode switches the family name to KEL-22/32.
TEST_F(OpeningTest, CaptionFollowsTheMode) {
    openEmpty();
    window.activate();
    EXPECT_EQ(window.caption().rfind("KEL-20/30 Configuration 1", 0), 0u) << window.caption();
    host.advance(1.0);
    EXPECT_EQ(window.caption().rfind("KEL-20/30 Configuration   ", 0), 0u) << window.caption();
    window.optSystem.userClick();
    host.advance(1.0);
    EXPECT_EQ(window.caption().rfind("KEL-22/32 Configuration   ", 0), 0u) << window.caption();
}

// Closing unloads the window and closes the port, so the port is reopened before the second open.
// Every edited control must then be back at its opening default.
TEST_F(OpeningTest, ReloadStartsAfresh) {
    openEmpty();
    window.txtMemo.setText("OLD");
    window.chkButton.setValue(0);
    window.optR.setValue(true);
    window.lblFlag_3.setVisible(true);
    window.Cancel.click();
    EXPECT_FALSE(window.loaded());
    EXPECT_FALSE(link.portOpen());
    link.openPort();
    openEmpty();
    EXPECT_EQ(window.txtMemo.text(), "");
    EXPECT_EQ(window.chkButton.value(), 1);
    EXPECT_TRUE(window.optSv.value());
    EXPECT_FALSE(window.lblFlag_3.visible());
    EXPECT_FALSE(window.chkAlarmAck.enabled());
    EXPECT_EQ(window.lstErrors.items().size(), 7u);
}

// Close empties both status boxes and leaves no timer running.
TEST_F(OpeningTest, CloseClearsTheStatusBoxesAndClosesThePort) {
    openEmpty();
    picStatusbar1.print("#R_A4C");
    picStatusbar2.print("!");
    window.Cancel.click();
    EXPECT_EQ(picStatusbar1.text(), "");
    EXPECT_EQ(picStatusbar2.text(), "");
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(host.runningTimers(), 0);
}

// ---- decoding --------------------------------------------------------------------------------

TEST_F(DecodeTest, DoseAlarmCounts) {
    openEmpty();
    window.optSystem.userClick();
    // L is a count followed by that many six-digit hex groups in tenths. 20000C8000064 holds two
    // groups, 200 and 100, so alarm 1 shows 10 and alarm 2 shows 20.
    decode("#R_L20000C8000064");
    EXPECT_EQ(window.txtAl_0.text(), "10");
    EXPECT_EQ(window.txtAl_1.text(), "20");  // the first group after the count is alarm 2
    // One group of 0x19 = 25 gives 2.5 and empties the second box.
    decode("#R_L1000019");
    EXPECT_EQ(window.txtAl_0.text(), "2.5");
    EXPECT_EQ(window.txtAl_1.text(), "");
    window.txtAl_1.setText("7");
    // A count of 0 empties both boxes, even one holding typed text.
    decode("#R_L0");
    EXPECT_EQ(window.txtAl_0.text(), "");
    EXPECT_EQ(window.txtAl_1.text(), "");
}

// This reply has no L field, so text typed earlier survives.
TEST_F(DecodeTest, MissingAlarmsLeaveTheBoxes) {
    openEmpty();
    window.txtAl_0.setText("5");
    window.txtAl_1.setText("9");
    decode("#R_P000019_D0004D2_U000064_Q_T");
    EXPECT_EQ(window.txtAl_0.text(), "5");
    EXPECT_EQ(window.txtAl_1.text(), "9");
}

TEST_F(DecodeTest, TimerMaximumIsOffInStandAloneOnly) {
    openEmpty();
    // The all-F O field shows 00:00:00 in Stand Alone (k80) but 165:42:03 in System (k01), the
    // same maximum the timer box clamps to.
    decode("#R_C_KC0_k80_OFFFFFF");
    EXPECT_TRUE(window.optStandAlone.value());
    EXPECT_EQ(window.txtTimerAl.text(), "00:00:00");
    decode("#R_C_KC0_k01_OFFFFFF");
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_EQ(window.txtTimerAl.text(), "165:42:03");
}

// One tick rounds down to zero, while 0x1C = 28 ticks round to one second. Q sets the dose-rate
// time, and an empty Q shows zero.
TEST_F(DecodeTest, TicksRoundToWholeSeconds) {
    openEmpty();
    decode("#R_O000001");
    EXPECT_EQ(window.txtTimerAl.text(), "00:00:00");
    decode("#R_O00001C");
    EXPECT_EQ(window.txtTimerAl.text(), "00:00:01");
    decode("#R_P000019_Q00001C_T000000");
    EXPECT_EQ(window.lbltDrTime.caption(), "00:00:01");
    decode("#R_P000019_Q_T000000");
    EXPECT_EQ(window.lbltDrTime.caption(), "00:00:00");
}

struct DoseCase {
    const char* settings;  // "_K" digits
    const char* dose;
    const char* shown;
    const char* unit;
};

class DoseUnits : public WindowTest, public ::testing::WithParamInterface<DoseCase> {};

// The reply is "#R_C_K<settings>_k80_D<dose>", where C0 selects µSv and C8 selects R. 0x4D2 = 1234
// shows "123" in µSv and "123,4" in mR. 0x4CE = 1230 has a zero tenth, so mR drops the decimal
// too.
TEST_P(DoseUnits, WholeOrWithTenths) {
    openEmpty();
    const DoseCase& c = GetParam();
    decode(std::string("#R_C_K") + c.settings + "_k80_D" + c.dose);
    EXPECT_EQ(window.lblDose.caption(), c.shown);
    EXPECT_EQ(window.lblUnit_0.caption(), c.unit);
    EXPECT_EQ(window.lblUnit_3.caption(), c.unit);
}

INSTANTIATE_TEST_SUITE_P(SvAndR, DoseUnits,
                         ::testing::Values(DoseCase{"C0", "0004D2", "123", "µSv"},
                                           DoseCase{"C8", "0004D2", "123,4", "mR"},
                                           DoseCase{"C0", "0004CE", "123", "µSv"},
                                           DoseCase{"C8", "0004CE", "123", "mR"}));

// With no K field, D is shown under whichever unit option is selected.
TEST_F(DecodeTest, DoseUsesTheUnitOptionAsItStands) {
    openEmpty();
    window.optR.setValue(true);
    decode("#R_D0004D2");
    EXPECT_EQ(window.lblDose.caption(), "123,4");
}

// P 0x19 = 25 gives 2.5, U 0x64 = 100 gives 10, and G 0xF = 15 gives 1.5.
TEST_F(DecodeTest, ScaledReadOuts) {
    openEmpty();
    decode("#R_P000019_D000000_U000064_L0_Q_T");
    EXPECT_EQ(window.lblDoseRate.caption(), "2.5");
    EXPECT_EQ(window.txtDral.text(), "10");
    decode("#R_C_O000000_G0000000F");
    EXPECT_EQ(window.txtGM.text(), "1.5");
}

// 0x81 masked to seven bits is 1 and selects OptState_1. 0x83 gives 3, which leaves the selection
// as it was. V 0x64 = 100 is the battery level.
TEST_F(DecodeTest, StatusUsesTheLowSevenBits) {
    openEmpty();
    decode("#R_I00000000_S81_W000000_V64");
    EXPECT_TRUE(window.OptState_1.value());
    decode("#R_I00000000_S83_W000000_V64");
    EXPECT_TRUE(window.OptState_1.value());  // status 3 cannot be shown: nothing changes
    EXPECT_FALSE(window.OptState_3.value());
    EXPECT_EQ(window.lblBatt.caption(), "100");
}

// u7 lies outside 0 to 3 and selects optChrp4, while u3 selects optChrp3. The memo after M1 loses
// its surrounding spaces.
TEST_F(DecodeTest, ChirpRateOutsideZeroToThreeIsRate4) {
    openEmpty();
    decode("#R_u7_M1");
    EXPECT_TRUE(window.optChrp4.value());
    decode("#R_u3_M1  LAB 4  ");
    EXPECT_TRUE(window.optChrp3.value());
    EXPECT_EQ(window.txtMemo.text(), "LAB 4");
}

// Check3 and chkAlarmAck are set first to show that K C8 rewrites them too, leaving them cleared.
TEST_F(DecodeTest, SettingsK_C8) {
    openEmpty();
    window.Check3.setValue(1);
    window.chkAlarmAck.setValue(1);
    decode("#R_C_KC8");
    EXPECT_EQ(window.chkChirp_on.value(), 1);
    EXPECT_EQ(window.chkButton.value(), 1);
    EXPECT_EQ(window.Check3.value(), 0);
    EXPECT_EQ(window.chkAlarmAck.value(), 0);
    EXPECT_TRUE(window.optR.value());
    EXPECT_FALSE(window.optSv.value());
    EXPECT_EQ(window.Check1.value(), 1);
    EXPECT_EQ(window.Check2.value(), 0);
    // selecting R from the reply relabels like a click
    EXPECT_EQ(window.lblUnitDR_0.caption(), "mR/h");
    EXPECT_EQ(window.optChrp1.caption(), "Chirp / 0.01 mR");
}

// K04 makes Dose Rate the default display and clears the button and chirper boxes. The boxes they
// govern are disabled as well.
TEST_F(DecodeTest, SettingsKDefaultDisplayDoseRateAndChirperOff) {
    openEmpty();
    decode("#R_C_K04");
    EXPECT_EQ(window.Check1.value(), 0);
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_EQ(window.chkButton.value(), 0);
    EXPECT_FALSE(window.chkDisplay.enabled());
    for (core::OptionButton* o : window.optChrp)
        EXPECT_FALSE(o->enabled());
}

// Six boxes are set first; k01 then leaves all seven alarm and button boxes at 0.
TEST_F(DecodeTest, Settingsk01IsSystemWithTheSevenBoxesCleared) {
    openEmpty();
    for (core::CheckBox* c : {&window.chkBatterytest, &window.chkDoseClear, &window.chkSwitch,
                              &window.chkDisplay, &window.chkChirp, &window.chkDoseAlarm}) {
        c->setValue(1);
    }
    decode("#R_C_KC0_k80");  // Stand Alone first: the second alarm is hidden
    EXPECT_FALSE(window.txtAl_1.visible());
    decode("#R_C_k01");
    for (const core::CheckBox* c :
         {&window.chkDoseAlarm, &window.chkBatterytest, &window.chkDoseClear, &window.chkSwitch,
          &window.chkDisplay, &window.chkChirp, &window.chkDoseRateAlarm}) {
        EXPECT_EQ(c->value(), 0) << c->name();
    }
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_FALSE(window.optStandAlone.value());
    EXPECT_TRUE(window.txtAl_1.visible());
    EXPECT_TRUE(window.Label13.visible());
    EXPECT_TRUE(window.lblUnit_2.visible());
    EXPECT_FALSE(window.chkDoseClear.enabled());
    EXPECT_FALSE(window.chkDoseAlarm.enabled());
    EXPECT_TRUE(window.chkDoseRateAlarm.enabled());  // chkButton is checked
}

// k82 selects System with Show Only checked and Set and Show clear.
TEST_F(DecodeTest, Settingsk82EndsWithShowOnly) {
    openEmpty();
    decode("#R_C_k82");
    EXPECT_EQ(window.chkDoseAlarm.value(), 0);
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 1);
}

// Going from System to k00 restores Stand Alone, hides alarm 2 and enables the six boxes.
TEST_F(DecodeTest, StandAloneFromTheReplyEnablesTheSixBoxes) {
    openEmpty();
    decode("#R_C_KC0_k01");
    decode("#R_C_k00");
    EXPECT_TRUE(window.optStandAlone.value());
    EXPECT_FALSE(window.txtAl_1.visible());
    for (const core::CheckBox* c :
         {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch, &window.chkChirp,
          &window.chkDoseAlarm, &window.chkDoseRateAlarm}) {
        EXPECT_TRUE(c->enabled()) << c->name();
    }
}

// F 0x81 has bits 0 and 7 set, showing lblFlag[0] and lblFlag[7]; F00 hides all eight.
TEST_F(DecodeTest, FlagsShowTheirLetters) {
    openEmpty();
    decode("#R_R000001_A1V52.10295_F81_j101099_CS0000000064");
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(window.lblFlag[i]->visible(), i == 0 || i == 7) << i;
    }
    decode("#R_F00");
    for (const core::Label* l : window.lblFlag)
        EXPECT_FALSE(l->visible());
}

// R 0xD431 = 54321. The six j characters split into two groups of three with two spaces. CK 0x4D2
// = 1234 shows as "K1234".
TEST_F(DecodeTest, IdentityBlock) {
    openEmpty();
    decode("#R_R00D431_A1V52.10295_F00_jABCDEF_CK00000004D2");
    EXPECT_EQ(window.txtSerial.text(), "54321");
    EXPECT_EQ(window.lblVersion.caption(), "1V52.10295");
    EXPECT_EQ(state.DosimeterVersion, "1V52.10295");
    EXPECT_EQ(window.txtTestResult.text(), "ABC  DEF");
    EXPECT_EQ(window.txtFieldValue.text(), "K1234");
    EXPECT_EQ(state.CalibrationCoefficientText, "1234");
}

// After a full reply, the snapshot records every control's visibility, enabled state and text,
// caption or value. An unknown X field and badly formed bit fields must leave it equal.
TEST_F(DecodeTest, MissingTagsLeaveEveryControl) {
    openEmpty();
    decode(
        "#R_R00D431_KC8_k01_O018B82_G0000000F_P000019_D0004D2_U000064_L20000C8000064_Q018B82_"
        "T000000_CK00000004D2_A1V52.10295_F81_jABCDEF_S02_I000000FF_W0004D2_V64_u3_M1MEMO");
    std::vector<std::pair<std::string, std::string>> before;
    auto snapshot = [this] {
        std::vector<std::pair<std::string, std::string>> s;
        for (core::Control* c : window.controls()) {
            std::string v = std::to_string(c->visible()) + std::to_string(c->enabled());
            if (auto* t = dynamic_cast<core::TextBox*>(c))
                v += t->text();
            if (auto* l = dynamic_cast<core::Label*>(c))
                v += l->caption();
            if (auto* k = dynamic_cast<core::CheckBox*>(c))
                v += std::to_string(k->value());
            if (auto* o = dynamic_cast<core::OptionButton*>(c))
                v += std::to_string(o->value());
            s.emplace_back(c->name(), v);
        }
        return s;
    };
    before = snapshot();
    decode("#R_X000000");
    EXPECT_EQ(snapshot(), before);
    // bit fields that are not upper-case hex count as missing
    decode("#R_Kc8_kZZ_Fx1");
    EXPECT_EQ(snapshot(), before);
}

// decode's second argument decides the unlock: false keeps the lock, while true enables the
// buttons and clears the busy cursor.
TEST_F(DecodeTest, RestoreArgumentUnlocks) {
    openEmpty();
    window.lockButtons();
    decode("#R_u0_M1", false);
    EXPECT_TRUE(buttonsDisabled());
    decode("#R_u0_M1", true);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
}

// ---- editing rules ---------------------------------------------------------------------------

TEST_F(RulesTest, DefaultDisplayBoxesStayOpposite) {
    // Check1 and Check2 always hold opposite values, and Check3 moves neither.
    openEmpty();
    window.Check2.userClick();
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_EQ(window.Check1.value(), 0);
    window.Check2.userClick();
    EXPECT_EQ(window.Check2.value(), 0);
    EXPECT_EQ(window.Check1.value(), 1);
    window.Check3.userClick();
    EXPECT_EQ(window.Check1.value(), 1);
}

// Checking Show Only clears Set and Show, and unchecking it leaves both clear.
TEST_F(RulesTest, AlarmDisplayAtMostOne) {
    openEmpty();
    window.chkDoseAlarm.userClick();
    window.chkDoseRateAlarm.userClick();
    EXPECT_EQ(window.chkDoseAlarm.value(), 0);
    window.chkDoseRateAlarm.userClick();
    EXPECT_EQ(window.chkDoseAlarm.value(), 0);
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
}

// Unchecking chkButton in Stand Alone disables all eight boxes but keeps their values.
TEST_F(RulesTest, ButtonClearedDisablesAllEightKeepingValues) {
    openEmpty();
    window.optStandAlone.userClick();
    window.chkDoseClear.setValue(1);
    window.chkAlarmAck.setValue(1);
    window.chkButton.userClick();
    for (const core::CheckBox* c : {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
                                    &window.chkChirp, &window.chkDisplay, &window.chkDoseAlarm,
                                    &window.chkDoseRateAlarm, &window.chkAlarmAck}) {
        EXPECT_FALSE(c->enabled()) << c->name();
    }
    EXPECT_EQ(window.chkDoseClear.value(), 1);
    EXPECT_EQ(window.chkAlarmAck.value(), 1);
}

// setValue fires the rules too. In System with the button checked, only Show Only, Display and
// Alarm Ack become enabled.
TEST_F(RulesTest, SystemWithButtonEnablesOnlyShowOnly) {
    openEmpty();
    window.optSystem.userClick();
    window.chkButton.setValue(0);
    window.chkButton.setValue(1);
    EXPECT_TRUE(window.chkDoseRateAlarm.enabled());
    EXPECT_TRUE(window.chkDisplay.enabled());
    EXPECT_TRUE(window.chkAlarmAck.enabled());
    for (const core::CheckBox* c : {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
                                    &window.chkChirp, &window.chkDoseAlarm}) {
        EXPECT_FALSE(c->enabled()) << c->name();
    }
}

struct VersionCase {
    const char* version;
    bool showOnly;
};

class ProgramVersion : public WindowTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ProgramVersion, NinetyOneToNinetyFourHaveNoShowOnly) {
    openEmpty();
    // The caption is set directly and the rules reapplied. Versions ending 91 to 94 hide, clear
    // and disable Show Only; 95, 90 and an empty version keep it.
    window.lblVersion.setCaption(GetParam().version);
    window.chkDoseRateAlarm.setValue(1);
    window.ApplyButtonRules();
    EXPECT_EQ(window.chkDoseRateAlarm.visible(), GetParam().showOnly);
    EXPECT_EQ(window.chkDoseRateAlarm.value(), GetParam().showOnly ? 1 : 0);
    EXPECT_EQ(window.chkDoseRateAlarm.enabled(), GetParam().showOnly);
}

INSTANTIATE_TEST_SUITE_P(Versions, ProgramVersion,
                         ::testing::Values(VersionCase{"1V52.10293", false},
                                           VersionCase{"1V52.10291", false},
                                           VersionCase{"1V52.10294", false},
                                           VersionCase{"1V52.10295", true},
                                           VersionCase{"1V52.10290", true}, VersionCase{"", true}));

// Turning the chirper off disables every rate option but keeps the chosen rate. Turning it on
// enables them all again.
TEST_F(RulesTest, ChirperOffDisablesTheRatesKeepingTheChoice) {
    openEmpty();
    window.optChrp2.userClick();
    window.chkChirp_on.userClick();
    for (const core::OptionButton* o : window.optChrp)
        EXPECT_FALSE(o->enabled());
    EXPECT_TRUE(window.optChrp2.value());
    window.chkChirp_on.userClick();
    for (const core::OptionButton* o : window.optChrp)
        EXPECT_TRUE(o->enabled());
}

// Stand Alone hides alarm 2, its label and unit but keeps the typed "20", and enables the
// stand-alone boxes.
TEST_F(RulesTest, StandAloneHidesTheSecondAlarmKeepingItsText) {
    openEmpty();
    window.optSystem.userClick();
    window.txtAl_1.setText("20");
    window.optStandAlone.userClick();
    EXPECT_FALSE(window.txtAl_1.visible());
    EXPECT_FALSE(window.Label13.visible());
    EXPECT_FALSE(window.lblUnit_2.visible());
    EXPECT_EQ(window.txtAl_1.text(), "20");
    EXPECT_TRUE(window.chkDoseClear.enabled());
}

// With the button cleared first, switching to Stand Alone enables none of the boxes.
TEST_F(RulesTest, StandAloneWithButtonClearedEnablesNothing) {
    openEmpty();
    window.optSystem.userClick();
    window.chkButton.userClick();
    window.optStandAlone.userClick();
    EXPECT_FALSE(window.chkDoseClear.enabled());
    EXPECT_FALSE(window.chkDoseRateAlarm.enabled());
}

// Switching units rewrites the unit and chirp captions but leaves the alarm value at 10. The pulse
// caption never changes.
TEST_F(RulesTest, UnitClickRelabelsWithoutConverting) {
    state.FactoryCode = "TOLMA";
    openEmpty();
    window.txtAl_0.setText("10");
    window.optR.userClick();
    EXPECT_EQ(window.lblUnit_1.caption(), "mR");
    EXPECT_EQ(window.lblUnitDR_1.caption(), "mR/h");
    EXPECT_EQ(window.optChrp4.caption(), "Chirp / 10 mR");
    EXPECT_EQ(window.optChrp0.caption(), "Chirp / Pulse");
    EXPECT_EQ(window.txtAl_0.text(), "10");
    window.optSv.userClick();
    EXPECT_EQ(window.lblUnit_1.caption(), "µSv");
    EXPECT_EQ(window.optChrp4.caption(), "Chirp / 100 µSv");
}

// In "1a2.-5", the 'a' and the '-' are refused with a beep each, giving 2. Key 8 removes the last
// character. filterKey returns 0 for a refused key and passes 127; the colon passes only in the
// listed boxes.
TEST_F(RulesTest, NumberBoxesTakeDigitsPointAndDeletion) {
    openEmpty();
    window.txtDral.typeText("1a2.-5");
    EXPECT_EQ(window.txtDral.text(), "12.5");
    EXPECT_EQ(host.beeps, 2);
    window.txtDral.typeKey(8);
    EXPECT_EQ(window.txtDral.text(), "12.");
    for (core::TextBox* t : {&window.txtAl_0, &window.txtAl_1, &window.txtFieldValue, &window.TxtID,
                             &window.txtSerial, &window.txtWork}) {
        EXPECT_EQ(t->filterKey('x'), 0) << t->name();
        EXPECT_EQ(t->filterKey('7'), '7') << t->name();
        EXPECT_EQ(t->filterKey(127), 127) << t->name();
    }
    for (core::TextBox* t : {&window.txtTimerAl, &window.txtGM, &window.txtMemo}) {
        EXPECT_EQ(t->filterKey(':'), ':') << t->name();
    }
}

// A second alarm equal to the first is rejected: the box is emptied and focus requested. The later
// cases must add no message: an empty box, 10.5 above 10, 0.1 above an empty first box, and a blur
// of the first box.
TEST_F(RulesTest, SecondAlarmMustBeHigher) {
    openEmpty();
    window.txtAl_0.setText("10");
    window.txtAl_1.setText("10");
    window.txtAl_1.blur();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Alarm level must be higher than the previous level");
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(window.txtAl_1.text(), "");
    EXPECT_TRUE(window.txtAl_1.focusRequested());

    window.txtAl_1.blur();  // empty: not checked
    window.txtAl_1.setText("10.5");
    window.txtAl_1.blur();
    window.txtAl_0.setText("");
    window.txtAl_1.setText("0.1");  // an empty first box counts as 0
    window.txtAl_1.blur();
    window.txtAl_0.setText("50");
    window.txtAl_0.blur();  // the first box is never checked
    EXPECT_EQ(host.messages.size(), 1u);
}

// 0:90:90 is 5490 seconds, rewritten as 01:31:30. 165:42:03 is accepted quietly, while anything
// above it is clamped with a warning.
TEST_F(RulesTest, TimerAlarmIsRewrittenWhenLeft) {
    openEmpty();
    window.txtTimerAl.setText("0:90:90");
    window.txtTimerAl.blur();
    EXPECT_EQ(window.txtTimerAl.text(), "01:31:30");
    window.txtTimerAl.setText("165:42:03");
    window.txtTimerAl.blur();
    EXPECT_TRUE(host.messages.empty());
    window.txtTimerAl.setText("166:00:00");
    window.txtTimerAl.blur();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Timer Alarmlevel set to maximum value (165:42:03) ");
    EXPECT_EQ(host.messages[0].title, "Warning");
    EXPECT_EQ(window.txtTimerAl.text(), "165:42:03");
}

TEST_F(RulesTest, JuvUnlocksTheSerialNumberInFactoryMode) {
    state.FactoryCode = "TOLMA";
    openEmpty();
    // Each key goes through the preview handler and must come back unchanged.
    auto type = [this](const std::string& keys) {
        for (char c : keys) {
            int key = static_cast<unsigned char>(c);
            window.onKeyPreview(key);
            EXPECT_EQ(key, static_cast<unsigned char>(c));  // no key is swallowed
        }
    };
    // Lower-case letters do nothing. Upper-case J, U, V in that order unlock the serial number,
    // with other keys in between ignored, and N then O lock it again.
    type("juv");
    EXPECT_FALSE(window.txtSerial.enabled());
    type("JXUV");
    EXPECT_TRUE(window.txtSerial.enabled());
    type("NO");
    EXPECT_FALSE(window.txtSerial.enabled());
    type("JUJUV");  // a further J starts afresh
    EXPECT_TRUE(window.txtSerial.enabled());
    type("NXO");
    EXPECT_FALSE(window.txtSerial.enabled());
}

// Outside the factory JUV unlocks nothing, but NO still locks a box that was enabled by hand.
TEST_F(RulesTest, JuvDoesNothingOutsideTheFactoryButNoLocks) {
    openEmpty();
    for (char c : std::string("JUV")) {
        int key = static_cast<unsigned char>(c);
        window.onKeyPreview(key);
    }
    EXPECT_FALSE(window.txtSerial.enabled());
    window.txtSerial.setEnabled(true);
    for (char c : std::string("NO")) {
        int key = static_cast<unsigned char>(c);
        window.onKeyPreview(key);
    }
    EXPECT_FALSE(window.txtSerial.enabled());
}

TEST_F(RulesTest, LegendTogglesAndHides) {
    openEmpty();
    // Label9 toggles the legend; a double click on it, a click on the window or losing focus hides
    // it.
    window.Label9.click();
    EXPECT_TRUE(window.lstErrors.visible());
    window.Label9.click();
    EXPECT_FALSE(window.lstErrors.visible());
    window.Label9.click();
    window.lstErrors.onDblClick();
    EXPECT_FALSE(window.lstErrors.visible());
    window.Label9.click();
    window.onClick();
    EXPECT_FALSE(window.lstErrors.visible());
    window.Label9.click();
    window.lstErrors.onLostFocus();
    EXPECT_FALSE(window.lstErrors.visible());
}

TEST_F(RulesTest, PresetMenuItemsCallTheHook) {
    openEmpty();
    // Each preset item passes its own number to onPreset, and a click with no hook set does
    // nothing.
    window.Conf1.click();  // without a hook: nothing
    std::vector<int> sets;
    window.onPreset = [&](int set) { sets.push_back(set); };
    window.Conf3.click();
    window.Cont4.click();
    EXPECT_EQ(sets, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace kel2030::testing
