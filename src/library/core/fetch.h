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

#include "library/core/catalogue.h"
#include "library/core/transfer.h"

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

// Unpacks the first entry of the archive at archivePath and saves it under
// its own name in the entry's target folder. Kind 2 "Failed to unpack file
// "<JigPath + JigName>"!" when the archive has no usable first entry; kind 3
// when the file cannot be written. SavedPath is the file written.
TDownloadResult UnpackJigsaw(const std::string& archivePath, const std::string& home, const TDownloadEntry& e);

// The whole fetch: the archive into tempArchive, then UnpackJigsaw;
// tempArchive is removed afterwards in every case.
TDownloadResult DownloadJigsaw(const TDownloadSetup& setup, const TDownloadEntry& e, const std::string& home,
                               const std::string& tempArchive, TTransferProgress& progress);

// The catalogue fetched into catalogueFile and parsed, each entry's State
// computed against the home folder. Entries are only filled on success.
TDownloadResult LoadContents(const TDownloadSetup& setup, const std::string& catalogueFile, const std::string& home,
                             TTransferProgress& progress, std::vector<TDownloadEntry>& entries);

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
