// parvex-help-reader FILE: the one place chmlib runs (see hhelp_reader.h).
// Checks the help file's structure, unpacks every object of the archive
// with chmlib and writes them to standard output. Exits 0 when it wrote
// the list, kHelpReaderRefused for a file it will not read; anything else
// (a crash, a limit) the game takes as a damaged file too.
#include <chm_lib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/hhelp_check.h"
#include "platform/hhelp_reader.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PARVEX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARVEX_SANITIZED 1
#endif

namespace {

using px::kHelpReaderRefused;

// A crash leaves no core file; a loop ends at the CPU limit; a runaway
// allocation fails. The address-space limit is left off under the
// sanitizers, which reserve terabytes of it up front.
void LimitSelf() {
    auto set = [](int resource, rlim_t soft, rlim_t hard) {
        const rlimit l{soft, hard};
        setrlimit(resource, &l);
    };
    set(RLIMIT_CORE, 0, 0);
    set(RLIMIT_CPU, 4, 5);
    set(RLIMIT_FSIZE, 0, 0);  // it writes no file, only to its pipe
#ifndef PARVEX_SANITIZED
    set(RLIMIT_AS, rlim_t(768) << 20, rlim_t(768) << 20);
#endif
}

bool ReadFile(int fd, std::string& bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > px::kHelpFileMax)
        return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

struct TListing {
    std::vector<chmUnitInfo> Units;
    bool TooMany = false;
};

int Collect(chmFile*, chmUnitInfo* ui, void* context) {
    auto& listing = *static_cast<TListing*>(context);
    if (listing.Units.size() == px::kHelpObjectsMax) {
        listing.TooMany = true;
        return CHM_ENUMERATOR_FAILURE;
    }
    listing.Units.push_back(*ui);
    return CHM_ENUMERATOR_CONTINUE;
}

bool WriteAll(const std::string& out) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t put = write(1, out.data() + done, out.size() - done);
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    LimitSelf();
    if (argc != 2) return kHelpReaderRefused;
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return kHelpReaderRefused;
    std::string file;
    if (!ReadFile(fd, file) || px::CheckHelpArchive(file) != px::THelpFault::None) return kHelpReaderRefused;
    // chmlib opens by name: the name of the very file checked, so that a
    // file swapped in meanwhile is not the one read.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    chmFile* h = chm_open(self.c_str());
    if (!h) return kHelpReaderRefused;

    TListing listing;
    chm_enumerate(h, CHM_ENUMERATE_ALL, Collect, &listing);
    if (listing.TooMany) {
        chm_close(h);
        return kHelpReaderRefused;
    }

    std::string out;
    px::PackHelpObjectsStart(out);
    uint64_t total = 0;
    std::string bytes;
    for (chmUnitInfo& ui : listing.Units) {
        const size_t len = strnlen(ui.path, CHM_MAX_PATHLEN + 1);
        const std::string path(ui.path, len);
        // Objects only: not folders, not the compiler's storage ("::...").
        if (path.empty() || path.front() != '/' || path.back() == '/') continue;
        if (ui.length > px::kHelpObjectMax || ui.length > px::kHelpTotalMax - total) continue;
        bytes.assign(static_cast<size_t>(ui.length), '\0');
        uint64_t done = 0;
        while (done < ui.length) {
            const LONGINT64 got = chm_retrieve_object(h, &ui, reinterpret_cast<unsigned char*>(bytes.data()) + done,
                                                      done, static_cast<LONGINT64>(ui.length - done));
            if (got <= 0) break;
            done += static_cast<uint64_t>(got);
        }
        if (done < ui.length) continue;  // a damaged block: the object counts as missing
        total += ui.length;
        px::PackHelpObject(out, path, bytes);
    }
    chm_close(h);
    px::PackHelpObjectsEnd(out);
    return WriteAll(out) ? 0 : 1;
}
