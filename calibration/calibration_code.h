#pragma once

#include <cstdint>
#include <string>

#include "calibration/field_value.h"

namespace calibration {

// How many steps of the number sent make one unit of the field, per unit: a family that takes
// tenths of µSv/h has sv = 10. Every family takes tenths of mR/h.
struct FieldScaling {
    int32_t sv;
    int32_t r;
};

// The unit letter followed by six upper-case hex digits of the field value times the family's
// scale: 3000 µSv/h at scale 1 is "S000BB8".
std::string CalibrationCode(FieldUnit unit, int32_t fieldValue, const FieldScaling& scaling);

}  // namespace calibration
