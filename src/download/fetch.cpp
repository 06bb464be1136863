/*
 * Carries each download from request to disk, with every transfer built by MakeTransferRequest
 * from one setup. LoadContents fetches and parses the catalogue; FetchThumbnail prefers the cached
 * thumbnail, and StoreThumbInCache fills the cache once a fetched one has loaded. A jigsaw takes
 * three calls in order: DownloadJigsaw fetches and unpacks into memory, ReplacesOtherFile lets the
 * caller ask before overwriting, and SaveJigsaw writes. Written files first take a mkstemp name
 * ".pxdl-XXXXXX" and are then renamed over their target.
 */
#include "download/fetch.h"

#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/jigsawfile.h"
#include "engine/savegame.h"
#include "imaging/helpers.h"
#include "download/myrar.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Every kind-2 failure reads alike: for JigPath "sets/a/", JigName "x.rar" and a reason r it gives
// Failed to unpack file "sets/a/x.rar": r!
TDownloadResult UnpackFailure(const TDownloadEntry& e, std::string_view reason = {}) {
    TDownloadResult r;
    r.ErrorKind = dkUnpack;
    r.ErrorText = "Failed to unpack file \"" + e.JigPath + e.JigName + "\"";
    if (!reason.empty()) r.ErrorText += ": " + std::string(reason);
    r.ErrorText += "!";
    return r;
}

// Whether the existing folder lies in (or is) the existing home folder,
// links resolved.
bool IsInside(const fs::path& folder, const fs::path& home) {
    std::error_code ec;
    const fs::path f = fs::canonical(folder, ec);
    if (ec) return false;
    const fs::path h = fs::canonical(home, ec);
    if (ec) return false;
    // canonical resolves links and fails on a missing path, which gives false. With home /h,
    // folder /h/Set gives "Set" and passes; a set folder linked to /tmp/x gives "../tmp/x" and is
    // rejected; the home itself gives "." and passes.
    const fs::path rel = f.lexically_relative(h);
    return !rel.empty() && *rel.begin() != "..";
}

// Archive names are 8-bit text of the packing system. A name that is not
// UTF-8 is taken as Latin-1 so that the file gets a readable name.
std::string LocalEntryName(const std::string& stored) {
    const std::string name = stored.substr(0, stored.find('\0'));
    // A name that comes back unchanged through UTF-16 is kept; otherwise each byte becomes the
    // code point of the same value, so a lone byte 0xE9 turns into the UTF-8 bytes C3 A9.
    if (Utf16ToUtf8(Utf8ToUtf16(name)) == name) return name;
    std::u16string wide;
    for (unsigned char c : name) wide.push_back(static_cast<char16_t>(c));
    return Utf16ToUtf8(wide);
}

// A saved game by its first bytes, whatever it is called (the entry's name
// is a jigsaw's, but a player may have named a saved game so).
bool IsSavedGameFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::array<uint8_t, kSavedGameMagicSize> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the magic is not a saved game, and neither is a missing path or a
    // folder.
    return in.gcount() == static_cast<std::streamsize>(head.size()) && IsSavedGameMagic(head);
}

}  // namespace

TTransferRequest MakeTransferRequest(const TDownloadSetup& setup, std::string url, std::string file) {
    TTransferRequest r;
    r.Url = std::move(url);
    r.File = std::move(file);
    // The setup's method index applies only to secure fetches; a plain fetch always gets 5, the
    // setup's own default.
    r.SecureMethodInd = setup.UseSecure ? setup.SecureMethodInd : 5;
    r.ExtraCaFile = setup.ExtraCaFile;
    return r;
}

std::string JigsawTargetFolder(const std::string& home, std::string_view setName) {
    std::string homeDir = home;
    AddTrailingBackslash(homeDir);
    const std::string folder = LocalSetFolder(homeDir, setName);
    // An empty or unsafe set name makes LocalSetFolder answer the home folder, which needs no
    // making.
    if (folder == homeDir) return homeDir;
    // EnsureDir gets the folder without its trailing separator; whether it worked is judged by the
    // is_directory test below.
    EnsureDir(folder.substr(0, folder.size() - 1));
    std::error_code ec;
    // A set folder that is a link to elsewhere is not followed.
    if (!fs::is_directory(folder, ec) || !IsInside(folder, homeDir)) return homeDir;
    return folder;
}

bool SaveFileReplacing(const std::string& folder, const std::string& name, const std::vector<uint8_t>& data,
                       std::string& error) {
    const std::string target = folder + name;
    std::string temp = folder + ".pxdl-XXXXXX";
    // mkstemp fills in the Xs in place and creates the file exclusively, so the string's writable
    // data() ends up holding the final temporary name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "Cannot create file \"" + target + "\". " + std::strerror(errno);
        return false;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    bool written = f && std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0 &&
                   ::fsync(::fileno(f)) == 0;
    // errno is taken at once, before fclose can change it; a close failure after a good write
    // still fails the save.
    int err = written ? 0 : errno;
    if (f && std::fclose(f) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        error = "Cannot write file \"" + target + "\". " + std::strerror(err ? err : EIO);
        return false;
    }
    // mkstemp makes the file private; a jigsaw is an ordinary document.
    ::chmod(temp.c_str(), 0644);
    // rename replaces an existing target in one step. errno is saved before unlink can overwrite
    // it, and on failure the target stays as it was.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        error = "Cannot create file \"" + target + "\". " + std::strerror(renameErrno);
        return false;
    }
    return true;
}

TDownloadResult UnpackJigsaw(const std::string& archivePath, const std::string& home, const TDownloadEntry& e,
                             TUnpackedJigsaw& out) {
    // out is cleared first, so a failed unpack never leaves an earlier jigsaw in it.
    out = TUnpackedJigsaw{};
    std::unique_ptr<TRarEntryList> list = ListArchive(archivePath);
    if (!list || list->empty()) return UnpackFailure(e);
    // Only the first entry is looked at; any other entries in the archive are ignored.
    const TRarEntry& first = *list->front();
    // The entry's own name becomes the file name: it must be one plain name
    // (the stored name ends at a NUL when a Unicode form follows it), and a
    // jigsaw's: the home folder also holds the saved games.
    const std::string name = LocalEntryName(first.Name);
    if (!LocalNameIsSafe(name)) return UnpackFailure(e, "the name inside the archive is not a plain file name");
    if (GetJigsawFileType(name) == TJigsawType::None)
        return UnpackFailure(e, "the file inside the archive is not a jigsaw");

    std::optional<std::vector<uint8_t>> data = ExtractEntry(archivePath, first, "");
    FreeArchiveList(list);
    if (!data) return UnpackFailure(e);

    // The target folder, and any set folder it makes, is chosen only after the entry was read
    // successfully.
    out.Folder = JigsawTargetFolder(home, e.SetName);
    out.Name = name;
    out.Data = std::move(*data);
    TDownloadResult r;
    r.Ok = true;
    return r;
}

bool ReplacesOtherFile(const TUnpackedJigsaw& j, const std::vector<std::string>& expected) {
    std::error_code ec;
    const std::string target = j.Path();
    // symlink_status counts a dangling link as an existing file. A path counts as expected only
    // when equivalent succeeds, so an empty or missing expected path never matches.
    if (!fs::exists(fs::symlink_status(target, ec))) return false;
    for (const std::string& path : expected) {
        std::error_code eq;
        if (!path.empty() && fs::equivalent(target, path, eq) && !eq) return false;
    }
    return true;
}

TDownloadResult SaveJigsaw(const TUnpackedJigsaw& j, const TDownloadEntry& e) {
    TDownloadResult r;
    const std::string target = j.Path();
    // The file now at the target is read, following links, before anything is written; the refusal
    // is reported as kind 2.
    if (IsSavedGameFile(target))
        return UnpackFailure(e, "the saved game \"" + j.Name + "\" is not replaced by a download");
    std::string error;
    if (!SaveFileReplacing(j.Folder, j.Name, j.Data, error)) {
        r.ErrorKind = dkLocalFile;
        r.ErrorText = error;
        return r;
    }
    r.Ok = true;
    r.SavedPath = target;
    return r;
}

TDownloadResult DownloadJigsaw(const TDownloadSetup& setup, const TDownloadEntry& e, const std::string& home,
                               const std::string& tempArchive, TTransferProgress& progress, TUnpackedJigsaw& out) {
    out = TUnpackedJigsaw{};
    TDownloadResult r = DownloadFile(
        MakeTransferRequest(setup, JigsawUrl(setup.UseSecure, setup.Host, e), tempArchive), progress);
    if (r.Ok) {
        const int32_t status = r.HttpStatus;
        r = UnpackJigsaw(tempArchive, home, e, out);
        // UnpackJigsaw returns a fresh result, so the fetch's HTTP status is carried over by hand.
        r.HttpStatus = status;
    }
    std::error_code ec;
    // Removal errors are ignored; the archive is removed whether the fetch failed, the unpack
    // failed, or both succeeded.
    fs::remove(tempArchive, ec);
    return r;
}

TDownloadResult LoadContents(const TDownloadSetup& setup, const std::string& catalogueFile, const std::string& home,
                             TTransferProgress& progress, std::vector<TDownloadEntry>& entries, size_t* listed) {
    TTransferRequest req = MakeTransferRequest(setup, CatalogueUrl(setup.UseSecure, setup.Host), catalogueFile);
    req.MaxBytes = MaxCatalogueBytes;
    TDownloadResult r = DownloadFile(req, progress);
    if (!r.Ok) return r;
    // entries is only assigned after a successful fetch, so on failure the caller's list is
    // untouched.
    entries = ParseCatalogue(LoadAnsiText(catalogueFile), listed);
    ComputeEntryStates(home, entries);
    return r;
}

TThumbFetch FetchThumbnail(const TDownloadSetup& setup, const TDownloadEntry& e, const std::string& cacheDir,
                            const std::string& thumbFile, TTransferProgress& progress) {
    TThumbFetch t;
    const std::optional<std::string> cache = ThumbCacheFile(cacheDir, e);
    // A ThumbSize of 0 never matches, so such a thumbnail is fetched every time.
    if (cache && e.ThumbSize > 0 && WideFileSize(*cache) == e.ThumbSize) {
        t.Result.Ok = true;
        t.Result.SavedPath = *cache;
        return t;
    }
    TTransferRequest req = MakeTransferRequest(setup, ThumbUrl(setup.UseSecure, setup.Host, e), thumbFile);
    req.MaxBytes = MaxThumbnailBytes;
    t.Result = DownloadFile(req, progress);
    if (t.Result.Ok) {
        t.Result.SavedPath = thumbFile;
        t.bFromServer = true;
    }
    return t;
}

bool StoreThumbInCache(const std::string& thumbFile, const std::string& cacheDir, const TDownloadEntry& e) {
    const std::optional<std::string> cache = ThumbCacheFile(cacheDir, e);
    if (!cache) return false;
    std::string temp = cacheDir;
    AddTrailingBackslash(temp);
    temp += ".pxdl-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::close(fd);
    std::error_code ec;
    const bool ok = fs::copy_file(thumbFile, temp, fs::copy_options::overwrite_existing, ec) && !ec &&
                    std::rename(temp.c_str(), cache->c_str()) == 0;
    // After a failed copy or rename the temporary file is removed, so only a whole thumbnail
    // replaces the cached one.
    if (!ok) fs::remove(temp, ec);
    return ok;
}

}  // namespace px
