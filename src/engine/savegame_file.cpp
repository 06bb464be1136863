/*
 * Implements the save-file interface on POSIX descriptors. TDiskFile wraps one descriptor and does
 * positioned reads and writes that retry after EINTR. TDiskFileSystem opens files, creates
 * uniquely named temporaries beside a target, and renames and syncs them. CreateTemp takes a
 * non-blocking exclusive flock on each temporary, which lasts until the descriptor closes;
 * RemoveStaleSaveTemps tries the same lock and deletes only files whose lock it wins. Results are
 * errno values, with 0 for success.
 */
#include "engine/savegame_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace px {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempPrefix = "parvex-";
constexpr std::string_view kTempSuffix = ".svt";

class TDiskFile final : public TSaveFile {
public:
    explicit TDiskFile(int fd) : fd_(fd) {}
    ~TDiskFile() override { Close(); }
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    int ReadAt(int64_t offset, std::span<uint8_t> out) override {
        size_t done = 0;
        while (done < out.size()) {
            // pread may return fewer bytes than asked, so the loop continues from the new offset.
            // A 0 means the file ended, reported as kShortRead (-1) so it cannot clash with a
            // positive errno.
            const ssize_t r = ::pread(fd_, out.data() + done, out.size() - done, offset + static_cast<int64_t>(done));
            if (r < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (r == 0) return kShortRead;
            done += static_cast<size_t>(r);
        }
        return 0;
    }

    int WriteAt(int64_t offset, std::span<const uint8_t> data) override {
        size_t done = 0;
        while (done < data.size()) {
            // pwrite may also write only part of the data, so the rest is written at the advanced
            // offset.
            const ssize_t w = ::pwrite(fd_, data.data() + done, data.size() - done, offset + static_cast<int64_t>(done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<size_t>(w);
        }
        return 0;
    }

    // Measured on the open descriptor, so it reflects this file even if its path has since been
    // renamed.
    int Size(int64_t& size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return errno;
        size = static_cast<int64_t>(st.st_size);
        return 0;
    }

    int Sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }

    int Close() override {
        if (fd_ < 0) return 0;
        // Closing drops the lock with the descriptor.
        const int r = ::close(fd_);
        // Reset even when close fails, so a second Close and the destructor return 0 without
        // touching the number again.
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The type is checked on the opened descriptor rather than the path, so the check applies to the
// very file opened. If fstat fails, st stays zeroed and the result is EINVAL. O_CLOEXEC keeps the
// descriptor out of programs started by exec.
int OpenRegular(const fs::path& path, int flags, int& err) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

// A name no other save uses: this process's id, a counter and the clock.
// O_EXCL guards against the rare clash all the same.
std::string NextTempName() {
    // Shared across threads; fetch_add gives each call its own value, the first being 1.
    static std::atomic<uint32_t> counter{0};
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char buf[96];
    // Gives names like parvex-<pid>-<counter>-<hex ticks>.svt, where the ticks are masked to their
    // low 40 bits.
    std::snprintf(buf, sizeof buf, "%.*s%ld-%u-%llx%.*s", static_cast<int>(kTempPrefix.size()), kTempPrefix.data(),
                  static_cast<long>(::getpid()), counter.fetch_add(1) + 1u,
                  static_cast<unsigned long long>(ticks & 0xFFFFFFFFFFull), static_cast<int>(kTempSuffix.size()),
                  kTempSuffix.data());
    return buf;
}

class TDiskFileSystem final : public TSaveFileSystem {
public:
    std::unique_ptr<TSaveFile> OpenForUpdate(const fs::path& path, int& err) override {
        const int fd = OpenRegular(path, O_RDWR, err);
        return fd < 0 ? nullptr : std::make_unique<TDiskFile>(fd);
    }

    std::unique_ptr<TSaveFile> OpenForRead(const fs::path& path, int& err) override {
        const int fd = OpenRegular(path, O_RDONLY, err);
        return fd < 0 ? nullptr : std::make_unique<TDiskFile>(fd);
    }

    std::unique_ptr<TSaveFile> CreateTemp(const fs::path& target, fs::path& created, int& err) override {
        struct stat old {};
        // stat follows symbolic links, so a link to a regular file counts as a regular target.
        const bool exists = ::stat(target.c_str(), &old) == 0;
        if (exists && !S_ISREG(old.st_mode)) {
            err = S_ISDIR(old.st_mode) ? EISDIR : EACCES;
            return nullptr;
        }
        // A read-only saved game stays as it is: renaming over it would
        // replace it all the same.
        if (exists && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            err = EACCES;
            return nullptr;
        }
        // A bare file name gets its temporary in ".", which keeps the later rename within one
        // folder.
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        // Only EEXIST leads to another name; any other open error ends the attempt at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path name = folder / NextTempName();
            // The mode 0666 is reduced by the process umask.
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                err = errno;
                return nullptr;
            }
            // Held until the file is closed; RemoveStaleSaveTemps leaves a
            // locked file alone.
            ::flock(fd, LOCK_EX | LOCK_NB);
            // Copies all permission bits of the old file, including the setuid, setgid and sticky
            // bits, so the renamed file keeps them.
            if (exists) ::fchmod(fd, old.st_mode & 07777);
            created = name;
            return std::make_unique<TDiskFile>(fd);
        }
        // All 100 names already existed.
        err = EEXIST;
        return nullptr;
    }

    int Rename(const fs::path& from, const fs::path& to) override {
        // On POSIX, rename replaces an existing `to` in one step when both paths are on one file
        // system.
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int Remove(const fs::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    void SyncFolder(const fs::path& folder) override {
        // An empty path means the current folder; O_DIRECTORY makes the open fail for anything but
        // a folder.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    bool SameFile(const fs::path& a, const fs::path& b) override {
        std::error_code ec;
        // equivalent reports an error when either path is missing, and that case gives false.
        const bool same = fs::equivalent(a, b, ec);
        return !ec && same;
    }
};

}  // namespace

TSaveFileSystem& DiskFileSystem() {
    // A function-local static, constructed once even when first called from several threads.
    static TDiskFileSystem fs;
    return fs;
}

bool IsSaveTempName(const fs::path& name) {
    // Only the final name component counts. The strict size test rejects "parvex-.svt", which has
    // nothing between prefix and suffix.
    const std::string s = name.filename().string();
    return s.size() > kTempPrefix.size() + kTempSuffix.size() && s.starts_with(kTempPrefix) &&
           s.ends_with(kTempSuffix);
}

int RemoveStaleSaveTemps(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsSaveTempName(it->path()) || !it->is_regular_file(ec)) continue;
        // O_NOFOLLOW refuses a symbolic link carrying a temporary's name, so a link's target is
        // never locked or removed.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A save in progress holds the lock; only a file nobody holds is a
        // leftover.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    // Counts only files actually unlinked; a locked or failed one is skipped silently.
    return removed;
}

}  // namespace px
