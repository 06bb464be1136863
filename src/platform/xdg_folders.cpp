/*
 * Works out the user's documents, pictures and data folders from an environment lookup, then from
 * the user-dirs.dirs file, then from defaults under the home folder. ReadUserFolders does this
 * once; TSystemRegistryStore keeps the result and answers the current user's Shell Folders key
 * itself, handing every other query to the configured store when there is one. ProcessEnvironment
 * supplies the real lookup, while tests pass their own.
 */
#include "platform/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace px {

namespace {

// "/home/a//" becomes "/home/a"; a lone "/" is kept because the size must stay above 1.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A variable that is set but relative counts as unset.
std::optional<std::string> AbsoluteVar(const TEnvLookup& env, const char* name) {
    std::optional<std::string> v = env(name);
    if (v && IsAbsolute(*v)) return WithoutTrailingSlash(*v);
    return std::nullopt;
}

// One value of user-dirs.dirs: a double-quoted shell word that starts with
// "$HOME" or "/". Anything else is not a usable folder.
std::optional<std::string> ParseUserDirValue(std::string_view raw, const std::string& home) {
    if (raw.size() < 2 || raw.front() != '"') return std::nullopt;
    std::string value;
    size_t i = 1;
    for (; i < raw.size() && raw[i] != '"'; ++i) {
        // A backslash takes the next character literally, so an escaped quote does not end the
        // value; text after the closing quote is ignored.
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value.push_back(raw[i]);
    }
    if (i >= raw.size()) return std::nullopt;  // no closing quote
    constexpr std::string_view kHome = "$HOME";
    // Matches "$HOME" alone or followed by '/'; "$HOMEX" does not match and then fails the
    // absolute check.
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        if (home.empty()) return std::nullopt;
        // With home "/home/a", "$HOME/Docs" gives "/home/a/Docs".
        return WithoutTrailingSlash(home + value.substr(kHome.size()));
    }
    if (IsAbsolute(value)) return WithoutTrailingSlash(value);
    return std::nullopt;
}

// Reads the two entries we need from user-dirs.dirs; missing file or
// entries leave them unset.
void ReadUserDirsFile(const std::string& path, const std::string& home, std::optional<std::string>& docs,
                      std::optional<std::string>& pics) {
    std::ifstream in(path);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l(line);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        if (l.empty() || l.front() == '#') continue;
        const size_t eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = l.substr(0, eq);
        std::string_view raw = l.substr(eq + 1);
        // Trailing carriage returns and blanks are dropped, so files with Windows line ends still
        // parse.
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\t'))
            raw.remove_suffix(1);
        // A folder already known, from the environment or an earlier usable line, is kept; an
        // unusable line leaves it unset, so a later line may still fill it.
        if (name == "XDG_DOCUMENTS_DIR" && !docs) docs = ParseUserDirValue(raw, home);
        if (name == "XDG_PICTURES_DIR" && !pics) pics = ParseUserDirValue(raw, home);
    }
}

}  // namespace

TEnvLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        // A set but empty variable is returned as it is; AbsoluteVar then rejects it.
        if (const char* v = std::getenv(name)) return std::string(v);
        if (std::string_view(name) == "HOME") {
            // No HOME in the environment: ask the password database.
            std::vector<char> buf(16384);
            passwd pw{};
            passwd* result = nullptr;
            // If the lookup fails for any reason, including a buffer too small for the entry, HOME
            // reads as unset.
            if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
                return std::string(result->pw_dir);
        }
        return std::nullopt;
    };
}

TUserFolders ReadUserFolders(const TEnvLookup& env) {
    // An empty home means every home-based default below is skipped and that folder stays empty.
    const std::string home = AbsoluteVar(env, "HOME").value_or(std::string());

    std::optional<std::string> docs = AbsoluteVar(env, "XDG_DOCUMENTS_DIR");
    std::optional<std::string> pics = AbsoluteVar(env, "XDG_PICTURES_DIR");
    // The file is read only when one of the two variables is missing or relative.
    if (!docs || !pics) {
        std::optional<std::string> config = AbsoluteVar(env, "XDG_CONFIG_HOME");
        if (!config && !home.empty()) config = home + "/.config";
        if (config) ReadUserDirsFile(*config + "/user-dirs.dirs", home, docs, pics);
    }

    TUserFolders f;
    f.Documents = docs ? *docs : (home.empty() ? std::string() : home + "/Documents");
    f.Pictures = pics ? *pics : (home.empty() ? std::string() : home + "/Pictures");
    if (std::optional<std::string> data = AbsoluteVar(env, "XDG_DATA_HOME"))
        f.DataHome = *data;
    else if (!home.empty())
        f.DataHome = home + "/.local/share";
    return f;
}

TSystemRegistryStore::TSystemRegistryStore(TUserFolders folders, const TRegistryStore* configured)
    : folders_(std::move(folders)), configured_(configured) {}

bool TSystemRegistryStore::IsShellFolders(TRegRoot root, std::string_view key) const {
    // Both names are normalised, so case and outer backslashes do not matter; only the current
    // user's root matches.
    return root == TRegRoot::CurrentUser && RegKeyLookupName(key) == RegKeyLookupName(ShellFoldersKey);
}

TRegKeyState TSystemRegistryStore::KeyState(TRegRoot root, std::string_view key) const {
    // This key answers even when the configured store has a key of the same name, which it hides.
    if (IsShellFolders(root, key)) return TRegKeyState::Readable;
    return configured_ ? configured_->KeyState(root, key) : TRegKeyState::Missing;
}

std::optional<TRegValue> TSystemRegistryStore::ReadValue(TRegRoot root, std::string_view key,
                                                         std::string_view name) const {
    if (IsShellFolders(root, key)) {
        // Value names compare ignoring case, so "My Pictures" and "my pictures" both match.
        const std::string n = RegKeyLookupName(name);
        const std::string* v = nullptr;
        if (n == "personal") v = &folders_.Documents;
        else if (n == "my pictures") v = &folders_.Pictures;
        else if (n == "local appdata") v = &folders_.DataHome;
        // A folder we could not work out reads as a missing value.
        if (!v || v->empty()) return std::nullopt;
        return TRegValue(*v);
    }
    return configured_ ? configured_->ReadValue(root, key, name) : std::nullopt;
}

std::vector<std::string> TSystemRegistryStore::SubKeyNames(TRegRoot root, std::string_view key) const {
    // The Shell Folders key reports no sub-keys.
    if (IsShellFolders(root, key)) return {};
    // configured_ is not owned and must outlive this store.
    return configured_ ? configured_->SubKeyNames(root, key) : std::vector<std::string>{};
}

}  // namespace px
