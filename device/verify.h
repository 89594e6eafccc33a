#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/progress.h"

namespace device {

// How one written field came back in the re-read after a write.
enum class Check {
    Taken,       // the dosimeter reports what was sent
    NotTaken,    // it reports something else
    Unverified,  // the re-read does not carry the field
};

struct FieldCheck {
    std::string field;  // "Dose alarm 2", as the operator knows it
    Check check = Check::Taken;
    std::string detail;  // for NotTaken: "5000 µSv written, 4000 µSv read back"
    bool operator==(const FieldCheck&) const = default;
};

// One field of a write: Unverified when the re-read does not carry it (haveBack false), else
// Taken when `same`, else NotTaken with "SENT written, BACK read back".
FieldCheck CompareField(std::string field, bool haveBack, bool same, const std::string& sent,
                        const std::string& back);

// What a write came to, in one line for the window's status line.
struct WriteOutcome {
    std::string text;   // "Written and verified", or each field that did not take
    bool good = false;  // every command done and nothing read back otherwise
};

inline constexpr std::string_view kWrittenAndVerified = "Written and verified";

// `failedCommands`: commands of the write the dosimeter did not acknowledge.
WriteOutcome DescribeWrite(const std::vector<FieldCheck>& checks, int failedCommands = 0);

// The event log's line for a write whose last command sent was `last` and whose outcome is
// `text`: "Write: 9 commands, verified", "Write: 9 commands; Units: Sv written, R read back",
// "Write: stopped at command 1 of 2" (the command that was not done is logged before it).
std::string WriteLogText(const Progress& last, const std::string& text, bool good);

}  // namespace device
