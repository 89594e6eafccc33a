/*
 * Joins the command-line words and cuts the result by UTF-8 characters, never splitting a lead
 * byte from its continuation bytes.
 */
#include "shell/command_line.h"

namespace shell {

namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

size_t CharacterCount(std::string_view text) {
    size_t n = 0;
    for (char c : text) {
        if (!IsContinuation(c))
            ++n;
    }
    return n;
}

CommandLine ParseCommandLine(const std::vector<std::string>& words, size_t headChars) {
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += words[i];
    }
    CommandLine result;
    size_t end = 0;
    // Each step passes one lead byte and its continuations; a line shorter than headChars is taken
    // whole.
    for (size_t chars = 0; chars < headChars && end < line.size(); ++chars) {
        ++end;
        while (end < line.size() && IsContinuation(line[end]))
            ++end;
    }
    result.factoryCode = line.substr(0, end);
    if (!line.empty()) {
        // Steps back to the last lead byte, so tail holds the whole final character.
        size_t start = line.size() - 1;
        while (start > 0 && IsContinuation(line[start]))
            --start;
        result.tail = line.substr(start);
    }
    return result;
}

}  // namespace shell
