#include "calibration/calibration_code.h"

#include <algorithm>

#include "codec/hex.h"

namespace calibration {

std::string CalibrationCode(FieldUnit unit, int32_t fieldValue, const FieldScaling& scaling) {
    // an accepted field gives at most 200000; the code has room for six hex digits
    const int64_t product = int64_t{fieldValue} * (unit == FieldUnit::R ? scaling.r : scaling.sv);
    auto sent = static_cast<int32_t>(std::clamp<int64_t>(product, 0, 0xFFFFFF));
    return static_cast<char>(unit) + codec::Hex6(sent);
}

}  // namespace calibration
