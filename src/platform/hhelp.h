#pragma once
// The compiled HTML help of a language ("english.chm" beside "english.lng"):
// topics, style sheets and pictures of the archive, unpacked by the help
// reader in a process of its own (platform/hhelp_reader.h) and held here,
// and turning topic names and the links inside pages into paths within the
// archive. The help window (game/hhelp_window.h) shows what this
// reads.
//
// Topic names and links are untrusted: they come from callers and from the
// pages of a help file that anyone may have replaced. Whatever they say,
// only objects inside the one archive are ever read; nothing on disk is
// reached through them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/hhelp_reader.h"

namespace px {

class THelpArchive {
public:
    // The archive at `path`, read by `reader`; null when it is missing, not
    // a help file, or damaged (the reader refused it, crashed or ran out of
    // time).
    static std::unique_ptr<THelpArchive> Open(const std::string& path,
                                              const THelpReader& reader = DefaultHelpReader());
    ~THelpArchive();
    THelpArchive(const THelpArchive&) = delete;
    THelpArchive& operator=(const THelpArchive&) = delete;

    // The bytes of the object at an archive path as HelpArchivePath gives
    // it ("/cont.htm"); nothing when it is missing, empty-named, a folder,
    // larger than kHelpObjectMax or cannot be unpacked.
    std::optional<std::string> Read(std::string_view archivePath) const;
    bool Contains(std::string_view archivePath) const;

    // The file objects of the archive (pages, pictures, style sheets) as
    // archive paths, without the compiler's internal ones ("/#...", "/$...",
    // "::DataSpace/...").
    std::vector<std::string> Files() const;

    // From the archive's own description: the page shown first and the
    // title of the help; empty when the archive does not say.
    const std::string& DefaultTopic() const { return defaultTopic_; }
    const std::string& Title() const { return title_; }

private:
    explicit THelpArchive(std::vector<THelpObject> objects);
    const THelpObject* Find(std::string_view archivePath) const;
    void ReadSystemRecords();

    std::vector<THelpObject> objects_;                 // in the archive's order
    std::unordered_map<std::string, size_t> byName_;  // lower-case path -> objects_
    std::string defaultTopic_;  // an archive path, "" when none
    std::string title_;
};

// The archive path that `link` names, seen from the page at the archive path
// `fromPage` ("" or "/" for a topic name given by a caller): "/"-rooted, with
// "\" read as "/", "." and ".." segments resolved without ever climbing above
// the archive's root, and a "#fragment" or "?query" dropped. The link is
// taken as already percent-decoded.
//
// Nothing comes back for an empty link, a link with a scheme or drive
// ("http:", "file:", "mk:@MSITStore:", "C:"), one that names another
// archive ("other.chm::/page.htm"), or one holding NUL or another control
// character.
std::optional<std::string> HelpArchivePath(std::string_view fromPage, std::string_view link);

// Parses the records of an archive's "#SYSTEM" object (a 4-byte version,
// then records of a 16-bit code, a 16-bit length and that many bytes) into
// the default topic (code 2) and the title (code 3), each cut at its first
// NUL. A truncated record ends the parse; what was read before it stands.
void ParseHelpSystemRecords(std::string_view bytes, std::string& defaultTopic, std::string& title);

}  // namespace px
