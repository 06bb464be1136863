#pragma once
// The download server's catalogue: parsing it into entries, the server
// addresses built from an entry, and where an entry lives on this machine.
//
// Everything in a catalogue is untrusted. Set names and file names become
// local folder and file names only when they are a single plain name
// (LocalNameIsSafe); URL path segments are escaped.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/download_sources.h"

namespace px {

struct TDownloadEntry {
    std::string SetName;    // tree caption and local sub-folder
    std::string ThumbPath;  // server path of the set's thumbnails, joined to the name as is
    std::string JigPath;    // server path of the set's archives
    std::string ThumbName;  // thumbnail file name (a JPEG picture)
    int32_t ThumbSize = 0;  // bytes: tells whether the cached thumbnail is current
    std::string JigName;    // archive file name; without its extension, the jigsaw's name
    int32_t JigSize = 0;    // bytes of the unpacked jigsaw file
    uint8_t State = 0;      // jsAbsent, jsPresent, jsOtherSize
};

inline constexpr uint8_t jsAbsent = 0;
inline constexpr uint8_t jsPresent = 1;     // present with the catalogue's size
inline constexpr uint8_t jsOtherSize = 2;   // present with another size

// The host's index in DownloadSources, ignoring case; 0 when absent.
int32_t IndexOfDownloadSource(std::string_view host);
// The server to offer after `host`: the next one in the table, wrapping.
std::string NextDownloadSource(std::string_view host);

// The most jigsaws taken from one catalogue. A server may send up to
// MaxCatalogueBytes of short lines, some 850,000 jigsaws; every one kept
// costs memory here and a node in the dialog's tree, so the rest are
// counted but not kept.
inline constexpr size_t MaxCatalogueEntries = 50000;

// The catalogue text (lines ended by CR LF, LF or CR) into entries, in
// order, State not yet computed; at most MaxCatalogueEntries of them.
// `listed`, when given, is set to how many the catalogue holds in all.
std::vector<TDownloadEntry> ParseCatalogue(std::string_view text, size_t* listed = nullptr);

// A decimal whole number with an optional sign that fits in 32 bits;
// nullopt for anything else.
std::optional<int32_t> ParseWholeNumber(std::string_view s);

// "https://" or "http://".
std::string_view GetUrlScheme(bool useSecure);
// The server addresses. The host is used as it stands; the paths and names
// from the catalogue are escaped segment by segment ("/" stays a separator,
// a valid %XX escape is kept).
std::string CatalogueUrl(bool useSecure, std::string_view host);
std::string ThumbUrl(bool useSecure, std::string_view host, const TDownloadEntry& e);
std::string JigsawUrl(bool useSecure, std::string_view host, const TDownloadEntry& e);
std::string EscapeUrlPath(std::string_view path);

// A name that may become one local file or folder name: not empty, not "."
// or "..", at most 255 bytes, no "/" or "\", no control character or NUL.
bool LocalNameIsSafe(std::string_view name);

// The name without its last extension (the part from the last "." after
// any separator).
std::string StripExtension(std::string_view name);

// The folder a set's jigsaws are kept in: home + SetName + "/"; home itself
// (ending in "/") for an empty or unsafe set name.
std::string LocalSetFolder(const std::string& home, std::string_view setName);

// The local jigsaw file of an entry: its set folder + the archive name
// without extension + ".pz4", or ".pz6" when only that exists; "" when
// neither exists or the name is unsafe.
std::string LocalJigsawFile(const std::string& home, const TDownloadEntry& e);

// jsAbsent for no local file (or an empty one), jsPresent when its size is
// JigSize, jsOtherSize otherwise.
uint8_t ComputeEntryState(const std::string& home, const TDownloadEntry& e);
void ComputeEntryStates(const std::string& home, std::vector<TDownloadEntry>& entries);

// The cached thumbnail of an entry: cacheDir + ThumbPath + ThumbName with
// every "/" replaced by "~"; nullopt when that is no safe file name.
std::optional<std::string> ThumbCacheFile(const std::string& cacheDir, const TDownloadEntry& e);

}  // namespace px
