#pragma once
// Fetching from the download server: the catalogue, a jigsaw's thumbnail
// (kept in the cache folder), and a jigsaw: its archive into a temporary
// file, the archive's first entry unpacked into memory and saved in the
// set's folder of the jigsaw home folder.
//
// Nothing is written outside the home folder: an unsafe set name puts the
// jigsaw in the home folder itself, an unsafe entry name refuses the
// archive. The file is written beside its target under a temporary name and
// renamed over it only when complete, so a failure never leaves half a
// jigsaw and an existing one is replaced only by a whole one.
#include <cstdint>
#include <string>
#include <vector>

#include "download/catalogue.h"
#include "download/transfer.h"

namespace px {

// Where and how to fetch.
struct TDownloadSetup {
    std::string Host;  // as stored in the settings
    bool UseSecure = false;
    int32_t SecureMethodInd = 5;
    std::string ExtraCaFile;
};

TTransferRequest MakeTransferRequest(const TDownloadSetup& setup, std::string url, std::string file);

// The folder a set's jigsaw is saved in: its set folder, made when missing
// (one level); the home folder itself when the set name is unsafe, the
// folder cannot be made, or it leads outside the home folder.
std::string JigsawTargetFolder(const std::string& home, std::string_view setName);

// Writes data as folder + name through a temporary file in the same folder
// that is renamed over the target when complete. False with an error text
// when it cannot; the target is then as it was.
bool SaveFileReplacing(const std::string& folder, const std::string& name, const std::vector<uint8_t>& data,
                       std::string& error);

// What a fetched archive gave: the jigsaw's bytes and where they go.
struct TUnpackedJigsaw {
    std::string Folder;  // the entry's target folder, ending in "/"
    std::string Name;    // the entry's own name: one plain name of a jigsaw file
    std::vector<uint8_t> Data;
    std::string Path() const { return Folder + Name; }
};

// Unpacks the first entry of the archive at archivePath into `out`; nothing
// is written. Kind 2 "Failed to unpack file "<JigPath + JigName>"!" when the
// archive has no usable first entry or that entry is not a jigsaw file
// (".pz4", ".pz6", ".glt" or ".vlr" under one plain name): a download never
// brings a saved game, a settings file or anything else into the home
// folder, which is also the saved-games folder.
TDownloadResult UnpackJigsaw(const std::string& archivePath, const std::string& home, const TDownloadEntry& e,
                             TUnpackedJigsaw& out);

// Whether saving j would replace an existing file other than those the
// player expects to be replaced (`expected`: the entry's own local jigsaw,
// or a file the player agreed to replace); such a file is asked about.
bool ReplacesOtherFile(const TUnpackedJigsaw& j, const std::vector<std::string>& expected);

// Saves the unpacked jigsaw under its own name in its folder (SavedPath is
// the file written). Kind 3 when it cannot be written; kind 2 when the file
// of that name is a saved game, which a download never replaces.
TDownloadResult SaveJigsaw(const TUnpackedJigsaw& j, const TDownloadEntry& e);

// The archive fetched into tempArchive and its first entry unpacked into
// `out` (UnpackJigsaw); tempArchive is removed afterwards in every case.
// Saving is a step of its own (SaveJigsaw), so that the caller can ask
// before a file is replaced.
TDownloadResult DownloadJigsaw(const TDownloadSetup& setup, const TDownloadEntry& e, const std::string& home,
                               const std::string& tempArchive, TTransferProgress& progress, TUnpackedJigsaw& out);

// The catalogue fetched into catalogueFile and parsed, each entry's State
// computed against the home folder. Entries are only filled on success;
// `listed`, when given, is then how many jigsaws the catalogue holds, more
// than were kept when it passes MaxCatalogueEntries.
TDownloadResult LoadContents(const TDownloadSetup& setup, const std::string& catalogueFile, const std::string& home,
                             TTransferProgress& progress, std::vector<TDownloadEntry>& entries,
                             size_t* listed = nullptr);

// The largest catalogue and thumbnail a server may send.
inline constexpr int64_t MaxCatalogueBytes = 16ll * 1024 * 1024;
inline constexpr int64_t MaxThumbnailBytes = 16ll * 1024 * 1024;

// A thumbnail to show: the cached copy when its size is ThumbSize, else
// fetched into thumbFile. On success SavedPath is the picture to load and
// bFromServer tells which it was.
struct TThumbFetch {
    TDownloadResult Result;
    bool bFromServer = false;
};
TThumbFetch FetchThumbnail(const TDownloadSetup& setup, const TDownloadEntry& e, const std::string& cacheDir,
                            const std::string& thumbFile, TTransferProgress& progress);

// After a fetched thumbnail has loaded: copies it over the entry's cache
// file (through a temporary file). False when the entry has no safe cache
// name or the copy fails; the cache is then as it was.
bool StoreThumbInCache(const std::string& thumbFile, const std::string& cacheDir, const TDownloadEntry& e);

}  // namespace px
