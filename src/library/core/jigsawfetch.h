#pragma once
// Fetching one jigsaw: its archive from the server into a temporary file,
// the archive's first entry unpacked into memory and saved in the set's
// folder of the jigsaw home folder.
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

}  // namespace px
