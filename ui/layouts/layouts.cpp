/*
 * Collects every window's table into one constant array and looks tables up by window name.
 * frmDefSet1 to frmDefSet5 all point at kFrmDefSet, so five entries share the same places. A
 * window without a line gets nullptr from findLayout.
 */
#include "ui/layout.h"

#include "ui/layouts/calibration.h"
#include "ui/layouts/config20.h"
#include "ui/layouts/config22.h"
#include "ui/layouts/def_config.h"
#include "ui/layouts/presets.h"
#include "ui/layouts/shell_dialogs.h"
#include "ui/layouts/sim_panel.h"

namespace ui {

namespace {
// One line per window that has a table of its own.
constexpr Layout kLayouts[] = {
    {"frmSettings", layouts::kFrmSettings, layouts::kFrmSettingsKeys},
    {"frmConfirm", layouts::kFrmConfirm},
    {"frmCheckPassword", layouts::kFrmCheckPassword, layouts::kFrmCheckPasswordKeys},
    {"frmpassword", layouts::kFrmpassword, layouts::kFrmpasswordKeys},
    {"frmInsert", layouts::kFrmInsert},
    {"frmAbout", layouts::kFrmAbout},
    {"frmSimulator", layouts::kFrmSimulator, layouts::kFrmSimulatorKeys},
    {"frmConfig22", layouts::kFrmConfig22, layouts::kFrmConfig22Keys},
    {"frmConfig20", layouts::kFrmConfig20, layouts::kFrmConfig20Keys},
    {"frmDefConfig", layouts::kFrmDefConfig},
    {"frmDefSet1", layouts::kFrmDefSet},
    {"frmDefSet2", layouts::kFrmDefSet},
    {"frmDefSet3", layouts::kFrmDefSet},
    {"frmDefSet4", layouts::kFrmDefSet},
    {"frmDefSet5", layouts::kFrmDefSet},
    {"frmCalibrate", layouts::kFrmCalibrate},
    {"frmCalibMsg", layouts::kFrmCalibMsg},
};
}  // namespace

// Scans the array in order and compares names exactly, case included, so "frmPassword" would not
// match the "frmpassword" line. The first match wins.
const Layout* findLayout(std::string_view windowName) {
    for (const Layout& l : kLayouts) {
        if (l.window == windowName)
            return &l;
    }
    return nullptr;
}

// The span views the static array of 17 entries.
std::span<const Layout> allLayouts() {
    return kLayouts;
}

}  // namespace ui
