// Damaged help files: the structure check refuses every field chmlib would
// divide by, overrun or loop on, before chmlib sees the file; and the help
// reader's process keeps whatever still goes wrong in it away from the game.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "imaging/helpers_tempdir.h"
#include "platform/hhelp.h"
#include "platform/hhelp_check.h"
#include "platform/hhelp_reader.h"
#include "support/help_layout.h"

namespace px {

// Names in failure messages instead of bytes.
void PrintTo(THelpFault f, std::ostream* os) {
    static const char* const names[] = {"None", "Header", "Directory", "DirectoryLoop", "Object", "Compression",
                                        "ResetTable"};
    *os << names[static_cast<int>(f)];
}
void PrintTo(THelpReadStatus s, std::ostream* os) {
    static const char* const names[] = {"Ok", "NoReader", "Refused", "Crashed", "TimedOut", "TooLarge", "BadOutput"};
    *os << names[static_cast<int>(s)];
}

namespace {

using testing::GetLe;
using testing::kHelpContent;
using testing::kHelpControlData;
using testing::kHelpResetTable;
using testing::PutLe;
using testing::THelpLayout;

struct TDamage {
    const char* What;
    std::function<void(std::string&, const THelpLayout&)> Apply;
    THelpFault Want;
};

class HelpCheck : public TempDirTest {
protected:
    // Damages `good` each way: the check names the fault, and the reader
    // refuses the file itself (it does not crash, loop or time out), so
    // the game gets no archive.
    void ExpectRefused(const std::string& good, const std::vector<TDamage>& cases) {
        const THelpLayout l = testing::ReadHelpLayout(good);
        for (const TDamage& c : cases) {
            SCOPED_TRACE(c.What);
            std::string bad = good;
            c.Apply(bad, l);
            ASSERT_NE(bad, good);
            EXPECT_EQ(CheckHelpArchive(bad), c.Want);
            const std::string path = Write("damaged.chm", bad);
            EXPECT_EQ(RunHelpReader(DefaultHelpReader(), path).Status, THelpReadStatus::Refused);
            EXPECT_EQ(THelpArchive::Open(path), nullptr);
        }
    }
    // Compiles the files (name, bytes) into one help file named `name`.chm,
    // the first file its default topic.
    std::string Compile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        std::filesystem::create_directories(dir_ / name);
        std::string project = "[OPTIONS]\nCompiled file=" + name + ".chm\nDefault topic=" + files.front().first +
                              "\nTitle=" + name + "\n\n[FILES]\n";
        for (const auto& [file, bytes] : files) {
            Write(name + "/" + file, bytes);
            project += file + "\n";
        }
        Write(name + "/" + name + ".hhp", project);
        const std::string cmd =
            "cd '" + Path(name) + "' && '" PARVEX_CHMCMD "' --no-html-scan " + name + ".hhp >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return ReadAll(Path(name + "/" + name + ".chm"));
    }
    // Compiles `pages` pages into one help file: enough of them, with long
    // names, give a directory of several listing blocks under an index.
    std::string CompileManyPages(int pages) {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < pages; ++i) {
            const std::string name = "p" + std::to_string(i) + (i ? "-a-long-name-that-fills-the-directory.htm" : ".htm");
            files.emplace_back(name, "<html><title>" + std::to_string(i) + "</title><body>page</body></html>");
        }
        return Compile("many", files);
    }
};

TEST_F(HelpCheck, TheBuiltHelpPassesAndReadsWhole) {
    const std::string good = ReadAll(PARVEX_HELP_FILE);
    EXPECT_EQ(CheckHelpArchive(good), THelpFault::None);
    const THelpReadResult read = RunHelpReader(DefaultHelpReader(), PARVEX_HELP_FILE);
    ASSERT_EQ(read.Status, THelpReadStatus::Ok);
    bool system = false, contents = false;
    for (const THelpObject& o : read.Objects) {
        system |= o.Path == "/#SYSTEM";
        contents |= o.Path == "/cont.htm" && o.Bytes.find("<h1>") != std::string::npos;
    }
    EXPECT_TRUE(system);
    EXPECT_TRUE(contents);
}

// Each field chmlib divides by set to zero, and the sections and the frame
// table it trusts made to point outside themselves.
TEST_F(HelpCheck, DamagedFieldsOfTheBuiltHelpAreRefused) {
    const std::string good = ReadAll(PARVEX_HELP_FILE);
    const THelpLayout l = testing::ReadHelpLayout(good);
    ASSERT_TRUE(l.Entries.count(kHelpControlData) && l.Entries.count(kHelpResetTable) && l.Entries.count(kHelpContent));
    ASSERT_LT(l.Entries.at(kHelpResetTable).Length, 128u);  // one byte, so the tests can shorten it in place
    const uint64_t rtLen = l.Entries.at(kHelpResetTable).Length;
    auto ctl = [](const THelpLayout& l, uint64_t field) { return l.Object(kHelpControlData) + field; };
    auto rt = [](const THelpLayout& l, uint64_t field) { return l.Object(kHelpResetTable) + field; };
    const std::vector<TDamage> cases = {
        // Divisors.
        {"directory block length 0", [](std::string& f, const THelpLayout& l) { PutLe(f, l.Itsp + 0x10, 0, 4); },
         THelpFault::Header},
        {"LZX window 0", [&](std::string& f, const THelpLayout& l) { PutLe(f, ctl(l, 0x10), 0, 4); },
         THelpFault::Compression},
        {"reset interval 0", [&](std::string& f, const THelpLayout& l) { PutLe(f, ctl(l, 0x0C), 0, 4); },
         THelpFault::Compression},
        {"windows per reset 0", [&](std::string& f, const THelpLayout& l) { PutLe(f, ctl(l, 0x14), 0, 4); },
         THelpFault::Compression},
        {"window of 2 bytes (control data of version 1)",
         [&](std::string& f, const THelpLayout& l) { PutLe(f, ctl(l, 0x08), 1, 4); }, THelpFault::Compression},
        {"window of no power of two", [&](std::string& f, const THelpLayout& l) { PutLe(f, ctl(l, 0x10), 3, 4); },
         THelpFault::Compression},
        {"frame length 0", [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 0x20), 0, 8); },
         THelpFault::ResetTable},
        // The frame table.
        {"reset table cut short", [&](std::string& f, const THelpLayout& l) {
             f[l.Entries.at(kHelpResetTable).LengthAt] = static_cast<char>(rtLen - 9);
         }, THelpFault::ResetTable},
        {"more frames than the table holds", [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 4), 100000, 4); },
         THelpFault::ResetTable},
        {"no frames", [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 4), 0, 4); }, THelpFault::ResetTable},
        {"frames out of order",
         [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 0x28 + 8), GetLe(f, rt(l, 0x18), 8) + 1, 8); },
         THelpFault::ResetTable},
        {"compressed length past the content",
         [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 0x18), GetLe(f, rt(l, 0x18), 8) + 1000000, 8); },
         THelpFault::ResetTable},
        {"objects past the uncompressed length", [&](std::string& f, const THelpLayout& l) { PutLe(f, rt(l, 0x10), 100, 8); },
         THelpFault::Object},
        // The directory.
        {"listing block chained to itself",
         [](std::string& f, const THelpLayout& l) {
             const uint64_t head = GetLe(f, l.Itsp + 0x20, 4);
             PutLe(f, l.Block(head) + 0x10, head, 4);
         },
         THelpFault::DirectoryLoop},
        {"listing block chained outside the directory",
         [](std::string& f, const THelpLayout& l) { PutLe(f, l.Block(GetLe(f, l.Itsp + 0x20, 4)) + 0x10, 5000, 4); },
         THelpFault::Directory},
        {"entry running past its block's end",
         [](std::string& f, const THelpLayout& l) {
             PutLe(f, l.Block(GetLe(f, l.Itsp + 0x20, 4)) + 4, l.BlockLen - 0x14 - 3, 4);
         },
         THelpFault::Directory},
        {"index root outside the directory", [](std::string& f, const THelpLayout& l) { PutLe(f, l.Itsp + 0x1C, 77, 4); },
         THelpFault::Header},
        {"directory past the end of the file", [](std::string& f, const THelpLayout&) { PutLe(f, 0x50, 1u << 30, 8); },
         THelpFault::Header},
        {"content past the end of the file", [](std::string& f, const THelpLayout&) { PutLe(f, 0x58, 1u << 30, 8); },
         THelpFault::Header},
    };
    ExpectRefused(good, cases);
}

// A directory of several listing blocks under an index: the chain the file
// listing walks and the index a lookup descends must both end.
TEST_F(HelpCheck, LoopingDirectoriesAreRefused) {
    const std::string good = CompileManyPages(200);
    ASSERT_EQ(CheckHelpArchive(good), THelpFault::None);
    ASSERT_EQ(RunHelpReader(DefaultHelpReader(), Write("many.chm", good)).Status, THelpReadStatus::Ok);
    const THelpLayout l = testing::ReadHelpLayout(good);
    ASSERT_GE(l.Blocks, 3u);
    const uint64_t root = GetLe(good, l.Itsp + 0x1C, 4);
    ASSERT_LT(root, l.Blocks);
    ASSERT_EQ(good.compare(l.Block(root), 4, "PMGI"), 0);
    // The chain's last block and the index's first entry's page.
    uint64_t last = GetLe(good, l.Itsp + 0x20, 4);
    while (static_cast<int32_t>(GetLe(good, l.Block(last) + 0x10, 4)) != -1) last = GetLe(good, l.Block(last) + 0x10, 4);
    const uint64_t firstPage = l.Block(root) + 8 + 1 + static_cast<unsigned char>(good[l.Block(root) + 8]);
    ASSERT_LT(static_cast<unsigned char>(good[firstPage]), 0x80);

    ExpectRefused(good, {
        {"chain back to its head",
         [last](std::string& f, const THelpLayout& l) { PutLe(f, l.Block(last) + 0x10, GetLe(f, l.Itsp + 0x20, 4), 4); },
         THelpFault::DirectoryLoop},
        {"index entry pointing at its own block",
         [firstPage, root](std::string& f, const THelpLayout&) { f[firstPage] = static_cast<char>(root); },
         THelpFault::DirectoryLoop},
        {"index entry pointing outside the directory",
         [firstPage](std::string& f, const THelpLayout&) { f[firstPage] = 0x7F; }, THelpFault::Directory},
    });
}

// Bytes that end right at a page no one may read: a read past their end
// stops the test program, with or without a sanitizer.
class TGuardedBytes {
public:
    explicit TGuardedBytes(std::string_view bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t body = (bytes.size() + page - 1) / page * page;
        size_ = body + page;
        void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        map_ = static_cast<char*>(map);
        if (mprotect(map_ + body, page, PROT_NONE) != 0) return;
        char* at = map_ + body - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        view_ = std::string_view(at, bytes.size());
        ok_ = true;
    }
    ~TGuardedBytes() {
        if (map_) munmap(map_, size_);
    }
    TGuardedBytes(const TGuardedBytes&) = delete;
    TGuardedBytes& operator=(const TGuardedBytes&) = delete;
    bool Ok() const { return ok_; }
    std::string_view View() const { return view_; }

private:
    char* map_ = nullptr;
    size_t size_ = 0;
    std::string_view view_;
    bool ok_ = false;
};

// Cut or scribbled files: the check reads nothing past the file, whatever
// it decides (each is handed over ending at an unreadable page), and a file
// cut anywhere short of its end is refused.
TEST_F(HelpCheck, CheckReadsOnlyTheFile) {
    const std::string good = ReadAll(PARVEX_HELP_FILE);
    {
        const TGuardedBytes whole(good);
        ASSERT_TRUE(whole.Ok());
        EXPECT_EQ(CheckHelpArchive(whole.View()), THelpFault::None);
    }
    for (size_t cut = 0; cut < good.size(); cut += cut < 256 ? 1 : 97) {  // every length of the headers
        const TGuardedBytes cutOff(std::string_view(good).substr(0, cut));
        ASSERT_TRUE(cutOff.Ok());
        EXPECT_NE(CheckHelpArchive(cutOff.View()), THelpFault::None) << "cut at " << cut;
    }
    std::string bad = good;
    for (size_t at = 0; at < 8192 && at < good.size(); ++at) {
        bad[at] = static_cast<char>(good[at] ^ 0xA5);
        const TGuardedBytes scribbled(bad);
        ASSERT_TRUE(scribbled.Ok());
        (void)CheckHelpArchive(scribbled.View());
        bad[at] = good[at];
    }
}

// The packed list between the reader and the game: only a whole one counts.
TEST(HelpObjectsPacking, OnlyAWholeListUnpacks) {
    std::string packed;
    PackHelpObjectsStart(packed);
    PackHelpObject(packed, "/cont.htm", "<html>contents</html>");
    PackHelpObject(packed, "/empty.htm", "");
    PackHelpObjectsEnd(packed);
    const std::optional<std::vector<THelpObject>> objects = UnpackHelpObjects(packed);
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 2u);
    EXPECT_EQ((*objects)[0].Path, "/cont.htm");
    EXPECT_EQ((*objects)[0].Bytes, "<html>contents</html>");
    EXPECT_EQ((*objects)[1].Bytes, "");
    for (size_t cut = 0; cut < packed.size(); ++cut) EXPECT_FALSE(UnpackHelpObjects(packed.substr(0, cut))) << cut;
    EXPECT_FALSE(UnpackHelpObjects(packed + "x"));

    for (const std::string& path : {std::string(), std::string(513, 'a')}) {
        std::string bad;
        PackHelpObjectsStart(bad);
        PackHelpObject(bad, path, "x");
        PackHelpObjectsEnd(bad);
        EXPECT_FALSE(UnpackHelpObjects(bad)) << path.size();
    }
    std::string huge;  // an object larger than any the reader takes
    PackHelpObjectsStart(huge);
    PackHelpObject(huge, "/big.png", std::string(kHelpObjectMax + 1, 'x'));
    PackHelpObjectsEnd(huge);
    EXPECT_FALSE(UnpackHelpObjects(huge));
}

// Readers that go wrong however chmlib might: the game's side takes each as
// a file it cannot open, and goes on.
TEST_F(HelpCheck, AReaderThatCrashesLoopsOrBabblesGivesNoHelp) {
    auto reader = [this](const std::string& name, const std::string& script) {
        const std::string path = Write(name, "#!/bin/sh\n" + script + "\n");
        chmod(path.c_str(), 0700);
        THelpReader r;
        r.Program = path;
        r.Seconds = 1;
        return r;
    };
    const struct {
        const char* Script;
        THelpReadStatus Want;
    } cases[] = {
        {"kill -SEGV $$", THelpReadStatus::Crashed},
        {"kill -FPE $$", THelpReadStatus::Crashed},
        {"exit 3", THelpReadStatus::Crashed},
        {"exit 2", THelpReadStatus::Refused},
        {"while :; do :; done", THelpReadStatus::TimedOut},
        {"exec >&-; while :; do :; done", THelpReadStatus::TimedOut},  // its output closed, still running
        {"exec cat /dev/zero", THelpReadStatus::TooLarge},
        {"printf 'not a list'", THelpReadStatus::BadOutput},
        {"printf 'PXHELP1\\n\\011\\0\\0\\0/cont.htm'", THelpReadStatus::BadOutput},  // cut off
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Script);
        const THelpReader r = reader("reader" + std::to_string(n++) + ".sh", c.Script);
        EXPECT_EQ(RunHelpReader(r, PARVEX_HELP_FILE).Status, c.Want);
        EXPECT_EQ(THelpArchive::Open(PARVEX_HELP_FILE, r), nullptr);
    }
    THelpReader missing;
    missing.Program = Path("no-such-reader");
    EXPECT_EQ(RunHelpReader(missing, PARVEX_HELP_FILE).Status, THelpReadStatus::NoReader);
    EXPECT_EQ(THelpArchive::Open(PARVEX_HELP_FILE, missing), nullptr);
}


// A reader past its time is killed and reaped, whether it is still writing
// or has closed its output: none is left running (or unreaped) behind the
// game. Each reader names itself in a file, then waits on a pipe no one
// ever writes to (in the shell itself, so no child of it outlives it).
TEST_F(HelpCheck, AReaderPastItsTimeIsKilled) {
    const std::string never = Path("never");
    ASSERT_EQ(mkfifo(never.c_str(), 0600), 0);
    const char* const scripts[] = {
        "read x < '{never}'",           // still holding its output
        "exec >&-; read x < '{never}'",  // its output closed
    };
    int n = 0;
    for (std::string script : scripts) {
        script.replace(script.find("{never}"), 7, never);
        SCOPED_TRACE(script);
        const std::string pidFile = Path("pid" + std::to_string(n));
        const std::string path =
            Write("slow" + std::to_string(n++) + ".sh", "#!/bin/sh\necho $$ > '" + pidFile + "'\n" + script + "\n");
        chmod(path.c_str(), 0700);
        THelpReader r;
        r.Program = path;
        r.Seconds = 2;
        EXPECT_EQ(RunHelpReader(r, PARVEX_HELP_FILE).Status, THelpReadStatus::TimedOut);
        const std::string pid = ReadAll(pidFile);
        ASSERT_FALSE(pid.empty()) << "the reader never started";
        // Neither running nor a zombie: the pid names no process of ours.
        errno = 0;
        EXPECT_EQ(kill(static_cast<pid_t>(std::stol(pid)), 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

// Each step of the frame table is the compressed length of one frame, which
// chmlib decodes into a buffer of a frame and 6 KiB: one byte more is
// refused. A help file of noise has frames that compress to nearly a frame.
TEST_F(HelpCheck, AFrameLongerThanTheDecodersBufferIsRefused) {
    std::string noise(200000, '\0');
    uint32_t seed = 12345;
    for (char& c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    const std::string good = Compile("noise", {{"index.htm", "<html>noise</html>"}, {"noise.bin", noise}});
    ASSERT_EQ(CheckHelpArchive(good), THelpFault::None);
    const THelpLayout l = testing::ReadHelpLayout(good);
    ASSERT_TRUE(l.Entries.count(kHelpResetTable));
    const uint64_t rt = l.Object(kHelpResetTable);
    const uint64_t count = GetLe(good, rt + 4, 4), table = rt + GetLe(good, rt + 0x0C, 4);
    // A frame whose neighbours leave room to move its start that far.
    constexpr uint64_t kMost = 0x8000 + 6 * 1024;
    uint64_t k = 1;
    while (k + 1 < count && GetLe(good, table + (k + 1) * 8, 8) - GetLe(good, table + (k - 1) * 8, 8) <= kMost) ++k;
    ASSERT_LT(k + 1, count) << "no two frames long enough";
    const uint64_t before = GetLe(good, table + (k - 1) * 8, 8);

    std::string longest = good;
    PutLe(longest, table + k * 8, before + kMost, 8);
    EXPECT_EQ(CheckHelpArchive(longest), THelpFault::None);
    ExpectRefused(good, {{"a frame of 32 KiB + 6 KiB + 1",
                          [&](std::string& f, const THelpLayout&) { PutLe(f, table + k * 8, before + kMost + 1, 8); },
                          THelpFault::ResetTable}});
}

// The reader lists at most so many objects, and the game takes no longer
// list: up to the limit a list of empty objects unpacks, one more does not;
// a help file of well more is refused by the reader itself.
TEST_F(HelpCheck, ObjectsPastTheLimitAreRefused) {
    for (const uint64_t n : {kHelpObjectsMax, kHelpObjectsMax + 1}) {
        std::string packed;
        PackHelpObjectsStart(packed);
        for (uint64_t i = 0; i < n; ++i) PackHelpObject(packed, "/" + std::to_string(i), "");
        PackHelpObjectsEnd(packed);
        const std::optional<std::vector<THelpObject>> objects = UnpackHelpObjects(packed);
        EXPECT_EQ(objects.has_value(), n <= kHelpObjectsMax) << n;
        if (objects) {
            EXPECT_EQ(objects->size(), n);
        }
    }
    std::vector<std::pair<std::string, std::string>> pages;
    for (uint64_t i = 0; i < kHelpObjectsMax + 2000; ++i) pages.emplace_back("p" + std::to_string(i) + ".htm", "");
    const std::string path = Write("crowded.chm", Compile("crowded", pages));
    ASSERT_EQ(CheckHelpArchive(ReadAll(path)), THelpFault::None);
    EXPECT_EQ(RunHelpReader(DefaultHelpReader(), path).Status, THelpReadStatus::Refused);
}

}  // namespace
}  // namespace px
