// Folder contents and the folder navigator of the open/save dialog.
#include "library/dirview_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "imaging/helpers.h"
#include "library/dirview_rules.h"

namespace px {

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are folded. Bytes compare as unsigned, a prefix comes first ("ab" before
// "abc"), and names equal when folded fall back to exact order, so "ABC" comes before "abc".
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

template <class Want>
std::vector<std::string> ListEntries(const std::string& folder, Want want) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened leaves ec set, and the loop never runs; entries whose
    // permission is denied are skipped rather than ending the listing.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // Because increment takes ec, an error partway stops the walk and keeps the names gathered so
    // far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code tec;
        const fs::file_status st = it->status(tec);  // follows links, as a file list box does
        // An entry whose status cannot be read, such as a link to nothing, is left out.
        if (tec) continue;
        std::string name = it->path().filename().string();
        if (want(st, name)) out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end(), LessIgnoringCase);
    return out;
}

}  // namespace

std::string FolderWithSlash(std::string folder) {
    AddTrailingBackslash(folder);
    return folder;
}

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::vector<std::string>& exts) {
    return ListEntries(folder, [&](const fs::file_status& st, const std::string& name) {
        return fs::is_regular_file(st) && MatchesExts(name, exts);
    });
}

std::vector<std::string> ListSubFolders(const std::string& folder) {
    return ListEntries(folder, [](const fs::file_status& st, const std::string& name) {
        // The leading-dot test also drops "." and "..".
        return fs::is_directory(st) && !name.empty() && name[0] != '.';
    });
}

std::vector<TNavRoot> BuildNavRoots(const std::string& home, const std::vector<std::string>& mountParents) {
    std::vector<TNavRoot> roots;
    // Row order: home (when known), then "/", then each mount parent's sub-folders in the order
    // the parents were given; a parent that cannot be read adds nothing.
    if (!home.empty()) roots.push_back({FolderWithSlash(home), "Home", TNavRoot::Home});
    roots.push_back({"/", "/", TNavRoot::Root});
    for (const std::string& parent : mountParents)
        for (const std::string& name : ListSubFolders(parent))
            roots.push_back({FolderWithSlash(JoinPath(parent, name)), name, TNavRoot::Volume});
    return roots;
}

// Since "/" prefixes every absolute path, the longest match picks the most specific root. With
// roots "/home/u/" and "/", the folder "/home/u/pics" becomes "/home/u/pics/" and matches both,
// and the longer one wins. The trailing slash keeps "/home/ux/" from matching "/home/u/".
int32_t RootOfFolder(const std::vector<TNavRoot>& roots, const std::string& folder) {
    const std::string f = FolderWithSlash(folder);
    int32_t best = -1;
    size_t bestLen = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        const std::string& r = roots[i].Path;
        if (f.compare(0, r.size(), r) == 0 && (best < 0 || r.size() > bestLen)) {
            best = static_cast<int32_t>(i);
            bestLen = r.size();
        }
    }
    return best;
}

std::vector<TNavEntry> BuildNavEntries(const std::string& rootPath, const std::string& rootName,
                                       const std::string& current, const std::vector<std::string>& subFolders) {
    std::vector<TNavEntry> out;
    const std::string cur = FolderWithSlash(current);
    std::string path = FolderWithSlash(rootPath);
    // With no root, or a current folder outside it, the list begins with the current folder alone,
    // named by its full path at depth 0.
    if (path.empty() || cur.compare(0, path.size(), path) != 0) {
        path = cur;
        out.push_back({cur, cur, 0, true, true});
    } else {
        // The root row is current only when the current folder is the root itself.
        out.push_back({path, rootName, 0, true, path == cur});
        // Each further component of the current folder below the root.
        size_t pos = path.size();
        // Trace for root "/" and current "/a/b/": pos 1 finds end 2, giving "a" and path "/a/" at
        // depth 1; pos 3 finds end 4, giving "b" and "/a/b/", which is current. Because cur ends
        // with "/", find always succeeds inside the loop.
        while (pos < cur.size()) {
            const size_t end = cur.find('/', pos);
            const std::string name = cur.substr(pos, end - pos);
            path = cur.substr(0, end + 1);
            // The depth is the row's index, which is one more than the row above it.
            out.push_back({path, name, static_cast<int32_t>(out.size()), true, path == cur});
            pos = end + 1;
        }
    }
    // Sub-folders sit one level below the last opened row, which is the current folder in both
    // branches.
    const int32_t depth = out.back().Depth + 1;
    for (const std::string& name : subFolders)
        out.push_back({FolderWithSlash(JoinPath(cur, name)), name, depth, false, false});
    return out;
}

}  // namespace px
