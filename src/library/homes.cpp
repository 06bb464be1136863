// The "Games Home" folder list.
#include "library/homes.h"

#include <filesystem>
#include <system_error>

#include "imaging/helpers.h"
#include "library/dirview_rules.h"
#include "platform/registry_readers.h"

namespace px {

namespace {

// False for an empty path without asking the file system; the error_code form turns a missing or
// unreadable path into false instead of an exception.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The size test comes first so substr never takes more than the string holds; the prefix itself is
// compared with SameText.
bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::string WithSlash(std::string path) {
    AddTrailingBackslash(path);
    return path;
}

// Pushing to both lists in one place keeps entry i of Names paired with entry i of Folders.
void Append(THomeFolders& homes, std::string name, std::string folder) {
    homes.Names.push_back(std::move(name));
    homes.Folders.push_back(std::move(folder));
}

}  // namespace

void BuildHomeFolderList(const THomePaths& paths, const TRegistryStore& store, THomeFolders& homes) {
    Append(homes, "Parvex New Home", WithSlash(paths.JigsPath));
    Append(homes, "Parvex Old Home", WithSlash(paths.OldHomeDir));
    // Without the maker's key the list ends with the program's own two entries.
    const auto keys = RegGetSubKeyNames(store, TRegRoot::CurrentUser, kMakerRegKey);
    if (!keys) return;
    for (const std::string& name : *keys) {
        // Only keys with one of these two prefixes are products to list; the jigsaw kind may also
        // get a subfolder below.
        const bool mosaic = StartsWithText(name, "Glintory");
        const bool jigsaw = StartsWithText(name, "Velra Jigsaw");
        if (!mosaic && !jigsaw) continue;  // our own key among them
        // The player's own folder of that product comes first, so it is
        // listed even when the product itself was removed.
        const std::string own = WithSlash(paths.MakerDir) + name + "/Jigsaws/";
        // An empty MakerDir skips the own-folder check, and the product's InstPath is tried
        // instead.
        if (!paths.MakerDir.empty() && IsFolder(own)) {
            Append(homes, name, own);
            continue;
        }
        std::string inst = RegReadWideString(store, TRegRoot::CurrentUser,
                                             std::string(kMakerRegKey) + "\\" + name, "InstPath");
        // An install path that is empty or not a folder leaves the product out.
        if (!IsFolder(inst)) continue;
        inst = WithSlash(inst);
        if (jigsaw && IsFolder(inst + "jigsaws/")) inst += "jigsaws/";
        Append(homes, name, inst);
    }
}

// Works on a copy, so the stored names stay as built; with fewer than two entries only those
// present are replaced.
std::vector<std::string> HomeDisplayNames(const THomeFolders& homes, std::string_view newHomeText,
                                          std::string_view oldHomeText) {
    std::vector<std::string> names = homes.Names;
    if (names.size() > 0 && !newHomeText.empty()) names[0] = newHomeText;
    if (names.size() > 1 && !oldHomeText.empty()) names[1] = oldHomeText;
    return names;
}

int FindHomeFolder(const THomeFolders& homes, std::string_view folder) {
    // The slash is added before comparing, so "x" and "x/" both match; the comparison is otherwise
    // exact.
    const std::string want = WithSlash(std::string(folder));
    for (size_t i = 0; i < homes.Folders.size(); ++i)
        if (homes.Folders[i] == want) return static_cast<int>(i);
    return -1;
}

}  // namespace px
