#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/procedure.h"
#include "core/click_rules.h"
#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "device/registry.h"
#include "device/session.h"
#include "device/window_link.h"
#include "kel2030/driver.h"
#include "kel2030/record.h"
#include "reports/output.h"
#include "reports/printout.h"

namespace kel2030 {

// frmConfig22: the configuration window of the dosimeters with family mark "52" (KEL-20/30 in
// Stand Alone mode, KEL-22/32 in System mode). It shows the record its driver reads, keeps the
// controls consistent while the operator edits, hands them to the driver to write, and follows
// the dosimeter being inserted and taken out through the session. The window object must
// outlive its handlers: unloading it only hides it, a later load starts afresh.
class Config22Window : public core::Window {
  public:
    static constexpr int kClockMs = 1000;      // Timer2: caption clock, insertion and removal poll
    static constexpr int kKeepAliveMs = 4000;  // Timer3: reader keep-alive

    // `sentBox` and `replyBox` are the main window's picStatusbar1 and picStatusbar2. A
    // dosimeter of another family is handed to the window `registry` names for it.
    Config22Window(core::Host& host, device::Session& session, Driver& driver,
                   const device::Registry& registry, core::StatusBox& sentBox,
                   core::StatusBox& replyBox);
    ~Config22Window() override;

    // Identity
    core::Label Label1{*this, "Label1", "Serial Number:"};
    core::TextBox txtSerial{*this, "txtSerial"};
    core::Label Label3{*this, "Label3", "Program Version:"};
    core::Label lblVersion{*this, "lblVersion", ""};
    core::Label Label4{*this, "Label4", "Cal. Coeff.:"};
    core::TextBox txtFieldValue{*this, "txtFieldValue"};
    core::Label Label10{*this, "Label10", "Detector Test Result:"};
    core::TextBox txtTestResult{*this, "txtTestResult"};

    // Status read-outs
    core::Label Label8{*this, "Label8", "Dose:"};
    core::Label lblDose{*this, "lblDose", ""};
    core::Label lblUnit_0{*this, "lblUnit", "µSv", 0};
    core::Label Label6{*this, "Label6", "Dose Rate:"};
    core::Label lblDoseRate{*this, "lblDoseRate", ""};
    core::Label lblUnitDR_0{*this, "lblUnitDR", "µSv/h", 0};
    core::Label Label18{*this, "Label18", "At:"};
    core::Label lbltDrTime{*this, "lbltDrTime", ""};
    core::Label Label21{*this, "Label21", "Battery:"};
    core::Label lblBatt{*this, "lblBatt", ""};
    core::Label Label23{*this, "Label23", "%"};
    core::Label Label9{*this, "Label9", "Errors:"};
    core::Label lblFlag_0{*this, "lblFlag", "P", 0};
    core::Label lblFlag_1{*this, "lblFlag", "N", 1};
    core::Label lblFlag_2{*this, "lblFlag", "T", 2};
    core::Label lblFlag_3{*this, "lblFlag", "R", 3};
    core::Label lblFlag_4{*this, "lblFlag", "L", 4};
    core::Label lblFlag_5{*this, "lblFlag", "G", 5};
    core::Label lblFlag_6{*this, "lblFlag", "-", 6};
    core::Label lblFlag_7{*this, "lblFlag", "C", 7};
    core::ListBox lstErrors{*this, "lstErrors"};

    // Counters
    core::Label Label22{*this, "Label22", "Service Counter:"};
    core::TextBox txtGM{*this, "txtGM"};
    core::Label lblUnit_3{*this, "lblUnit", "µSv", 3};
    core::Label Label20{*this, "Label20", "Work:"};
    core::TextBox txtWork{*this, "txtWork"};
    core::Label Label11{*this, "Label11", "ID:"};
    core::TextBox TxtID{*this, "TxtID"};
    core::Label Label15{*this, "Label15", "Memo:"};
    core::TextBox txtMemo{*this, "txtMemo"};

    // Alarms
    core::Label Label5{*this, "Label5", "Alarms:"};
    core::Label Label7{*this, "Label7", "Dose:"};
    core::Label Label12{*this, "Label12", "1."};
    core::TextBox txtAl_0{*this, "txtAl", 0};
    core::Label lblUnit_1{*this, "lblUnit", "µSv", 1};
    core::Label Label13{*this, "Label13", "2."};
    core::TextBox txtAl_1{*this, "txtAl", 1};
    core::Label lblUnit_2{*this, "lblUnit", "µSv", 2};
    core::Label Label17{*this, "Label17", "Dose Rate:"};
    core::TextBox txtDral{*this, "txtDral"};
    core::Label lblUnitDR_1{*this, "lblUnitDR", "µSv/h", 1};
    core::Label Label19{*this, "Label19", "Timer (hhh:mm:ss):"};
    core::TextBox txtTimerAl{*this, "txtTimerAl"};
    core::CheckBox chkDoseAlarm{*this, "chkDoseAlarm", "Set and Show"};
    core::CheckBox chkDoseRateAlarm{*this, "chkDoseRateAlarm", "Show Only"};

    // Mode
    core::Frame Frame3{*this, "Frame3", "Mode"};
    core::OptionGroup modeGroup;
    core::OptionButton optStandAlone{*this, "optStandAlone", "Stand Alone", modeGroup};
    core::OptionButton optSystem{*this, "optSystem", "System", modeGroup};

    // Units
    core::Frame Frame2{*this, "Frame2", "Units"};
    core::OptionGroup unitGroup;
    core::OptionButton optSv{*this, "optSv", "Sv ", unitGroup};
    core::OptionButton optR{*this, "optR", "R ", unitGroup};

    // Status
    core::Frame Frame1{*this, "Frame1", "Status"};
    core::OptionGroup stateGroup;
    core::OptionButton OptState_0{*this, "OptState", "OFF", stateGroup, 0};
    core::OptionButton OptState_1{*this, "OptState", "IN1", stateGroup, 1};
    core::OptionButton OptState_2{*this, "OptState", "IN2", stateGroup, 2};
    core::OptionButton OptState_3{*this, "OptState", "IN3", stateGroup, 3};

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
    core::CheckBox Check3{*this, "Check3", "ID"};

    // Button functions
    core::Label Label14{*this, "Label14", "Button Functions:"};
    core::CheckBox chkButton{*this, "chkButton", "Enabled"};
    core::CheckBox chkAlarmAck{*this, "chkAlarmAck", "Alarm Ack."};
    core::CheckBox chkDoseClear{*this, "chkDoseClear", "Dose Clear"};
    core::CheckBox chkBatterytest{*this, "chkBatterytest", "Battery Test"};
    core::CheckBox chkSwitch{*this, "chkSwitch", "Switch/on/off"};
    core::CheckBox chkChirp{*this, "chkChirp", "Chirp on/off"};
    core::CheckBox chkDisplay{*this, "chkDisplay", "Display"};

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

    // Menu
    core::MenuItem QuickConf{*this, "QuickConf", "Quick"};
    core::MenuItem Conf1{*this, "Conf1", "Configuration 1", "QuickConf"};
    core::MenuItem lline1{*this, "lline1", "-", "QuickConf"};
    core::MenuItem Conf2{*this, "Conf2", "Configuration 2", "QuickConf"};
    core::MenuItem lline2{*this, "lline2", "-", "QuickConf"};
    core::MenuItem Conf3{*this, "Conf3", "Configuration 3", "QuickConf"};
    core::MenuItem lline3{*this, "lline3", "-", "QuickConf"};
    core::MenuItem Cont4{*this, "Cont4", "Configuration 4", "QuickConf"};
    core::MenuItem lline4{*this, "lline4", "-", "QuickConf"};
    core::MenuItem Conf5{*this, "Conf5", "Configuration 5", "QuickConf"};

    // The order in which Print, FF and Certif. disable the buttons and enable them again.
    const std::array<core::CommandButton*, 8> reportButtons{
        &ReadKEL, &Okei, &Cancel, &cmdPrint, &cmdFF, &cmdCalibrate, &cmdCertificate, &cmdResetDose};
    // The control arrays, indexed as in the old program.
    // The eight buttons every conversation disables, in the order they are set.
    const std::array<core::CommandButton*, 8> buttons{
        &ReadKEL, &Okei, &Cancel, &cmdPrint, &cmdFF, &cmdCertificate, &cmdCalibrate, &cmdResetDose};
    const std::array<core::TextBox*, 2> txtAl{&txtAl_0, &txtAl_1};
    const std::array<core::Label*, 4> lblUnit{&lblUnit_0, &lblUnit_1, &lblUnit_2, &lblUnit_3};
    const std::array<core::Label*, 2> lblUnitDR{&lblUnitDR_0, &lblUnitDR_1};
    const std::array<core::Label*, 8> lblFlag{&lblFlag_0, &lblFlag_1, &lblFlag_2, &lblFlag_3,
                                              &lblFlag_4, &lblFlag_5, &lblFlag_6, &lblFlag_7};
    const std::array<core::OptionButton*, 4> OptState{&OptState_0, &OptState_1, &OptState_2,
                                                      &OptState_3};
    const std::array<core::OptionButton*, 5> optChrp{&optChrp0, &optChrp1, &optChrp2, &optChrp3,
                                                     &optChrp4};

    // Menu Quick, "Configuration 1".."Configuration 5": shows preset window 1..5 modally; the
    // menu item then runs the three rule procedures.
    std::function<void(int set)> onPreset;
    // The shared yes/cancel question (frmConfirm): true for "Yes". Without it nothing is reset.
    std::function<bool(const std::string& question)> confirm;
    // The calibration procedure both configuration windows share; without it Calibrate does
    // nothing.
    void setCalibration(calibration::Procedure& procedure) { calibration_ = &procedure; }
    // Where printouts and form feeds go; without it Print and FF do nothing.
    void setOutput(reports::Output& output) { output_ = &output; }

    // Operations the other parts of the window call (presets, calibration, reset).
    bool Read();         // the full read with the four commands; false when a command failed
    void Write();        // the nine write commands, then the full read
    void ResetDose();    // the confirmed resets, then the read-back of what they clear
    void Calibrate();    // password, field value, the calibration command and its message
    void Print();        // the configuration printout of what the window shows
    void FormFeed();     // a form feed to the printer
    void Certificate();  // the calibration certificate appended to the certificate file
    // What the printout shows, taken from the controls.
    reports::Kel2030Fields printoutFields() const;
    // Shows every field `reply` carries; with `restoreButtons` the buttons come back at the end.
    void DecodeReply(const std::string& reply, bool restoreButtons);
    void ShowUnits();
    void ApplyButtonRules();
    void ApplyChirpRules();

    // The eight buttons with the hourglass: disabled during every conversation.
    void lockButtons();
    void unlockButtons();
    // True while a conversation with the reader (identification, read, write, keep-alive) runs.
    bool conversing() const { return session_.conversing(); }

    // The flag legend of lstErrors, in bit order P, N, T, R, L, G, C.
    static const std::array<const char*, 7> kFlagLegend;

  protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

  private:
    void wireEditingRules();
    void wireLegend();
    void wireButtonsAndTimers();
    void wirePresets();
    void designState();
    void designValues();

    // Before a conversation: the keep-alive finishes first, then it stops; the buttons lock.
    void beginConversation();
    void clockTick();
    void showClockCaption();
    // The dosimeter as the mode shown names it: "KEL-22/32" (System) or "KEL-20/30".
    std::string_view model() const;
    void dosimeterInserted();
    void readerEmptied();
    void keepAliveTick();

    void showSettingsK(const Bits8& K);
    void showSettingsk(const Bits8& k);
    void showDoseAlarms(const AlarmLevels& alarms);
    void showFlags(const Bits8& flags);
    void showCoefficient(const Coefficient& c);
    void showVersion(const std::string& version);

    IdentityAndSettings identityAndSettings() const;
    AlarmsAndStatus alarmsAndStatus();

    void applyMode(bool system);
    void showSecondAlarm(bool visible);
    void selectSystem();
    void selectStandAlone();
    void alarmOrderCheck();
    void timerAlarmLeft();
    void previewKey(int key);
    void close();
    uint8_t bitsK() const;
    uint8_t bitsk() const;
    int chirpRate() const;
    int selectedState() const;
    void failedWrite();

    core::SharedState& state_;
    device::Session& session_;
    Driver& driver_;
    device::WindowLink link_;
    core::QuietRules rules_;           // quiet while the opening state is being set
    std::string typed_;                // the typed-word buffer of the serial number unlock
    std::vector<std::string> reread_;  // the replies of the last full read, for the write's check
    calibration::Procedure* calibration_ = nullptr;
    reports::Output* output_ = nullptr;

    void lockForReport();
    void unlockAfterReport();
};

using device::GeneralDate;

}  // namespace kel2030
