#pragma once
// The download servers: one to three host names, index 0 the default. Built
// in are three names of our own; whoever installs the game can name other
// servers in a small text file in the program folder, read once at start.
// A host stored in the settings is used as it stands even when it is none of
// these. The settings (for the default), the options dialog and the
// downloads all read this one table.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace px {

inline constexpr std::array<std::string_view, 3> kBuiltInDownloadSources = {
    "dl1.parvex-games.example", "dl2.parvex-games.example", "dl3.parvex-games.example"};

// The file in the program folder that names the servers.
inline constexpr std::string_view kDownloadSourcesFile = "download-servers.txt";
inline constexpr size_t kMaxDownloadSources = 3;

// The table in force: never empty.
const std::vector<std::string>& DownloadSources();

// The host names a servers file's text gives, in order: one a line, blanks
// around it ignored; empty lines and lines starting with "#" are comments. A
// line that is no plain host name (letters, digits, ".", "-", an optional
// ":port") is skipped, so nothing else can reach a URL; a name listed twice
// counts once; at most three are kept.
std::vector<std::string> ParseDownloadSources(std::string_view text);

// Makes the table the servers named by file `path` when it names any, else
// the built-in three. Returns the table now in force.
const std::vector<std::string>& LoadDownloadSources(const std::string& path);

}  // namespace px
