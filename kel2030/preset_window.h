#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "kel2030/config22_window.h"
#include "kel2030/preset_file.h"

namespace kel2030 {

// frmDefSet1 to frmDefSet5, "Default Settings N": one preset set of KEL-20/30 settings, kept in
// "setN.txt". It copies its settings from and into the configuration window frmConfig22 (by the
// controls' names) and reloads its file each time it becomes active. Shown modally; the object
// outlives its showings, each load starts from the opening state.
class PresetWindow : public core::Window {
  public:
    // `config` is frmConfig22; `dir` the folder of the preset files.
    PresetWindow(core::Host& host, const core::SharedState& state, core::Window& config, int number,
                 std::string dir = ".");

    int number() const { return number_; }

    // Chirper
    core::Frame Frame7{*this, "Frame7", "Chirper"};
    core::CheckBox chkChirp_on{*this, "chkChirp_on", "Chirper Enabled"};
    core::Frame Frame4{*this, "Frame4", "Chirp rate"};
    core::OptionGroup chirpGroup;
    core::OptionButton optChrp0{*this, "optChrp0", "Chirp / Pulse", chirpGroup};
    core::OptionButton optChrp1{*this, "optChrp1", "Chirp / 0.1 µSv", chirpGroup};
    core::OptionButton optChrp2{*this, "optChrp2", "Chirp / 1 µSv", chirpGroup};
    core::OptionButton optChrp3{*this, "optChrp3", "Chirp / 10 µSv", chirpGroup};
    core::OptionButton optChrp4{*this, "optChrp4", "Chirp / 100 µSv", chirpGroup};

    // Alarms
    core::Frame Frame1{*this, "Frame1", "Alarms"};
    core::Label Label1{*this, "Label1", "Dose:"};
    core::Label Label12{*this, "Label12", "1."};
    core::TextBox txtAl_0{*this, "txtAl", 0};
    core::Label lblUnit_1{*this, "lblUnit", "µSv", 1};
    core::Label Label13{*this, "Label13", "2."};
    core::TextBox txtAl_1{*this, "txtAl", 1};
    core::Label lblUnit_2{*this, "lblUnit", "µSv", 2};
    core::Label Label6{*this, "Label6", "Dose Rate:"};
    core::TextBox txtDral{*this, "txtDral"};
    core::Label lblUnitDR_1{*this, "lblUnitDR", "µSv/h", 1};
    core::Label Label5{*this, "Label5", "Timer (hhh:mm:ss):"};
    core::TextBox txtTimerAl{*this, "txtTimerAl"};
    core::CheckBox chkDoseAlarm{*this, "chkDoseAlarm", "Set and Show"};
    core::CheckBox chkDoseRateAlarm{*this, "chkDoseRateAlarm", "Show Only"};

    // Default display
    core::Frame Frame5{*this, "Frame5", "Default Display"};
    core::CheckBox Check1{*this, "Check1", "Dose"};
    core::CheckBox Check2{*this, "Check2", "Dose Rate"};
    core::CheckBox Check3{*this, "Check3", "ID"};

    // Button functions
    core::Frame Frame6{*this, "Frame6", "Button Functions"};
    core::CheckBox chkButton{*this, "chkButton", "Enabled"};
    core::CheckBox chkAlarmAck{*this, "chkAlarmAck", "Alarm Ack."};
    core::CheckBox chkDoseClear{*this, "chkDoseClear", "Dose Clear"};
    core::CheckBox chkBatterytest{*this, "chkBatterytest", "Battery Test"};
    core::CheckBox chkSwitch{*this, "chkSwitch", "Switch/on/off"};
    core::CheckBox chkChirp{*this, "chkChirp", "Chirp on/off"};
    core::CheckBox chkDisplay{*this, "chkDisplay", "Display"};

    // Mode
    core::Frame Frame3{*this, "Frame3", "Mode"};
    core::OptionGroup modeGroup;
    core::OptionButton optSystem{*this, "optSystem", "System", modeGroup};
    core::OptionButton optStandAlone{*this, "optStandAlone", "Stand Alone", modeGroup};

    // Units
    core::Frame Frame2{*this, "Frame2", "Units"};
    core::OptionGroup unitGroup;
    core::OptionButton optR{*this, "optR", "R ", unitGroup};
    core::OptionButton optSv{*this, "optSv", "Sv ", unitGroup};

    core::TextBox txtDesc{*this, "txtDesc"};

    core::CommandButton Command2{*this, "Command2", "SET"};
    core::CommandButton Command1{*this, "Command1", "Copy from current"};
    core::CommandButton Command3{*this, "Command3", "Save"};
    core::CommandButton Cancel{*this, "Cancel", "&Close"};

    const std::array<core::OptionButton*, 5> optChrp{&optChrp0, &optChrp1, &optChrp2, &optChrp3,
                                                     &optChrp4};

    // What the description shows when the file is missing, short or unreadable.
    static constexpr const char* kNotFound = "SETTINGS NOT FOUND";

    // The file into the controls; stops at the first line that is missing or cannot be
    // converted, and then shows kNotFound without running the rules.
    void LoadFile();
    void CopyFromCurrent();  // "Copy from current"
    void Set();              // "SET": into frmConfig22, then close
    void Save();             // "Save": the controls into the file
    void ApplyButtonRules();
    void ApplyChirpRules();
    void ShowUnits();

  protected:
    void onLoad() override;
    void onActivate() override;

  private:
    void designState();
    std::function<void()> handler(std::function<void()> f);
    void selectSystem();
    void selectStandAlone();
    void showSecondAlarm(bool visible);
    void alarmOrderCheck();
    void timerAlarmLeft();
    void afterCopy();

    const core::SharedState& state_;
    core::Window& config_;
    int number_;
    std::string dir_;
    bool designing_ = false;
};

// The five preset windows of frmConfig22: its Quick menu shows preset window N modally.
class PresetWindows {
  public:
    PresetWindows(core::Host& host, const core::SharedState& state, Config22Window& config,
                  const std::string& dir = ".");
    ~PresetWindows();
    PresetWindows(const PresetWindows&) = delete;
    PresetWindows& operator=(const PresetWindows&) = delete;

    PresetWindow& window(int number) { return *windows_.at(static_cast<size_t>(number - 1)); }

  private:
    Config22Window& config_;
    std::array<std::unique_ptr<PresetWindow>, kPresetCount> windows_;
};

// Copies the settings a preset holds between two windows that name them alike, in the order of
// kPresetCopyOrder; each value set runs the receiving control's click rule. A control missing
// in either window is left out.
void CopyPresetSettings(const core::Window& from, core::Window& to);

}  // namespace kel2030
