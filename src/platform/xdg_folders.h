#pragma once
// The user's folders on Linux, found the XDG way, and the system registry
// store that answers the Windows "Shell Folders" key from them.
//
// Lookup order for documents and pictures: the environment variables
// XDG_DOCUMENTS_DIR / XDG_PICTURES_DIR, then the user-dirs.dirs file in
// $XDG_CONFIG_HOME (default ~/.config), then ~/Documents and ~/Pictures.
// The data home is $XDG_DATA_HOME, else ~/.local/share. Relative paths in
// any of these are ignored, as the XDG rules ask. Tests steer all of it
// through the environment lookup they pass in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry_store.h"

namespace px {

struct TUserFolders {
    std::string Documents;  // the Windows "Personal" folder
    std::string Pictures;   // "My Pictures"
    std::string DataHome;   // "Local AppData"
};

// Answers an environment variable, or nothing when it is not set.
using TEnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment (getenv), with the password database as a last
// resort for the home folder.
TEnvLookup ProcessEnvironment();

// Paths come without a trailing "/". A folder that cannot be worked out (no
// home folder at all) is empty.
TUserFolders ReadUserFolders(const TEnvLookup& env);

// The registry as the game sees it on Linux: the current user's
// "Shell Folders" key holds "Personal", "My Pictures" and "Local AppData"
// from `folders`; every other key comes from `configured` (when given and
// still alive), else is missing.
class TSystemRegistryStore final : public TRegistryStore {
public:
    static constexpr std::string_view ShellFoldersKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

    explicit TSystemRegistryStore(TUserFolders folders, const TRegistryStore* configured = nullptr);

    TRegKeyState KeyState(TRegRoot root, std::string_view key) const override;
    std::optional<TRegValue> ReadValue(TRegRoot root, std::string_view key,
                                       std::string_view name) const override;
    std::vector<std::string> SubKeyNames(TRegRoot root, std::string_view key) const override;

private:
    bool IsShellFolders(TRegRoot root, std::string_view key) const;

    TUserFolders folders_;
    const TRegistryStore* configured_;
};

}  // namespace px
