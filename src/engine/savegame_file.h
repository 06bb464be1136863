#pragma once
// The file operations of a save, behind a small interface: the game uses
// the disk, tests wrap it to make one write, flush or rename fail.
//
// A whole save goes to a temporary file beside its target, named so that no
// other save (of this or another running program) uses the same name, and
// locked while it is open. A leftover of a crashed save is then told from a
// save in progress by its lock, so clearing leftovers never deletes the file
// another program is still writing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace px {

// One open file. Results are 0 on success or an errno value.
class TSaveFile {
public:
    virtual ~TSaveFile() = default;
    // Reads exactly out.size() bytes at offset; kShortRead when the file
    // ends first.
    virtual int ReadAt(int64_t offset, std::span<uint8_t> out) = 0;
    virtual int WriteAt(int64_t offset, std::span<const uint8_t> data) = 0;
    virtual int Size(int64_t& size) = 0;
    // Flushes what was written to the disk.
    virtual int Sync() = 0;
    // Closing twice is harmless; the destructor closes a file left open.
    virtual int Close() = 0;

    static constexpr int kShortRead = -1;
};

class TSaveFileSystem {
public:
    virtual ~TSaveFileSystem() = default;
    // An existing regular file, for reading and writing in place.
    virtual std::unique_ptr<TSaveFile> OpenForUpdate(const std::filesystem::path& path, int& err) = 0;
    virtual std::unique_ptr<TSaveFile> OpenForRead(const std::filesystem::path& path, int& err) = 0;
    // A new, empty temporary file in the folder of target, to be renamed over
    // it. When target exists the file takes its permissions; a target that
    // is read-only or not a regular file gives EACCES or EISDIR.
    virtual std::unique_ptr<TSaveFile> CreateTemp(const std::filesystem::path& target,
                                                  std::filesystem::path& created, int& err) = 0;
    // Replaces `to` by `from` in one step.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Remove(const std::filesystem::path& path) = 0;
    // Makes a rename in the folder last across a power failure; best effort.
    virtual void SyncFolder(const std::filesystem::path& folder) = 0;
    // Whether two paths name one file (a path that does not exist names none).
    virtual bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
};

// The real file system (POSIX underneath).
TSaveFileSystem& DiskFileSystem();

// Whether a file name is one of our temporary save files ("parvex-*.svt").
bool IsSaveTempName(const std::filesystem::path& name);

// Deletes the temporary save files in folder that no running save holds:
// leftovers of a save that was interrupted. Returns how many went.
int RemoveStaleSaveTemps(const std::filesystem::path& folder);

}  // namespace px
