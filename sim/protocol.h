#pragma once

#include <string>
#include <string_view>

#include "sim/dosimeter.h"

// The two command sets behind Answer().
namespace sim::protocol {

std::string AnswerKel2030(Dosimeter& d, std::string_view command);
std::string AnswerKel20(Dosimeter& d, std::string_view command);

// W_C + unit letter + six hex digits: the reference field the dosimeter calibrates against.
bool ApplyCalibration(Dosimeter& d, std::string_view data);

}  // namespace sim::protocol
