// The layout table of frmConfig20 against the window's controls: every control has a place,
// every place is a control, a frame or a panel that is itself placed.
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/kel20/window_fixture.h"
#include "ui/layouts/config20.h"

namespace kel20::testing {
namespace {

TEST_F(WindowTest, LayoutPlacesEveryControlOnce) {
    std::set<std::string_view> placed, containers;
    for (const ui::Place& p : ui::layouts::kFrmConfig20) {
        EXPECT_TRUE(placed.insert(p.name).second) << p.name << " twice";
        if (!p.in.empty())
            containers.insert(p.in);
    }
    for (const ui::Place& p : ui::layouts::kFrmConfig20) {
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

}  // namespace
}  // namespace kel20::testing
