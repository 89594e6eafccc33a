/*
 * Runs the five preset windows. Each window loads its set file into its controls when activated,
 * keeps the dependencies between check boxes and option pairs through click rules, and copies
 * values to or from frmConfig22 by control name. The rules are wrapped so they stay silent while
 * designState resets the controls, and they are then applied explicitly. PresetWindows owns the
 * five windows and points frmConfig22's onPreset at them for as long as it lives.
 */
#include "kel2030/preset_window.h"

#include <utility>

#include "core/keys.h"
#include "kel2030/field_text.h"
#include "kel2030/record.h"
#include "kel2030/timer_alarm.h"

namespace kel2030 {

namespace {

// The button functions that only a Stand Alone dosimeter offers.
constexpr std::array<core::CheckBox PresetWindow::*, 5> kStandAloneFunctions{
    &PresetWindow::chkDoseClear, &PresetWindow::chkBatterytest, &PresetWindow::chkSwitch,
    &PresetWindow::chkChirp, &PresetWindow::chkDoseAlarm};

// A control whose type does not fit the kind is left unchanged, and so is a null control from a
// failed find, since dynamic_cast of null yields null.
void SetControl(core::Control* c, PresetKind kind, const PresetValue& v) {
    switch (kind) {
        case PresetKind::CheckBox:
            if (auto* box = dynamic_cast<core::CheckBox*>(c))
                box->setValue(v.number);
            break;
        case PresetKind::Option:
            if (auto* option = dynamic_cast<core::OptionButton*>(c))
                option->setValue(v.number != 0);
            break;
        case PresetKind::Text:
            if (auto* text = dynamic_cast<core::TextBox*>(c))
                text->setText(v.text);
            break;
    }
}

// Goes by the control's actual type; any other control gives a zero, empty value, which Save
// writes in the form its layout line demands.
PresetValue ValueOf(const core::Control* c) {
    PresetValue v;
    if (const auto* box = dynamic_cast<const core::CheckBox*>(c)) {
        v.number = box->value();
    } else if (const auto* option = dynamic_cast<const core::OptionButton*>(c)) {
        v.number = option->value() ? 1 : 0;
    } else if (const auto* text = dynamic_cast<const core::TextBox*>(c)) {
        v.text = text->text();
    }
    return v;
}

PresetKind KindOf(const core::Control* c) {
    if (dynamic_cast<const core::CheckBox*>(c))
        return PresetKind::CheckBox;
    if (dynamic_cast<const core::OptionButton*>(c))
        return PresetKind::Option;
    return PresetKind::Text;
}

}  // namespace

// The kind comes from the source control, so a value reaches the target only when the target has
// the same control type.
void CopyPresetSettings(const core::Window& from, core::Window& to) {
    for (const char* name : kPresetCopyOrder) {
        const core::Control* source = from.find(name);
        core::Control* target = to.find(name);
        if (source && target)
            SetControl(target, KindOf(source), ValueOf(source));
    }
}

PresetWindows::PresetWindows(core::Host& host, const core::SharedState& state,
                             Config22Window& config, const std::string& dir)
    : config_(config) {
    for (int n = 1; n <= kPresetCount; ++n) {
        windows_[static_cast<size_t>(n - 1)] =
            std::make_unique<PresetWindow>(host, state, config, n, dir);
    }
    // window() uses at(), so a number outside 1 to 5 throws std::out_of_range instead of reading
    // past the array.
    config_.onPreset = [this](int number) { window(number).show(true); };
}

PresetWindows::~PresetWindows() {
    config_.onPreset = nullptr;
}

PresetWindow::PresetWindow(core::Host& host, const core::SharedState& state, core::Window& config,
                           int number, std::string dir)
    : core::Window(host, "frmDefSet" + std::to_string(number),
                   "Default Settings " + std::to_string(number), core::WindowKind::Dialog),
      state_(state),
      config_(config),
      number_(number),
      dir_(std::move(dir)) {
    designState();
    // Dose and Dose Rate as default display exclude each other: clicking one sets the other to its
    // opposite, so after a click exactly one of the two is checked.
    Check1.onClick = handler([this] { Check2.setValue(Check1.checked() ? 0 : 1); });
    Check2.onClick = handler([this] { Check1.setValue(Check2.checked() ? 0 : 1); });
    // The two alarm boxes also exclude each other, but checking one only clears the other, so both
    // may end up unchecked.
    chkDoseAlarm.onClick = handler([this] {
        if (chkDoseAlarm.checked())
            chkDoseRateAlarm.setValue(0);
    });
    chkDoseRateAlarm.onClick = handler([this] {
        if (chkDoseRateAlarm.checked())
            chkDoseAlarm.setValue(0);
    });
    chkButton.onClick = handler([this] { ApplyButtonRules(); });
    chkChirp_on.onClick = handler([this] { ApplyChirpRules(); });
    optSystem.onClick = handler([this] { selectSystem(); });
    optStandAlone.onClick = handler([this] { selectStandAlone(); });
    optR.onClick = handler([this] { ShowUnits(); });
    optSv.onClick = handler([this] { ShowUnits(); });
    for (core::TextBox* box : {&txtAl_0, &txtAl_1, &txtDral})
        box->onKeyPress = [this](int& key) { core::NumberKeyFilter(this->host(), key); };
    txtAl_1.onLostFocus = handler([this] { alarmOrderCheck(); });
    txtTimerAl.onLostFocus = handler([this] { timerAlarmLeft(); });

    Command1.onClick = [this] { CopyFromCurrent(); };
    Command2.onClick = [this] { Set(); };
    Command3.onClick = [this] { Save(); };
    Cancel.onClick = [this] { unload(); };
}

// Values set from code run click rules too, and copying between windows relies on that. The
// wrapper drops the rules while designing_ is set, so the resets in designState do not enable or
// clear other controls.
std::function<void()> PresetWindow::handler(std::function<void()> f) {
    return [this, f = std::move(f)] {
        if (!designing_)
            f();
    };
}

// The controls as the window opens: chirper on at "Chirp / Pulse", button enabled, default
// display dose, Sv units, no mode.
void PresetWindow::designState() {
    designing_ = true;
    for (core::Control* c : controls()) {
        c->setVisible(true);
        c->setEnabled(true);
        if (auto* t = dynamic_cast<core::TextBox*>(c))
            t->setText("");
        if (auto* b = dynamic_cast<core::CheckBox*>(c))
            b->setValue(0);
        if (auto* o = dynamic_cast<core::OptionButton*>(c))
            o->setValue(false);
    }
    for (core::CheckBox* c : {&chkChirp_on, &Check1, &chkButton})
        c->setValue(1);
    for (core::CheckBox* c :
         {&chkAlarmAck, &chkDoseClear, &chkBatterytest, &chkSwitch, &chkChirp, &chkDisplay}) {
        c->setEnabled(false);
    }
    optChrp0.setValue(true);
    optSv.setValue(true);
    designing_ = false;
    ShowUnits();
}

void PresetWindow::onLoad() {
    // designState enables every control, so the factory-mode limit on the units must come after
    // it.
    designState();
    // the units can be changed by hand only in the factory
    optR.setEnabled(state_.factoryMode());
    optSv.setEnabled(state_.factoryMode());
}

void PresetWindow::onActivate() {
    // Runs on every activation, so edits that were not saved are replaced by what the file holds,
    // up to its first bad line.
    LoadFile();
}

void PresetWindow::LoadFile() {
    const PresetRead read = LoadPreset(number_, dir_);
    for (size_t i = 0; i < read.values.size(); ++i) {
        const PresetLine& line = kPresetLayout[i];
        SetControl(find(line.control), line.kind, read.values[i]);
        const size_t lineNumber = i + 1;
        // A file with both mode options False gets Stand Alone selected here, before the unit
        // lines are read.
        if (lineNumber == kPresetModeEndLine && !optSystem.value() && !optStandAlone.value())
            optStandAlone.setValue(true);
        if (lineNumber == kPresetUnitsEndLine && !optSv.value() && !optR.value())
            optSv.setValue(true);
    }
    // The rules are skipped, so the enabled states stay as they were before loading.
    if (!read.complete()) {
        // what was set so far keeps its new value
        txtDesc.setText(kNotFound);
        return;
    }
    ApplyButtonRules();
    ApplyChirpRules();
    ShowUnits();
}

void PresetWindow::CopyFromCurrent() {
    CopyPresetSettings(config_, *this);
    // Each copied value has already run this window's click rule; afterCopy then applies the full
    // rules once more to the final values.
    afterCopy();
}

void PresetWindow::Set() {
    // frmConfig22's click rules run as each value arrives; nothing is sent to the dosimeter
    CopyPresetSettings(*this, config_);
    unload();
}

void PresetWindow::afterCopy() {
    ApplyButtonRules();
    ApplyChirpRules();
    ShowUnits();
}

void PresetWindow::Save() {
    PresetValues values;
    for (size_t i = 0; i < kPresetLineCount; ++i)
        values[i] = ValueOf(find(kPresetLayout[i].control));
    const std::string error = SavePreset(number_, values, dir_);
    if (!error.empty()) {
        host().beep();
        host().message({"Preset File " + PresetFileName(number_) + " could not be saved.\r" + error,
                        "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
    }
}

void PresetWindow::ApplyButtonRules() {
    if (chkButton.checked()) {
        // Any state other than System counts as Stand Alone here, including no mode selected.
        const bool standAlone = !optSystem.value();
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(standAlone);
        chkDoseRateAlarm.setEnabled(standAlone);
        chkDisplay.setEnabled(true);
        chkAlarmAck.setEnabled(true);
    } else {
        // their values stay as they are
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(false);
        for (core::CheckBox* c : {&chkDisplay, &chkDoseRateAlarm, &chkAlarmAck})
            c->setEnabled(false);
    }
    // the dosimeter in frmConfig22 decides: program versions ..91 to ..94 have no "Show Only"
    const auto* version = dynamic_cast<const core::Label*>(config_.find("lblVersion"));
    const std::string v = version ? version->caption() : std::string();
    // Only the last two characters of the version are read, so "1.93" gives 93; a caption of two
    // or fewer characters is read whole.
    const double n = NumericValue(v.size() > 2 ? std::string_view(v).substr(v.size() - 2) : v);
    if (!v.empty() && n > 90 && n < 95) {
        chkDoseRateAlarm.setVisible(false);
        chkDoseRateAlarm.setEnabled(false);
        chkDoseRateAlarm.setValue(0);
    } else {
        chkDoseRateAlarm.setVisible(true);
        // The enabled state is set again here from chkButton alone, replacing the mode-based value
        // set above.
        chkDoseRateAlarm.setEnabled(chkButton.checked());
    }
}

// A chirp rate can only be chosen while the chirper is enabled.
void PresetWindow::ApplyChirpRules() {
    // the selected rate stays either way
    for (core::OptionButton* o : optChrp)
        o->setEnabled(chkChirp_on.checked());
}

void PresetWindow::ShowUnits() {
    // The unit labels change only when a unit is selected. The chirp captions after "Chirp /
    // Pulse" are relabelled either way, in R units whenever Sv is not selected.
    if (optSv.value() || optR.value()) {
        const bool r = optR.value();
        for (core::Label* l : {&lblUnit_1, &lblUnit_2})
            l->setCaption(std::string(DoseUnit(r)));
        lblUnitDR_1.setCaption(std::string(DoseRateUnit(r)));
    }
    for (size_t i = 1; i < optChrp.size(); ++i)
        optChrp[i]->setCaption(std::string(ChirpCaption(static_cast<int>(i), !optSv.value())));
}

void PresetWindow::showSecondAlarm(bool visible) {
    txtAl_1.setVisible(visible);
    Label13.setVisible(visible);
    lblUnit_2.setVisible(visible);
}

// Only the five Stand Alone functions are disabled; chkDoseRateAlarm keeps its enabled state.
void PresetWindow::selectSystem() {
    // a second dose alarm can be set
    showSecondAlarm(true);
    for (auto box : kStandAloneFunctions)
        (this->*box).setEnabled(false);
}

void PresetWindow::selectStandAlone() {
    showSecondAlarm(false);
    if (chkButton.checked()) {
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(true);
        chkDoseRateAlarm.setEnabled(true);
    }
}

void PresetWindow::alarmOrderCheck() {
    if (txtAl_1.text().empty())
        return;
    // an empty first box counts as 0
    if (NumericValue(txtAl_0.text()) >= NumericValue(txtAl_1.text())) {
        // With "50" in the first box and "20" in the second, the message shows, and the second box
        // is emptied and gets the focus back; equal levels are refused too.
        host().message({"Alarm level must be higher than the previous level", "Error",
                        core::Icon::None, core::Buttons::Ok});
        txtAl_1.setText("");
        txtAl_1.focus();
    }
}

void PresetWindow::timerAlarmLeft() {
    // above 165:42:03 a preset means no timer alarm, without a word
    const TimerEntry e = NormalizeTimerEntry(txtTimerAl.text());
    // Otherwise the normalized entry replaces what was typed.
    txtTimerAl.setText(e.aboveMaximum ? "00:00:00" : e.text);
}

}  // namespace kel2030
