// frmConfig20: the opening state, the decoding of its three replies with their order effects,
// and the insertion and removal poll with its states and the hand-over to the other family.
#include <gtest/gtest.h>

#include "kel2030/config22_window.h"
#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

using OpeningTest = WindowTest;
using DecodeTest = WindowTest;
using InsertionTest = WindowTest;

// ---- opening ---------------------------------------------------------------------------------

TEST_F(OpeningTest, ControlsAsTheWindowOpens) {
    // Only the load runs here, with no tick, so these are the controls before the first poll.
    window.load();
    EXPECT_EQ(window.caption(), "KEL-20 Configuration");
    // The four-character limits are why converted values too long for a box show as 999.
    EXPECT_EQ(window.txtSerial.maxLength(), 4);
    EXPECT_EQ(window.txtDoseAlarm.maxLength(), 4);
    EXPECT_EQ(window.txtDoseRateAlarm.maxLength(), 4);
    for (const core::TextBox* t : {&window.txtSerial, &window.txtFieldValue, &window.txtTestResult})
        EXPECT_FALSE(t->enabled()) << t->name();
    for (const core::Label* l : window.statusLabels)
        EXPECT_FALSE(l->visible()) << l->name();
    // The legend, both custom boxes with their unit lists, and Text1 all start hidden.
    for (const core::Control* c : {static_cast<core::Control*>(&window.lstErrors),
                                   static_cast<core::Control*>(&window.txtDoseAlarm),
                                   static_cast<core::Control*>(&window.listDA),
                                   static_cast<core::Control*>(&window.txtDoseRateAlarm),
                                   static_cast<core::Control*>(&window.listDRA),
                                   static_cast<core::Control*>(&window.Text1)}) {
        EXPECT_FALSE(c->visible()) << c->name();
    }
    EXPECT_FALSE(window.Text1.enabled());
    // No alarm option is selected in either family until a reply selects one.
    for (const core::OptionButton* o : window.doseOptions)
        EXPECT_FALSE(o->value()) << o->name();
    for (const core::OptionButton* o : window.rateOptions)
        EXPECT_FALSE(o->value()) << o->name();
    EXPECT_TRUE(window.optSv.value());
    EXPECT_TRUE(window.optChrp0.value());
    EXPECT_EQ(window.chkChirp_on.value(), 1);
    EXPECT_EQ(window.Check1.value(), 1);
    EXPECT_EQ(window.Check2.value(), 0);
    EXPECT_EQ(window.chkButton.value(), 1);
    // the push button is on, so the load's button rules select its functions
    for (const core::CheckBox* c : {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
                                    &window.chkChirp, &window.chkDisplay, &window.chkDoseAlarm}) {
        EXPECT_EQ(c->value(), 1) << c->name();
        EXPECT_TRUE(c->enabled()) << c->name();
    }
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
    EXPECT_EQ(window.lblUnit.caption(), "µSv");
    EXPECT_EQ(window.listDA.items(), (std::vector<std::string>{"µSv", "mSv"}));
    EXPECT_EQ(window.listDRA.items(), (std::vector<std::string>{"µSv/h", "mSv/h"}));
    EXPECT_EQ(window.lstErrors.items(),
              (std::vector<std::string>{"1 = Calibration error", "2 = NVRAM error",
                                        "3 = Detector error", "4 = RAM error"}));
    EXPECT_EQ(window.cmdDefine.caption(), "D&efine...");
    EXPECT_TRUE(window.Timer2.running());
    EXPECT_FALSE(window.Timer3.running());
    // outside the factory
    EXPECT_FALSE(window.cmdCalibrate.visible());
    EXPECT_FALSE(window.cmdCertificate.visible());
    // Only the factory code frees the unit system, as the factory test shows.
    EXPECT_FALSE(window.optSv.enabled());
    EXPECT_FALSE(window.optR.enabled());
}

TEST_F(OpeningTest, LockedUntilTheFirstTickThenEmptyReader) {
    // With DSR low the reader is empty. The load locks the buttons and shows the busy cursor until
    // the first one-second tick.
    port.dsrLine = false;
    window.load();
    EXPECT_TRUE(buttonsAre(false));
    EXPECT_TRUE(host.busyCursor);
    host.advance(1.0);
    // The tick unlocks the buttons, enables Define and writes the time into the caption after
    // three spaces. Activating the window rewrites it with one space.
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_TRUE(window.cmdDefine.enabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_EQ(window.caption().rfind("KEL-20 Configuration   12.12.2026 09:30:0", 0), 0u);
    window.activate();
    EXPECT_EQ(window.caption().rfind("KEL-20 Configuration 12.12.2026 09:30:0", 0), 0u);
}

TEST_F(OpeningTest, FactoryModeShowsCalibrationAndFreesSerialAndUnits) {
    // The factory code shows Calibrate and frees the serial and units. Certificate also needs the
    // command-line tail, which is read on the next load, so the window is unloaded and loaded
    // again.
    state.FactoryCode = "TOLMA";
    window.load();
    EXPECT_TRUE(window.cmdCalibrate.visible());
    EXPECT_FALSE(window.cmdCertificate.visible());
    EXPECT_TRUE(window.txtSerial.enabled());
    EXPECT_TRUE(window.optSv.enabled());
    EXPECT_TRUE(window.optR.enabled());
    window.unload();
    state.CmdLineTail = "Y";
    window.load();
    EXPECT_TRUE(window.cmdCertificate.visible());
}

TEST_F(OpeningTest, QuickTypesFileIsCreatedEmptyAndNeverChanged) {
    // The load creates a missing quick-types file empty. A file that already exists, here 40
    // bytes, is left byte for byte.
    window.load();
    ASSERT_TRUE(dir.exists(kQuickTypesFileName));
    EXPECT_EQ(dir.read(kQuickTypesFileName), "");
    window.unload();

    const std::string bytes(40, 'x');
    dir.write(kQuickTypesFileName, bytes);
    window.load();
    EXPECT_EQ(dir.read(kQuickTypesFileName), bytes);
}

TEST_F(OpeningTest, CloseClearsTheStatusBoxesAndClosesThePort) {
    // Cancel unloads the window, clears both status boxes on the main window and closes the port.
    openEmpty();
    picStatusbar1.print("#R_A");
    picStatusbar2.print("#R_A...");
    window.Cancel.click();
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(picStatusbar1.text(), "");
    EXPECT_EQ(picStatusbar2.text(), "");
    EXPECT_FALSE(link.portOpen());
}

// ---- decoding --------------------------------------------------------------------------------

TEST_F(DecodeTest, IdentificationBlock) {
    // The identification block gives the version after the dot, the test result as two numbers two
    // spaces apart, and the coefficient from the CS field, shown with an S in front.
    window.load();
    decode("R_A1V1.060994_F00_j101099_CS0000000BB8");
    EXPECT_EQ(window.lblVersion.caption(), "060994");
    EXPECT_EQ(state.DosimeterVersion, "1V1.060994");
    EXPECT_EQ(window.txtTestResult.text(), "101  099");
    EXPECT_EQ(window.txtFieldValue.text(), "S3000");
    EXPECT_EQ(state.CalibrationCoefficientText, "3000");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(buttonsAre(false));  // the identification leaves the buttons alone
}

TEST_F(DecodeTest, StatusDigitsShowTheirLabels) {
    // Each reply's status digits replace the earlier labels, so the 00 case hides everything the
    // previous cases showed. One digit pair can show several labels, as 07 does.
    struct Case {
        const char* f;
        std::array<bool, 5> shown;  // lblEr1..lblEr4, lblLOBAT
    };
    const Case cases[] = {
        {"80", {false, false, false, false, true}},  {"07", {true, true, true, false, false}},
        {"10", {false, false, false, true, false}},  {"01", {true, false, false, false, false}},
        {"00", {false, false, false, false, false}},
    };
    window.load();
    for (const Case& c : cases) {
        decode(std::string("R_A1V1.070596_F") + c.f + "_j101099_CS0000000BB8");
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(window.statusLabels[i]->visible(), c.shown[i]) << c.f << " label " << i;
    }
}

TEST_F(DecodeTest, IdentificationWithoutCoefficientOrTestResultIsACommunicationError) {
    // A missing field is a communication error titled ERROR. The fields before it are still
    // decoded: the version and the first error label.
    window.load();
    decode("R_A1V1.070596_F01_j101099");
    EXPECT_EQ(window.lblVersion.caption(), "070596");
    EXPECT_TRUE(window.lblEr1.visible());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !!"});
    EXPECT_EQ(host.messages[0].title, "ERROR");
    host.messages.clear();
    // Without the test-result field, the coefficient still reaches the field box before the error
    // is shown.
    decode("R_A1V1.070596_F00_CS0000000BB8");
    EXPECT_EQ(window.txtFieldValue.text(), "S3000");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !!"});
}

TEST_F(DecodeTest, LowBatteryIsToldOnceThenTheReadGoesOn) {
    // The low-battery status in the configuration reply is told once with a beep, as a critical
    // message. The read then goes on: the fields fill, the buttons unlock and CmdString returns to
    // "?".
    window.load();
    decode("R_R001234_F80_K835_P01020103_D0000123_U1_CS0000000BB8");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Low battery. Dosimeter configuration can not be written into EEPROM.");
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(window.txtSerial.text(), "1234");
    EXPECT_EQ(window.txtFieldValue.text(), "S3000");
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_FALSE(window.lblLOBAT.visible());  // the label follows the identification only
}

TEST_F(DecodeTest, Settings5E3WithTheButtonAlreadyChecked) {
    // chkButton is already checked, so setting it from the reply triggers no click rule. Each
    // function keeps the value from the settings digits, unlike in the next test.
    window.load();
    ASSERT_EQ(window.chkButton.value(), 1);
    decode("R_R001234_F00_K5E3_P01020013_D0001234_U2_CS0000000BB8");
    const std::pair<const core::CheckBox*, int> expected[] = {
        {&window.chkDoseAlarm, 0}, {&window.chkBatterytest, 1},   {&window.chkDoseClear, 0},
        {&window.chkSwitch, 1},    {&window.chkDisplay, 1},       {&window.chkChirp, 1},
        {&window.chkButton, 1},    {&window.chkDoseRateAlarm, 0}, {&window.chkChirp_on, 0},
        {&window.Check1, 0},       {&window.Check2, 1},
    };
    for (const auto& [box, value] : expected)
        EXPECT_EQ(box->value(), value) << box->name();
    EXPECT_TRUE(window.optSv.value());
    EXPECT_EQ(window.lblDose.caption(), "1234");
    EXPECT_EQ(window.lblUnit.caption(), "µSv");
    EXPECT_TRUE(window.Option3.value());   // dose code 0013
    EXPECT_TRUE(window.Option11.value());  // dose-rate code 0102
    EXPECT_TRUE(window.optChrp2.value());
}

TEST_F(DecodeTest, ButtonTurnedOnByTheReplyChecksEveryFunction) {
    window.load();
    // The button is turned off first, so the reply turning it back on runs its click rule.
    window.chkButton.userClick();
    ASSERT_EQ(window.chkButton.value(), 0);
    // K 002: only the push button; its click rule then checks the six functions it offers
    decode("R_R001234_F00_K021_P01000100_D0000000_U0_CS0000000BB8");
    for (const core::CheckBox* c : {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
                                    &window.chkChirp, &window.chkDisplay, &window.chkDoseAlarm}) {
        EXPECT_EQ(c->value(), 1) << c->name();
    }
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
}

TEST_F(DecodeTest, ProgramVersionYearDecidesShowOnly) {
    // The version comes from the identification, and the settings reply then sets Show Only.
    // Versions 93 and 94 hide and disable it, while 90 and 95 show it checked. Each case loads
    // fresh and unloads.
    struct Case {
        const char* version;
        bool shown;
    };
    const Case cases[] = {
        {"1V1.070593", false}, {"1V1.070590", true}, {"1V1.070595", true}, {"1V1.060994", false}};
    for (const Case& c : cases) {
        window.load();
        decode(std::string("R_A") + c.version + "_F00_j101099_CS0000000BB8");
        // K3 8: "Show Only" set in the reply
        decode("R_R001234_F00_K0B8_P01000100_D0000000_U0_CS0000000BB8");
        EXPECT_EQ(window.chkDoseRateAlarm.visible(), c.shown) << c.version;
        EXPECT_EQ(window.chkDoseRateAlarm.enabled(), c.shown) << c.version;
        EXPECT_EQ(window.chkDoseRateAlarm.value(), c.shown ? 1 : 0) << c.version;
        window.unload();
    }
}

TEST_F(DecodeTest, AlarmCodesSelectTheirOptions) {
    struct Case {
        const char* k;  // settings digits: K3 odd is Sv units
        const char* p;  // dose-rate code, dose code
        const core::OptionButton* dose;
        const core::OptionButton* rate;
        const char* doseBox;
        int doseEntry;
    };
    // A code without a fixed option selects the custom Option8 and fills its box. 0253 becomes 2.5
    // mSv, or 0.25 R when the K3 digit is even. 0502 becomes 500 µSv, or 50 mR. A doseEntry of -1
    // skips the list check.
    const Case cases[] = {
        {"023", "01011002", &window.Option4, &window.Option10, "", -1},
        {"023", "01060000", &window.Option1, &window.Option15, "", -1},
        {"023", "01000253", &window.Option8, &window.Option9, "2.5", 1},
        {"022", "01000253", &window.Option8, &window.Option9, "0.25", 1},
        {"023", "01000502", &window.Option8, &window.Option9, "500", 0},
        {"022", "01000502", &window.Option8, &window.Option9, "50", 0},
    };
    for (const Case& c : cases) {
        window.load();
        decode(std::string("R_R001234_F00_K") + c.k + "_P" + c.p + "_D0000000_U0_CS0000000BB8");
        EXPECT_TRUE(c.dose->value()) << c.p;
        EXPECT_TRUE(c.rate->value()) << c.p;
        EXPECT_EQ(window.txtDoseAlarm.visible(), c.dose == &window.Option8) << c.p;
        EXPECT_EQ(window.txtDoseAlarm.text(), c.doseBox) << c.p;
        if (c.doseEntry >= 0) {
            EXPECT_EQ(window.listDA.listIndex(), c.doseEntry) << c.p;
            EXPECT_TRUE(window.listDA.visible());
        }
        window.unload();
    }
}

TEST_F(DecodeTest, UnmatchedRateCodeKeepsThePreviousOption) {
    // 0013 is a dose code and matches no dose-rate option, so the rate option set by the first
    // reply stays.
    window.load();
    decode("R_R001234_F00_K023_P01030100_D0000000_U0_CS0000000BB8");
    ASSERT_TRUE(window.Option12.value());
    decode("R_R001234_F00_K023_P00130100_D0000000_U0_CS0000000BB8");
    EXPECT_TRUE(window.Option12.value());
}

TEST_F(DecodeTest, CustomRateLevelInItsBox) {
    window.load();
    // Rate code 1501 has no fixed option, so the custom rate option shows 150 on the smaller unit
    // entry.
    decode("R_R001234_F00_K023_P15010100_D0000000_U0_CS0000000BB8");
    EXPECT_TRUE(window.Option16.value());
    EXPECT_TRUE(window.txtDoseRateAlarm.visible());
    EXPECT_EQ(window.txtDoseRateAlarm.text(), "150");
    EXPECT_EQ(window.listDRA.listIndex(), 0);
    // a fixed level afterwards hides and empties the box
    decode("R_R001234_F00_K023_P01020100_D0000000_U0_CS0000000BB8");
    EXPECT_TRUE(window.Option11.value());
    EXPECT_FALSE(window.txtDoseRateAlarm.visible());
    EXPECT_EQ(window.txtDoseRateAlarm.text(), "");
}

TEST_F(DecodeTest, DoseFields) {
    // With the K3 digit odd, the dose shows as it is in µSv. With it even, the dose shows in mR
    // with one decimal, so 1234 becomes 123.4. The last two cases fix how fields holding a letter
    // are shown.
    struct Case {
        const char* k;
        const char* d;
        const char* shown;
        const char* unit;
    };
    const Case cases[] = {
        {"023", "0001234", "1234", "µSv"},
        {"022", "0001234", "123.4", "mR"},
        {"023", "00A9123", "123", "µSv"},
        {"023", "12A3456", "12012", "µSv"},
    };
    window.load();
    for (const Case& c : cases) {
        decode(std::string("R_R001234_F00_K") + c.k + "_P01000100_D" + c.d + "_U0_CS0000000BB8");
        EXPECT_EQ(window.lblDose.caption(), c.shown) << c.d;
        EXPECT_EQ(window.lblUnit.caption(), c.unit) << c.d;
    }
}

TEST_F(DecodeTest, ReplyWithoutAlarmsLeavesTheOptions) {
    // A reply without the P field leaves the alarm options from the earlier reply. Its serial and
    // U digit are still applied: U3 selects optChrp3.
    window.load();
    decode("R_R001234_F00_K023_P01050104_D0000000_U0_CS0000000BB8");
    decode("R_R004321_F00_K023_D0000000_U3_CS0000000BB8");
    EXPECT_TRUE(window.Option5.value());
    EXPECT_TRUE(window.Option14.value());
    EXPECT_EQ(window.txtSerial.text(), "4321");
    EXPECT_TRUE(window.optChrp3.value());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DecodeTest, ReplyWithoutChirpRateStopsAfterTheVersionRule) {
    openEmpty();
    // The 93 version hides Show Only. The buttons are locked so the test can show that the broken
    // reply does not unlock them.
    decode("R_A1V1.070593_F00_j101099_CS0000000BB8");
    window.lockButtons();
    // This reply has no U field and has text after the checksum. The decoding applies everything
    // up to the chirp rate, then reports the error.
    decode("R_R004321_F00_K8B1_P01050104_D0000077_CS0000000BB8COMMUNICATION ERROR !!");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !!"});
    EXPECT_EQ(window.txtSerial.text(), "4321");
    EXPECT_EQ(window.chkDoseAlarm.value(), 1);
    EXPECT_FALSE(window.chkDoseRateAlarm.visible());
    EXPECT_TRUE(window.Option5.value());      // the alarms come before the chirp rate
    EXPECT_EQ(window.lblDose.caption(), "");  // the dose after it is not shown
    EXPECT_TRUE(buttonsAre(false));
}

TEST_F(DecodeTest, DoseReplyIsShownUnconvertedAndUnlocks) {
    // The configuration reply sets mR units first. A later dose-only reply is shown as received,
    // 50 rather than 5.0, and still unlocks and resets CmdString.
    window.load();
    decode("R_R001234_F00_K022_P01000100_D0001234_U0_CS0000000BB8");
    ASSERT_EQ(window.lblDose.caption(), "123.4");
    window.lockButtons();
    decode("R_D0000050");
    EXPECT_EQ(window.lblDose.caption(), "50");
    EXPECT_EQ(window.lblUnit.caption(), "mR");
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_EQ(state.CmdString, "?");
}

TEST_F(DecodeTest, OtherRepliesAreIgnored) {
    window.load();
    // Neither of these replies may touch the window or raise a message.
    decode("R_I000000FF_S01");
    decode("W_P01000100");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(window.lblVersion.caption(), "");
}

// ---- insertion, read and removal -------------------------------------------------------------

TEST_F(InsertionTest, IdentifiesAndReads) {
    // FamilyFlag 0 marks the KEL-20 family.
    openAndInsert();
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(state.FamilyFlag, 0);
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_FALSE(host.busyCursor);
    EXPECT_FALSE(window.cmdDefine.enabled());  // until the reader is empty again
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(window.lblVersion.caption(), "070596");
    EXPECT_EQ(window.txtSerial.text(), "1234");
    EXPECT_TRUE(window.Option4.value());
    EXPECT_TRUE(window.Option11.value());
    EXPECT_TRUE(window.optChrp1.value());
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_FALSE(window.Timer3.running());

    host.advance(5.0);  // nothing more is sent while the dosimeter stays
}

TEST_F(InsertionTest, OpenedWithADosimeterInTheReader) {
    // The insertion exchanges are queued before the load with DSR high, so the first tick detects
    // and reads the dosimeter.
    expectInsertion();
    port.dsrLine = true;
    window.load();
    EXPECT_TRUE(buttonsAre(false));
    host.advance(1.0);
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_TRUE(state.DosimeterPresent);
}

TEST_F(InsertionTest, ReadWithoutVersionLeavesOutTheChirpRate) {
    openEmpty();
    // A dosimeter counted as present with no version shown makes ReadKEL send the read without the
    // U field.
    state.DosimeterPresent = true;  // read before, the version never shown
    port.dsrLine = true;
    expectRead("R_R_K_P_D_C", "R_R001234_F00_K835_P01020103_D0000123_U1_CS0000000BB8");
    window.ReadKEL.click();
    EXPECT_TRUE(buttonsAre(true));
}

TEST_F(InsertionTest, ReadUnchecksTheQuickTypes) {
    openAndInsert();
    // Checking a quick type sets QuickType to 2. The next read must clear both the check and the
    // state and show "none".
    window.chkQuick_1.userClick();
    ASSERT_EQ(state.QuickType, 2);
    expectRead("R_R_K_P_D_U_C", Replies{}.config);
    window.ReadKEL.click();
    EXPECT_EQ(window.chkQuick_1.value(), 0);
    EXPECT_EQ(state.QuickType, 0);
    EXPECT_EQ(window.Text1.text(), "none");
}

TEST_F(InsertionTest, FailedIdentificationReadIsRetriedNextTick) {
    openEmpty();
    expectDetection();
    // Four failed attempts at the identification command give up without a message and without
    // marking the dosimeter present. The next tick starts the whole insertion again.
    for (int i = 0; i < 4; ++i)
        port.expect(framed("R_A_F_j_C")).reply("%DOSIMETER NOT RESPONDING\r");
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_FALSE(window.cmdDefine.enabled());
    EXPECT_TRUE(host.messages.empty());

    expectInsertion();
    host.advance(1.0);
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(window.txtSerial.text(), "1234");
}

TEST_F(InsertionTest, FailedReadLocksTheWindowUntilTheDosimeterIsOut) {
    openEmpty();
    expectDetection();
    // The identification succeeds but the read fails all four attempts. That gives one error and a
    // locked window, with no retry while DSR stays high.
    expectRead("R_A_F_j_C", Replies{}.identity);
    for (int i = 0; i < 4; ++i)
        port.expect(framed("R_R_K_P_D_U_C")).reply("%DATA ERROR\r");
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !!"});
    EXPECT_TRUE(buttonsAre(false));
    EXPECT_TRUE(host.busyCursor);
    EXPECT_TRUE(state.DosimeterPresent);
    host.advance(5.0);  // no retry while the dosimeter stays
    EXPECT_TRUE(buttonsAre(false));

    // The legend is opened and status text printed so the removal's cleanup of both can be
    // checked.
    window.Label9.click();
    picStatusbar2.print("%DATA ERROR");
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_TRUE(window.cmdDefine.enabled());
    EXPECT_FALSE(window.lstErrors.visible());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_EQ(picStatusbar2.text(), "");
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_EQ(window.txtSerial.text(), "");
    EXPECT_EQ(window.lblVersion.caption(), "070596");  // the last dosimeter's values stay
}

TEST_F(InsertionTest, ReadDoesNothingWithTheReaderEmpty) {
    openEmpty();
    window.ReadKEL.click();
    EXPECT_TRUE(buttonsAre(true));
}

TEST_F(InsertionTest, Kel2030HandsOverToItsWindow) {
    openEmpty();
    // A version answer of the other family hands over. The fallback runs only after this window is
    // unloaded, with FamilyFlag set to 1, the port closed and no timer left running.
    port.expect("&\r").reply("!\r");
    expectCommand("R_A", "R_A1V52.10295");
    expectAck();
    int opened = 0;
    registry.setFallback([&](device::Family f) {
        ++opened;
        EXPECT_EQ(f, device::Family::Kel2030);
        EXPECT_FALSE(window.loaded());
    });
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(state.FamilyFlag, 1);
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(host.runningTimers(), 0);
}

// Both windows registered as the program does: each gives way to the other's family, and the
// window that takes over opens the port again and reads the dosimeter.
TEST_F(InsertionTest, WindowsGiveWayBothWays) {
    kel2030::Driver driver22;
    kel2030::Config22Window window22(host, session, driver22, registry, picStatusbar1,
                                     picStatusbar2);
    // Each family registers its driver and a factory returning its window, so the registry can
    // open whichever window the detected family needs.
    registry.add(device::Family::Kel20, &driver, [this]() -> core::Window& { return window; });
    registry.add(device::Family::Kel2030, &driver22, [&]() -> core::Window& { return window22; });

    // a KEL-20 in the KEL-20/30 window
    port.dsrLine = false;
    window22.load();
    host.advance(1.0);
    expectDetection();
    expectInsertion();  // the KEL-20 window detects it again on its first tick
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_FALSE(window22.loaded());
    EXPECT_TRUE(window.loaded());
    EXPECT_TRUE(link.portOpen());
    // One more tick lets the KEL-20 window read the dosimeter after reopening the port.
    host.advance(1.0);
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(window.txtSerial.text(), "1234");

    // taken out, a KEL-20/30 put in
    port.dsrLine = false;
    host.advance(1.0);
    // Two detection sets are queued: one for the KEL-20 window's poll, which hands over, and one
    // for the KEL-20/30 window's own detection on its tick, before its five reads.
    port.expect("&\r").reply("!\r");
    expectCommand("R_A", "R_A1V52.10295");
    expectAck();
    port.expect("&\r").reply("!\r");
    expectCommand("R_A", "R_A1V52.10295");
    expectAck();
    expectRead("R_R_A_F_j_C", "R_R00D431_A1V52.10295_F81_jABCDEF_CK00000004D2");
    expectRead("R_C_K_k_O_G_F", "R_CK00000004D2_KC0_k81_O018B82_G0000000F_F00");
    expectRead("R_P_D_U_L_Q_T", "R_P000019_D0004D2_U000064_L20000C8000064_Q018B82_T00001C");
    expectRead("R_I_S_W_V", "R_I000000FF_S01_W0004D2_V64");
    expectRead("R_u_M1", "R_u2_M1HELLO");
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_FALSE(window.loaded());
    EXPECT_TRUE(window22.loaded());
    host.advance(1.0);
    EXPECT_EQ(window22.txtSerial.text(), "54321");
    // window22 is local to this test, so it is unloaded here, before its scope ends.
    window22.unload();
}

}  // namespace
}  // namespace kel20::testing
