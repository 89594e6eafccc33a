#pragma once

#include <span>
#include <string_view>

// Where a window's controls sit on screen. Qt-free: a layout is a constexpr table that the Qt
// view walks; one file per window under ui/layouts/, listed in ui/layouts/layouts.cpp.
//
// Every container (the window body "", a Frame of the window, or a panel that exists only in the
// table) holds a grid. A Place puts one control, frame or panel into a cell of its container's
// grid; rows and columns count from 0 and may be sparse. A name in `in` that is not a control of
// the window is a panel: an invisible box of its own, which must itself be placed by a Place
// naming it. Controls are bound by their name ("txtAl_0" for element 0 of the array txtAl).
// Controls of the window that no Place names (menu items, timers and status boxes of the main
// window excepted) are arranged automatically below the table's grid.
//
//   inline constexpr ui::Place kFrmExample[] = {
//       {"Frame1", "", 0, 0},                    // the frame in the body, row 0, column 0
//       {"Label1", "Frame1", 0, 0},              // inside the frame
//       {"txtCOMPort", "Frame1", 0, 1},
//       {"buttons", "", 1, 0},                   // a panel (not a control) in row 1
//       {"cmdSave", "buttons", 0, 0},
//       {"cmdCancel", "buttons", 0, 1},
//   };
namespace ui {

enum class Align { Fill, Left, Right, Center };

struct Place {
    std::string_view name;  // control, frame or panel
    std::string_view in;    // its container; "" = the window body
    int row = 0;
    int column = 0;
    int columnSpan = 1;
    int rowSpan = 1;
    Align align = Align::Fill;
};

// An access key for a text box, shown on the label that names it: Alt+key moves the focus to
// the box, and the label underlines the first occurrence of the key in its caption (the caption
// text itself stays as it is). The key must not be one of the window's other access keys.
struct AccessKey {
    std::string_view label;
    std::string_view box;
    char key;  // upper-case letter or digit
};

struct Layout {
    std::string_view window;  // the window's name, e.g. "frmSettings"
    std::span<const Place> places;
    std::span<const AccessKey> keys = {};
};

// The table for a window, or nullptr when it has none (the view arranges it automatically).
const Layout* findLayout(std::string_view windowName);

// Every table, for tests that check them against the windows.
std::span<const Layout> allLayouts();

}  // namespace ui
