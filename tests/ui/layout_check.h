#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/controls.h"
#include "core/window.h"
#include "ui/layout.h"

namespace ui::testing {

// A layout table against its window: every control has one place, every place is a control, a
// frame or a panel that is itself placed. Timers and menu items have no place.
inline void ExpectEveryControlPlacedOnce(const core::Window& window,
                                         std::span<const ui::Place> places) {
    std::set<std::string_view> placed, containers;
    for (const ui::Place& p : places) {
        EXPECT_TRUE(placed.insert(p.name).second) << p.name << " twice";
        if (!p.in.empty())
            containers.insert(p.in);
    }
    for (const ui::Place& p : places) {
        if (!window.find(std::string(p.name))) {
            EXPECT_TRUE(containers.count(p.name)) << p.name << " is neither control nor panel";
        }
    }
    for (std::string_view in : containers) {
        const core::Control* c = window.find(std::string(in));
        EXPECT_TRUE(!c || dynamic_cast<const core::Frame*>(c)) << in << " is no frame";
        EXPECT_TRUE(placed.count(in)) << in << " is never placed";
    }
    for (const core::Control* c : window.controls()) {
        if (dynamic_cast<const core::Timer*>(c) || dynamic_cast<const core::MenuItem*>(c))
            continue;
        EXPECT_TRUE(placed.count(c->name())) << c->name() << " has no place";
    }
}

}  // namespace ui::testing
