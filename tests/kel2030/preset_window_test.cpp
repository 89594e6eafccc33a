// The preset windows "Default Settings 1".."5" against frmConfig22 on a scripted reader, with
// their files in a fresh folder.
#include "kel2030/preset_window.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"
#include "tests/shell/temp_dir.h"
#include "tests/ui/layout_check.h"
#include "ui/layouts/presets.h"

namespace kel2030::testing {
namespace {

using shell::testing::TempDir;

// Every value a preset holds, to compare two windows control by control.
std::vector<PresetValue> Snapshot(const PresetWindow& w) {
    // For each layout line, finds the control by name and stores its number or text according to
    // its type; a control of any other type gives a default PresetValue.
    std::vector<PresetValue> v;
    for (const PresetLine& line : kPresetLayout) {
        const core::Control* c = w.find(line.control);
        PresetValue value;
        if (const auto* box = dynamic_cast<const core::CheckBox*>(c))
            value.number = box->value();
        if (const auto* option = dynamic_cast<const core::OptionButton*>(c))
            value.number = option->value() ? 1 : 0;
        if (const auto* text = dynamic_cast<const core::TextBox*>(c))
            value.text = text->text();
        v.push_back(value);
    }
    return v;
}

// Ends every line, the last one included, with CR LF, as the preset files do.
std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

// A complete file: System mode, R units, chirper off at rate 2, button with battery test and
// display, default display dose rate, "Show Only", alarms 12.5 and 40.
const std::vector<std::string> kSystemR = {
    " 0 ",  "False", "False",    "True", "False",       "False",         // chirper, rates
    " 1 ",  " 0 ",   " 1 ",      " 0 ",  " 0 ",         " 1 ",   " 0 ",  // button ... alarm ack.
    " 0 ",  " 1 ",   " 0 ",                                              // dose, dose rate, ID
    "True", "False", "False",    "True",  // System, Stand Alone, Sv, R
    " 0 ",  " 1 ",                        // set and show, show only
    "12.5", "40",    "01:30:00", "8",    "Night shift",
};

// Creates each of the five preset windows on first use. They share the fixture's host, state,
// configuration window and temporary folder.
class PresetWindowTest : public WindowTest {
  protected:
    PresetWindow& preset(int n) {
        // at() throws for n outside 1 to 5.
        std::unique_ptr<PresetWindow>& p = presets_.at(static_cast<size_t>(n - 1));
        // A window is created once and then reused. Tests that keep p across later open calls rely
        // on this.
        if (!p)
            p = std::make_unique<PresetWindow>(host, state, window, n, dir.path());
        return *p;
    }
    // Opens preset window n as the menu does (the fake host activates it as it is shown).
    PresetWindow& open(int n) {
        PresetWindow& p = preset(n);
        p.show(true);
        return p;
    }

    TempDir dir;
    std::array<std::unique_ptr<PresetWindow>, 5> presets_;
};

// Without a file, the description says "SETTINGS NOT FOUND" and the controls keep their opening
// values; only Save creates the file.
TEST_F(PresetWindowTest, MissingFileShowsNotFoundOverTheOpeningDefaults) {
    openEmpty();
    PresetWindow& p = open(3);
    EXPECT_EQ(p.name(), "frmDefSet3");
    EXPECT_EQ(p.caption(), "Default Settings 3");
    EXPECT_EQ(p.txtDesc.text(), "SETTINGS NOT FOUND");
    EXPECT_EQ(p.chkChirp_on.value(), 1);
    EXPECT_TRUE(p.optChrp0.value());
    EXPECT_EQ(p.chkButton.value(), 1);
    EXPECT_EQ(p.Check1.value(), 1);
    EXPECT_EQ(p.Check2.value(), 0);
    EXPECT_TRUE(p.optSv.value());
    EXPECT_FALSE(p.optSystem.value());
    EXPECT_FALSE(p.optStandAlone.value());
    EXPECT_FALSE(p.chkDoseClear.enabled());
    EXPECT_FALSE(dir.exists("set3.txt"));  // only "Save" creates it
    EXPECT_TRUE(host.messages.empty());
}

// kSystemR is complete. Loading it also runs the click rules: the chirp rates are disabled with
// the chirper off, the System mode rules apply, and the R units relabel the unit captions.
TEST_F(PresetWindowTest, CompleteFileSetsEveryControlAndRunsTheRules) {
    openEmpty();
    dir.write("set1.txt", Lines(kSystemR));
    PresetWindow& p = open(1);
    EXPECT_EQ(p.chkChirp_on.value(), 0);
    EXPECT_TRUE(p.optChrp2.value());
    EXPECT_FALSE(p.optChrp0.value());
    EXPECT_FALSE(p.optChrp2.enabled());  // chirper off
    EXPECT_EQ(p.chkBatterytest.value(), 1);
    EXPECT_EQ(p.chkDisplay.value(), 1);
    EXPECT_EQ(p.Check1.value(), 0);
    EXPECT_EQ(p.Check2.value(), 1);
    EXPECT_TRUE(p.optSystem.value());
    EXPECT_TRUE(p.txtAl_1.visible());
    EXPECT_FALSE(p.chkBatterytest.enabled());  // System mode
    EXPECT_TRUE(p.chkDisplay.enabled());
    EXPECT_TRUE(p.chkDoseRateAlarm.enabled());
    EXPECT_EQ(p.chkDoseRateAlarm.value(), 1);
    EXPECT_TRUE(p.optR.value());
    EXPECT_EQ(p.lblUnit_1.caption(), "mR");
    EXPECT_EQ(p.lblUnitDR_1.caption(), "mR/h");
    EXPECT_EQ(p.optChrp1.caption(), "Chirp / 0.01 mR");
    EXPECT_EQ(p.txtAl_0.text(), "12.5");
    EXPECT_EQ(p.txtAl_1.text(), "40");
    EXPECT_EQ(p.txtTimerAl.text(), "01:30:00");
    EXPECT_EQ(p.txtDral.text(), "8");
    EXPECT_EQ(p.txtDesc.text(), "Night shift");
}

TEST_F(PresetWindowTest, SaveThenReloadReproducesEveryControl) {
    openEmpty();
    dir.write("set2.txt", Lines(kSystemR));
    PresetWindow& p = open(2);
    // Edits go through user clicks, so the window's rules run as they would for an operator.
    p.Check3.userClick();
    p.chkChirp_on.userClick();
    p.optChrp4.userClick();
    p.optStandAlone.userClick();
    p.chkDoseClear.userClick();
    p.chkDoseAlarm.userClick();
    p.txtAl_0.setText("3");
    p.txtAl_1.setText("");
    // 165:42:03 is the largest timer that stays as typed (see the timer test below); it must
    // survive the save.
    p.txtTimerAl.setText("165:42:03");
    p.txtDral.setText("0.5");
    p.txtDesc.setText(" Stores ");
    // The snapshot is taken before saving; the reopened window must match it control for control.
    const std::vector<PresetValue> saved = Snapshot(p);
    p.Command3.click();
    EXPECT_TRUE(host.messages.empty());
    p.Cancel.click();
    EXPECT_FALSE(p.loaded());

    PresetWindow& again = open(2);
    EXPECT_EQ(Snapshot(again), saved);

    // and the file reads back line by line as the file description says
    const std::string file = dir.read("set2.txt");
    // The file must hold the clicked options and boxes with their new values and the texts exactly
    // as typed, including the blanks around " Stores ".
    EXPECT_EQ(file, Lines({" 1 ",   "False", "False",     "False", "False",   "True",         //
                           " 1 ",   " 1 ",   " 1 ",       " 0 ",   " 0 ",     " 1 ",  " 0 ",  //
                           " 0 ",   " 1 ",   " 1 ",                                           //
                           "False", "True",  "False",     "True",                             //
                           " 1 ",   " 0 ",                                                    //
                           "3",     "",      "165:42:03", "0.5",   " Stores "}));
}

// Cancel throws edits away: reopening reloads set5.txt into the same window object that p refers
// to.
TEST_F(PresetWindowTest, UnsavedEditsAreLostWhenTheWindowIsClosedAndReopened) {
    openEmpty();
    dir.write("set5.txt", Lines(kSystemR));
    PresetWindow& p = open(5);
    p.txtDesc.setText("changed");
    p.optSv.setValue(true);
    p.Cancel.click();
    open(5);
    EXPECT_EQ(p.txtDesc.text(), "Night shift");
    EXPECT_TRUE(p.optR.value());
}

// Indexes 16, 18 and 19 are System, Sv and R, and Stand Alone (17) is already False. With no mode
// and no units set in the file, the window falls back to Stand Alone and Sv and runs Stand Alone's
// click rule.
TEST_F(PresetWindowTest, NoModeOrNoUnitsInTheFileSelectStandAloneAndSv) {
    openEmpty();
    std::vector<std::string> lines = kSystemR;
    lines[16] = "False";  // System
    lines[18] = "False";  // Sv
    lines[19] = "False";  // R
    dir.write("set1.txt", Lines(lines));
    PresetWindow& p = open(1);
    EXPECT_TRUE(p.optStandAlone.value());
    EXPECT_FALSE(p.optSystem.value());
    EXPECT_FALSE(p.txtAl_1.visible());  // Stand Alone's click rule ran
    EXPECT_TRUE(p.optSv.value());
    EXPECT_FALSE(p.optR.value());
    EXPECT_EQ(p.lblUnit_1.caption(), "µSv");
}

TEST_F(PresetWindowTest, TwentyLineFileLoadsTwentyLinesThenShowsNotFound) {
    openEmpty();
    PresetWindow& p = open(4);  // no file yet: the opening defaults
    p.txtAl_0.setText("7");
    p.txtDral.setText("9");
    const std::vector<std::string> twenty(kSystemR.begin(), kSystemR.begin() + 20);
    dir.write("set4.txt", Lines(twenty));
    // Activation reloads the file, so the twenty-line file written meanwhile is read.
    p.activate();  // the window becomes active again: it reloads
    EXPECT_EQ(p.txtDesc.text(), "SETTINGS NOT FOUND");
    EXPECT_EQ(p.chkChirp_on.value(), 0);  // lines 1 to 20 are in
    EXPECT_TRUE(p.optChrp2.value());
    EXPECT_TRUE(p.optSystem.value());
    EXPECT_TRUE(p.optR.value());
    EXPECT_EQ(p.chkDoseAlarm.value(), 0);  // line 21 and on are not
    EXPECT_EQ(p.txtAl_0.text(), "7");
    EXPECT_EQ(p.txtDral.text(), "9");
}

// The bad line at index 7 ends the loading. Lines before it are in, later ones keep their opening
// values, and the description shows not found.
TEST_F(PresetWindowTest, ALineThatCannotBeConvertedEndsTheLoading) {
    openEmpty();
    std::vector<std::string> lines = kSystemR;
    lines[7] = " x ";  // dose clear
    dir.write("set1.txt", Lines(lines));
    PresetWindow& p = open(1);
    EXPECT_EQ(p.txtDesc.text(), "SETTINGS NOT FOUND");
    EXPECT_EQ(p.chkButton.value(), 1);  // line 7 is in
    EXPECT_FALSE(p.optR.value());       // line 20 is not
    EXPECT_EQ(p.txtAl_0.text(), "");
}

// Command1 copies the configuration window's current settings into the preset window. It leaves
// the description, the file and the window's open state alone, and runs the chirp rules
// afterwards.
TEST_F(PresetWindowTest, CopyFromCurrentTakesTheSettingsButNotTheDescription) {
    openAndInsert();  // System mode, K C0: chirper and button on, Sv units, alarms 20 and 10
    window.txtTimerAl.setText("00:10:00");
    window.chkDoseRateAlarm.setValue(1);
    dir.write("set1.txt", Lines(kSystemR));
    PresetWindow& p = open(1);
    p.Command1.click();
    EXPECT_TRUE(p.loaded());
    EXPECT_EQ(p.chkChirp_on.value(), 1);
    EXPECT_TRUE(p.optChrp2.value());  // "_u2"
    EXPECT_TRUE(p.optSystem.value());
    EXPECT_TRUE(p.optSv.value());
    EXPECT_EQ(p.lblUnit_1.caption(), "µSv");
    EXPECT_EQ(p.Check1.value(), 1);
    EXPECT_EQ(p.txtAl_0.text(), window.txtAl_0.text());
    EXPECT_EQ(p.txtAl_1.text(), window.txtAl_1.text());
    EXPECT_EQ(p.txtTimerAl.text(), "00:10:00");
    EXPECT_EQ(p.txtDral.text(), window.txtDral.text());
    EXPECT_EQ(p.chkDoseRateAlarm.value(), 1);
    EXPECT_TRUE(p.optChrp2.enabled());  // the chirp rules ran
    EXPECT_EQ(p.txtDesc.text(), "Night shift");
    EXPECT_EQ(dir.read("set1.txt"), Lines(kSystemR));  // the file is not touched
}

// Command2 copies the preset into frmConfig22 so that frmConfig22's own click rules run, then
// unloads the preset window.
TEST_F(PresetWindowTest, SetCopiesIntoTheConfigurationWindowWithItsRulesAndCloses) {
    openEmpty();  // frmConfig22 opening state: Sv, no mode, chirper on
    dir.write("set3.txt", Lines(kSystemR));
    PresetWindow& p = open(3);
    p.Command2.click();
    EXPECT_FALSE(p.loaded());
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_TRUE(window.txtAl_1.visible());  // System's click rule in frmConfig22
    EXPECT_FALSE(window.chkDoseClear.enabled());
    EXPECT_EQ(window.chkChirp_on.value(), 0);
    EXPECT_FALSE(window.optChrp2.enabled());  // chirper off: ApplyChirpRules ran by its click
    EXPECT_TRUE(window.optChrp2.value());
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_EQ(window.Check1.value(), 0);
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.lblUnit_1.caption(), "mR");
    EXPECT_EQ(window.txtAl_0.text(), "12.5");
    EXPECT_EQ(window.txtAl_1.text(), "40");
    EXPECT_EQ(window.txtTimerAl.text(), "01:30:00");
    EXPECT_EQ(window.txtDral.text(), "8");
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 1);
}

// Cancel unloads the window; frmConfig22 keeps its opening Sv units and no mode.
TEST_F(PresetWindowTest, CloseCopiesNothing) {
    openEmpty();
    dir.write("set3.txt", Lines(kSystemR));
    PresetWindow& p = open(3);
    p.Cancel.click();
    EXPECT_FALSE(p.loaded());
    EXPECT_FALSE(window.optSystem.value());
    EXPECT_TRUE(window.optSv.value());
}

// On blur the text becomes hh:mm:ss and overflowing fields carry: "90" is 90 s, shown as 00:01:30,
// and 0:90:90 is 90 min plus 90 s, shown as 01:31:30. Anything above 165:42:03 becomes 00:00:00
// with no message.
TEST_F(PresetWindowTest, TimerAboveTheMaximumBecomesZeroSilently) {
    openEmpty();
    PresetWindow& p = open(1);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"170:00:00", "00:00:00"},
                 {"166:00:00", "00:00:00"},
                 {"165:42:03", "165:42:03"},
                 {"90", "00:01:30"},
                 {"0:90:90", "01:31:30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        p.txtTimerAl.setText(c.typed);
        p.txtTimerAl.blur();
        EXPECT_EQ(p.txtTimerAl.text(), c.shown);
    }
    EXPECT_TRUE(host.messages.empty());
}

// The unit options follow state.FactoryCode as it is when the window opens, so the test closes the
// window and reopens it after setting the code.
TEST_F(PresetWindowTest, UnitsCanBeChangedOnlyInFactoryMode) {
    openEmpty();
    PresetWindow& p = open(1);
    EXPECT_FALSE(p.optSv.enabled());
    EXPECT_FALSE(p.optR.enabled());
    p.Cancel.click();
    state.FactoryCode = "TOLMA";
    open(1);
    EXPECT_TRUE(p.optSv.enabled());
    EXPECT_TRUE(p.optR.enabled());
}

// Only the alarm boxes and the dose-rate box drop non-digits, with one beep each ('a' and 'x', 2
// in all), while the timer box keeps "1:2". The second alarm must be higher than the first: 12
// against 12 shows the error, empties the box and asks for focus, and 13 passes with no second
// message.
TEST_F(PresetWindowTest, NumberFilterOnTheAlarmBoxesOnlyAndTheAlarmOrderCheck) {
    openEmpty();
    PresetWindow& p = open(1);
    p.optSystem.userClick();
    p.txtAl_0.typeText("1a2");
    p.txtDral.typeText("x5");
    p.txtTimerAl.typeText("1:2");
    EXPECT_EQ(p.txtAl_0.text(), "12");
    EXPECT_EQ(p.txtDral.text(), "5");
    EXPECT_EQ(p.txtTimerAl.text(), "1:2");
    EXPECT_EQ(host.beeps, 2);

    p.txtAl_1.typeText("12");
    p.txtAl_1.blur();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Alarm level must be higher than the previous level");
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(p.txtAl_1.text(), "");
    EXPECT_TRUE(p.txtAl_1.focusRequested());
    p.txtAl_1.typeText("13");
    p.txtAl_1.blur();
    EXPECT_EQ(host.messages.size(), 1u);
}

// The Show Only box depends on frmConfig22's lblVersion as it is when the preset window opens.
// With 1V52.10293 the box is hidden and reads 0 even though the file holds 1; with 1V52.10295 it
// shows the file's 1.
TEST_F(PresetWindowTest, ShowOnlyFollowsTheVersionOfTheDosimeterInTheConfigurationWindow) {
    openEmpty();
    dir.write("set1.txt", Lines(kSystemR));
    window.lblVersion.setCaption("1V52.10293");
    PresetWindow& p = open(1);
    EXPECT_FALSE(p.chkDoseRateAlarm.visible());
    EXPECT_EQ(p.chkDoseRateAlarm.value(), 0);
    p.Cancel.click();
    window.lblVersion.setCaption("1V52.10295");
    open(1);
    EXPECT_TRUE(p.chkDoseRateAlarm.visible());
    EXPECT_EQ(p.chkDoseRateAlarm.value(), 1);
}

// Stand Alone comes first so that the battery test is enabled to begin with. Turning the button
// off then disables all eight function boxes while keeping their values.
TEST_F(PresetWindowTest, ButtonOffDisablesTheFunctionsButKeepsTheirValues) {
    openEmpty();
    dir.write("set1.txt", Lines(kSystemR));
    PresetWindow& p = open(1);
    p.optStandAlone.userClick();
    EXPECT_TRUE(p.chkBatterytest.enabled());
    p.chkButton.userClick();
    for (const core::CheckBox* c :
         {&p.chkDoseClear, &p.chkBatterytest, &p.chkSwitch, &p.chkChirp, &p.chkDisplay,
          &p.chkDoseAlarm, &p.chkDoseRateAlarm, &p.chkAlarmAck}) {
        EXPECT_FALSE(c->enabled()) << c->name();
    }
    EXPECT_EQ(p.chkBatterytest.value(), 1);
    EXPECT_EQ(p.chkDisplay.value(), 1);
}

// A folder in place of set1.txt makes the save fail. The result is one error box, one beep, and
// the window stays open.
TEST_F(PresetWindowTest, AFailedSaveIsReported) {
    openEmpty();
    std::filesystem::create_directory(dir.file("set1.txt"));
    PresetWindow& p = open(1);
    p.Command3.click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    // rfind from position 0 returns 0 only when the text starts with the given sentence.
    EXPECT_EQ(host.messages[0].text.rfind("Preset File set1.txt could not be saved.\r", 0), 0u);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_TRUE(p.loaded());
}

// PresetWindows holds the five windows and Conf3 shows preset 3 modally. The onModal hook acts
// inside the window; there it clicks SET, so the preset is copied into frmConfig22.
TEST_F(PresetWindowTest, QuickMenuShowsThePresetModallyAndThenRunsTheThreeRules) {
    openEmpty();
    PresetWindows presets(host, state, window, dir.path());
    dir.write("set3.txt", Lines(kSystemR));
    std::vector<std::string> seen;
    host.onModal["frmDefSet3"] = [&](core::Window& w) {
        auto& p = dynamic_cast<PresetWindow&>(w);
        seen.push_back(p.caption() + " / " + p.txtDesc.text());
        p.Command2.click();  // SET
    };
    window.Conf3.click();
    EXPECT_EQ(seen, std::vector<std::string>{"Default Settings 3 / Night shift"});
    EXPECT_FALSE(presets.window(3).loaded());
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.txtAl_0.text(), "12.5");

    // "&Close" copies nothing, but the rules still bring the window's states into line
    window.optChrp2.setEnabled(true);  // out of line: the chirper is off
    window.lblUnit_0.setCaption("?");
    host.onModal["frmDefSet1"] = [](core::Window& w) {
        dynamic_cast<PresetWindow&>(w).Cancel.click();
    };
    window.Conf1.click();
    EXPECT_FALSE(presets.window(1).loaded());
    EXPECT_FALSE(window.optChrp2.enabled());
    EXPECT_EQ(window.lblUnit_0.caption(), "mR");
    EXPECT_EQ(host.shownWindows.back(), "frmDefSet1");
}

TEST_F(PresetWindowTest, LayoutPlacesEveryControlOnce) {
    // Each preset window is checked against the shared kFrmDefSet layout table.
    ui::testing::ExpectEveryControlPlacedOnce(preset(1), ui::layouts::kFrmDefSet);
}

}  // namespace
}  // namespace kel2030::testing
