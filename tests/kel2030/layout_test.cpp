// The layout table of frmConfig22 against the window's controls.
#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/layouts/config22.h"

namespace kel2030::testing {
namespace {

TEST_F(WindowTest, LayoutPlacesEveryControlOnce) {
    ui::testing::ExpectEveryControlPlacedOnce(window, ui::layouts::kFrmConfig22);
}

}  // namespace
}  // namespace kel2030::testing
