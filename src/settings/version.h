#pragma once
// The product's name, version and release date: the one place they are
// written. The about box and the splash show them; anything else that names
// the version reads it from here.
#include <array>
#include <string>
#include <string_view>

namespace px {

inline constexpr std::string_view ProductName = "Parvex";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
inline constexpr int ReleaseYear = 2026;
inline constexpr int ReleaseMonth = 12;  // 1..12
inline constexpr int ReleaseDay = 12;

inline constexpr std::string_view ProductAuthor = "The Parvex team";
inline constexpr std::string_view ProductHomePage = "www.parvex-games.example";
inline constexpr std::string_view ProductEmail = "hello@parvex-games.example";

// "Version 1.0": the word, a blank and the two-part number.
inline std::string VersionText() {
    return "Version " + std::to_string(VersionMajor) + "." + std::to_string(VersionMinor);
}

// The release date written out, "December 12, 2026". A month outside 1..12
// is left out rather than read past the table.
inline std::string DateText(int year, int month, int day) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::string s;
    if (month >= 1 && month <= 12) s = std::string(kMonths[static_cast<size_t>(month - 1)]) + " ";
    return s + std::to_string(day) + ", " + std::to_string(year);
}

inline std::string ReleaseDateText() { return DateText(ReleaseYear, ReleaseMonth, ReleaseDay); }

}  // namespace px
