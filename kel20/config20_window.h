#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calibration/procedure.h"
#include "core/click_rules.h"
#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "device/registry.h"
#include "device/session.h"
#include "device/window_link.h"
#include "kel20/alarm_code.h"
#include "kel20/alarm_options.h"
#include "kel20/driver.h"
#include "kel20/quick_types.h"
#include "kel20/record.h"
#include "reports/output.h"
#include "reports/printout.h"

namespace kel20 {

// frmConfig20: the configuration window of the KEL-20 dosimeters (family flag 0). It shows the
// record its driver reads, keeps the controls consistent while the operator edits, writes them
// back through the driver, and follows the dosimeter being inserted and taken out through the
// session. The window object must outlive its handlers: unloading it only hides it, a later
// load starts afresh.
class Config20Window : public core::Window {
  public:
    static constexpr int kClockMs = 1000;      // Timer2: caption clock, insertion and removal poll
    static constexpr int kKeepAliveMs = 4000;  // Timer3: present, never started

    // `sentBox` and `replyBox` are the main window's picStatusbar1 and picStatusbar2; `dir` is
    // the folder of "TKV3_80.STG". A dosimeter of another family is handed to the window
    // `registry` names for it.
    Config20Window(core::Host& host, device::Session& session, Driver& driver,
                   const device::Registry& registry, core::StatusBox& sentBox,
                   core::StatusBox& replyBox, std::string dir = ".");
    ~Config20Window() override;

    // Identity
    core::Label Label1{*this, "Label1", "Serial Number:"};
    core::TextBox txtSerial{*this, "txtSerial"};
    core::Label Label3{*this, "Label3", "Program Version:"};
    core::Label lblVersion{*this, "lblVersion", ""};
    core::Label Label4{*this, "Label4", "Calibration Coeff.:"};
    core::TextBox txtFieldValue{*this, "txtFieldValue"};
    core::Label Label10{*this, "Label10", "Detector Test Result:"};
    core::TextBox txtTestResult{*this, "txtTestResult"};

    // Status
    core::Label Label8{*this, "Label8", "Dose:"};
    core::Label lblDose{*this, "lblDose", ""};
    core::Label lblUnit{*this, "lblUnit", "µSv"};
    core::Label Label9{*this, "Label9", "Errors:"};
    core::Label lblEr1{*this, "lblEr1", "1"};
    core::Label lblEr2{*this, "lblEr2", "2"};
    core::Label lblEr3{*this, "lblEr3", "3"};
    core::Label lblEr4{*this, "lblEr4", "4"};
    core::Label lblLOBAT{*this, "lblLOBAT", "Low Battery"};
    core::ListBox lstErrors{*this, "lstErrors"};

    // Alarms
    core::Label Label6{*this, "Label6", "Alarms:"};
    core::CheckBox chkDoseAlarm{*this, "chkDoseAlarm", "Set and Show"};
    core::CheckBox chkDoseRateAlarm{*this, "chkDoseRateAlarm", "Show Only"};
    core::Frame Frame2{*this, "Frame2", "Dose Alarm"};
    core::OptionGroup doseGroup;
    core::OptionButton Option1{*this, "Option1", "No Alarm", doseGroup};
    core::OptionButton Option2{*this, "Option2", "10 µSv", doseGroup};
    core::OptionButton Option3{*this, "Option3", "100 µSv", doseGroup};
    core::OptionButton Option4{*this, "Option4", "1 mSv", doseGroup};
    core::OptionButton Option5{*this, "Option5", "10 mSv", doseGroup};
    core::OptionButton Option6{*this, "Option6", "100 mSv", doseGroup};
    core::OptionButton Option7{*this, "Option7", "1 Sv", doseGroup};
    core::OptionButton Option8{*this, "Option8", "Custom", doseGroup};
    core::TextBox txtDoseAlarm{*this, "txtDoseAlarm"};
    core::ListBox listDA{*this, "listDA"};
    core::Frame Frame3{*this, "Frame3", "Dose Rate Alarm"};
    core::OptionGroup rateGroup;
    core::OptionButton Option9{*this, "Option9", "No Alarm", rateGroup};
    core::OptionButton Option10{*this, "Option10", "10 µSv/h", rateGroup};
    core::OptionButton Option11{*this, "Option11", "100 µSv/h", rateGroup};
    core::OptionButton Option12{*this, "Option12", "1 mSv/h", rateGroup};
    core::OptionButton Option13{*this, "Option13", "10 mSv/h", rateGroup};
    core::OptionButton Option14{*this, "Option14", "100 mSv/h", rateGroup};
    core::OptionButton Option15{*this, "Option15", "1 Sv/h", rateGroup};
    core::OptionButton Option16{*this, "Option16", "Custom", rateGroup};
    core::TextBox txtDoseRateAlarm{*this, "txtDoseRateAlarm"};
    core::ListBox listDRA{*this, "listDRA"};

    // Units
    core::Frame Frame1{*this, "Frame1", "Units"};
    core::OptionGroup unitGroup;
    core::OptionButton optSv{*this, "optSv", "Sv ", unitGroup};
    core::OptionButton optR{*this, "optR", "R ", unitGroup};

    // Chirp
    core::CheckBox chkChirp_on{*this, "chkChirp_on", "Chirper Enabled"};
    core::Frame Frame4{*this, "Frame4", "Chirp rate"};
    core::OptionGroup chirpGroup;
    core::OptionButton optChrp0{*this, "optChrp0", "Chirp / Pulse", chirpGroup};
    core::OptionButton optChrp1{*this, "optChrp1", "Chirp / 0.1 µSv", chirpGroup};
    core::OptionButton optChrp2{*this, "optChrp2", "Chirp / 1 µSv", chirpGroup};
    core::OptionButton optChrp3{*this, "optChrp3", "Chirp / 10 µSv", chirpGroup};
    core::OptionButton optChrp4{*this, "optChrp4", "Chirp / 100 µSv", chirpGroup};

    // Default display
    core::Label Label2{*this, "Label2", "Default Display:"};
    core::CheckBox Check1{*this, "Check1", "Dose"};
    core::CheckBox Check2{*this, "Check2", "Dose Rate"};

    // Button functions
    core::Label Label5{*this, "Label5", "Button Functions:"};
    core::CheckBox chkButton{*this, "chkButton", "Enabled"};
    core::CheckBox chkDoseClear{*this, "chkDoseClear", "Dose Clear"};
    core::CheckBox chkBatterytest{*this, "chkBatterytest", "Battery Test"};
    core::CheckBox chkSwitch{*this, "chkSwitch", "Switch/on/off"};
    core::CheckBox chkChirp{*this, "chkChirp", "Chirp on/off"};
    core::CheckBox chkDisplay{*this, "chkDisplay", "Display"};

    // Quick configuration
    core::Label Label7{*this, "Label7", "Quick Configuration:"};
    core::CheckBox chkQuick_0{*this, "chkQuick", "Type 1", 0};
    core::CheckBox chkQuick_1{*this, "chkQuick", "Type 2", 1};
    core::CheckBox chkQuick_2{*this, "chkQuick", "Type 3", 2};
    core::CheckBox chkQuick_3{*this, "chkQuick", "Type 4", 3};
    core::CommandButton cmdDefine{*this, "cmdDefine", "D&efine..."};
    core::TextBox Text1{*this, "Text1"};

    // Buttons
    core::CommandButton ReadKEL{*this, "ReadKEL", "&Read"};
    core::CommandButton Okei{*this, "Okei", "&Write"};
    core::CommandButton cmdResetDose{*this, "cmdResetDose", "Reset&Dose"};
    core::CommandButton cmdPrint{*this, "cmdPrint", "&Print"};
    core::CommandButton cmdFF{*this, "cmdFF", "&FF"};
    core::CommandButton cmdCertificate{*this, "cmdCertificate", "C&ertif."};
    core::CommandButton cmdCalibrate{*this, "cmdCalibrate", "C&alibrate"};
    core::CommandButton Cancel{*this, "Cancel", "&Close"};

    core::Timer Timer2{*this, "Timer2", kClockMs};
    core::Timer Timer3{*this, "Timer3", kKeepAliveMs};

    // The control arrays, indexed as in the old program.
    // The eight buttons every conversation disables, in the order they are set.
    const device::WindowLink::Buttons buttons{
        &ReadKEL, &Okei, &Cancel, &cmdPrint, &cmdFF, &cmdCertificate, &cmdCalibrate, &cmdResetDose};
    // The order in which Print, FF and Certif. disable the buttons and enable them again.
    const std::array<core::CommandButton*, 9> reportButtons{
        &ReadKEL,   &Okei,         &Cancel,         &cmdPrint,    &cmdFF,
        &cmdDefine, &cmdCalibrate, &cmdCertificate, &cmdResetDose};
    const std::array<core::OptionButton*, 8> doseOptions{&Option1, &Option2, &Option3, &Option4,
                                                         &Option5, &Option6, &Option7, &Option8};
    const std::array<core::OptionButton*, 8> rateOptions{
        &Option9, &Option10, &Option11, &Option12, &Option13, &Option14, &Option15, &Option16};
    const std::array<core::OptionButton*, 5> optChrp{&optChrp0, &optChrp1, &optChrp2, &optChrp3,
                                                     &optChrp4};
    const std::array<core::CheckBox*, kQuickTypeCount> chkQuick{&chkQuick_0, &chkQuick_1,
                                                                &chkQuick_2, &chkQuick_3};
    // lblEr1..lblEr4 and lblLOBAT, in the order of kStatusLabels.
    const std::array<core::Label*, kStatusLabels.size()> statusLabels{&lblEr1, &lblEr2, &lblEr3,
                                                                      &lblEr4, &lblLOBAT};

    // D&efine...: the quick configuration defaults window takes this one's place; it brings this
    // window back when it closes. Without it the button does nothing.
    std::function<void()> onDefine;
    // Where printouts and form feeds go; without it Print and FF do nothing.
    void setOutput(reports::Output& output) { output_ = &output; }
    // The calibration procedure both configuration windows share; without it Calibrate does
    // nothing.
    void setCalibration(calibration::Procedure& procedure) { calibration_ = &procedure; }

    // Operations the other parts of the window call.
    bool Read();         // the configuration read; false when it failed
    void Write();        // the two write frames, then the read
    void ResetDose();    // the confirmed dose reset, then the dose read back
    void Calibrate();    // password, field value, the calibration command and its message
    void Print();        // the configuration printout of what the window shows
    void FormFeed();     // a form feed to the printer
    void Certificate();  // the calibration certificate appended to the certificate file
    // What the printout shows, taken from the controls.
    reports::Kel20Fields printoutFields() const;
    // Shows what a "#R_A", "#R_R" or "#R_D" reply carries; another reply is ignored.
    void DecodeReply(const std::string& reply);
    // The unit captions and lists; `convert` (every unit switch) converts the custom boxes too.
    void ShowUnits(bool convert = true);
    void ApplyButtonRules();
    void ApplyQuickType(int type);

    void lockButtons();
    void unlockButtons();
    bool conversing() const { return session_.conversing(); }

    // The quick configuration types as read from the file when the window opened.
    const std::array<QuickType, kQuickTypeCount>& quickTypes() const { return quickTypes_; }

  protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

  private:
    // One alarm option group with its custom box and unit list.
    struct AlarmGroup : AlarmOptions {
        Alarm alarm;
    };

    void designState();
    void wireEditingRules();
    void wireButtonsAndTimers();
    void quickClicked(size_t i);

    void clockTick();
    void dosimeterInserted();
    void readerEmptied();

    // True when the reply was decoded to its end.
    bool decode(const std::string& reply);
    bool decodeIdentity(const std::string& reply);
    bool decodeConfiguration(const std::string& reply);
    bool decodeDose(const std::string& reply);
    void communicationError();
    void showStatus(const StatusDigits& s);
    void showSettings(const Settings& s);
    void showCoefficient(const Coefficient& c);
    void showAlarm(const AlarmGroup& g, const std::string& code, bool rUnits);
    void applyVersionRule(bool lacksShowOnly);
    void readFinished();

    void close();

    Settings settings() const;
    // The alarm code of a group's selection; none (after the range message) when a custom level
    // is out of range.
    std::optional<std::string> alarmCode(const AlarmGroup& g);
    int selectedChirp() const;

    core::SharedState& state_;
    device::Session& session_;
    Driver& driver_;
    std::string dir_;
    device::WindowLink link_;
    const AlarmGroup dose_{{doseOptions, txtDoseAlarm, listDA}, Alarm::Dose};
    const AlarmGroup rate_{{rateOptions, txtDoseRateAlarm, listDRA}, Alarm::DoseRate};
    std::array<QuickType, kQuickTypeCount> quickTypes_{};
    core::QuietRules rules_;  // quiet while the opening state is being set
    calibration::Procedure* calibration_ = nullptr;
    reports::Output* output_ = nullptr;
    std::string lastConfig_;  // the reply of the last configuration read, for the write's check

    void lockForReport();
    // D&efine... comes back only with the reader empty.
    void unlockAfterReport();
};

}  // namespace kel20
