// frmDefConfig, "Quick Configuration Defaults", on the fake host with "TKV3_80.STG" in a fresh
// folder: what the window shows of each record and the bytes "&Save Changes" leaves.
#include "kel20/def_config_window.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "tests/shell/temp_dir.h"
#include "tests/ui/layout_check.h"
#include "ui/layouts/def_config.h"

namespace {

using kel20::DefConfigWindow;
using shell::testing::TempDir;

// Two bytes of a little-endian 16-bit number at `at`, read from the file description alone.
int Int16At(const std::string& file, size_t at) {
    // The low byte plus 256 times the high byte; for example, bytes FF FF give 65535.
    const unsigned u = static_cast<unsigned char>(file.at(at)) +
                       256u * static_cast<unsigned char>(file.at(at + 1));
    // Values from 32768 up are moved into the negative half, so 65535 reads as -1.
    return u >= 32768 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
}

// Each test gets a fresh folder, fake host and shared state. window is declared last because
// members are initialised in declaration order and it is built from the three before it.
class DefConfigTest : public ::testing::Test {
  protected:
    void open(int type) {
        state.QuickType = static_cast<int16_t>(type);
        window.show(false);
    }
    // The raw bytes of the settings file, NULs included.
    std::string file() const { return dir.read("TKV3_80.STG"); }

    // Sv units, dose display, chirper on at rate 1, button with dose clear, custom dose alarm
    // "15" µSv, dose-rate alarm 1 mSv/h.
    void enterSample() {
        window.optDispD.userClick();
        window.optSv.userClick();
        window.optChrpOn.userClick();
        window.optChrp1.userClick();
        window.chkButton.userClick();
        window.chkDoseClear.userClick();
        window.Option8.userClick();
        window.txtDoseAlarm.setText("15");
        window.listDA.setListIndex(0);
        window.Option12.userClick();
    }
    // The level reads back as "15 ": the record keeps three characters, so the typed "15" returns
    // padded with a blank.
    void expectSample() {
        EXPECT_TRUE(window.optDispD.value());
        EXPECT_TRUE(window.optSv.value());
        EXPECT_TRUE(window.optChrpOn.value());
        EXPECT_TRUE(window.optChrp1.value());
        EXPECT_EQ(window.chkButton.value(), 1);
        EXPECT_EQ(window.chkDoseClear.value(), 1);
        EXPECT_EQ(window.chkSwitch.value(), 0);
        EXPECT_TRUE(window.Option8.value());
        EXPECT_EQ(window.txtDoseAlarm.text(), "15 ");
        EXPECT_TRUE(window.txtDoseAlarm.visible());
        ASSERT_EQ(window.listDA.listIndex(), 0);
        EXPECT_EQ(window.listDA.items().at(0), "µSv");
        EXPECT_TRUE(window.Option12.value());
        EXPECT_EQ(window.Option12.caption(), "1 mSv/h");
    }
    // An all-zero record shows as dose-rate display, R units and chirper off at rate 0, with
    // nothing checked, no alarm option chosen and the custom box hidden.
    void expectEmptyRecord() {
        EXPECT_TRUE(window.optDispDR.value());
        EXPECT_TRUE(window.optR.value());
        EXPECT_TRUE(window.optChrpOff.value());
        EXPECT_TRUE(window.optChrp0.value());
        for (const core::CheckBox* c :
             {&window.chkButton, &window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
              &window.chkChirp, &window.chkDisplay, &window.chkDoseAlarm,
              &window.chkDoseRateAlarm}) {
            EXPECT_EQ(c->value(), 0) << c->name();
        }
        for (const core::OptionButton* o : window.doseOptions)
            EXPECT_FALSE(o->value()) << o->name();
        for (const core::OptionButton* o : window.rateOptions)
            EXPECT_FALSE(o->value()) << o->name();
        EXPECT_FALSE(window.txtDoseAlarm.visible());
    }

    TempDir dir;
    core::FakeHost host;
    core::SharedState state;
    DefConfigWindow window{host, state, dir.path()};
};

TEST_F(DefConfigTest, FirstOpeningCreatesTheFileAndShowsTypeOneEmpty) {
    open(0);
    EXPECT_EQ(window.caption(), "Quick Configuration Defaults");
    ASSERT_TRUE(dir.exists("TKV3_80.STG"));
    EXPECT_EQ(file(), "");
    EXPECT_EQ(state.QuickType, 1);
    EXPECT_TRUE(window.optNumber_0.value());
    expectEmptyRecord();
    EXPECT_EQ(window.Option2.caption(), "1 mR");  // R units
    EXPECT_TRUE(host.messages.empty());
}

// Even the empty record is saved with the letters of its shown options, "RR", followed by 34 zero
// bytes. The sample then fills 36 bytes with D and S first, option 8 at offset 22 and the
// blank-padded "15 " at offset 24.
TEST_F(DefConfigTest, SavingTypeOneGives36Bytes) {
    open(0);
    window.cmdSave.click();
    EXPECT_EQ(file(), std::string("RR") + std::string(34, '\0'));  // the empty record as shown
    enterSample();
    window.cmdSave.click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(window.loaded());
    EXPECT_EQ(file(), std::string("DS\1\0\1\0"
                                  "\1\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                  "\x08\0"
                                  "15 "
                                  "\0\0"
                                  "\x0C\0"
                                  "\0\0\0"
                                  "\0\0",
                                  36));
}

// Saving record 3 into an empty file puts 72 zero bytes, two empty records, before it, so the
// record starts at 2 × 36 = 72.
TEST_F(DefConfigTest, SavingTypeThreeIntoAnEmptyFileGives108Bytes) {
    dir.write("TKV3_80.STG", "");
    open(3);
    EXPECT_TRUE(window.optNumber_2.value());
    enterSample();
    window.cmdSave.click();
    const std::string f = file();
    ASSERT_EQ(f.size(), 108u);
    EXPECT_EQ(f.substr(0, 72), std::string(72, '\0'));
    EXPECT_EQ(f.substr(72, 2), "DS");
    // 72 + 24 is the dose-level text inside the third record.
    EXPECT_EQ(f.substr(72 + 24, 3), "15 ");
    // records 1 and 2 show as empty records
    window.optNumber_0.userClick();
    expectEmptyRecord();
    window.optNumber_1.userClick();
    expectEmptyRecord();
}

// Choosing "No Alarm" hides and empties the custom box. The next save stores option 1 at offset 22
// and zeros in the level text and unit bytes at offsets 24 to 28.
TEST_F(DefConfigTest, NoAlarmLeavesOffsets24To28Zero) {
    open(1);
    enterSample();
    window.cmdSave.click();
    window.Option1.userClick();  // "No Alarm"
    EXPECT_FALSE(window.txtDoseAlarm.visible());
    EXPECT_EQ(window.txtDoseAlarm.text(), "");
    window.cmdSave.click();
    const std::string f = file();
    ASSERT_EQ(f.size(), 36u);
    EXPECT_EQ(Int16At(f, 22), 1);
    EXPECT_EQ(f.substr(24, 5), std::string(5, '\0'));
}

TEST_F(DefConfigTest, CustomLevelInSvReadsBackUnchangedByOpeningOptNumberAndCancel) {
    open(2);
    enterSample();
    window.cmdSave.click();
    // Closing unloads the window. Reopening type 2 must show the saved sample, read back from the
    // file.
    window.cmdClose.click();
    EXPECT_FALSE(window.loaded());

    open(2);  // opening
    expectSample();
    window.optNumber_0.userClick();  // an empty record in R units, then back
    expectEmptyRecord();
    EXPECT_EQ(state.QuickType, 1);
    window.optNumber_1.userClick();
    EXPECT_EQ(state.QuickType, 2);
    expectSample();
    window.txtDoseAlarm.setText("99");  // edits dropped by "C&ancel"
    window.listDA.setListIndex(1);
    window.chkSwitch.userClick();
    // Cancel drops the edits and shows the record as last saved.
    window.cmdCancel.click();
    expectSample();
    // 72 bytes means only the save of record 2 before the close ever reached the file.
    EXPECT_EQ(file().size(), 72u);  // nothing saved by switching or cancelling
}

// A custom dose-rate level in R units for type 4 is saved in the fourth record (108 + offset):
// option 16 at offset 29, "25 " at offset 31 and unit entry 1 at offset 34. Reopening restores R
// units and the R/h entry.
TEST_F(DefConfigTest, ACustomLevelInRUnitsKeepsItsUnitEntry) {
    open(4);
    window.optR.userClick();
    window.Option16.userClick();
    EXPECT_TRUE(window.txtDoseRateAlarm.visible());
    EXPECT_TRUE(window.listDRA.visible());
    window.txtDoseRateAlarm.setText("25");
    window.listDRA.setListIndex(1);  // R/h
    window.cmdSave.click();
    const std::string f = file();
    ASSERT_EQ(f.size(), 144u);
    EXPECT_EQ(Int16At(f, 108 + 29), 16);
    EXPECT_EQ(f.substr(108 + 31, 3), "25 ");
    EXPECT_EQ(Int16At(f, 108 + 34), 1);
    window.cmdClose.click();
    open(4);
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.txtDoseRateAlarm.text(), "25 ");
    EXPECT_EQ(window.listDRA.listIndex(), 1);
    EXPECT_EQ(window.listDRA.items().at(1), "R/h");
}

// Switching units converts the typed custom value: 150 µSv becomes 15 in mR and returns to 150 in
// Sv. The option and chirp captions change with the units.
TEST_F(DefConfigTest, SwitchingUnitsConvertsTheCustomBoxes) {
    open(1);
    window.optSv.userClick();
    window.Option8.userClick();
    window.txtDoseAlarm.setText("150");
    window.listDA.setListIndex(0);
    window.optR.userClick();
    EXPECT_EQ(window.txtDoseAlarm.text(), "15");
    EXPECT_EQ(window.listDA.items().at(0), "mR");
    EXPECT_EQ(window.listDA.listIndex(), 0);
    EXPECT_EQ(window.Option4.caption(), "100 mR");
    EXPECT_EQ(window.optChrp4.caption(), "Chirp / 10 mR");
    window.optSv.userClick();
    EXPECT_EQ(window.txtDoseAlarm.text(), "150");
    EXPECT_EQ(window.Option4.caption(), "1 mSv");
}

// Before chkButton is checked, its dependent boxes are disabled. Checking it enables them without
// checking any. The two alarm boxes exclude each other, and unchecking the button clears and
// disables the functions again.
TEST_F(DefConfigTest, ButtonRuleEnablesWithoutCheckingAndClearsWhenOff) {
    open(1);
    for (const core::CheckBox* c : {&window.chkDoseClear, &window.chkDoseRateAlarm})
        EXPECT_FALSE(c->enabled());
    window.chkButton.userClick();
    for (const core::CheckBox* c :
         {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch, &window.chkChirp,
          &window.chkDisplay, &window.chkDoseAlarm, &window.chkDoseRateAlarm}) {
        EXPECT_TRUE(c->enabled()) << c->name();
        EXPECT_EQ(c->value(), 0) << c->name();
    }
    window.chkDoseRateAlarm.userClick();
    window.chkDisplay.userClick();
    window.chkDoseAlarm.userClick();  // the two alarm boxes exclude each other
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
    window.chkButton.userClick();
    EXPECT_EQ(window.chkDisplay.value(), 0);
    EXPECT_EQ(window.chkDoseAlarm.value(), 0);
    EXPECT_FALSE(window.chkDisplay.enabled());
}

// Both cmdClose and unload call onClosed once each. Closing leaves QuickType at the type that was
// shown.
TEST_F(DefConfigTest, ClosingUnloadsAndHandsBack) {
    int closed = 0;
    window.onClosed = [&] { ++closed; };
    open(2);
    window.cmdClose.click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(state.QuickType, 2);
    open(3);
    window.unload();  // the close box
    EXPECT_EQ(closed, 2);
}

// A folder put in the file's place makes reading fail: the window reports it and shows an empty
// record. Saving then fails with its own message, leaves the folder in place and keeps the window
// loaded.
TEST_F(DefConfigTest, AFileThatCannotBeReadOrWrittenIsReportedAndTheWindowStaysUsable) {
    std::filesystem::create_directory(dir.file("TKV3_80.STG"));
    open(1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(
        host.messages[0].text.rfind("Quick Configuration File TKV3_80.STG could not be read.", 0),
        0u);
    expectEmptyRecord();
    window.cmdSave.click();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(
        host.messages[1].text.rfind("Quick Configuration File TKV3_80.STG could not be saved.", 0),
        0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("TKV3_80.STG")));
    EXPECT_TRUE(window.loaded());
}

// Bytes that match no control select nothing and raise no message: chirp rate 9 selects no option,
// dose clear 5 reads as unchecked, unit entry 7 gives list index -1, NUL level bytes show as "",
// and 3 in the dose-rate field selects no dose-rate option.
TEST_F(DefConfigTest, OddValuesInTheFileSelectNothingRatherThanFail) {
    std::string record(36, '\0');
    record[0] = 'D';
    record[1] = 'S';
    record[4] = 9;   // chirp rate 9: no option
    record[6] = 1;   // button
    record[8] = 5;   // dose clear 5: no check-box value
    record[22] = 8;  // custom dose alarm ...
    record[27] = 7;  // ... with unit entry 7
    record[29] = 3;  // a dose-rate option number of the dose group
    dir.write("TKV3_80.STG", record);
    open(1);
    for (const core::OptionButton* o : window.optChrp)
        EXPECT_FALSE(o->value()) << o->name();
    EXPECT_EQ(window.chkDoseClear.value(), 0);
    EXPECT_TRUE(window.Option8.value());
    EXPECT_EQ(window.txtDoseAlarm.text(), "");  // NUL bytes show as nothing
    EXPECT_EQ(window.listDA.listIndex(), -1);
    for (const core::OptionButton* o : window.rateOptions)
        EXPECT_FALSE(o->value()) << o->name();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DefConfigTest, LayoutPlacesEveryControlOnce) {
    ui::testing::ExpectEveryControlPlacedOnce(window, ui::layouts::kFrmDefConfig);
}

}  // namespace
