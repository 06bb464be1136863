// Running the help reader in a child process and taking its output.
#include "platform/hhelp_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

extern char** environ;

namespace px {

namespace {

// Every packed list begins with these eight bytes, and UnpackHelpObjects rejects any output that
// does not.
constexpr char kTag[8] = {'P', 'X', 'H', 'E', 'L', 'P', '1', '\n'};
// Stands where a path length would be and ends the list; no accepted path length (at most
// kMaxPath) can equal it.
constexpr uint32_t kEndMark = 0xFFFFFFFFu;
constexpr uint64_t kMaxPath = 512;
// The most a reader within the limits can write: every object's bytes
// plus its path and lengths.
constexpr uint64_t kMaxOutput = sizeof(kTag) + kHelpTotalMax + kHelpObjectsMax * (kMaxPath + 12) + 4;

// Appends the low `bytes` bytes of v, least significant first: 0x0102 with 4 bytes gives 02 01 00
// 00.
void PutLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads back what PutLe wrote, from the highest byte down; the caller must make sure bytes
// at..at+bytes-1 exist.
uint64_t GetLe(std::string_view b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Kills and reaps a child that is still running.
void Stop(pid_t pid) {
    // Retrying waitpid on EINTR makes sure the child is reaped and leaves no zombie behind.
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

// If the link cannot be read, Program stays empty and RunHelpReader returns NoReader without
// trying to start anything.
THelpReader DefaultHelpReader() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    THelpReader reader;
    if (!ec) reader.Program = (self.parent_path() / "parvex-help-reader").string();
    return reader;
}

void PackHelpObjectsStart(std::string& out) { out.append(kTag, sizeof(kTag)); }

// Path "/a.htm" with 3 bytes of content appends 4 + 6 + 8 + 3 = 21 bytes.
void PackHelpObject(std::string& out, std::string_view path, std::string_view bytes) {
    PutLe(out, path.size(), 4);
    out += path;
    PutLe(out, bytes.size(), 8);
    out += bytes;
}

void PackHelpObjectsEnd(std::string& out) { PutLe(out, kEndMark, 4); }

std::optional<std::vector<THelpObject>> UnpackHelpObjects(std::string_view packed) {
    if (packed.size() < sizeof(kTag) || packed.compare(0, sizeof(kTag), std::string_view(kTag, sizeof(kTag))) != 0)
        return std::nullopt;
    std::vector<THelpObject> objects;
    uint64_t total = 0;
    size_t at = sizeof(kTag);
    for (;;) {
        // The checks keep at within packed, so this subtraction cannot wrap. Four bytes must
        // remain for either a path length or the end mark.
        if (packed.size() - at < 4) return std::nullopt;
        const uint64_t pathLen = GetLe(packed, at, 4);
        at += 4;
        if (pathLen == kEndMark) break;
        // The remaining space is compared by subtraction, so a huge pathLen cannot overflow the
        // sum. An empty path is rejected.
        if (pathLen == 0 || pathLen > kMaxPath || packed.size() - at < pathLen + 8) return std::nullopt;
        THelpObject o;
        o.Path.assign(packed.substr(at, pathLen));
        at += pathLen;
        const uint64_t len = GetLe(packed, at, 8);
        at += 8;
        // Reaching the object count limit here refuses the 65537th object.
        if (len > kHelpObjectMax || len > packed.size() - at || objects.size() == kHelpObjectsMax) return std::nullopt;
        total += len;
        if (total > kHelpTotalMax) return std::nullopt;
        o.Bytes.assign(packed.substr(at, len));
        at += len;
        objects.push_back(std::move(o));
    }
    // Any bytes after the end mark make the whole list invalid.
    if (at != packed.size()) return std::nullopt;
    return objects;
}

THelpReadResult RunHelpReader(const THelpReader& reader, const std::string& file) {
    THelpReadResult result;
    if (reader.Program.empty()) return result;
    int fds[2];
    // Both pipe ends are close-on-exec, so the child keeps only the copy dup2 makes as its
    // standard output, and no other program the game starts inherits either end.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;

    // posix_spawn, not a bare fork: the game has threads, and only a fresh
    // program is free of whatever locks they held.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing, so its standard input is /dev/null.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // argv needs non-const char pointers, so the program name and argument are copied first.
    std::string program = reader.Program;
    std::string arg = file;
    char* argv[] = {program.data(), arg.data(), nullptr};
    // It starts with no signal blocked and every signal at its default, so
    // that its CPU limit and a broken pipe end it whatever the game set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(fds[1]);
    // On a failed spawn the status stays NoReader.
    if (spawned != 0) {
        close(fds[0]);
        return result;
    }

    using Clock = std::chrono::steady_clock;
    // One deadline covers both reading the output and waiting for the exit.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(reader.Seconds);
    auto msLeft = [&deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::max<long long>(0, left));
    };
    // Every early exit closes the read end and kills and reaps the child before setting the
    // status.
    auto finish = [&](THelpReadStatus status) {
        close(fds[0]);
        Stop(pid);
        result.Status = status;
        return result;
    };

    std::string out;
    char chunk[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int left = msLeft();
        if (left == 0) return finish(THelpReadStatus::TimedOut);
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return finish(THelpReadStatus::Crashed);
        // A timeout loops back to the top, where msLeft() returns 0 and the read ends as TimedOut.
        if (ready == 0) continue;  // the deadline is checked above
        const ssize_t got = read(fds[0], chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return finish(THelpReadStatus::Crashed);
        if (got == 0) break;
        // The size is checked before appending, so out never grows past kMaxOutput.
        if (out.size() + static_cast<size_t>(got) > kMaxOutput) return finish(THelpReadStatus::TooLarge);
        out.append(chunk, static_cast<size_t>(got));
    }
    close(fds[0]);

    // Its output is closed; it may still be running.
    int status = 0;
    // Checks without blocking every 5 ms until the child exits or the deadline passes. A return of
    // 0 means it is still running, and EINTR retries.
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            result.Status = THelpReadStatus::Crashed;
            return result;
        }
        if (msLeft() == 0) {
            Stop(pid);
            result.Status = THelpReadStatus::TimedOut;
            return result;
        }
        const timespec pause{0, 5'000'000};
        nanosleep(&pause, nullptr);
    }
    // Exit code kHelpReaderRefused means Refused. A signal or any other non-zero code means
    // Crashed. Exit 0 with output that does not unpack means BadOutput.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kHelpReaderRefused) {
        result.Status = THelpReadStatus::Refused;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.Status = THelpReadStatus::Crashed;
    } else if (std::optional<std::vector<THelpObject>> objects = UnpackHelpObjects(out)) {
        result.Status = THelpReadStatus::Ok;
        result.Objects = std::move(*objects);
    } else {
        result.Status = THelpReadStatus::BadOutput;
    }
    return result;
}

}  // namespace px
