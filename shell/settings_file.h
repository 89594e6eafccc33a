#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

inline constexpr const char* kSettingsFileName = "TKV3_80.INI";

// The three installation settings as read from or written to "TKV3_80.INI".
struct Settings {
    std::string portText;  // as shown in txtCOMPort
    int16_t comPort = 0;   // numeric value of portText, rounded
    std::string printerName;
    std::string certFileName;
};

// Cuts the file's bytes into the settings: line 1 gives the port text (its last character when
// the line is 4 characters long, else its last two), lines 2 and 3 the names. Missing lines
// leave their values empty. Lines end in CR LF (a lone CR or LF is also taken as a line end).
Settings ParseSettings(std::string_view fileBytes);

// The file image: "COM" + port text, printer name, certificate file name, each ended by CR LF.
std::string FormatSettings(const Settings& s);

// The numeric value of a port text (leading blanks skipped, digits with an optional point),
// rounded to an integer with halves to the even number; 0 when it holds no number.
int16_t PortNumber(std::string_view portText);

enum class LoadStatus { Loaded, Missing, Unreadable };

struct SettingsLoad {
    LoadStatus status = LoadStatus::Missing;
    Settings settings;  // empty unless Loaded
    std::string error;  // why the file could not be read (Unreadable)
};

// Reads "TKV3_80.INI" in `dir`. A file that exists but cannot be read (no permission, not a
// regular file, far too large) is Unreadable and gives empty values.
SettingsLoad LoadSettings(const std::string& dir = ".");

// Writes "TKV3_80.INI" in `dir` atomically. Returns an empty string on success, else the reason;
// the old file is then left as it was.
std::string SaveSettings(const Settings& s, const std::string& dir = ".");

}  // namespace shell
