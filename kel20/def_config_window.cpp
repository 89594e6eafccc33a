#include "kel20/def_config_window.h"

#include <utility>

#include "kel20/units.h"

namespace kel20 {

namespace {

// The button functions the push button switches with it.
constexpr std::array<core::CheckBox DefConfigWindow::*, 7> kButtonFunctions{
    &DefConfigWindow::chkDoseClear,    &DefConfigWindow::chkBatterytest,
    &DefConfigWindow::chkSwitch,       &DefConfigWindow::chkChirp,
    &DefConfigWindow::chkDisplay,      &DefConfigWindow::chkDoseAlarm,
    &DefConfigWindow::chkDoseRateAlarm};

// A check-box value from the file; what no check box can hold reads as unchecked.
int CheckValue(int16_t n) {
    return n >= 0 && n <= 2 ? n : 0;
}

// A unit-list entry from the file: 0 or 1, anything else selects nothing.
int ListEntry(int16_t n) {
    return n == 0 || n == 1 ? n : -1;
}

template <size_t N>
int SelectedIndex(const std::array<core::OptionButton*, N>& options) {
    for (size_t i = 0; i < N; ++i) {
        if (options[i]->value())
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

DefConfigWindow::DefConfigWindow(core::Host& host, core::SharedState& state, std::string dir)
    : core::Window(host, "frmDefConfig", "Quick Configuration Defaults", core::WindowKind::Child),
      state_(state),
      dir_(std::move(dir)) {
    designState();
    for (size_t i = 0; i < optNumber.size(); ++i) {
        optNumber[i]->onClick = handler([this, i] {
            // edits not saved are lost
            state_.QuickType = static_cast<int16_t>(i + 1);
            LoadQuickType(state_.QuickType);
        });
    }
    chkButton.onClick = handler([this] { ApplyButtonRules(); });
    chkDoseAlarm.onClick = handler([this] {
        if (chkDoseAlarm.checked())
            chkDoseRateAlarm.setValue(0);
    });
    chkDoseRateAlarm.onClick = handler([this] {
        if (chkDoseRateAlarm.checked())
            chkDoseAlarm.setValue(0);
    });
    optSv.onClick = handler([this] { ShowUnits(); });
    optR.onClick = handler([this] { ShowUnits(); });
    wireAlarmGroup(dose_);
    wireAlarmGroup(rate_);
    cmdSave.onClick = [this] { save(); };
    cmdCancel.onClick = [this] { LoadQuickType(state_.QuickType); };
    cmdClose.onClick = [this] { unload(); };
}

std::function<void()> DefConfigWindow::handler(std::function<void()> f) {
    return [this, f = std::move(f)] {
        if (!designing_)
            f();
    };
}

void DefConfigWindow::wireAlarmGroup(const AlarmGroup& g) {
    for (size_t i = 0; i + 1 < g.options.size(); ++i) {
        // a fixed level: the handler does not look at the option's value
        g.options[i]->onClick = handler([this, &g] {
            showCustom(g, false);
            g.box.setText("");
        });
    }
    core::OptionButton* custom = g.options.back();
    custom->onClick = handler([this, &g, custom] { showCustom(g, custom->value()); });
}

void DefConfigWindow::showCustom(const AlarmGroup& g, bool shown) {
    g.box.setVisible(shown);
    g.list.setVisible(shown);
}

void DefConfigWindow::designState() {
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
        if (auto* l = dynamic_cast<core::ListBox*>(c))
            l->clear();
    }
    optNumber_0.setValue(true);
    for (core::TextBox* box : {&txtDoseAlarm, &txtDoseRateAlarm}) {
        box->setMaxLength(3);
        box->setVisible(false);
    }
    listDA.setVisible(false);
    listDRA.setVisible(false);
    designing_ = false;
}

void DefConfigWindow::onLoad() {
    designState();
    ApplyButtonRules();
    ShowUnits();
    if (state_.QuickType < 1 || state_.QuickType > kQuickTypeCount)
        state_.QuickType = 1;
    // the record is loaded once, below, rather than by the option's click as well
    designing_ = true;
    optNumber[static_cast<size_t>(state_.QuickType - 1)]->setValue(true);
    designing_ = false;
    LoadQuickType(state_.QuickType);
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
    if (rate >= 0 && rate < static_cast<int16_t>(optChrp.size()))
        optChrp[static_cast<size_t>(rate)]->setValue(true);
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
    const int index = t.number(g.optionField) - g.firstNumber;
    if (index < 0 || index >= static_cast<int>(g.options.size())) {
        // no option: none is shown selected, as in an empty record
        for (core::OptionButton* o : g.options)
            o->setValue(false);
        showCustom(g, false);
        return;
    }
    g.options[static_cast<size_t>(index)]->setValue(true);
    if (g.options[static_cast<size_t>(index)] != g.options.back())
        return;
    g.box.setText(t.text(g.levelField));  // all three characters, blanks included
    g.list.setListIndex(ListEntry(t.number(g.unitField)));
}

void DefConfigWindow::ShowUnits() {
    setUnits(true);
}

void DefConfigWindow::setUnits(bool convert) {
    const bool r = optR.value();
    const UnitCaptions& captions = CaptionsFor(r);
    for (const AlarmGroup* g : {&dose_, &rate_}) {
        const int entry = g->list.listIndex();
        const auto& entries = g == &dose_ ? captions.doseList : captions.rateList;
        g->list.clear();
        for (std::string_view e : entries)
            g->list.addItem(std::string(e));
        if (convert) {
            const CustomLevel level = ConvertCustomLevel(g->box.text(), entry, r);
            g->box.setText(level.text);
            g->list.setListIndex(level.entry);
        } else {
            g->list.setListIndex(entry);
        }
    }
    for (size_t i = 0; i < captions.doseLevels.size(); ++i) {
        doseOptions[i + 1]->setCaption(std::string(captions.doseLevels[i]));
        rateOptions[i + 1]->setCaption(std::string(captions.rateLevels[i]));
    }
    for (size_t i = 0; i < captions.chirpRates.size(); ++i)
        optChrp[i + 1]->setCaption(std::string(captions.chirpRates[i]));
}

void DefConfigWindow::ApplyButtonRules() {
    // unlike the KEL-20 window, switching the button on checks nothing
    const bool on = chkButton.checked();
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
    const int rate = SelectedIndex(optChrp);
    t.setNumber(QuickField::ChirpRate, static_cast<int16_t>(rate < 0 ? 0 : rate));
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
    const int index = SelectedIndex(g.options);
    t.setNumber(g.optionField, static_cast<int16_t>(index < 0 ? 0 : index + g.firstNumber));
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
    host().message({std::string("Quick Configuration File ") + kQuickTypesFileName + " " + what +
                        ".\r" + reason,
                    "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
}

}  // namespace kel20
