// The objects of a compiled HTML help file, and resolving topic names and
// links to paths inside the archive.
#include "platform/hhelp.h"

#include <filesystem>

namespace px {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Names in a help archive compare ignoring case, as the help viewer does.
std::string Folded(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string UpTo(std::string_view s, char stop) {
    const size_t n = s.find(stop);
    return std::string(s.substr(0, n == std::string_view::npos ? s.size() : n));
}

uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::unique_ptr<THelpArchive> THelpArchive::Open(const std::string& path, const THelpReader& reader) {
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    // Only a plain file: opening a pipe or a device named as the help file
    // would block or read without end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    THelpReadResult read = RunHelpReader(reader, path);
    if (read.Status != THelpReadStatus::Ok) return nullptr;
    std::unique_ptr<THelpArchive> archive(new THelpArchive(std::move(read.Objects)));
    archive->ReadSystemRecords();
    return archive;
}

THelpArchive::THelpArchive(std::vector<THelpObject> objects) : objects_(std::move(objects)) {
    for (size_t i = 0; i < objects_.size(); ++i) byName_.emplace(Folded(objects_[i].Path), i);  // the first stands
}

THelpArchive::~THelpArchive() = default;

const THelpObject* THelpArchive::Find(std::string_view archivePath) const {
    if (archivePath.empty() || archivePath.front() != '/' || archivePath.back() == '/') return nullptr;
    for (char c : archivePath)
        if (IsControl(c)) return nullptr;
    const auto it = byName_.find(Folded(archivePath));
    return it == byName_.end() ? nullptr : &objects_[it->second];
}

std::optional<std::string> THelpArchive::Read(std::string_view archivePath) const {
    const THelpObject* o = Find(archivePath);
    if (!o) return std::nullopt;
    return o->Bytes;
}

bool THelpArchive::Contains(std::string_view archivePath) const { return Find(archivePath) != nullptr; }

std::vector<std::string> THelpArchive::Files() const {
    std::vector<std::string> out;
    for (const THelpObject& o : objects_)
        if (o.Path.size() > 1 && o.Path[1] != '#' && o.Path[1] != '$') out.push_back(o.Path);
    return out;
}

void THelpArchive::ReadSystemRecords() {
    const std::optional<std::string> system = Read("/#SYSTEM");
    if (!system) return;
    std::string topic;
    ParseHelpSystemRecords(*system, topic, title_);
    if (!topic.empty()) defaultTopic_ = HelpArchivePath("/", topic).value_or(std::string());
}

void ParseHelpSystemRecords(std::string_view bytes, std::string& defaultTopic, std::string& title) {
    size_t at = 4;  // past the version
    while (at + 4 <= bytes.size()) {
        const uint16_t code = Le16(bytes, at);
        const uint16_t len = Le16(bytes, at + 2);
        at += 4;
        if (len > bytes.size() - at) return;
        const std::string_view data = bytes.substr(at, len);
        if (code == 2) defaultTopic = UpTo(data, '\0');
        if (code == 3) title = UpTo(data, '\0');
        at += len;
    }
}

std::optional<std::string> HelpArchivePath(std::string_view fromPage, std::string_view link) {
    for (char c : link)
        if (IsControl(c)) return std::nullopt;
    // A colon before the path starts is a scheme ("http:", "mk:@MSITStore:")
    // or a drive ("C:"); "::" anywhere names a path inside another archive.
    const size_t first = link.find_first_of(":/\\?#");
    if (first != std::string_view::npos && link[first] == ':') return std::nullopt;
    if (link.find("::") != std::string_view::npos) return std::nullopt;

    const size_t end = link.find_first_of("?#");
    std::string path(link.substr(0, end == std::string_view::npos ? link.size() : end));
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty()) {
        // "#part" and "?x" stay on the page they are on.
        if (end == std::string_view::npos || fromPage.empty() || fromPage == "/") return std::nullopt;
        return HelpArchivePath("/", fromPage);
    }
    if (path.back() == '/') return std::nullopt;  // a folder, not a page

    std::vector<std::string_view> segments;
    auto push = [&segments](std::string_view segment) {
        if (segment.empty() || segment == ".") return;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();  // never above the root
            return;
        }
        segments.push_back(segment);
    };
    auto split = [&push](std::string_view s, bool dropLast) {
        size_t start = 0;
        while (start <= s.size()) {
            size_t stop = s.find('/', start);
            if (stop == std::string_view::npos) {
                if (!dropLast) push(s.substr(start));
                break;
            }
            push(s.substr(start, stop - start));
            start = stop + 1;
        }
    };
    if (path.front() != '/') split(fromPage, true);  // relative: from the page's folder
    split(path, false);
    if (segments.empty()) return std::nullopt;

    std::string out;
    for (std::string_view segment : segments) {
        out += '/';
        out += segment;
    }
    return out;
}

}  // namespace px
