#pragma once

#include "core/host.h"

namespace core {

// Keys as the text boxes receive them.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDelete = 127;

// A typed letter a-z becomes A-Z; other keys stay as they are.
inline int UpperKey(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

// The number boxes take digits, "." and the editing keys; any other key is swallowed with a beep.
inline void NumberKeyFilter(Host& host, int& key) {
    const bool accepted =
        (key >= '0' && key <= '9') || key == '.' || key == kKeyBackspace || key == kKeyDelete;
    if (!accepted) {
        key = 0;
        host.beep();
    }
}

}  // namespace core
