/*
 * Gives the simulator panel's table: a slot label, a frame of insert and remove buttons in two
 * columns, a frame of fault controls, and a fault label at the bottom.
 */
#pragma once

#include "ui/layout.h"

// The reader simulator's panel (tkv3-80 --simulate).
namespace ui::layouts {

// cmdInsert_0 to cmdInsert_5 bind elements 0 to 5 of the array cmdInsert, two per row.
inline constexpr Place kFrmSimulator[] = {
    {"lblSlot", "", 0, 0},
    {"fraInsert", "", 1, 0},
    {"cmdInsert_0", "fraInsert", 0, 0},
    {"cmdInsert_1", "fraInsert", 0, 1},
    {"cmdInsert_2", "fraInsert", 1, 0},
    {"cmdInsert_3", "fraInsert", 1, 1},
    {"cmdInsert_4", "fraInsert", 2, 0},
    {"cmdInsert_5", "fraInsert", 2, 1},
    {"cmdRemove", "fraInsert", 3, 0},
    {"cmdReinsert", "fraInsert", 3, 1},
    {"fraFaults", "", 2, 0},
    {"lblCount", "fraFaults", 0, 0, 1, 1, Align::Right},
    {"txtCount", "fraFaults", 0, 1},
    {"chkPolls", "fraFaults", 1, 0, 2},
    {"cmdSilence", "fraFaults", 2, 0},
    {"cmdErrorReply", "fraFaults", 2, 1},
    {"cmdBadChecksum", "fraFaults", 3, 0},
    {"cmdSplit", "fraFaults", 3, 1},
    {"cmdExtra", "fraFaults", 4, 0},
    {"cmdClearFaults", "fraFaults", 4, 1},
    {"cmdRemoveAfter", "fraFaults", 5, 0},
    {"cmdRemoveInReply", "fraFaults", 5, 1},
    {"chkKeepAlarms", "fraFaults", 6, 0, 2},
    {"lblFaults", "", 3, 0},
};

// Alt+N focuses txtCount, and lblCount underlines the N in its caption.
inline constexpr AccessKey kFrmSimulatorKeys[] = {
    {"lblCount", "txtCount", 'N'},  // Lines
};

}  // namespace ui::layouts
