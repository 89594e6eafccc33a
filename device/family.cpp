#include "device/family.h"

#include <array>

namespace device {

namespace {

// 0-based position of the family mark in the identification reply ("#R_A" and two characters
// come first).
constexpr size_t kMarkAt = 6;

struct FamilyRow {
    Family family;
    int16_t flag;
    std::string_view mark;  // "" matches every identification no other row claims
    std::string_view name;  // for the operator
};

// Walked in order; the last row is the fallback.
constexpr std::array<FamilyRow, 2> kFamilies{{
    {Family::Kel2030, 1, "52", "KEL-20/30"},
    {Family::Kel20, 0, "", "KEL-20"},
}};

// A type with this mark is identified, acknowledged and refused.
constexpr std::string_view kUnservedMark = "3.51";

bool hasMark(std::string_view reply, std::string_view mark) {
    return reply.size() >= kMarkAt + mark.size() && reply.substr(kMarkAt, mark.size()) == mark;
}

}  // namespace

std::string_view FamilyName(Family family) {
    for (const FamilyRow& row : kFamilies) {
        if (row.family == family)
            return row.name;
    }
    return {};
}

int16_t FamilyFlagOf(Family family) {
    for (const FamilyRow& row : kFamilies) {
        if (row.family == family)
            return row.flag;
    }
    return 0;
}

bool IsIdentificationReply(std::string_view reply) {
    return reply.substr(0, 4) == "#R_A";
}

std::optional<Family> IdentifiedFamily(std::string_view reply) {
    for (const FamilyRow& row : kFamilies) {
        if (!row.mark.empty() && hasMark(reply, row.mark))
            return row.family;
    }
    if (hasMark(reply, kUnservedMark))
        return std::nullopt;
    return kFamilies.back().family;
}

}  // namespace device
