#pragma once
// The three download servers; index 0 is the default. They are ours to name;
// a host stored in the settings is used as it stands even when it is none of
// these. The settings (for the default) and the downloads both read this one
// table.
#include <array>
#include <string_view>

namespace px {

inline constexpr std::array<std::string_view, 3> DownloadSources = {
    "dl1.parvex-games.example", "dl2.parvex-games.example", "dl3.parvex-games.example"};

}  // namespace px
