// Folder set-up at start-up and the first-run migration.
#include "game/paths.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "imaging/helpers.h"
#include "platform/registry_readers.h"
#include "platform/xdg_folders.h"

namespace px {

namespace fs = std::filesystem;

namespace {

// Adds a trailing separator through AddTrailingBackslash, so names can be appended directly.
std::string Folder(std::string path) {
    AddTrailingBackslash(path);
    return path;
}

// Creates the folder (one level) and gives its name with the trailing "/".
std::string MadeFolder(const std::string& dir) {
    // EnsureDir's result is ignored: the name comes back even when the folder could not be made.
    EnsureDir(dir);
    return dir;
}

// Uses symlink_status, so a dangling link still counts as existing; an error counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Lowercases ASCII letters only, so ".PZ4" matches ".pz4"; bytes from 128 up are kept as they are.
std::string LowerExt(const fs::path& name) {
    std::string ext = name.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext;
}

// Guards the recursion against a folder tree deeper than any real one.
constexpr int kMaxMigrationDepth = 32;

// Walks source depth-first. sourceDir and destDir carry the same relative path as strings, so each
// file lands in the mirrored sub-folder of the destination.
void Migrate(TPaths& paths, const fs::path& source, const std::string& sourceDir, const std::string& destDir,
             const fs::path& destRoot, int depth) {
    // The top call has depth 0; anything nested deeper than kMaxMigrationDepth levels is skipped
    // without notice.
    if (depth > kMaxMigrationDepth) return;
    std::error_code ec;
    // The jigsaw folder may lie inside the program folder: its files are
    // already where they belong, and copying it into itself would nest for
    // ever.
    if (fs::equivalent(source, destRoot, ec)) return;
    // The destination folder is made lazily, at the first matching file, so source folders without
    // jigsaws leave no empty folders. If making it fails, the rest of this folder's files are
    // skipped, but sub-folders are still walked.
    bool destReady = false;
    bool destFailed = false;
    std::vector<fs::directory_entry> entries;
    // The listing is read completely before any copying. An iteration error ends it with whatever
    // was read so far.
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end());  // the same order on every file system
    for (const fs::directory_entry& e : entries) {
        const std::string name = e.path().filename().string();
        const fs::file_status st = e.symlink_status(ec);
        if (ec || fs::is_symlink(st)) continue;  // a link may lead anywhere, even back up the tree
        if (fs::is_directory(st)) {
            Migrate(paths, e.path(), sourceDir + name + "/", destDir + name + "/", destRoot, depth + 1);
            continue;
        }
        if (!fs::is_regular_file(st) || destFailed) continue;
        const std::string ext = LowerExt(e.path());
        const bool isSave = ext == ".sv8";
        // Only saved games and the two jigsaw types qualify; saves are moved, jigsaws copied.
        if (!isSave && ext != ".pz4" && ext != ".pz6") continue;
        if (!destReady) {
            destReady = EnsureDir(destDir);
            if (!destReady) {
                destFailed = true;
                continue;
            }
        }
        // Recorded whether or not the copy below makes the file, so a file already present at the
        // destination is listed too.
        paths.MovedFrom.push_back(sourceDir + name);
        paths.MovedTo.push_back(destDir + name);
        CopyIfMissing(sourceDir + name, destDir + name, isSave);
    }
}

// InitPaths treats an empty result as a folder that is not set.
std::string ShellFolder(const TRegistryStore& registry, std::string_view value) {
    return RegReadWideString(registry, TRegRoot::CurrentUser, TSystemRegistryStore::ShellFoldersKey, value);
}

}  // namespace

bool CopyIfMissing(const std::string& source, const std::string& dest, bool move) {
    std::error_code ec;
    if (Exists(dest) || !fs::is_regular_file(fs::symlink_status(source, ec))) return false;
    // The process id keeps the temporary names of two running copies apart; for example dest
    // "a.pz4" and pid 4120 give "a.pz4.part4120".
    const std::string part = dest + ".part" + std::to_string(::getpid());
    // overwrite_existing replaces a leftover temporary file with the same name.
    if (!fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(part, ec);
        return false;
    }
    // Only a successful rename places dest. On failure the temporary file is removed and the
    // source stays.
    fs::rename(part, dest, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    // With move, the source is deleted only after dest is in place.
    if (move) fs::remove(source, ec);
    return true;
}

void MigrateHomeFiles(TPaths& paths, const std::string& sourceDir, const std::string& destDir) {
    std::error_code ec;
    // The canonical form lets Migrate's fs::equivalent check recognise the destination; if that
    // fails, the name is used as given.
    fs::path destRoot = fs::weakly_canonical(destDir, ec);
    if (ec) destRoot = destDir;
    Migrate(paths, fs::path(sourceDir), Folder(sourceDir), Folder(destDir), destRoot, 0);
}

// Rejects an empty or absolute name, any ".." part, an embedded NUL and a trailing "/". For
// example "jigs/x.pz4" passes, while "a/../b" and "jigs/" fail.
bool IsInsideFolderName(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    size_t start = 0;
    // The "<=" lets the empty part after a final "/" be checked as well. The loop ends once start
    // passes the end.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") return false;
        if (part.find('\0') != std::string_view::npos) return false;
        start = end + 1;
    }
    return relative.back() != '/';
}

std::vector<std::string> ReadDistJigList(const std::string& listFile) {
    std::vector<std::string> lines;
    std::ifstream in(listFile, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        // Written on any system: CR LF line ends, "\" separators, a stray
        // byte-order mark at the top.
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        std::replace(line.begin(), line.end(), '\\', '/');
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line.size() >= 2 && line[1] == ':') continue;  // a drive letter
        if (IsInsideFolderName(line)) lines.push_back(line);
    }
    return lines;
}

void InitPaths(TPaths& paths, const std::string& progDir, const TRegistryStore& registry) {
    const std::string product(ProductFolderName);
    paths.sProgDir = Folder(progDir);

    // With no home folder at all the folders are made in the working
    // folder, never at the root of the file system.
    std::string dataHome = ShellFolder(registry, "Local AppData");
    if (dataHome.empty()) dataHome = ".";
    std::string docs = ShellFolder(registry, "Personal");
    // The documents folder falls back to the data home, the pictures folder to the program folder.
    if (docs.empty()) docs = dataHome;
    paths.sDocsDir = docs + "/";
    paths.sPicturesDir = ShellFolder(registry, "My Pictures");
    if (paths.sPicturesDir.empty()) paths.sPicturesDir = paths.sProgDir;
    paths.sPicturesDir = Folder(paths.sPicturesDir);
    // The data home may not exist yet on a fresh account.
    if (!dataHome.empty()) {
        std::error_code ec;
        fs::create_directories(dataHome, ec);
    }
    // The data folder is the data home plus the product folder name and a separator.
    paths.sAppDataDir = MadeFolder(dataHome + "/" + product + "/");

    paths.sMakerDir = MadeFolder(paths.sDocsDir + std::string(MakerFolderName) + "/");
    // MadeFolder makes one level only, so the maker folder has to be made before the user folder
    // inside it.
    paths.sUserDir = MadeFolder(paths.sMakerDir + product + "/");

    paths.sJig.clear();
    paths.sSolve.clear();
    paths.sSaveJigName.clear();
    paths.sJigName.clear();
    paths.sExtVelra = ".vlr";
    paths.sExtPz4 = ".pz4";
    paths.sExtPz6 = ".pz6";
    paths.sExtGlintory = ".glt";
    paths.sExtSave = ".sv8";

    paths.sIniFile = paths.sAppDataDir + "parvex.ini";
    paths.sIniFileW = paths.sAppDataDir + "parvex_unicode.ini";
    // First run is decided before default settings are copied in below; otherwise the copy would
    // hide it.
    paths.bFirstRun = !Exists(paths.sIniFile);
    // An installation may ship default settings beside the executable.
    CopyIfMissing(paths.sProgDir + "parvex.ini", paths.sIniFile, false);

    paths.sDatFile = paths.sProgDir + "pic_parvex.dat";
    paths.sThumbDir = paths.sProgDir + "thumb/";
    paths.sOldHomeDir = paths.sProgDir;
    // Jigsaws and saved games share the user folder.
    paths.sJigsPath = MadeFolder(paths.sUserDir);
    paths.sOldSavesDir = paths.sProgDir;
    paths.sSavesPath = MadeFolder(paths.sUserDir);
    paths.sAutoSave = paths.sSavesPath + "autosaved" + paths.sExtSave;
    paths.sLastSaveDir = paths.sSavesPath;
    paths.sLastOpenDir.clear();
    paths.sTempBmp = paths.sAppDataDir + "~pxtemp.bmp";
    paths.sSaveTemp = paths.sSavesPath + "parvex.svt";
    paths.sTempEmf = paths.sAppDataDir + "~temp.emf";
    paths.sTempDn = paths.sAppDataDir + "~tempdn.dat";
    paths.sJigListFile = paths.sAppDataDir + "_jigsaws.txt";
    paths.sHeaderFile = paths.sAppDataDir + "_header.txt";
    paths.sThumbFile = paths.sAppDataDir + "_thumb.jpg";
    paths.sLangDir = paths.sProgDir + "language/";
    paths.sBkgPicsDir = paths.sProgDir + "bkg-pics/";
    paths.sReportFile = paths.sDocsDir + "px-report.txt";
    paths.sCacheDir = MadeFolder(paths.sAppDataDir + "cache/");
    paths.bJigLoaded = false;

    // Every start: a shipped jigsaw the player deleted comes back.
    paths.DistJigList = ReadDistJigList(paths.sOldHomeDir + std::string(DistJigListName));
    paths.DistJigCount = static_cast<int32_t>(paths.DistJigList.size());
    for (const std::string& line : paths.DistJigList) {
        const std::string dest = paths.sJigsPath + line;
        std::error_code ec;
        // A list line may name a nested file, so its parent folders are made first; CopyIfMissing
        // never overwrites a file already there.
        fs::create_directories(fs::path(dest).parent_path(), ec);
        CopyIfMissing(paths.sOldHomeDir + line, dest, false);
    }

    // Cleared so the lists show only this run's migration, which copies the program folder into
    // the jigsaw folder on first run only.
    paths.MovedFrom.clear();
    paths.MovedTo.clear();
    if (paths.bFirstRun) MigrateHomeFiles(paths, paths.sOldHomeDir, paths.sJigsPath);
}

void FreePaths(TPaths& paths) {
    std::error_code ec;
    // A failed delete is ignored.
    if (!paths.sTempBmp.empty()) fs::remove(paths.sTempBmp, ec);
    paths.DistJigList.clear();
    paths.DistJigCount = 0;
    paths.MovedFrom.clear();
    paths.MovedTo.clear();
}

}  // namespace px
