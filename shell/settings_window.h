#pragma once

#include <string>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"

namespace shell {

// frmSettings: shows and saves the three installation settings of "TKV3_80.INI".
class SettingsWindow : public core::Window {
  public:
    // Heights in twips: the certificate frame lies below the buttons and shows only in the
    // taller factory-mode dialog.
    static constexpr int kWidth = 4800;
    static constexpr int kHeightFactory = 4500;
    static constexpr int kHeightNormal = 3300;
    // The three forms of the printer setting, as the empty box and its tool tip tell them.
    static constexpr const char* kPrinterNameHint =
        "print queue (or //server/queue), File:path to append, PDF:path for a PDF";

    SettingsWindow(core::Host& host, core::SharedState& state, std::string dir);

    core::Frame Frame1{*this, "Frame1", "TKV-3 COM Port"};
    core::TextBox txtCOMPort{*this, "txtCOMPort"};
    core::Frame Frame3{*this, "Frame3", "Printer Name"};
    core::TextBox txtPrinterName{*this, "txtPrinterName"};
    core::Frame Frame2{*this, "Frame2", "Calibration Certificate"};
    core::Label Label1{*this, "Label1", "File Name:"};
    core::TextBox txtCalCertFile{*this, "txtCalCertFile"};
    core::CommandButton cmdSave{*this, "cmdSave", "&Save"};
    core::CommandButton cmdCancel{*this, "cmdCancel", "&Cancel"};

    // The last load found no settings file: this is the settings run that ends the program.
    bool fileMissing() const { return fileMissing_; }
    // The last Save wrote the file.
    bool saved() const { return saved_; }

  protected:
    void onLoad() override;

  private:
    void save();

    core::SharedState& state_;
    std::string dir_;
    bool fileMissing_ = false;
    bool saved_ = false;
};

}  // namespace shell
