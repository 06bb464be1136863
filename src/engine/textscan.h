#pragma once
// Line scanning shared by the settings file, the language files and the
// download servers' pages: each trims blanks and control characters and
// matches by prefix.
#include <string_view>

namespace px {

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

inline bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace px
