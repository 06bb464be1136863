// The download-server table and its file.
#include "download/download_sources.h"

#include <algorithm>

#include "imaging/helpers.h"

namespace px {

namespace {

// A fresh copy of the built-in names, used both to start the table and to restore it when a
// servers file gives none.
std::vector<std::string> BuiltIn() { return {kBuiltInDownloadSources.begin(), kBuiltInDownloadSources.end()}; }

// The one table behind DownloadSources, built from the built-in names on first use;
// LoadDownloadSources replaces its contents, so a reference handed out earlier sees the new hosts.
std::vector<std::string>& Table() {
    static std::vector<std::string> table = BuiltIn();
    return table;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// "name" or "name:port": no scheme, path, user or blank can ride along.
bool IsPlainHost(std::string_view s) {
    // The limit is 253 bytes of name plus a colon and at most five port digits; a second colon
    // fails the digit check on the port.
    if (s.empty() || s.size() > 253 + 6) return false;
    const size_t colon = s.find(':');
    const std::string_view name = s.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-' || !std::all_of(name.begin(), name.end(), IsHostChar))
        return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = s.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

const std::vector<std::string>& DownloadSources() { return Table(); }

std::vector<std::string> ParseDownloadSources(std::string_view text) {
    std::vector<std::string> hosts;
    size_t start = 0;
    while (start < text.size() && hosts.size() < kMaxDownloadSources) {
        // Splitting on LF alone still handles CR LF files, because Trim drops the CR; reading
        // stops once three hosts are kept.
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#' || !IsPlainHost(line)) continue;
        // A host already kept, as SameTextIgnoringCase compares them, is skipped, so its first
        // spelling wins.
        if (std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return SameTextIgnoringCase(h, std::string(line)); })) continue;
        hosts.emplace_back(line);
    }
    return hosts;
}

const std::vector<std::string>& LoadDownloadSources(const std::string& path) {
    std::vector<std::string> hosts = ParseDownloadSources(LoadAnsiText(path));
    // A file that gives no usable host restores the built-in table rather than leaving it empty.
    Table() = hosts.empty() ? BuiltIn() : std::move(hosts);
    return Table();
}

}  // namespace px
