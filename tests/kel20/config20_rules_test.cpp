// frmConfig20's editing rules: units with the conversion of the custom boxes, the push button and
// its functions, the exclusions, the alarm option family, the legend, the number keys and the
// quick configuration types.
#include <gtest/gtest.h>

#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

class RulesTest : public WindowTest {
  protected:
    void SetUp() override { window.load(); }
    void customDose(const std::string& text, int entry) {
        window.Option8.userClick();
        window.txtDoseAlarm.setText(text);
        window.listDA.setListIndex(entry);
    }
};

// Each case picks the unit system the text is entered in, fills the custom dose box, then clicks
// the other system. The checks cover the text and the unit entry that the switch produced.
TEST_F(RulesTest, UnitSwitchConvertsTheCustomBoxes) {
    struct Case {
        bool fromR;
        const char* text;
        int entry;
        const char* shown;
        int shownEntry;
    };
    // Per the case comments, the switch drops fractions and moves to the other list entry when the
    // value changes magnitude, as 5 mSv becoming 500 on the mR entry. A result too long for the
    // four-character box shows as 999, and nothing converts below 1.
    const Case cases[] = {
        {false, "150", 0, "15", 0},  // 150 µSv = 15 mR
        {true, "15", 0, "150", 0},   // and back
        {true, "150", 0, "1", 1},    // 150 mR = 1.5 mSv, the fraction dropped
        {true, "500", 1, "999", 1},  // 500 R is beyond the box
        {false, "5", 1, "500", 0},   // 5 mSv = 500 mR
        {false, "5", 0, "1", 0},     // 5 µSv: the smallest mR level
    };
    // The first click only sets the starting system; the switch under test is the second click,
    // after the box is filled.
    for (const Case& c : cases) {
        if (c.fromR)
            window.optR.userClick();
        else
            window.optSv.userClick();
        customDose(c.text, c.entry);
        if (c.fromR)
            window.optSv.userClick();
        else
            window.optR.userClick();
        EXPECT_EQ(window.txtDoseAlarm.text(), c.shown) << c.text;
        EXPECT_EQ(window.listDA.listIndex(), c.shownEntry) << c.text;
    }
}

// After the switch to R, every fixed-level caption, chirp caption and unit list uses R units. The
// final clicks check that switching back restores the Sv wording.
TEST_F(RulesTest, UnitSwitchRelabels) {
    window.optR.userClick();
    EXPECT_EQ(window.lblUnit.caption(), "mR");
    EXPECT_EQ(window.Option2.caption(), "1 mR");
    EXPECT_EQ(window.Option7.caption(), "100 R");
    EXPECT_EQ(window.Option10.caption(), "1 mR/h");
    EXPECT_EQ(window.Option15.caption(), "100 R/h");
    EXPECT_EQ(window.optChrp1.caption(), "Chirp / 0.01 mR");
    EXPECT_EQ(window.optChrp4.caption(), "Chirp / 10 mR");
    EXPECT_EQ(window.listDA.items(), (std::vector<std::string>{"mR", "R"}));
    EXPECT_EQ(window.listDRA.items(), (std::vector<std::string>{"mR/h", "R/h"}));
    // Options without a level (no alarm, custom, chirp per pulse) must keep a caption without
    // units through the switch.
    for (const core::OptionButton* o :
         {&window.Option1, &window.Option8, &window.Option9, &window.Option16, &window.optChrp0}) {
        EXPECT_TRUE(o->caption() == "No Alarm" || o->caption() == "Custom" ||
                    o->caption() == "Chirp / Pulse")
            << o->name();
    }
    window.optSv.userClick();
    EXPECT_EQ(window.Option4.caption(), "1 mSv");
    EXPECT_EQ(window.Option13.caption(), "10 mSv/h");
    EXPECT_EQ(window.optChrp2.caption(), "Chirp / 1 µSv");
}

// Each ShowUnits call treats the boxes as holding the other system's value and converts them into
// the selected Sv system. So 25 on the larger entry becomes 250. A second call turns that 250 into
// a value too long for the box, shown as 999. Then 150 on the smaller entry becomes 1.5 on the
// larger entry, shown as 1.
TEST_F(RulesTest, ShowUnitsConvertsOnEveryCall) {
    customDose("25", 1);
    window.ShowUnits();
    EXPECT_EQ(window.txtDoseAlarm.text(), "250");
    window.ShowUnits();
    EXPECT_EQ(window.txtDoseAlarm.text(), "999");
    customDose("150", 0);
    window.ShowUnits();
    EXPECT_EQ(window.txtDoseAlarm.text(), "1");
    EXPECT_EQ(window.listDA.listIndex(), 1);
}

// The hidden boxes of the no-alarm options are converted as well. An empty box becomes a number:
// after the switch to R both read 1, and once emptied, the switch back to Sv writes 0.
TEST_F(RulesTest, EmptyHiddenBoxesGetANumber) {
    window.Option1.userClick();
    window.optR.userClick();
    EXPECT_FALSE(window.txtDoseAlarm.visible());
    EXPECT_EQ(window.txtDoseAlarm.text(), "1");
    EXPECT_EQ(window.txtDoseRateAlarm.text(), "1");
    window.txtDoseAlarm.setText("");
    window.optSv.userClick();
    EXPECT_EQ(window.txtDoseAlarm.text(), "0");
}

TEST_F(RulesTest, ButtonSwitchesItsFunctions) {
    // Checking the rate alarm clears the dose alarm through their exclusion, so the assertion
    // below starts from both alarms unchecked.
    window.chkDoseRateAlarm.userClick();
    ASSERT_EQ(window.chkDoseAlarm.value(), 0);
    // The button was on after the load, so this click turns it off, which must clear and disable
    // all seven function boxes.
    window.chkButton.userClick();
    for (core::CheckBox* c :
         {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch, &window.chkChirp,
          &window.chkDisplay, &window.chkDoseAlarm, &window.chkDoseRateAlarm}) {
        EXPECT_EQ(c->value(), 0) << c->name();
        EXPECT_FALSE(c->enabled()) << c->name();
    }
    // Turning the button back on checks and enables six functions. The dose-rate alarm box is only
    // re-enabled and keeps its value 0.
    window.chkButton.userClick();
    for (core::CheckBox* c : {&window.chkDoseClear, &window.chkBatterytest, &window.chkSwitch,
                              &window.chkChirp, &window.chkDisplay, &window.chkDoseAlarm}) {
        EXPECT_EQ(c->value(), 1) << c->name();
        EXPECT_TRUE(c->enabled()) << c->name();
    }
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
    EXPECT_TRUE(window.chkDoseRateAlarm.enabled());
}

// ApplyButtonRules reads the version caption: 060994 hides and disables the dose-rate alarm box,
// and 060995 shows and enables it.
TEST_F(RulesTest, VersionYearHidesShowOnly) {
    window.lblVersion.setCaption("060994");
    window.ApplyButtonRules();
    EXPECT_FALSE(window.chkDoseRateAlarm.visible());
    EXPECT_FALSE(window.chkDoseRateAlarm.enabled());
    window.lblVersion.setCaption("060995");
    window.ApplyButtonRules();
    EXPECT_TRUE(window.chkDoseRateAlarm.visible());
    EXPECT_TRUE(window.chkDoseRateAlarm.enabled());
    // Turning the button off afterwards leaves the box visible but disabled, so the button rule
    // applies on top of the version rule.
    window.chkButton.userClick();
    EXPECT_TRUE(window.chkDoseRateAlarm.visible());
    EXPECT_FALSE(window.chkDoseRateAlarm.enabled());
}

TEST_F(RulesTest, Exclusions) {
    // Check1 and Check2 keep one of the pair checked: clicking Check2 moves the check to it, and
    // clicking either box again moves the check across.
    window.Check2.userClick();
    EXPECT_EQ(window.Check1.value(), 0);
    window.Check2.userClick();
    EXPECT_EQ(window.Check1.value(), 1);
    window.Check1.userClick();  // clicking the checked box moves the check
    EXPECT_EQ(window.Check2.value(), 1);

    // The two alarm boxes exclude each other only when one is checked. Unchecking the dose alarm
    // leaves the dose-rate alarm as it was.
    ASSERT_EQ(window.chkDoseAlarm.value(), 1);
    window.chkDoseRateAlarm.userClick();
    EXPECT_EQ(window.chkDoseAlarm.value(), 0);
    window.chkDoseAlarm.userClick();
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
    window.chkDoseAlarm.userClick();  // unchecking one changes nothing
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 0);
}

TEST_F(RulesTest, AlarmOptionsShowAndHideTheirCustomBox) {
    // Both alarm families follow one rule: the last option is the custom one, and its box and unit
    // list show only while it is selected.
    for (const auto& [options, box, list] :
         {std::tuple{&window.doseOptions, &window.txtDoseAlarm, &window.listDA},
          std::tuple{&window.rateOptions, &window.txtDoseRateAlarm, &window.listDRA}}) {
        core::OptionButton* custom = options->back();
        custom->userClick();
        EXPECT_TRUE(box->visible());
        EXPECT_TRUE(list->visible());
        box->setText("12");
        // Losing the focus while still selected must not hide the box.
        custom->blur();  // tabbing away, the option still selected
        EXPECT_TRUE(box->visible());
        // Every option except the last is a fixed level: selecting it hides both controls and
        // clears the box. The box is refilled before each click so the clearing is seen every
        // time.
        for (size_t i = 0; i + 1 < options->size(); ++i) {
            custom->userClick();
            box->setText("12");
            (*options)[i]->userClick();
            EXPECT_FALSE(box->visible()) << (*options)[i]->name();
            EXPECT_FALSE(list->visible()) << (*options)[i]->name();
            EXPECT_EQ(box->text(), "") << (*options)[i]->name();
        }
        // the custom option losing the focus unselected hides the box, its text stays
        custom->userClick();
        box->setText("7");
        // Unselecting without a click leaves the hiding to the blur, which keeps the text, unlike
        // a click on a fixed option.
        custom->setValue(false);
        custom->blur();
        EXPECT_FALSE(box->visible());
        EXPECT_EQ(box->text(), "7");
    }
}

TEST_F(RulesTest, NumberKeysInSerialAndCoefficient) {
    // The serial and coefficient boxes take digits only: the letter is dropped with one beep.
    for (core::TextBox* box : {&window.txtSerial, &window.txtFieldValue}) {
        box->setText("");
        host.beeps = 0;
        box->typeText("1a2");
        EXPECT_EQ(box->text(), "12") << box->name();
        EXPECT_EQ(host.beeps, 1) << box->name();
        box->typeText(".");
        // Backspace (8) and delete (127) come back from the key handler unchanged, so editing keys
        // still work in these boxes.
        EXPECT_EQ(box->typeKey(8), 8);
        EXPECT_EQ(box->typeKey(127), 127);
    }
    // the custom boxes take anything; writing checks them
    window.Option8.userClick();
    EXPECT_EQ(window.txtDoseAlarm.text(), "0");  // the load's ShowUnits filled the hidden box
    window.txtDoseAlarm.setText("");
    window.txtDoseAlarm.typeText("1x");
    EXPECT_EQ(window.txtDoseAlarm.text(), "1x");
}

TEST_F(RulesTest, LegendTogglesAndHides) {
    // Label9 toggles the legend list.
    window.Label9.click();
    EXPECT_TRUE(window.lstErrors.visible());
    window.Label9.click();
    EXPECT_FALSE(window.lstErrors.visible());
    // Each listed event hides the reopened legend: a click, a double click or a lost focus on the
    // list, or a click on the window.
    for (const auto& hide : std::vector<std::function<void()>>{
             [&] { window.lstErrors.onClick(); }, [&] { window.lstErrors.onDblClick(); },
             [&] { window.lstErrors.onLostFocus(); }, [&] { window.onClick(); }}) {
        window.Label9.click();
        hide();
        EXPECT_FALSE(window.lstErrors.visible());
    }
}

}  // namespace
}  // namespace kel20::testing
