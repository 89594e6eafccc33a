/*
 * Judges a write by comparing, field by field, what was sent with what was read back, and words
 * the result. CompareField gives each field a Check. DescribeWrite joins the unacknowledged
 * commands, the fields not taken and the fields not read back into one text with a success flag.
 * WriteLogText turns that text and the last progress into the log's line.
 */
#include "device/verify.h"

#include <utility>

namespace device {

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string s;
    for (const std::string& p : parts) {
        if (!s.empty())
            s += separator;
        s += p;
    }
    return s;
}

}  // namespace

FieldCheck CompareField(std::string field, bool haveBack, bool same, const std::string& sent,
                        const std::string& back) {
    // Without a read-back the field stays unverified, whatever same says.
    if (!haveBack)
        return {std::move(field), Check::Unverified, ""};
    if (same)
        return {std::move(field), Check::Taken, ""};
    return {std::move(field), Check::NotTaken, sent + " written, " + back + " read back"};
}

WriteOutcome DescribeWrite(const std::vector<FieldCheck>& checks, int failedCommands) {
    std::vector<std::string> notTaken, unverified;
    for (const FieldCheck& c : checks) {
        if (c.check == Check::NotTaken)
            notTaken.push_back(c.field + ": " + c.detail);
        else if (c.check == Check::Unverified)
            unverified.push_back(c.field);
    }
    std::vector<std::string> parts;
    if (failedCommands > 0) {
        parts.push_back(std::to_string(failedCommands) +
                        (failedCommands == 1 ? " command was" : " commands were") +
                        " not acknowledged");
    }
    parts.insert(parts.end(), notTaken.begin(), notTaken.end());
    // True only when every check is unverified; an empty list never counts as nothing read back.
    const bool nothingBack = !checks.empty() && unverified.size() == checks.size();
    if (nothingBack)
        parts.push_back("Written, but nothing could be read back to verify it");
    else if (!unverified.empty())
        parts.push_back("not read back, so not verified: " + Joined(unverified, ", "));
    if (failedCommands == 0 && notTaken.empty()) {
        if (unverified.empty())
            return {std::string(kWrittenAndVerified), true};
        // Some fields were verified and nothing else went wrong, so this is still a success, with
        // the unverified list appended.
        if (!nothingBack)
            return {std::string(kWrittenAndVerified) + "; " + parts.back(), true};
    }
    return {Joined(parts, "; "), false};
}

std::string WriteLogText(const Progress& last, const std::string& text, bool good) {
    // A write whose last step is short of the total stopped early; step 5 of 9 gives "Write:
    // stopped at command 5 of 9".
    if (last.steps > 0 && last.step < last.steps) {
        return "Write: stopped at command " + std::to_string(last.step) + " of " +
               std::to_string(last.steps);
    }
    std::string line = "Write";
    if (last.steps > 0)
        line += ": " + std::to_string(last.steps) + (last.steps == 1 ? " command" : " commands");
    if (good && text.starts_with(kWrittenAndVerified))
        return line + ", verified" + text.substr(kWrittenAndVerified.size());
    return line + (last.steps > 0 ? "; " : ": ") + text;
}

}  // namespace device
