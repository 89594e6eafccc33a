#include "kel2030/config22_window.h"

#include <utility>

#include "core/click_rules.h"
#include "core/keys.h"
#include "kel2030/field_text.h"
#include "kel2030/record.h"
#include "kel2030/timer_alarm.h"
#include "kel2030/verify.h"
#include "kel2030/write_frames.h"

namespace kel2030 {

namespace {

// Settings bits k: the seven check boxes, bit 7 first; bit 0 is the mode.
constexpr std::array<std::pair<core::CheckBox Config22Window::*, int>, 7> kBitsk{{
    {&Config22Window::chkDoseAlarm, 7},
    {&Config22Window::chkBatterytest, 6},
    {&Config22Window::chkDoseClear, 5},
    {&Config22Window::chkSwitch, 4},
    {&Config22Window::chkDisplay, 3},
    {&Config22Window::chkChirp, 2},
    {&Config22Window::chkDoseRateAlarm, 1},
}};

// Settings bits K held by check boxes; bit 3 is the unit option, bit 2 Check2.
constexpr std::array<std::pair<core::CheckBox Config22Window::*, int>, 4> kBitsKBoxes{{
    {&Config22Window::chkChirp_on, 7},
    {&Config22Window::chkButton, 6},
    {&Config22Window::Check3, 5},
    {&Config22Window::chkAlarmAck, 4},
}};

// The button functions that only a Stand Alone dosimeter offers.
constexpr std::array<core::CheckBox Config22Window::*, 5> kStandAloneFunctions{
    &Config22Window::chkDoseClear, &Config22Window::chkBatterytest, &Config22Window::chkSwitch,
    &Config22Window::chkChirp, &Config22Window::chkDoseAlarm};

core::Message ok(std::string text, std::string title) {
    return {std::move(text), std::move(title), core::Icon::None, core::Buttons::Ok};
}

}  // namespace

const std::array<const char*, 7> Config22Window::kFlagLegend{
    "P = 'Reset' - flag",
    "N = NVRAM - error (DEF)",
    "T = Timer alarm",
    "R = Error in program memory check-sum (DEF)",
    "L = Service Counter is too high (DEF)",
    "G = Detector defective (DEF)",
    "C = Calibration error (DEF)",
};

Config22Window::Config22Window(core::Host& host, device::Session& session, Driver& driver,
                               const device::Registry& registry, core::StatusBox& sentBox,
                               core::StatusBox& replyBox)
    : core::Window(host, "frmConfig22", "KEL-20/30 Configuration", core::WindowKind::Child),
      state_(session.state()),
      session_(session),
      driver_(driver),
      link_(*this, session, registry, sentBox, replyBox, buttons) {
    designState();
    wireEditingRules();
    wireLegend();
    wireButtonsAndTimers();
    wirePresets();
}

Config22Window::~Config22Window() = default;

void Config22Window::wireEditingRules() {
    core::KeepOpposite(rules_, Check1, Check2);
    core::KeepExclusive(rules_, chkDoseAlarm, chkDoseRateAlarm);
    chkButton.onClick = rules_.rule([this] { ApplyButtonRules(); });
    chkChirp_on.onClick = rules_.rule([this] { ApplyChirpRules(); });
    optSystem.onClick = rules_.rule([this] { selectSystem(); });
    optStandAlone.onClick = rules_.rule([this] { selectStandAlone(); });
    optR.onClick = rules_.rule([this] { ShowUnits(); });
    optSv.onClick = rules_.rule([this] { ShowUnits(); });

    for (core::TextBox* box :
         {&txtAl_0, &txtAl_1, &txtDral, &txtFieldValue, &TxtID, &txtSerial, &txtWork}) {
        box->onKeyPress = [this](int& key) { core::NumberKeyFilter(this->host(), key); };
    }
    txtAl_1.onLostFocus = rules_.rule([this] { alarmOrderCheck(); });
    txtTimerAl.onLostFocus = rules_.rule([this] { timerAlarmLeft(); });
    onKeyPreview = [this](int& key) { previewKey(key); };
}

void Config22Window::wireLegend() {
    core::WireLegend(*this, Label9, lstErrors);
}

void Config22Window::wireButtonsAndTimers() {
    ReadKEL.onClick = [this] {
        if (!conversing())
            Read();
    };
    Okei.onClick = [this] {
        if (!conversing())
            Write();
    };
    cmdResetDose.onClick = [this] {
        if (!conversing())
            ResetDose();
    };
    cmdCalibrate.onClick = [this] {
        if (!conversing())
            Calibrate();
    };
    Cancel.onClick = [this] { close(); };
    // no reader command: they work with or without a dosimeter
    cmdPrint.onClick = [this] { Print(); };
    cmdFF.onClick = [this] { FormFeed(); };
    cmdCertificate.onClick = [this] { Certificate(); };

    Timer2.onTick = [this] { clockTick(); };
    Timer3.onTick = [this] { keepAliveTick(); };
}

void Config22Window::wirePresets() {
    const std::array<core::MenuItem*, 5> presets{&Conf1, &Conf2, &Conf3, &Cont4, &Conf5};
    for (size_t i = 0; i < presets.size(); ++i) {
        presets[i]->onClick = [this, set = static_cast<int>(i) + 1] {
            if (onPreset)
                onPreset(set);
            // whatever the preset window did, the enabled states and captions follow the values
            ApplyChirpRules();
            ApplyButtonRules();
            ShowUnits();
        };
    }
}

// The controls as the window opens, before the load adapts them to factory mode.
void Config22Window::designState() {
    rules_.setQuiet(true);
    setCaption("KEL-20/30 Configuration");
    core::ResetControls(*this);
    for (core::Label* l : {&lblVersion, &lblDose, &lblDoseRate, &lbltDrTime, &lblBatt}) {
        l->setCaption("");
    }
    txtSerial.setMaxLength(6);
    txtWork.setMaxLength(7);
    TxtID.setMaxLength(9);
    txtMemo.setMaxLength(16);
    for (core::TextBox* t : {&txtSerial, &txtFieldValue, &txtTestResult})
        t->setEnabled(false);
    for (core::Label* f : lblFlag)
        f->setVisible(false);
    lstErrors.clear();
    lstErrors.setVisible(false);
    designValues();
    Timer2.setEnabled(true);
    Timer3.setEnabled(false);
    typed_.clear();
    rules_.setQuiet(false);
}

// The values the check boxes and options start with, and which of them start disabled.
void Config22Window::designValues() {
    for (core::CheckBox* c : {&chkDoseAlarm, &chkDoseRateAlarm, &Check2, &Check3, &chkAlarmAck,
                              &chkDoseClear, &chkBatterytest, &chkSwitch, &chkChirp, &chkDisplay}) {
        c->setValue(0);
    }
    for (core::CheckBox* c : {&chkChirp_on, &Check1, &chkButton})
        c->setValue(1);
    for (core::CheckBox* c :
         {&chkAlarmAck, &chkDoseClear, &chkBatterytest, &chkSwitch, &chkChirp, &chkDisplay}) {
        c->setEnabled(false);
    }
    for (core::OptionButton* o :
         {&optStandAlone, &optSystem, &optR, &OptState_0, &OptState_1, &OptState_2, &OptState_3,
          &optChrp1, &optChrp2, &optChrp3, &optChrp4}) {
        o->setValue(false);
    }
    optSv.setValue(true);
    optChrp0.setValue(true);
    for (core::MenuItem* line : {&lline1, &lline2, &lline3, &lline4})
        line->setEnabled(false);
}

void Config22Window::onLoad() {
    link_.windowLoaded();
    designState();
    const bool factory = state_.factoryMode();
    cmdCertificate.setVisible(factory && state_.CmdLineTail == "Y");
    cmdCalibrate.setVisible(factory);
    txtSerial.setEnabled(false);
    // the units can be changed by hand only in the factory
    optR.setEnabled(factory);
    optSv.setEnabled(factory);
    ShowUnits();
    state_.DosimeterPresent = false;
    for (const char* line : kFlagLegend)
        lstErrors.addItem(line);
    // the first Timer2 tick unlocks the window or starts the identification
    lockButtons();
}

void Config22Window::onActivate() {
    setCaption("KEL-20/30 Configuration " + GeneralDate(host().localTime()));
}

void Config22Window::onUnload() {
    // the hidden port window goes with this one
    link_.windowUnloaded();
}

void Config22Window::close() {
    link_.close();
}

void Config22Window::lockButtons() {
    link_.lockButtons();
}

void Config22Window::unlockButtons() {
    link_.unlockButtons();
}

void Config22Window::beginConversation() {
    link_.beginConversation(&Timer3);
}

bool Config22Window::Read() {
    if (!session_.ReaderReady())
        return false;
    device::Session::Conversation conversation(session_);
    beginConversation();
    txtAl_1.setText("");
    reread_.clear();
    // a failed command leaves the window locked until the dosimeter is taken out
    if (!driver_.readRecord(session_, [this](const std::string& reply, bool last) {
            reread_.push_back(reply);
            DecodeReply(reply, last);
        })) {
        return false;
    }
    ShowUnits();
    Timer3.setEnabled(true);
    link_.valuesRead(txtSerial.text(), model());
    return true;
}

// The fields in the order the old program decoded them; a field whose tag is missing leaves its
// controls as they were.
void Config22Window::DecodeReply(const std::string& reply, bool restoreButtons) {
    const ReplyFields f = ParseReply(reply);

    if (f.serial)
        txtSerial.setText(*f.serial);
    if (f.settingsK)
        showSettingsK(*f.settingsK);
    if (f.settingsk)
        showSettingsk(*f.settingsk);
    if (f.maxDoseRate)
        lblDoseRate.setCaption(*f.maxDoseRate);
    if (f.maxDoseRateAt)
        lbltDrTime.setCaption(*f.maxDoseRateAt);
    if (f.doseAlarms)
        showDoseAlarms(*f.doseAlarms);
    if (f.doseRateAlarm)
        txtDral.setText(*f.doseRateAlarm);
    if (f.timerSeconds)
        txtTimerAl.setText(TimerAlarmText(*f.timerSeconds, optStandAlone.value()));
    if (f.doseTenths)
        lblDose.setCaption(DoseText(*f.doseTenths, optR.value()));
    if (f.settingsK) {
        // the dose unit the dosimeter reports (K bit 3), until ShowUnits ends a full read
        for (core::Label* l : lblUnit)
            l->setCaption(std::string(DoseUnit(f.settingsK->bit(3))));
    }
    if (f.coefficient)
        showCoefficient(*f.coefficient);
    if (f.version)
        showVersion(*f.version);
    if (f.flags)
        showFlags(*f.flags);
    if (f.testResult)
        txtTestResult.setText(*f.testResult);
    if (f.status && *f.status <= 2)
        OptState[static_cast<size_t>(*f.status)]->setValue(true);
    if (f.id)
        TxtID.setText(*f.id);
    if (f.work)
        txtWork.setText(*f.work);
    if (f.battery)
        lblBatt.setCaption(*f.battery);
    if (f.serviceCounter)
        txtGM.setText(*f.serviceCounter);
    if (f.memo)
        txtMemo.setText(*f.memo);
    if (f.chirpRate)
        optChrp[static_cast<size_t>(*f.chirpRate)]->setValue(true);
    if (restoreButtons)
        unlockButtons();
}

// Settings bits K: chirper, button, ID display, alarm acknowledge, units, default display.
void Config22Window::showSettingsK(const Bits8& K) {
    chkChirp_on.setValue(K.bit(7));
    ApplyChirpRules();
    chkButton.setValue(K.bit(6));
    ApplyButtonRules();
    Check3.setValue(K.bit(5));
    chkAlarmAck.setValue(K.bit(4));
    if (K.bit(3)) {
        optR.setValue(true);
        optSv.setValue(false);
    } else {
        optSv.setValue(true);
        optR.setValue(false);
    }
    Check1.setValue(K.bit(2) ? 0 : 1);
    Check2.setValue(K.bit(2) ? 1 : 0);
}

// Settings bits k: the seven function and alarm boxes, then the mode.
void Config22Window::showSettingsk(const Bits8& k) {
    for (const auto& [box, bit] : kBitsk)
        (this->*box).setValue(k.bit(bit));
    applyMode(k.bit(0));
}

// The boxes of alarms the reply does not carry are emptied.
void Config22Window::showDoseAlarms(const AlarmLevels& alarms) {
    const int count = alarms.count;
    for (int i = 0; i < count && i < 2; ++i)
        txtAl[static_cast<size_t>(i)]->setText(alarms.texts[static_cast<size_t>(i)]);
    for (int j = count; j <= 1; ++j)
        txtAl[static_cast<size_t>(j)]->setText("");
}

void Config22Window::showFlags(const Bits8& flags) {
    for (core::Label* l : lblFlag)
        l->setVisible(false);
    for (size_t i = 0; i < lblFlag.size(); ++i) {
        if (flags.bit(static_cast<int>(i)))
            lblFlag[i]->setVisible(true);
    }
}

void Config22Window::showCoefficient(const Coefficient& c) {
    txtFieldValue.setText(c.fieldValue);
    state_.CalibrationCoefficientText = c.number;
}

void Config22Window::showVersion(const std::string& version) {
    lblVersion.setCaption(version);
    state_.DosimeterVersion = version;
}

// The mode as a read reply sets it (k bit 0), with its effects on the other controls.
void Config22Window::applyMode(bool system) {
    if (system) {
        optSystem.setValue(true);
        optStandAlone.setValue(false);
        showSecondAlarm(true);
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(false);
        chkDoseRateAlarm.setEnabled(chkButton.checked());
    } else {
        optStandAlone.setValue(true);
        optSystem.setValue(false);
        showSecondAlarm(false);
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(true);
        chkDoseRateAlarm.setEnabled(true);
    }
}

void Config22Window::showSecondAlarm(bool visible) {
    txtAl_1.setVisible(visible);
    Label13.setVisible(visible);
    lblUnit_2.setVisible(visible);
}

void Config22Window::selectSystem() {
    // a second dose alarm can be set
    showSecondAlarm(true);
    for (auto box : kStandAloneFunctions)
        (this->*box).setEnabled(false);
}

void Config22Window::selectStandAlone() {
    showSecondAlarm(false);
    if (chkButton.checked()) {
        for (auto box : kStandAloneFunctions)
            (this->*box).setEnabled(true);
        chkDoseRateAlarm.setEnabled(true);
    }
}

void Config22Window::ShowUnits() {
    if (optSv.value() || optR.value()) {
        const bool r = optR.value();
        for (core::Label* l : lblUnit)
            l->setCaption(std::string(DoseUnit(r)));
        for (core::Label* l : lblUnitDR)
            l->setCaption(std::string(DoseRateUnit(r)));
    }
    for (size_t i = 1; i < optChrp.size(); ++i)
        optChrp[i]->setCaption(std::string(ChirpCaption(static_cast<int>(i), !optSv.value())));
}

void Config22Window::ApplyButtonRules() {
    if (chkButton.checked()) {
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
        for (core::CheckBox* c : {&chkDisplay, &chkDoseRateAlarm, &chkAlarmAck}) {
            c->setEnabled(false);
        }
    }
    // program versions ..91 to ..94 have no "Show Only" function
    const std::string& v = lblVersion.caption();
    const double n = NumericValue(v.size() > 2 ? std::string_view(v).substr(v.size() - 2) : v);
    if (!v.empty() && n > 90 && n < 95) {
        chkDoseRateAlarm.setVisible(false);
        chkDoseRateAlarm.setEnabled(false);
        chkDoseRateAlarm.setValue(0);
    } else {
        chkDoseRateAlarm.setVisible(true);
        chkDoseRateAlarm.setEnabled(chkButton.checked());
    }
}

void Config22Window::ApplyChirpRules() {
    // the selected rate stays either way
    for (core::OptionButton* o : optChrp)
        o->setEnabled(chkChirp_on.checked());
}

void Config22Window::alarmOrderCheck() {
    if (txtAl_1.text().empty())
        return;
    // an empty first box counts as 0
    if (NumericValue(txtAl_0.text()) >= NumericValue(txtAl_1.text())) {
        host().message(ok("Alarm level must be higher than the previous level", "Error"));
        txtAl_1.setText("");
        txtAl_1.focus();
    }
}

void Config22Window::timerAlarmLeft() {
    const TimerEntry e = NormalizeTimerEntry(txtTimerAl.text());
    txtTimerAl.setText(e.text);
    if (e.aboveMaximum) {
        host().message(ok("Timer Alarmlevel set to maximum value (165:42:03) ", "Warning"));
        txtTimerAl.setText(std::string(kMaxTimerText));
    }
}

void Config22Window::previewKey(int key) {
    if (key == 'N' || key == 'J') {
        typed_.assign(1, static_cast<char>(key));
    } else if ((key == 'O' || key == 'U' || key == 'V') && typed_.size() < 4) {
        // a longer buffer can never read "JUV" or "NO" again until N or J restarts it
        typed_ += static_cast<char>(key);
    }
    if (state_.factoryMode() && typed_ == "JUV")
        txtSerial.setEnabled(true);
    if (typed_ == "NO")
        txtSerial.setEnabled(false);
}

void Config22Window::clockTick() {
    showClockCaption();
    link_.pollPresence(device::Family::Kel2030,
                       {[this] { readerEmptied(); }, [this] { dosimeterInserted(); }});
}

// The caption works as a clock and follows the mode shown.
void Config22Window::showClockCaption() {
    setCaption(std::string(model()) + " Configuration   " + GeneralDate(host().localTime()));
}

std::string_view Config22Window::model() const {
    return optSystem.value() ? "KEL-22/32" : "KEL-20/30";
}

// A dosimeter of this family was detected: its identification block, then the full read.
void Config22Window::dosimeterInserted() {
    const std::optional<std::string> identity = driver_.readIdentification(session_);
    // nothing shown; the next tick tries again
    if (!identity)
        return;
    DecodeReply(*identity, false);
    const bool complete = Read();
    state_.DosimeterPresent = true;
    // after a failed read the window stays locked until the dosimeter is taken out
    if (complete)
        Timer3.setEnabled(true);
}

// The reader is empty (again): the window is usable, the last dosimeter's values stay.
void Config22Window::readerEmptied() {
    lstErrors.setVisible(false);
}

void Config22Window::keepAliveTick() {
    link_.keepAliveTick();
}

uint8_t Config22Window::bitsK() const {
    unsigned k = 0;
    for (const auto& [box, bit] : kBitsKBoxes) {
        if ((this->*box).value() == 1)
            k |= 1U << bit;
    }
    if (optR.value())
        k |= 0x08;
    if (Check2.value() == 1)
        k |= 0x04;
    return static_cast<uint8_t>(k);
}

uint8_t Config22Window::bitsk() const {
    unsigned k = 0;
    for (const auto& [box, bit] : kBitsk) {
        if ((this->*box).value() == 1)
            k |= 1U << bit;
    }
    if (optSystem.value())
        k |= 0x01;
    return static_cast<uint8_t>(k);
}

int Config22Window::chirpRate() const {
    // the last rate when none is chosen
    const int i = core::SelectedIndex(optChrp);
    return i < 0 ? 4 : i;
}

int Config22Window::selectedState() const {
    return core::SelectedIndex(OptState);
}

void Config22Window::failedWrite() {
    host().message(ok("Communication Error", "ERROR"));
}

IdentityAndSettings Config22Window::identityAndSettings() const {
    IdentityAndSettings w;
    if (txtSerial.enabled())
        w.serial = txtSerial.text();
    w.id = TxtID.text();
    w.work = txtWork.text();
    w.memo = txtMemo.text();
    w.settings = {chirpRate(), bitsK(), bitsk(), state_.factoryMode(), optR.value()};
    return w;
}

// Asked once the settings are sent: Stand Alone has one dose alarm only, and missing alarms are
// warned about without stopping the write.
AlarmsAndStatus Config22Window::alarmsAndStatus() {
    if (optStandAlone.value())
        txtAl_1.setText("");
    if (AlarmCommand(txtAl_0.text(), txtAl_1.text()).count == 0)
        host().message(ok("No Dose Alarms set", "Error"));
    if (IsBlank(txtDral.text()))
        host().message(ok("No Dose Rate Alarm set", "Error"));
    return {txtAl_0.text(), txtAl_1.text(), txtDral.text(), txtTimerAl.text(), selectedState()};
}

void Config22Window::Write() {
    if (!session_.ReaderReady())
        return;
    device::Session::Conversation conversation(session_);
    beginConversation();
    int failed = 0;
    const std::vector<std::string> sent = driver_.write(
        session_, identityAndSettings(), [this] { return alarmsAndStatus(); },
        [this, &failed] {
            ++failed;
            failedWrite();
        });
    Timer3.setEnabled(true);
    // what a failed re-read brought before it stopped still counts; the rest is unverified
    reread_.clear();
    Read();
    const device::WriteOutcome outcome =
        device::DescribeWrite(CompareWritten(sent, reread_), failed);
    link_.writeOutcome(outcome.text, outcome.good);
}

}  // namespace kel2030
