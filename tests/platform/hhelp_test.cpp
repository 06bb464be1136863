// The help archive reader: resolving topics and links inside the archive,
// reading the help the build compiles, and damaged or hostile input.
#include "platform/hhelp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "imaging/helpers_tempdir.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Every topic the game opens by name.
const char* const kTopics[] = {"cont.htm",      "open.htm",    "save.htm",     "download.htm", "options.htm",
                               "sound.htm",     "play-mode.htm", "effects.htm", "language.htm"};

TEST(HelpArchivePath, ResolvesInsideTheArchiveOnly) {
    struct Case {
        const char* From;
        std::string Link;
        const char* Want;  // nullptr: nothing
    };
    const Case cases[] = {
        {"/", "cont.htm", "/cont.htm"},
        {"", "cont.htm", "/cont.htm"},
        {"/sub/a.htm", "b.htm", "/sub/b.htm"},
        {"/sub/a.htm", "../b.htm", "/b.htm"},
        {"/sub/a.htm", "/b.htm", "/b.htm"},
        {"/", "a/./b/../c.htm", "/a/c.htm"},
        {"/a.htm", "b.htm#part", "/b.htm"},
        {"/a.htm", "b.htm?x=1", "/b.htm"},
        {"/a.htm", "#part", "/a.htm"},
        {"/", "pics\\mouse.png", "/pics/mouse.png"},
        // Climbing out stops at the archive's root: these name objects inside it.
        {"/cont.htm", "../../etc/passwd", "/etc/passwd"},
        {"/", "/../secret.htm", "/secret.htm"},
        {"/sub/a.htm", "..\\..\\..\\x.htm", "/x.htm"},
        // Nothing at all.
        {"/", "", nullptr},
        {"/", "#part", nullptr},
        {"/", "..", nullptr},
        {"/", "sub/", nullptr},
        {"/", "http://example.org/x.htm", nullptr},
        {"/", "file:///etc/passwd", nullptr},
        {"/", "mk:@MSITStore:C:\\help\\x.chm::/a.htm", nullptr},
        {"/", "ms-its:other.chm::/a.htm", nullptr},
        {"/", "other.chm::/a.htm", nullptr},
        {"/", "C:\\Windows\\win.ini", nullptr},
        {"/", "javascript:alert(1)", nullptr},
        {"/", std::string("cont.htm\0/../../x", 17), nullptr},
        {"/", "cont.htm\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From + std::string(" + ") + c.Link);
        const std::optional<std::string> got = HelpArchivePath(c.From, c.Link);
        if (c.Want) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.Want);
        } else {
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

TEST(HelpArchiveSystem, ParsesDefaultTopicAndTitleAndStopsAtATruncatedRecord) {
    std::string rec;
    auto add = [&rec](uint16_t code, const std::string& data) {
        rec += static_cast<char>(code & 0xFF);
        rec += static_cast<char>(code >> 8);
        rec += static_cast<char>(data.size() & 0xFF);
        rec += static_cast<char>(data.size() >> 8);
        rec += data;
    };
    add(2, std::string("cont.htm\0", 9));
    add(9, "compiler");
    add(3, std::string("Parvex Help\0junk", 16));
    const std::string full = std::string(4, '\3') + rec;

    std::string topic, title;
    ParseHelpSystemRecords(full, topic, title);
    EXPECT_EQ(topic, "cont.htm");
    EXPECT_EQ(title, "Parvex Help");

    // A record whose length runs past the end: what came before stands.
    topic.clear();
    title.clear();
    ParseHelpSystemRecords(full.substr(0, full.size() - 3), topic, title);
    EXPECT_EQ(topic, "cont.htm");
    EXPECT_EQ(title, "");
    ParseHelpSystemRecords("", topic, title);
    ParseHelpSystemRecords("\3\0\0\0\2\0", topic, title);
    EXPECT_EQ(topic, "cont.htm");
}

// The help the build compiles from data/help.
class BuiltHelp : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        archive_ = THelpArchive::Open(PARVEX_HELP_FILE);
        ASSERT_NE(archive_, nullptr) << PARVEX_HELP_FILE;
    }
    std::unique_ptr<THelpArchive> archive_;
};

TEST_F(BuiltHelp, HoldsEveryTopicTheGameOpens) {
    EXPECT_EQ(archive_->DefaultTopic(), "/cont.htm");
    EXPECT_EQ(archive_->Title(), "Parvex Help");
    for (const char* topic : kTopics) {
        SCOPED_TRACE(topic);
        const std::optional<std::string> path = HelpArchivePath("/", topic);
        ASSERT_TRUE(path.has_value());
        const std::optional<std::string> page = archive_->Read(*path);
        ASSERT_TRUE(page.has_value());
        EXPECT_NE(page->find("<title>"), std::string::npos);
        EXPECT_NE(page->find("<h1>"), std::string::npos);
        // What the archive holds is what data/help holds.
        EXPECT_EQ(*page, ReadAll((fs::path(PARVEX_SOURCE_DIR) / "data/help" / topic).string()));
    }
    // Names compare ignoring case, as they do in the help viewer.
    EXPECT_TRUE(archive_->Contains("/CONT.HTM"));
}

TEST_F(BuiltHelp, EveryLinkAndPictureOfEveryPageIsInTheArchive) {
    const std::regex ref(R"re((?:href|src)="([^"]*)")re");
    int pages = 0, links = 0;
    for (const std::string& file : archive_->Files()) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".htm") != 0) continue;
        ++pages;
        const std::string page = archive_->Read(file).value_or("");
        for (std::sregex_iterator it(page.begin(), page.end(), ref), end; it != end; ++it) {
            const std::string link = (*it)[1];
            SCOPED_TRACE(file + " -> " + link);
            const std::optional<std::string> target = HelpArchivePath(file, link);
            ASSERT_TRUE(target.has_value());
            EXPECT_TRUE(archive_->Contains(*target));
            ++links;
        }
    }
    EXPECT_GE(pages, static_cast<int>(std::size(kTopics)));
    EXPECT_GT(links, pages);
}

TEST_F(BuiltHelp, ReadsNothingOutsideTheArchive) {
    // Whatever sits on disk next to or above the help file stays unread.
    const fs::path dir = fs::path(PARVEX_HELP_FILE).parent_path();
    const std::string names[] = {"/../../../../../../etc/passwd", "/etc/passwd", "etc/passwd", "../english.chm",
                                 "/" + dir.string() + "/english.chm", std::string("/cont.htm\0.png", 13), "/", "",
                                 std::string(600, 'a')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(archive_->Read(name).has_value());
        EXPECT_FALSE(archive_->Contains(name));
    }
    // Compiler internals are not pages.
    EXPECT_TRUE(archive_->Read("/#SYSTEM").has_value());
    for (const std::string& file : archive_->Files()) EXPECT_NE(file[1], '#') << file;
}

// Damaged help files: open or not, nothing crashes and nothing is read past
// what the file holds. Runs under the sanitizers too.
class DamagedHelp : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        good_ = ReadAll(PARVEX_HELP_FILE);
        ASSERT_GT(good_.size(), 4096u);
    }
    std::string Write(const std::string& bytes) const { return TempDirTest::Write("damaged.chm", bytes); }
    // Reads every topic the game opens; returns how many came back.
    static int ReadTopics(const std::string& path) {
        std::unique_ptr<THelpArchive> a = THelpArchive::Open(path);
        if (!a) return -1;
        int found = 0;
        for (const char* topic : kTopics)
            if (a->Read(HelpArchivePath("/", topic).value()).has_value()) ++found;
        (void)a->Files();
        return found;
    }
    std::string good_;
};

TEST_F(DamagedHelp, MissingEmptyOrForeignFilesDoNotOpen) {
    EXPECT_EQ(THelpArchive::Open((dir_ / "none.chm").string()), nullptr);
    EXPECT_EQ(THelpArchive::Open(dir_.string()), nullptr);
    EXPECT_EQ(THelpArchive::Open(""), nullptr);
    EXPECT_EQ(THelpArchive::Open(Write("")), nullptr);
    EXPECT_EQ(THelpArchive::Open(Write("<html>not a help file</html>")), nullptr);
    EXPECT_EQ(THelpArchive::Open(Write(std::string(8192, '\xFF'))), nullptr);
    // Not plain files: reading them would never end or never start.
    EXPECT_EQ(THelpArchive::Open("/dev/zero"), nullptr);
    const std::string fifo = Path("pipe.chm");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(THelpArchive::Open(fifo), nullptr);
}

TEST_F(DamagedHelp, TruncatedOrScribbledArchivesNeverCrash) {
    EXPECT_EQ(ReadTopics(Write(good_)), static_cast<int>(std::size(kTopics)));
    for (size_t cut : {size_t(16), size_t(100), size_t(0x60), size_t(0x78), size_t(1024), good_.size() / 4,
                       good_.size() / 2, good_.size() - 1000, good_.size() - 1}) {
        SCOPED_TRACE(cut);
        ReadTopics(Write(good_.substr(0, cut)));
    }
    // Flipped bytes across the header, directory and content.
    for (size_t step = 0; step < 24; ++step) {
        std::string bad = good_;
        const size_t at = (step * 2654435761u) % bad.size();
        for (size_t i = at; i < std::min(bad.size(), at + 8); ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        SCOPED_TRACE(at);
        ReadTopics(Write(bad));
    }
}

}  // namespace
}  // namespace px
