#pragma once

#include <string>
#include <vector>

#include "device/verify.h"

namespace kel20 {

// The two write frames checked against the "#R_R" reply of the read that followed (`reread`;
// "" when that read failed). Alarm codes are compared by the level they mean (the dosimeter may
// report 100 µSv as "0013" when "0102" was sent), the settings bits one by one (K2 bit 0 is not
// read), the serial number by the four digits the reply shows.
std::vector<device::FieldCheck> CompareWritten(const std::vector<std::string>& frames,
                                               const std::string& reread);

}  // namespace kel20
