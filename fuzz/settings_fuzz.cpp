// The settings file parser on arbitrary file contents.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/settings_file.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool hasLineEnd(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const shell::Settings s = shell::ParseSettings(bytes);
    require(s.portText.size() <= 2);
    require(s.comPort == shell::PortNumber(s.portText));
    require(!hasLineEnd(s.portText) && !hasLineEnd(s.printerName) && !hasLineEnd(s.certFileName));

    // What the settings dialog writes back reads the same.
    const shell::Settings back = shell::ParseSettings(shell::FormatSettings(s));
    require(back.printerName == s.printerName && back.certFileName == s.certFileName);
    if (s.portText.size() == 2)
        require(back.portText == s.portText);

    shell::PortNumber(bytes);  // any text typed into the port box
    return 0;
}
