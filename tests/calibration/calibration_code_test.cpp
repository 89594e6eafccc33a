#include "calibration/calibration_code.h"

#include <gtest/gtest.h>

namespace calibration {
namespace {

constexpr FieldScaling kMicroSievert{1, 10};  // a family sent µSv/h
constexpr FieldScaling kTenths{10, 10};       // a family sent tenths of µSv/h

struct CodeCase {
    FieldUnit unit;
    int32_t value;
    FieldScaling scaling;
    const char* command;
};

class CalibrationCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CalibrationCodeTest, UnitLetterAndSixHexDigitsOfTheScaledValue) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(CalibrationCommand(CalibrationCode(c.unit, c.value, c.scaling)), c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Families, CalibrationCodeTest,
    ::testing::Values(CodeCase{FieldUnit::Sv, 200, kMicroSievert, "W_CS0000C8"},
                      CodeCase{FieldUnit::Sv, 20000, kTenths, "W_CS030D40"},
                      CodeCase{FieldUnit::R, 20, kMicroSievert, "W_CR0000C8"},
                      CodeCase{FieldUnit::R, 20, kTenths, "W_CR0000C8"},
                      CodeCase{FieldUnit::Sv, 3000, kMicroSievert, "W_CS000BB8"},
                      CodeCase{FieldUnit::R, 300, kMicroSievert, "W_CR000BB8"},
                      CodeCase{FieldUnit::Sv, 3000, kTenths, "W_CS007530"},
                      CodeCase{FieldUnit::R, 2000, kTenths, "W_CR004E20"}));

}  // namespace
}  // namespace calibration
