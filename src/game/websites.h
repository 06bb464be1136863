#pragma once
// The maker's three web sites, in the order they are tried. The first is
// the one the home-page commands open; the others are spares.
#include <array>
#include <string>
#include <string_view>

namespace px {

inline constexpr std::array<std::string_view, 3> WebSites = {
    "https://www.parvex-games.example", "https://www2.parvex-games.example", "https://www3.parvex-games.example"};

// Site k (0..2, clamped) followed by "/".
inline std::string GetSiteUrl(int k) {
    const size_t i = k < 0 ? 0 : (k > 2 ? 2 : static_cast<size_t>(k));
    return std::string(WebSites[i]) + "/";
}

}  // namespace px
