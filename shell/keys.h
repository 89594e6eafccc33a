#pragma once

namespace shell {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyDelete = 127;

// A typed letter a-z becomes A-Z; other keys stay as they are.
inline int UpperKey(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace shell
