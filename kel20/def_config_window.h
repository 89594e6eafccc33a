/*
 * Declares the window's controls as members, each constructed with the window and its control
 * name, plus arrays that map record values to option buttons. Positions in these arrays carry
 * meaning. In optNumber, index + 1 is a record number; in optChrp, the index is a chirp rate; in
 * the alarm arrays, the index plus the group's firstNumber is a stored option. The two AlarmGroup
 * members tie each alarm's options, custom box and unit list to their record fields, so one load
 * routine and one save routine serve both alarms. rules_ gates the option and check-box handlers
 * so the window can be reset without side effects.
 */
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/click_rules.h"
#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "kel20/alarm_options.h"
#include "kel20/quick_types.h"

namespace kel20 {

// frmDefConfig, "Quick Configuration Defaults": shows and edits the four quick configuration
// types of "TKV3_80.STG". It takes the place of the KEL-20 window while it is open; closing it
// brings that window back (onClosed). The object outlives its showings, each load starts from
// the opening state.
class DefConfigWindow : public core::Window {
  public:
    // `dir` is the folder of "TKV3_80.STG".
    DefConfigWindow(core::Host& host, core::SharedState& state, std::string dir = ".");

    core::Frame Frame8{*this, "Frame8", "Configuration Number"};
    core::OptionGroup numberGroup;
    // The four buttons share the name optNumber and differ by their last argument, 0 to 3, which
    // matches their position in the optNumber array.
    core::OptionButton optNumber_0{*this, "optNumber", "1", numberGroup, 0};
    core::OptionButton optNumber_1{*this, "optNumber", "2", numberGroup, 1};
    core::OptionButton optNumber_2{*this, "optNumber", "3", numberGroup, 2};
    core::OptionButton optNumber_3{*this, "optNumber", "4", numberGroup, 3};

    core::Frame Frame1{*this, "Frame1", "Display"};
    core::OptionGroup displayGroup;
    core::OptionButton optDispD{*this, "optDispD", "Dose", displayGroup};
    core::OptionButton optDispDR{*this, "optDispDR", "Dose Rate", displayGroup};

    core::Frame Frame2{*this, "Frame2", "Units"};
    core::OptionGroup unitGroup;
    core::OptionButton optSv{*this, "optSv", "Sv units", unitGroup};
    core::OptionButton optR{*this, "optR", "R units", unitGroup};

    core::Frame Frame3{*this, "Frame3", "Chirper"};
    core::OptionGroup chirperGroup;
    core::OptionButton optChrpOff{*this, "optChrpOff", "Off", chirperGroup};
    core::OptionButton optChrpOn{*this, "optChrpOn", "On", chirperGroup};

    core::Frame Frame4{*this, "Frame4", "Chirp Rate"};
    core::OptionGroup chirpGroup;
    // Their order is the stored ChirpRate value: optChrp0 is 0 and optChrp4 is 4. optChrp is
    // passed to setUnits along with the alarm groups.
    core::OptionButton optChrp0{*this, "optChrp0", "Chirp / Pulse", chirpGroup};
    core::OptionButton optChrp1{*this, "optChrp1", "Chirp / 0.1 µSv", chirpGroup};
    core::OptionButton optChrp2{*this, "optChrp2", "Chirp / 1 µSv", chirpGroup};
    core::OptionButton optChrp3{*this, "optChrp3", "Chirp / 10 µSv", chirpGroup};
    core::OptionButton optChrp4{*this, "optChrp4", "Chirp / 100 µSv", chirpGroup};

    core::Frame Frame7{*this, "Frame7", "Button"};
    // Gates the seven check boxes in kButtonFunctions (the five below it and the two alarm boxes).
    // ApplyButtonRules disables and clears them while this box is unchecked.
    core::CheckBox chkButton{*this, "chkButton", "Enabled"};
    core::CheckBox chkDoseClear{*this, "chkDoseClear", "Dose Clear"};
    core::CheckBox chkBatterytest{*this, "chkBatterytest", "Battery Test"};
    core::CheckBox chkSwitch{*this, "chkSwitch", "Switch/on/off"};
    core::CheckBox chkChirp{*this, "chkChirp", "Chirp on/off"};
    core::CheckBox chkDisplay{*this, "chkDisplay", "Display"};
    core::Label Label6{*this, "Label6", "Alarms:"};
    core::CheckBox chkDoseAlarm{*this, "chkDoseAlarm", "Set and Show"};
    core::CheckBox chkDoseRateAlarm{*this, "chkDoseRateAlarm", "Show Only"};

    core::Frame Frame5{*this, "Frame5", "Dose Alarm"};
    core::OptionGroup doseGroup;
    core::OptionButton Option1{*this, "Option1", "No Alarm", doseGroup};
    core::OptionButton Option2{*this, "Option2", "10 µSv", doseGroup};
    core::OptionButton Option3{*this, "Option3", "100 µSv", doseGroup};
    core::OptionButton Option4{*this, "Option4", "1 mSv", doseGroup};
    core::OptionButton Option5{*this, "Option5", "10 mSv", doseGroup};
    core::OptionButton Option6{*this, "Option6", "100 mSv", doseGroup};
    core::OptionButton Option7{*this, "Option7", "1 Sv", doseGroup};
    // The last option of each alarm group is Custom. Only Custom stores the level from
    // txtDoseAlarm and the unit entry from listDA.
    core::OptionButton Option8{*this, "Option8", "Custom", doseGroup};
    // Holds at most three characters, matching the record's level field. It is hidden in the
    // design state.
    core::TextBox txtDoseAlarm{*this, "txtDoseAlarm"};
    core::ListBox listDA{*this, "listDA"};

    core::Frame Frame6{*this, "Frame6", "Dose Rate Alarm"};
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

    core::CommandButton cmdSave{*this, "cmdSave", "&Save Changes"};
    core::CommandButton cmdCancel{*this, "cmdCancel", "C&ancel"};
    core::CommandButton cmdClose{*this, "cmdClose", "&Close"};

    // Position i is record i + 1, the value state_.QuickType holds when that button is chosen.
    const std::array<core::OptionButton*, kQuickTypeCount> optNumber{&optNumber_0, &optNumber_1,
                                                                     &optNumber_2, &optNumber_3};
    const std::array<core::OptionButton*, 5> optChrp{&optChrp0, &optChrp1, &optChrp2, &optChrp3,
                                                     &optChrp4};
    // Position plus 1 is the record's DoseOption value: Option1 is 1 and Option8 is 8.
    const std::array<core::OptionButton*, 8> doseOptions{&Option1, &Option2, &Option3, &Option4,
                                                         &Option5, &Option6, &Option7, &Option8};
    // Position plus 9 is the record's DoseRateOption value: Option9 is 9 and Option16 is 16.
    const std::array<core::OptionButton*, 8> rateOptions{
        &Option9, &Option10, &Option11, &Option12, &Option13, &Option14, &Option15, &Option16};

    // The window has unloaded (by "&Close" or its close box): the KEL-20 window comes back.
    std::function<void()> onClosed;

    // Record `number` (1 to 4) of the file into the controls.
    void LoadQuickType(int number);
    // Applies the selected units and converts the custom boxes to them. Both unit options are
    // wired to it.
    void ShowUnits();
    // Enables the seven button functions while chkButton is checked; otherwise it disables and
    // unchecks them. It is called at load and by chkButton's click.
    void ApplyButtonRules();

  protected:
    // Resets the design state, then loads the record numbered by the shared state without
    // converting its levels.
    void onLoad() override;
    // Calls onClosed when it is set.
    void onUnload() override;

  private:
    // One alarm option group with its custom box and unit list.
    struct AlarmGroup : AlarmOptions {
        int firstNumber;  // the record's number of the first option: 1 or 9
        // These three fields name where this group's option number, custom level text and
        // unit-list entry sit in the record.
        QuickField optionField;
        QuickField levelField;
        QuickField unitField;
    };

    // Puts the controls back to their opening values with handlers quiet. It is run by the
    // constructor and by each load.
    void designState();
    // The unit captions and lists for the selected units; with `convert` the custom boxes are
    // converted into them as well.
    void setUnits(bool convert);
    // Selects the stored option. For Custom it also fills the box and list; for no option it
    // deselects all options.
    void loadAlarm(const AlarmGroup& g, const QuickType& t);
    // Writes the option number, and writes the level and unit only for Custom.
    void saveAlarm(const AlarmGroup& g, QuickType& t) const;
    // Builds a complete record from the controls. The letters, numbers, check boxes and alarm
    // groups together cover all 18 fields.
    QuickType recordFromControls() const;
    void save();
    void reportFileError(const std::string& what, const std::string& reason);

    // Not owned and must outlive the window. Its QuickType is the record number being edited, 1 to
    // 4 after onLoad.
    core::SharedState& state_;
    // Folder of the quick types file, used by every load and save.
    std::string dir_;
    // Declared after doseOptions, txtDoseAlarm and listDA because it is built from them. Placing
    // it above them would build it from members not yet initialized.
    const AlarmGroup dose_{{doseOptions, txtDoseAlarm, listDA},
                           1,
                           QuickField::DoseOption,
                           QuickField::DoseLevel,
                           QuickField::DoseUnit};
    // Rate options are numbered from 9 in the record, so firstNumber is 9.
    const AlarmGroup rate_{{rateOptions, txtDoseRateAlarm, listDRA},
                           9,
                           QuickField::DoseRateOption,
                           QuickField::DoseRateLevel,
                           QuickField::DoseRateUnit};
    core::QuietRules rules_;  // quiet while the opening state is being set
};

}  // namespace kel20
