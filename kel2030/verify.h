#pragma once

#include <string>
#include <vector>

#include "device/verify.h"

namespace kel2030 {

// The write checked against the re-read, field by field: `sent` are the write commands as sent
// (without frame), `reread` the replies of the read that followed. The commands carry the same
// tags and encodings as the replies, so both are cut alike; levels are compared in tenths of the
// dose unit, times in seconds, bits one by one. The units change only with the factory's "_Z":
// without it a unit bit the dosimeter kept is reported as such.
std::vector<device::FieldCheck> CompareWritten(const std::vector<std::string>& sent,
                                               const std::vector<std::string>& reread);

}  // namespace kel2030
