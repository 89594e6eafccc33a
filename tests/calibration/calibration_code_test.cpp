/*
 * Parameterised checks of CalibrationCode: the code is the unit letter followed by six hex digits
 * of the value times one factor of the scaling. The cases show Sv values multiplied by the first
 * factor and R values by the second.
 */
#include "calibration/calibration_code.h"

#include <gtest/gtest.h>

namespace calibration {
namespace {

// Sv values keep their size here: 3000 gives 0xBB8.
constexpr FieldScaling kMicroSievert{1, 10};  // a family sent µSv/h
// Sv values are multiplied by 10 here: 3000 gives 30000 = 0x7530.
constexpr FieldScaling kTenths{10, 10};       // a family sent tenths of µSv/h

struct CodeCase {
    FieldUnit unit;
    int32_t value;
    FieldScaling scaling;
    const char* code;  // W_C carries it
};

class CalibrationCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CalibrationCodeTest, UnitLetterAndSixHexDigitsOfTheScaledValue) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(CalibrationCode(c.unit, c.value, c.scaling), c.code);
}

// Traced for the last case: R 2000 × 10 = 20000 = 0x4E20, padded to six digits as "R004E20".
INSTANTIATE_TEST_SUITE_P(Families, CalibrationCodeTest,
                         ::testing::Values(CodeCase{FieldUnit::Sv, 200, kMicroSievert, "S0000C8"},
                                           CodeCase{FieldUnit::Sv, 20000, kTenths, "S030D40"},
                                           CodeCase{FieldUnit::R, 20, kMicroSievert, "R0000C8"},
                                           CodeCase{FieldUnit::R, 20, kTenths, "R0000C8"},
                                           CodeCase{FieldUnit::Sv, 3000, kMicroSievert, "S000BB8"},
                                           CodeCase{FieldUnit::R, 300, kMicroSievert, "R000BB8"},
                                           CodeCase{FieldUnit::Sv, 3000, kTenths, "S007530"},
                                           CodeCase{FieldUnit::R, 2000, kTenths, "R004E20"}));

}  // namespace
}  // namespace calibration
