#pragma once

#include "ui/layout.h"

// The shell's dialogs.
namespace ui::layouts {

// The certificate frame lies below the buttons: the dialog's height cuts it off outside
// factory mode.
inline constexpr Place kFrmSettings[] = {
    {"Frame1", "", 0, 0},           {"txtCOMPort", "Frame1", 0, 0, 1, 1, Align::Left},
    {"Frame3", "", 1, 0},           {"txtPrinterName", "Frame3", 0, 0},
    {"buttons", "", 2, 0},          {"cmdSave", "buttons", 0, 0},
    {"cmdCancel", "buttons", 0, 1}, {"Frame2", "", 3, 0},
    {"Label1", "Frame2", 0, 0},     {"txtCalCertFile", "Frame2", 0, 1},
};

inline constexpr AccessKey kFrmSettingsKeys[] = {
    {"Label1", "txtCalCertFile", 'N'},  // File Name
};

inline constexpr Place kFrmConfirm[] = {
    {"lblConfirm", "", 0, 0, 2, 1, Align::Center},
    {"Command1", "", 1, 0},
    {"Command2", "", 1, 1},
};

inline constexpr Place kFrmCheckPassword[] = {
    {"lblCheckPassword", "", 0, 0},
    {"txtCheckPassword", "", 0, 1},
    {"cmdOK", "", 1, 0},
    {"cmdCancel", "", 1, 1, 1, 1, Align::Right},
};

inline constexpr AccessKey kFrmCheckPasswordKeys[] = {
    {"lblCheckPassword", "txtCheckPassword", 'P'},
};

// The program's own OK (pressed after the verification, never shown) lies under the visible
// one that does what Enter does.
inline constexpr Place kFrmpassword[] = {
    {"lblPassword", "", 0, 0},
    {"txtPassword", "", 0, 1},
    {"lblNew", "", 1, 0},
    {"txtNew", "", 1, 1},
    {"buttons", "", 2, 0, 2, 1, Align::Right},
    {"cmdEnter", "buttons", 0, 0},
    {"cmdOK", "buttons", 0, 0},
    {"cmdCancel", "buttons", 0, 1},
};

// "New Password :" becomes "Verify Password:" and "New Password:": W is in all three.
inline constexpr AccessKey kFrmpasswordKeys[] = {
    {"lblPassword", "txtPassword", 'P'},
    {"lblNew", "txtNew", 'W'},
};

inline constexpr Place kFrmInsert[] = {
    {"Label1", "", 0, 0, 1, 1, Align::Center},
    {"Command1", "", 1, 0, 1, 1, Align::Center},
};

inline constexpr Place kFrmAbout[] = {
    {"lblDescription", "", 0, 0},
    {"lblVersion", "", 1, 0},
    {"lblBuild", "", 2, 0},
    {"lblThisBuild", "", 3, 0},
    {"cmdOK", "", 4, 0, 1, 1, Align::Right},
};

}  // namespace ui::layouts
