// The quick configuration types in the KEL-20 window: chkQuick with Text1, ApplyQuickType with
// its order and unconverted custom texts, the window load applying the current type from
// "TKV3_80.STG", and D&efine... giving the window's place to the defaults window and back.
#include <string>

#include <gtest/gtest.h>

#include "kel20/def_config_window.h"
#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

// One 36-byte record written from the file's layout alone: letters, 16-bit little-endian
// numbers, three-character texts (NULs when unused).
class Record {
  public:
    Record& letter(size_t at, char c) {
        bytes_[at] = c;
        return *this;
    }
    Record& number(size_t at, int n) {
        const auto u = static_cast<unsigned>(n) & 0xFFFFu;
        bytes_[at] = static_cast<char>(u & 0xFF);
        bytes_[at + 1] = static_cast<char>(u >> 8);
        return *this;
    }
    Record& text(size_t at, const std::string& t) {
        for (size_t i = 0; i < 3; ++i)
            bytes_[at + i] = i < t.size() ? t[i] : ' ';
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_ = std::string(36, '\0');
};

// Dose display, R units, chirper on at rate 3, the push button with dose clear and display only,
// custom dose alarm "25 " R, dose-rate alarm 10 mR/h.
Record RUnitsType() {
    Record r;
    r.letter(0, 'D').letter(1, 'R').number(2, 1).number(4, 3);
    r.number(6, 1).number(8, 1).number(16, 1);  // button, dose clear, display
    r.number(22, 8).text(24, "25").number(27, 1);
    r.number(29, 11);
    return r;
}

class QuickTest : public WindowTest {
  protected:
    void writeTypes(const std::string& file) { dir.write(kQuickTypesFileName, file); }
};

TEST_F(QuickTest, AtMostOneTypeAndText1) {
    writeTypes(std::string(36 * 2, '\0') + RUnitsType().bytes());
    window.load();
    window.chkQuick_0.userClick();
    EXPECT_EQ(window.Text1.text(), "1");
    EXPECT_EQ(state.QuickType, 1);
    window.chkQuick_2.userClick();
    EXPECT_EQ(window.chkQuick_0.value(), 0);
    EXPECT_EQ(window.chkQuick_2.value(), 1);
    EXPECT_EQ(window.Text1.text(), "3");
    EXPECT_EQ(state.QuickType, 3);
    EXPECT_TRUE(window.optR.value());  // type 3 applied
    window.chkQuick_2.userClick();
    EXPECT_EQ(window.Text1.text(), "none");
    EXPECT_EQ(state.QuickType, 0);
    EXPECT_TRUE(window.optR.value());  // the controls are not reset
}

TEST_F(QuickTest, TypeIsCopiedIntoTheControlsInItsUnits) {
    writeTypes(RUnitsType().bytes());
    window.load();
    window.chkQuick_0.userClick();
    EXPECT_EQ(window.Check1.value(), 1);
    EXPECT_EQ(window.Check2.value(), 0);
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.Option2.caption(), "1 mR");
    EXPECT_EQ(window.lblUnit.caption(), "mR");
    EXPECT_EQ(window.chkChirp_on.value(), 1);
    EXPECT_TRUE(window.optChrp3.value());
    const std::pair<const core::CheckBox*, int> boxes[] = {
        {&window.chkButton, 1},    {&window.chkDoseClear, 1},     {&window.chkBatterytest, 0},
        {&window.chkSwitch, 0},    {&window.chkChirp, 0},         {&window.chkDisplay, 1},
        {&window.chkDoseAlarm, 0}, {&window.chkDoseRateAlarm, 0},
    };
    for (const auto& [box, value] : boxes)
        EXPECT_EQ(box->value(), value) << box->name();
    EXPECT_TRUE(window.Option8.value());
    EXPECT_TRUE(window.txtDoseAlarm.visible());
    EXPECT_EQ(window.txtDoseAlarm.text(), "25 ");  // as stored, unconverted
    EXPECT_EQ(window.listDA.items()[static_cast<size_t>(window.listDA.listIndex())], "R");
    EXPECT_TRUE(window.Option11.value());
    EXPECT_FALSE(window.txtDoseRateAlarm.visible());
}

// A record's unit entry that no two-line list holds selects no line, as in the defaults window,
// instead of a line the list does not have.
TEST_F(QuickTest, UnitEntryOutsideTheListSelectsNothing) {
    for (const int unit : {-1, 2, 7}) {
        Record r = RUnitsType();
        r.number(27, unit).number(29, 16).text(31, "5").number(34, unit);
        writeTypes(r.bytes());
        window.load();
        window.chkQuick_0.userClick();
        EXPECT_EQ(window.txtDoseAlarm.text(), "25 ") << unit;
        EXPECT_EQ(window.listDA.listIndex(), -1) << unit;
        EXPECT_EQ(window.txtDoseRateAlarm.text(), "5  ") << unit;
        EXPECT_EQ(window.listDRA.listIndex(), -1) << unit;
        window.unload();
    }
}

TEST_F(QuickTest, EmptyRecordIsDoseRateRUnitsAndNothingElse) {
    window.load();
    window.chkQuick_3.userClick();
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.chkChirp_on.value(), 0);
    EXPECT_TRUE(window.optChrp0.value());
    EXPECT_EQ(window.chkButton.value(), 0);
    EXPECT_FALSE(window.chkDisplay.enabled());
    EXPECT_EQ(dir.read(kQuickTypesFileName), "");  // read, never written
}

TEST_F(QuickTest, LoadAppliesTheCurrentTypeThenTheButtonRulesAndUnits) {
    writeTypes(RUnitsType().bytes());
    state.QuickType = 1;
    window.load();
    EXPECT_EQ(window.chkQuick_0.value(), 1);
    EXPECT_EQ(window.Text1.text(), "1");
    EXPECT_TRUE(window.optR.value());
    // the button rules check every function of the enabled push button
    EXPECT_EQ(window.chkBatterytest.value(), 1);
    EXPECT_EQ(window.chkDoseAlarm.value(), 1);
    // and the unit captions shown, the type's custom box left as saved: 25 R
    EXPECT_EQ(window.txtDoseAlarm.text(), "25 ");
    EXPECT_EQ(window.listDA.listIndex(), 1);
}

TEST_F(QuickTest, DefineGivesWayToTheDefaultsWindowAndComesBackWithTheType) {
    DefConfigWindow defaults(host, state, dir.path());
    window.onDefine = [&] { defaults.show(false); };
    defaults.onClosed = [&] { window.show(false); };
    openEmpty();
    ASSERT_EQ(state.QuickType, 0);
    window.cmdDefine.click();
    EXPECT_FALSE(window.loaded());
    EXPECT_TRUE(defaults.loaded());
    EXPECT_EQ(state.QuickType, 1);  // opened on type 1
    // type 1 saved with Sv units and a custom dose alarm of 15 µSv
    defaults.optSv.userClick();
    defaults.Option8.userClick();
    defaults.txtDoseAlarm.setText("15");
    defaults.listDA.setListIndex(0);
    defaults.cmdSave.click();
    EXPECT_EQ(dir.read(kQuickTypesFileName).size(), 36u);
    defaults.cmdClose.click();

    ASSERT_TRUE(window.loaded());
    EXPECT_EQ(window.chkQuick_0.value(), 1);
    EXPECT_TRUE(window.optSv.value());
    EXPECT_TRUE(window.Option8.value());
    // "15 " as stored, not converted once more by the load
    EXPECT_EQ(window.txtDoseAlarm.text(), "15 ");
    host.advance(1.0);
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_TRUE(link.portOpen());
}

// Reopening the window with a type chosen shows the type's custom levels as saved: the load
// must not convert them once more (15 µSv must not come back as 150 µSv and be written so).
TEST_F(QuickTest, ReopeningWithATypeKeepsItsCustomLevelsAsSaved) {
    struct Case {
        char units;
        std::string dose;
        int doseEntry;
        std::string doseUnit;
        std::string rate;
        int rateEntry;
        std::string rateUnit;
    };
    const Case cases[] = {
        {'S', "15 ", 0, "µSv", "5  ", 1, "mSv/h"},
        {'R', "25 ", 1, "R", "150", 0, "mR/h"},
    };
    std::string file;
    for (const Case& c : cases) {
        Record r;
        r.letter(0, 'D').letter(1, c.units).number(2, 1);
        r.number(22, 8).text(24, c.dose).number(27, c.doseEntry);
        r.number(29, 16).text(31, c.rate).number(34, c.rateEntry);
        file += r.bytes();
    }
    writeTypes(file);
    DefConfigWindow defaults(host, state, dir.path());
    window.onDefine = [&] { defaults.show(false); };
    defaults.onClosed = [&] { window.show(false); };
    openEmpty();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.doseUnit);
        window.chkQuick[i]->userClick();
        window.cmdDefine.click();
        ASSERT_TRUE(defaults.loaded());
        defaults.cmdClose.click();
        ASSERT_TRUE(window.loaded());
        EXPECT_EQ(window.chkQuick[i]->value(), 1);
        EXPECT_EQ(window.optR.value(), c.units == 'R');
        EXPECT_TRUE(window.txtDoseAlarm.visible());
        EXPECT_EQ(window.txtDoseAlarm.text(), c.dose);
        EXPECT_EQ(window.listDA.listIndex(), c.doseEntry);
        EXPECT_EQ(window.listDA.items()[static_cast<size_t>(c.doseEntry)], c.doseUnit);
        EXPECT_TRUE(window.txtDoseRateAlarm.visible());
        EXPECT_EQ(window.txtDoseRateAlarm.text(), c.rate);
        EXPECT_EQ(window.listDRA.listIndex(), c.rateEntry);
        EXPECT_EQ(window.listDRA.items()[static_cast<size_t>(c.rateEntry)], c.rateUnit);
        host.advance(1.0);
    }
}

TEST_F(QuickTest, DefineIsLockedWhileADosimeterIsIn) {
    openAndInsert();
    EXPECT_FALSE(window.cmdDefine.enabled());
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(window.cmdDefine.enabled());
}

}  // namespace
}  // namespace kel20::testing
