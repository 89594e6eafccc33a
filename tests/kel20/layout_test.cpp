// The layout table of frmConfig20 against the window's controls.
#include <gtest/gtest.h>

#include "tests/kel20/window_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/layouts/config20.h"

namespace kel20::testing {
namespace {

TEST_F(WindowTest, LayoutPlacesEveryControlOnce) {
    ui::testing::ExpectEveryControlPlacedOnce(window, ui::layouts::kFrmConfig20);
}

}  // namespace
}  // namespace kel20::testing
