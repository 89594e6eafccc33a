#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace device {

// The dosimeter families the program serves; each has a driver and a window.
enum class Family {
    Kel20,    // frmConfig20
    Kel2030,  // frmConfig22: KEL-20/30 in Stand Alone mode, KEL-22/32 in System mode
};

// The family's name for the operator: "KEL-20", "KEL-20/30".
std::string_view FamilyName(Family family);

// FamilyFlag as the program has always kept it: 1 for the KEL-20/30 family, 0 for the KEL-20.
int16_t FamilyFlagOf(Family family);

// Whether a reply is the answer to the identification command "R_A".
bool IsIdentificationReply(std::string_view reply);

// The family an accepted identification reply names by its mark at positions 7 and on;
// nothing for a dosimeter type the program does not serve.
std::optional<Family> IdentifiedFamily(std::string_view reply);

}  // namespace device
