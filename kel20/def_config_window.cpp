/*
 * Edits the four quick configuration records of the file in dir_, one at a time, through the
 * window's controls. Option and check-box clicks are wrapped by rules_, so designState and onLoad
 * can set controls while those handlers are held quiet. onLoad picks the record number kept in the
 * shared state, and LoadQuickType copies that record from a fresh read of the file into the
 * controls, with loadAlarm handling each alarm group. Saving goes the other way:
 * recordFromControls and saveAlarm build a record that SaveQuickType writes back under the same
 * number. Cancel rereads the stored record, and Close unloads the window, which calls onClosed.
 */
#include "kel20/def_config_window.h"

#include <utility>

namespace kel20 {

namespace {

// The button functions the push button switches with it.
constexpr std::array<core::CheckBox DefConfigWindow::*, 7> kButtonFunctions{
    &DefConfigWindow::chkDoseClear,    &DefConfigWindow::chkBatterytest,
    &DefConfigWindow::chkSwitch,       &DefConfigWindow::chkChirp,
    &DefConfigWindow::chkDisplay,      &DefConfigWindow::chkDoseAlarm,
    &DefConfigWindow::chkDoseRateAlarm};

}  // namespace

DefConfigWindow::DefConfigWindow(core::Host& host, core::SharedState& state, std::string dir)
    : core::Window(host, "frmDefConfig", "Quick Configuration Defaults", core::WindowKind::Child),
      state_(state),
      dir_(std::move(dir)) {
    // designState runs before any handler is wired, so none of the values it sets can trigger one.
    designState();
    for (size_t i = 0; i < optNumber.size(); ++i) {
        // Option i stands for record i + 1. Clicking the third option sets QuickType to 3 and
        // loads bytes 72 to 107 of the file.
        optNumber[i]->onClick = rules_.rule([this, i] {
            // edits not saved are lost
            state_.QuickType = static_cast<int16_t>(i + 1);
            LoadQuickType(state_.QuickType);
        });
    }
    chkButton.onClick = rules_.rule([this] { ApplyButtonRules(); });
    core::KeepExclusive(rules_, chkDoseAlarm, chkDoseRateAlarm);
    optSv.onClick = rules_.rule([this] { ShowUnits(); });
    optR.onClick = rules_.rule([this] { ShowUnits(); });
    WireAlarmOptions(rules_, dose_);
    WireAlarmOptions(rules_, rate_);
    // The three command buttons are not wrapped by rules_, so its quiet setting does not apply to
    // them.
    cmdSave.onClick = [this] { save(); };
    // Cancel discards edits by rereading the record of the current number from the file.
    cmdCancel.onClick = [this] { LoadQuickType(state_.QuickType); };
    cmdClose.onClick = [this] { unload(); };
}

void DefConfigWindow::designState() {
    // The handlers stay quiet while the opening values below are set, so no wrapped handler, such
    // as the units conversion, runs.
    rules_.setQuiet(true);
    core::ResetControls(*this);
    // Record 1 is the selection until onLoad picks the stored one.
    optNumber_0.setValue(true);
    // The custom level boxes take three characters, the size of a record's level field. They start
    // hidden, as do their unit lists.
    for (core::TextBox* box : {&txtDoseAlarm, &txtDoseRateAlarm}) {
        box->setMaxLength(3);
        box->setVisible(false);
    }
    listDA.setVisible(false);
    listDRA.setVisible(false);
    rules_.setQuiet(false);
}

void DefConfigWindow::onLoad() {
    designState();
    // Disables and clears the button functions to match chkButton after the reset.
    ApplyButtonRules();
    ShowUnits();
    // A number outside 1 to 4, for example 0, falls back to record 1.
    if (state_.QuickType < 1 || state_.QuickType > kQuickTypeCount)
        state_.QuickType = 1;
    // the record is loaded once, below, rather than by the option's click as well
    rules_.setQuiet(true);
    optNumber[static_cast<size_t>(state_.QuickType - 1)]->setValue(true);
    rules_.setQuiet(false);
    LoadQuickType(state_.QuickType);
    // This runs again because the loaded record may set chkButton differently. If it is unchecked,
    // the seven function boxes are disabled and cleared, whatever the record held.
    ApplyButtonRules();
    // the loaded levels are in the record's own units already
    setUnits(false);
}

void DefConfigWindow::onUnload() {
    if (onClosed)
        onClosed();
}

void DefConfigWindow::LoadQuickType(int number) {
    const QuickTypesLoad file = LoadQuickTypes(dir_);
    if (!file.ok())
        reportFileError("could not be read", file.error);
    QuickType t;
    if (number >= 1 && number <= kQuickTypeCount)
        t = file.types[static_cast<size_t>(number - 1)];

    // Any letter but 'D', including the NUL of an empty record, selects Dose Rate. In the same
    // way, any unit letter but 'S' selects R units.
    if (t.letter(QuickField::DisplayLetter) == 'D') {
        optDispD.setValue(true);
    } else {
        optDispDR.setValue(true);
    }
    // selecting the units converts what the custom boxes held before; their new texts follow
    if (t.letter(QuickField::UnitLetter) == 'S') {
        optSv.setValue(true);
    } else {
        optR.setValue(true);
    }
    if (t.number(QuickField::Chirper) == 1) {
        optChrpOn.setValue(true);
    } else {
        optChrpOff.setValue(true);
    }
    const int16_t rate = t.number(QuickField::ChirpRate);
    // A stored chirp rate outside 0 to 4 leaves the chirp rate options as they were.
    if (rate >= 0 && rate < static_cast<int16_t>(optChrp.size()))
        optChrp[static_cast<size_t>(rate)]->setValue(true);
    // For each CheckBox field, the control named in the layout table is looked up and set if it is
    // a check box. CheckValue turns any value but 0, 1 or 2 into unchecked.
    for (const QuickFieldLayout& field : kQuickRecordLayout) {
        if (field.kind != QuickFieldKind::CheckBox)
            continue;
        if (auto* box = dynamic_cast<core::CheckBox*>(find(field.control)))
            box->setValue(CheckValue(t.number(field.field)));
    }
    loadAlarm(dose_, t);
    loadAlarm(rate_, t);
}

void DefConfigWindow::loadAlarm(const AlarmGroup& g, const QuickType& t) {
    // The record's option number becomes an index into the group. For the dose group, 8 - 1 = 7 is
    // Option8 (Custom); for the rate group, 9 - 9 = 0 is Option9. A stored 0 gives -1 or -9 and
    // takes the no-option branch.
    const int index = t.number(g.optionField) - g.firstNumber;
    if (index < 0 || index >= static_cast<int>(g.options.size())) {
        // no option: none is shown selected, as in an empty record
        for (core::OptionButton* o : g.options)
            o->setValue(false);
        ShowCustomLevel(g, false);
        return;
    }
    g.options[static_cast<size_t>(index)]->setValue(true);
    // Only the last option, Custom, carries a level and a unit. For any other option, the box and
    // list keep what they held.
    if (g.options[static_cast<size_t>(index)] != g.options.back())
        return;
    g.box.setText(t.text(g.levelField));  // all three characters, blanks included
    // UnitEntry turns anything but 0 or 1 into -1, which selects no entry.
    g.list.setListIndex(UnitEntry(t.number(g.unitField)));
}

void DefConfigWindow::ShowUnits() {
    // The unit options' clicks call this, so switching units also converts the custom levels typed
    // so far.
    setUnits(true);
}

void DefConfigWindow::setUnits(bool convert) {
    ShowUnitsOn({dose_, rate_, optChrp}, optR.value(), convert);
}

void DefConfigWindow::ApplyButtonRules() {
    // unlike the KEL-20 window, switching the button on checks nothing
    const bool on = chkButton.checked();
    // With the button off, each function box is disabled and set to 0, so a record saved then
    // stores 0 for all seven.
    for (auto box : kButtonFunctions) {
        (this->*box).setEnabled(on);
        if (!on)
            (this->*box).setValue(0);
    }
}

QuickType DefConfigWindow::recordFromControls() const {
    QuickType t;
    t.setLetter(QuickField::DisplayLetter, optDispD.value() ? 'D' : 'R');
    t.setLetter(QuickField::UnitLetter, optSv.value() ? 'S' : 'R');
    t.setNumber(QuickField::Chirper, optChrpOn.value() ? 1 : 0);
    // If no chirp rate is selected (index below 0), it is saved as 0, the first rate.
    const int rate = core::SelectedIndex(optChrp);
    t.setNumber(QuickField::ChirpRate, static_cast<int16_t>(rate < 0 ? 0 : rate));
    // This is the same table walk as in LoadQuickType, so a named control that is not a check box
    // is skipped in both directions.
    for (const QuickFieldLayout& field : kQuickRecordLayout) {
        if (field.kind != QuickFieldKind::CheckBox)
            continue;
        if (const auto* box = dynamic_cast<const core::CheckBox*>(find(field.control)))
            t.setNumber(field.field, static_cast<int16_t>(box->value()));
    }
    saveAlarm(dose_, t);
    saveAlarm(rate_, t);
    return t;
}

void DefConfigWindow::saveAlarm(const AlarmGroup& g, QuickType& t) const {
    // The selection is stored as an option number: dose index 7 becomes 8, rate index 0 becomes 9,
    // and nothing selected becomes 0.
    const int index = core::SelectedIndex(g.options);
    t.setNumber(g.optionField, static_cast<int16_t>(index < 0 ? 0 : index + g.firstNumber));
    // Only Custom saves the box text (padded or cut to three characters) and the list index. Any
    // other choice leaves the level NUL and the unit 0, as in an empty record.
    if (index + 1 == static_cast<int>(g.options.size())) {
        t.setText(g.levelField, g.box.text());
        t.setNumber(g.unitField, static_cast<int16_t>(g.list.listIndex()));
    } else {
        t.clearText(g.levelField);
        t.setNumber(g.unitField, 0);
    }
}

void DefConfigWindow::save() {
    // no message on success; the window stays open
    const std::string error = SaveQuickType(state_.QuickType, recordFromControls(), dir_);
    if (!error.empty())
        reportFileError("could not be saved", error);
}

void DefConfigWindow::reportFileError(const std::string& what, const std::string& reason) {
    host().beep();
    // The reason follows the headline after a carriage return, for example "Quick Configuration
    // File TKV3_80.STG could not be saved." and then the reason text.
    host().message({std::string("Quick Configuration File ") + kQuickTypesFileName + " " + what +
                        ".\r" + reason,
                    "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
}

}  // namespace kel20
