#include "kel20/config20_window.h"

#include <utility>

#include "codec/number_text.h"
#include "core/click_rules.h"
#include "core/keys.h"
#include "kel20/units.h"
#include "kel20/verify.h"
#include "kel20/write_frames.h"

namespace kel20 {

namespace {

// The button functions the push button switches with it; the last one is the "Show Only" box.
constexpr std::array<core::CheckBox Config20Window::*, 7> kButtonFunctions{
    &Config20Window::chkDoseClear,    &Config20Window::chkBatterytest,
    &Config20Window::chkSwitch,       &Config20Window::chkChirp,
    &Config20Window::chkDisplay,      &Config20Window::chkDoseAlarm,
    &Config20Window::chkDoseRateAlarm};

// The settings bits held by check boxes, in the order a reply sets them.
constexpr std::array<std::pair<core::CheckBox Config20Window::*, Setting>, 9> kSettingBoxes{{
    {&Config20Window::chkDoseAlarm, Setting::DoseAlarm},
    {&Config20Window::chkBatterytest, Setting::BatteryTest},
    {&Config20Window::chkDoseClear, Setting::DoseClear},
    {&Config20Window::chkSwitch, Setting::Switch},
    {&Config20Window::chkDisplay, Setting::Display},
    {&Config20Window::chkChirp, Setting::Chirp},
    {&Config20Window::chkButton, Setting::Button},
    {&Config20Window::chkDoseRateAlarm, Setting::ShowOnly},
    {&Config20Window::chkChirp_on, Setting::Chirper},
}};

// A quick type's check boxes, in the order they are set.
constexpr std::array<std::pair<core::CheckBox Config20Window::*, QuickField>, 8> kQuickBoxes{{
    {&Config20Window::chkButton, QuickField::Button},
    {&Config20Window::chkDoseClear, QuickField::DoseClear},
    {&Config20Window::chkBatterytest, QuickField::BatteryTest},
    {&Config20Window::chkSwitch, QuickField::Switch},
    {&Config20Window::chkChirp, QuickField::Chirp},
    {&Config20Window::chkDisplay, QuickField::Display},
    {&Config20Window::chkDoseAlarm, QuickField::DoseAlarm},
    {&Config20Window::chkDoseRateAlarm, QuickField::DoseRateAlarm},
}};

core::Message ok(std::string text, std::string title, core::Icon icon = core::Icon::None) {
    return {std::move(text), std::move(title), icon, core::Buttons::Ok};
}

}  // namespace

Config20Window::Config20Window(core::Host& host, device::Session& session, Driver& driver,
                               const device::Registry& registry, core::StatusBox& sentBox,
                               core::StatusBox& replyBox, std::string dir)
    : core::Window(host, "frmConfig20", "KEL-20 Configuration", core::WindowKind::Child),
      state_(session.state()),
      session_(session),
      driver_(driver),
      dir_(std::move(dir)),
      link_(*this, session, registry, sentBox, replyBox, buttons) {
    designState();
    wireEditingRules();
    WireAlarmOptions(rules_, dose_);
    WireAlarmOptions(rules_, rate_);
    wireButtonsAndTimers();
}

Config20Window::~Config20Window() = default;

void Config20Window::wireEditingRules() {
    core::KeepOpposite(rules_, Check1, Check2);
    core::KeepExclusive(rules_, chkDoseAlarm, chkDoseRateAlarm);
    chkButton.onClick = rules_.rule([this] { ApplyButtonRules(); });
    optSv.onClick = rules_.rule([this] { ShowUnits(); });
    optR.onClick = rules_.rule([this] { ShowUnits(); });
    for (size_t i = 0; i < chkQuick.size(); ++i)
        chkQuick[i]->onClick = rules_.rule([this, i] { quickClicked(i); });

    for (core::TextBox* box : {&txtSerial, &txtFieldValue})
        box->onKeyPress = [this](int& key) { core::NumberKeyFilter(host(), key); };

    core::WireLegend(*this, Label9, lstErrors);
}

void Config20Window::wireButtonsAndTimers() {
    auto unlessConversing = [this](auto op) {
        return [this, op] {
            if (!conversing())
                (this->*op)();
        };
    };
    ReadKEL.onClick = unlessConversing(&Config20Window::Read);
    Okei.onClick = unlessConversing(&Config20Window::Write);
    cmdResetDose.onClick = unlessConversing(&Config20Window::ResetDose);
    cmdCalibrate.onClick = unlessConversing(&Config20Window::Calibrate);
    // no reader command: they work with or without a dosimeter
    cmdPrint.onClick = [this] { Print(); };
    cmdFF.onClick = [this] { FormFeed(); };
    cmdCertificate.onClick = [this] { Certificate(); };
    cmdDefine.onClick = [this] {
        if (!onDefine || conversing())
            return;
        // the defaults window takes this one's place and brings it back when it closes
        onDefine();
        unload();
    };
    Cancel.onClick = [this] { close(); };
    Timer2.onTick = [this] { clockTick(); };
}

// The controls as the window opens, before the load adapts them to factory mode and the quick
// configuration type.
void Config20Window::designState() {
    rules_.setQuiet(true);
    setCaption("KEL-20 Configuration");
    core::ResetControls(*this);
    lblVersion.setCaption("");
    lblDose.setCaption("");
    lblUnit.setCaption("µSv");
    txtSerial.setMaxLength(4);
    for (core::TextBox* t : {&txtSerial, &txtFieldValue, &txtTestResult})
        t->setEnabled(false);
    for (core::Label* l : statusLabels)
        l->setVisible(false);
    lstErrors.setVisible(false);
    for (const AlarmGroup* g : {&dose_, &rate_}) {
        g->box.setMaxLength(4);
        ShowCustomLevel(*g, false);
    }
    for (core::CheckBox* c : {&chkChirp_on, &Check1, &chkButton})
        c->setValue(1);
    for (core::CheckBox* c : {&chkDoseClear, &chkBatterytest, &chkSwitch, &chkChirp, &chkDisplay})
        c->setEnabled(false);
    optSv.setValue(true);
    optChrp0.setValue(true);
    Text1.setVisible(false);
    Text1.setEnabled(false);
    Timer2.setEnabled(true);
    Timer3.setEnabled(false);
    rules_.setQuiet(false);
}

void Config20Window::onLoad() {
    link_.windowLoaded();
    designState();
    const bool factory = state_.factoryMode();
    cmdCertificate.setVisible(factory && state_.CmdLineTail == "Y");
    cmdCalibrate.setVisible(factory);
    // the serial number and the units can be changed by hand only in the factory
    for (core::Control* c : std::initializer_list<core::Control*>{&txtSerial, &optR, &optSv})
        c->setEnabled(factory);

    const QuickTypesLoad file = LoadQuickTypes(dir_);
    quickTypes_ = file.types;
    if (!file.ok()) {
        host().beep();
        host().message(ok(std::string("Quick Configuration File ") + kQuickTypesFileName +
                              " could not be read.\r" + file.error,
                          "** ERROR **", core::Icon::Critical));
    }
    const bool typeApplied = state_.QuickType >= 1 && state_.QuickType <= kQuickTypeCount;
    if (typeApplied)
        chkQuick[static_cast<size_t>(state_.QuickType - 1)]->setValue(1);
    ApplyButtonRules();
    // the type just applied put its custom levels in, in its own units: converting them again
    // would show (and write) levels the operator never saved
    ShowUnits(!typeApplied);
    state_.DosimeterPresent = false;
    for (std::string_view line : kErrorLegend)
        lstErrors.addItem(std::string(line));
    // the first Timer2 tick unlocks the window or starts the identification
    lockButtons();
}

void Config20Window::onActivate() {
    setCaption("KEL-20 Configuration " + device::GeneralDate(host().localTime()));
}

void Config20Window::onUnload() {
    // the hidden port window goes with this one
    link_.windowUnloaded();
}

void Config20Window::close() {
    link_.close();
}

void Config20Window::lockButtons() {
    link_.lockButtons();
}

void Config20Window::unlockButtons() {
    link_.unlockButtons();
}

void Config20Window::clockTick() {
    setCaption("KEL-20 Configuration   " + device::GeneralDate(host().localTime()));
    link_.pollPresence(device::Family::Kel20,
                       {[this] { readerEmptied(); }, [this] { dosimeterInserted(); }});
}

// A KEL-20 was detected: its identification block, then the configuration read.
void Config20Window::dosimeterInserted() {
    cmdDefine.setEnabled(false);
    const std::optional<std::string> identity = driver_.readIdentification(session_);
    // nothing shown; the next tick tries again
    if (!identity)
        return;
    DecodeReply(*identity);
    Read();
    // after a failed read the window stays locked until the dosimeter is taken out
    state_.DosimeterPresent = true;
}

// The reader is empty (again): the window is usable, the last dosimeter's values stay.
void Config20Window::readerEmptied() {
    cmdDefine.setEnabled(true);
    lstErrors.setVisible(false);
}

bool Config20Window::Read() {
    if (!session_.ReaderReady())
        return false;
    for (core::CheckBox* q : chkQuick)
        q->setValue(0);
    device::Session::Conversation conversation(session_);
    link_.beginConversation(nullptr);
    const std::optional<std::string> reply =
        driver_.readConfiguration(session_, lblVersion.caption());
    if (!reply) {
        // locked until the dosimeter is taken out
        communicationError();
        return false;
    }
    lastConfig_ = *reply;
    if (KindOf(*reply) != ReplyKind::Configuration || !decode(*reply))
        return false;
    link_.valuesRead(txtSerial.text(), device::FamilyName(device::Family::Kel20));
    return true;
}

void Config20Window::DecodeReply(const std::string& reply) {
    decode(reply);
}

bool Config20Window::decode(const std::string& reply) {
    switch (KindOf(reply)) {
        case ReplyKind::Identity:
            return decodeIdentity(reply);
        case ReplyKind::Configuration:
            return decodeConfiguration(reply);
        case ReplyKind::Dose:
            return decodeDose(reply);
        case ReplyKind::Other:
            break;
    }
    return false;
}

void Config20Window::communicationError() {
    host().message(ok("COMMUNICATION ERROR !!", "ERROR"));
}

bool Config20Window::decodeIdentity(const std::string& reply) {
    const IdentityFields f = ParseIdentity(reply);
    if (!f.version) {
        communicationError();
        return false;
    }
    lblVersion.setCaption(VersionLabel(*f.version));
    state_.DosimeterVersion = *f.version;
    showStatus(f.status);
    if (!f.coefficient) {
        communicationError();
        return false;
    }
    showCoefficient(*f.coefficient);
    if (!f.testResult) {
        communicationError();
        return false;
    }
    txtTestResult.setText(*f.testResult);
    return true;
}

// The fields in the order the dosimeter's configuration has always been shown; each check box
// and option set runs its click rule when its value changes, before the next is set.
bool Config20Window::decodeConfiguration(const std::string& reply) {
    const ConfigFields f = ParseConfig(reply);
    if (LowBattery(f.status)) {
        host().beep();
        host().message(ok("Low battery. Dosimeter configuration can not be written into EEPROM.",
                          "** ERROR **", core::Icon::Critical));
    }
    if (!f.serial) {
        communicationError();
        return false;
    }
    txtSerial.setText(*f.serial);
    if (!f.settings) {
        communicationError();
        return false;
    }
    if (const std::optional<Settings> s = DecodeSettings(*f.settings))
        showSettings(*s);
    applyVersionRule(LacksShowOnly(state_.DosimeterVersion));
    const bool rUnits = !SvUnitsDigit(*f.settings);
    if (f.doseCode && f.doseRateCode) {
        showAlarm(dose_, *f.doseCode, rUnits);
        showAlarm(rate_, *f.doseRateCode, rUnits);
    }
    if (!f.chirp) {
        communicationError();
        return false;
    }
    optChrp0.setValue(true);
    optChrp[static_cast<size_t>(*f.chirp)]->setValue(true);
    if (!f.dose) {
        communicationError();
        return false;
    }
    lblDose.setCaption(codec::PlainDecimal(*f.dose));
    if (rUnits) {
        lblDose.setCaption(DoseText(*f.dose, true));
        lblUnit.setCaption("mR");
    } else {
        lblUnit.setCaption("µSv");
    }
    if (!f.coefficient) {
        communicationError();
        return false;
    }
    showCoefficient(*f.coefficient);
    readFinished();
    return true;
}

bool Config20Window::decodeDose(const std::string& reply) {
    const std::optional<int64_t> dose = ParseDose(reply);
    if (!dose) {
        communicationError();
        return false;
    }
    // as the dosimeter reports it, whatever the units
    lblDose.setCaption(codec::PlainDecimal(*dose));
    readFinished();
    return true;
}

void Config20Window::readFinished() {
    state_.CmdString = "?";
    unlockButtons();
}

void Config20Window::showStatus(const StatusDigits& s) {
    const auto shown = StatusShown(s);
    for (core::Label* l : statusLabels)
        l->setVisible(false);
    for (size_t i = 0; i < statusLabels.size(); ++i) {
        if (shown[i])
            statusLabels[i]->setVisible(true);
    }
}

void Config20Window::showSettings(const Settings& s) {
    for (const auto& [box, bit] : kSettingBoxes)
        (this->*box).setValue(s[bit] ? 1 : 0);
    // the other box of the default display follows by its click rule
    if (s[Setting::DoseRateDisplay]) {
        Check2.setValue(1);
    } else {
        Check1.setValue(1);
    }
    if (s[Setting::SvUnits]) {
        optSv.setValue(true);
    } else {
        optR.setValue(true);
    }
}

void Config20Window::showCoefficient(const Coefficient& c) {
    txtFieldValue.setText(c.fieldValue);
    state_.CalibrationCoefficientText = c.number;
}

void Config20Window::showAlarm(const AlarmGroup& g, const std::string& code, bool rUnits) {
    const std::optional<int> option = OptionOfCode(g.alarm, code);
    // a code that matches no row leaves the previous selection
    if (!option)
        return;
    g.options[static_cast<size_t>(*option)]->setValue(true);
    if (*option != kCustomOption)
        return;
    const CustomLevel level = CustomLevelOfCode(code, rUnits);
    g.box.setText(level.text);
    g.list.setListIndex(level.entry);
}

// Dosimeters whose program version dates from 1991 to 1994 have no dose-rate "Show Only".
void Config20Window::applyVersionRule(bool lacksShowOnly) {
    if (lacksShowOnly) {
        chkDoseRateAlarm.setValue(0);
        chkDoseRateAlarm.setEnabled(false);
        chkDoseRateAlarm.setVisible(false);
        return;
    }
    chkDoseRateAlarm.setVisible(true);
    // like every button function, only while the push button is enabled
    chkDoseRateAlarm.setEnabled(chkButton.checked());
}

void Config20Window::ShowUnits(bool convert) {
    const bool r = optR.value();
    // the custom boxes are converted on every call, also when the units did not change
    ShowUnitsOn({dose_, rate_, optChrp}, r, convert);
    lblUnit.setCaption(std::string(CaptionsFor(r).doseUnit));
}

void Config20Window::ApplyButtonRules() {
    const bool on = chkButton.checked();
    for (auto box : kButtonFunctions)
        (this->*box).setEnabled(on);
    // switching the push button on selects every function, which the operator may then clear;
    // checking "Set and Show" clears "Show Only"
    for (auto box : kButtonFunctions) {
        if (box != &Config20Window::chkDoseRateAlarm || !on)
            (this->*box).setValue(on ? 1 : 0);
    }
    applyVersionRule(!lblVersion.caption().empty() && LacksShowOnly(lblVersion.caption()));
}

void Config20Window::quickClicked(size_t i) {
    if (!chkQuick[i]->checked()) {
        Text1.setText("none");
        state_.QuickType = 0;
        return;
    }
    for (size_t j = 0; j < chkQuick.size(); ++j) {
        if (j != i)
            chkQuick[j]->setValue(0);
    }
    state_.QuickType = static_cast<int16_t>(i + 1);
    Text1.setText(std::to_string(i + 1));
    ApplyQuickType(state_.QuickType);
}

void Config20Window::ApplyQuickType(int type) {
    QuickType t;
    if (type >= 1 && type <= kQuickTypeCount)
        t = quickTypes_[static_cast<size_t>(type - 1)];
    if (t.letter(QuickField::DisplayLetter) == 'D') {
        Check1.setValue(1);
        Check2.setValue(0);
    } else {
        Check1.setValue(0);
        Check2.setValue(1);
    }
    if (t.letter(QuickField::UnitLetter) == 'S') {
        optSv.setValue(true);
    } else {
        optR.setValue(true);
    }
    ShowUnits();
    chkChirp_on.setValue(CheckValue(t.number(QuickField::Chirper)));
    const int16_t rate = t.number(QuickField::ChirpRate);
    if (rate >= 0 && rate < static_cast<int16_t>(optChrp.size()))
        optChrp[static_cast<size_t>(rate)]->setValue(true);
    for (const auto& [box, field] : kQuickBoxes)
        (this->*box).setValue(CheckValue(t.number(field)));
    // the custom texts are in the record's own units, selected above: put in unconverted
    struct GroupFields {
        const AlarmGroup& group;
        int first;  // the record's number of the group's first option
        QuickField option, level, unit;
    };
    const std::array<GroupFields, 2> groups{{
        {dose_, 1, QuickField::DoseOption, QuickField::DoseLevel, QuickField::DoseUnit},
        {rate_, 9, QuickField::DoseRateOption, QuickField::DoseRateLevel, QuickField::DoseRateUnit},
    }};
    for (const GroupFields& f : groups) {
        const int index = t.number(f.option) - f.first;
        if (index < 0 || index >= static_cast<int>(f.group.options.size()))
            continue;
        f.group.options[static_cast<size_t>(index)]->setValue(true);
        if (index != kCustomOption)
            continue;
        f.group.box.setText(t.text(f.level));
        f.group.list.setListIndex(0);
        f.group.list.setListIndex(UnitEntry(t.number(f.unit)));
    }
}

Settings Config20Window::settings() const {
    Settings s;
    for (const auto& [box, bit] : kSettingBoxes)
        s.set(bit, (this->*box).checked());
    s.set(Setting::DoseRateDisplay, Check2.checked());
    s.set(Setting::SvUnits, optSv.value());
    return s;
}

int Config20Window::selectedChirp() const {
    return core::SelectedIndex(optChrp);
}

std::optional<std::string> Config20Window::alarmCode(const AlarmGroup& g) {
    const int option = core::SelectedIndex(g.options);
    if (option != kCustomOption)
        return FixedAlarmCode(option < 0 ? kNoAlarmOption : option);
    const int entry = g.list.listIndex() == 1 ? 1 : 0;
    std::optional<std::string> code = CustomAlarmCode(g.alarm, g.box.text(), entry, !optSv.value());
    if (!code) {
        // nothing has been sent
        host().beep();
        host().message(ok(std::string(RangeMessage(g.alarm)), "** ERROR **", core::Icon::Critical));
        unlockButtons();
    }
    return code;
}

void Config20Window::Write() {
    if (!session_.ReaderReady())
        return;
    device::Session::Conversation conversation(session_);
    link_.beginConversation(nullptr);
    const Settings s = settings();
    const std::optional<std::string> dose = alarmCode(dose_);
    if (!dose)
        return;
    const std::optional<std::string> rate = alarmCode(rate_);
    if (!rate)
        return;
    std::optional<std::string> serial;
    if (state_.factoryMode())
        serial = txtSerial.text();
    const std::vector<std::string> frames{SettingsAlarmFrame(*rate, *dose, s),
                                          ChirpSerialFrame(selectedChirp(), serial)};
    if (!driver_.write(session_, frames[0], frames[1])) {
        // the first frame may have been taken; locked until the dosimeter is taken out
        link_.writeOutcome("The write stopped: the dosimeter did not acknowledge it", false);
        host().message(ok("Communication Error", "ERROR"));
        return;
    }
    lastConfig_.clear();
    Read();
    const device::WriteOutcome outcome = device::DescribeWrite(CompareWritten(frames, lastConfig_));
    link_.writeOutcome(outcome.text, outcome.good);
}

}  // namespace kel20
