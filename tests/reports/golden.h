#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace reports::testing {

// A golden printout, as the printer must receive it.
inline std::string Golden(const std::string& name) {
    std::ifstream in(std::string(TKV_GOLDEN_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The heading's date and time stand from column 59 of line 3 to its end: masked for texts made
// at an unknown moment.
inline std::string MaskDate(std::string text) {
    size_t line3 = 0;
    for (int i = 0; i < 2 && line3 != std::string::npos; ++i) {
        line3 = text.find("\r\n", line3);
        if (line3 != std::string::npos)
            line3 += 2;
    }
    if (line3 == std::string::npos)
        return text;
    const size_t end = text.find("\r\n", line3);
    if (end != std::string::npos && end > line3 + 58)
        text.replace(line3 + 58, end - line3 - 58, "<date>");
    return text;
}

}  // namespace reports::testing
