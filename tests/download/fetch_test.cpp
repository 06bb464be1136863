#include "download/fetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/savegame.h"
#include "download/myrar.h"
#include "download/rar_writer.h"
#include "download/temp_dir.h"
#include "download/test_server.h"

namespace px {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A server folder laid out as the catalogue's paths say, a home folder and
// a cache folder side by side in one sandbox, so that anything written
// beside them is seen.
class FetchJigsaw : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(sandbox_.Path() / "server/parvex/sets");
        fs::create_directories(sandbox_.Path() / "home");
        fs::create_directories(sandbox_.Path() / "appdata");
        server_ = std::make_unique<test::TTestServer>((sandbox_.Path() / "server").string());
        ASSERT_TRUE(server_->Running());
        setup_.Host = server_->Host();
    }

    void Publish(const std::string& archiveName, const std::vector<test::TRarTestEntry>& entries,
                 test::TRarMarker marker = test::TRarMarker::Standard) {
        test::TRarWriter w(marker);
        for (const auto& e : entries) w.Add(e);
        w.End();
        w.Save((sandbox_.Path() / "server/parvex/sets" / archiveName).string());
    }
    TDownloadEntry Entry(const std::string& set, const std::string& jig) const {
        TDownloadEntry e;
        e.SetName = set;
        e.JigPath = "sets/";
        e.JigName = jig;
        e.JigSize = 1;
        return e;
    }
    TDownloadResult Fetch(const TDownloadEntry& e) {
        TTransferProgress progress;
        TUnpackedJigsaw jigsaw;
        TDownloadResult r = DownloadJigsaw(setup_, e, Home(), TempDn(), progress, jigsaw);
        return r.Ok ? SaveJigsaw(jigsaw, e) : r;
    }
    std::string Home() const { return (sandbox_.Path() / "home").string() + "/"; }
    std::string TempDn() const { return (sandbox_.Path() / "appdata/~tempdn.dat").string(); }
    // Every file in the sandbox outside the server folder.
    std::vector<std::string> Written() const {
        std::vector<std::string> files = test::FilesBelow(sandbox_.Path());
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const std::string& f) { return f.rfind("server/", 0) == 0; }),
                    files.end());
        std::sort(files.begin(), files.end());
        return files;
    }

    test::TTempDir sandbox_;
    std::unique_ptr<test::TTestServer> server_;
    TDownloadSetup setup_;
};

TEST_F(FetchJigsaw, FirstEntryIsSavedUnderItsOwnNameInTheSetFolder) {
    Publish("harbour.rar", {{.Name = "Harbour at Dusk.pz4", .Data = Bytes("jigsaw one")},
                            {.Name = "second.pz4", .Data = Bytes("never taken")}});
    const TDownloadResult r = Fetch(Entry("Harbours", "harbour.rar"));
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(r.SavedPath, Home() + "Harbours/Harbour at Dusk.pz4");
    EXPECT_EQ(test::ReadFile(r.SavedPath), "jigsaw one");
    // The temporary archive is gone; nothing else was written.
    EXPECT_EQ(Written(), std::vector<std::string>{"home/Harbours/Harbour at Dusk.pz4"});
}

TEST_F(FetchJigsaw, EntryNamesBecomeReadableFileNames) {
    struct Case {
        std::string stored;
        uint16_t flags;
        std::string saved;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9.pz4", 0, "Caf\xC3\xA9.pz4"},                  // UTF-8 as it stands
        {"Caf\xE9.pz4", 0, "Caf\xC3\xA9.pz4"},                       // 8-bit text read as Latin-1
        {std::string("plain.pz4\0\x01\x02", 12), 0x200, "plain.pz4"},  // the 8-bit form before a Unicode one
    };
    for (const Case& c : cases) {
        Publish("n.rar", {{.Name = c.stored, .Data = Bytes("x"), .Flags = c.flags}});
        const TDownloadResult r = Fetch(Entry("S", "n.rar"));
        ASSERT_TRUE(r.Ok) << r.ErrorText;
        EXPECT_EQ(r.SavedPath, Home() + "S/" + c.saved);
        EXPECT_TRUE(fs::exists(r.SavedPath));
    }
}

// A server's archive may open with either marker of the later layout: the
// jigsaw is saved all the same. The oldest layout is listed, not unpacked.
TEST_F(FetchJigsaw, ArchivesUnderEitherMarkerOfTheLaterLayoutAreSaved) {
    const std::pair<test::TRarMarker, bool> cases[] = {
        {test::TRarMarker::Standard, true}, {test::TRarMarker::Unique, true}, {test::TRarMarker::Old, false}};
    for (const auto& [marker, saved] : cases) {
        SCOPED_TRACE(static_cast<int>(marker));
        const std::string archive = "m" + std::to_string(static_cast<int>(marker)) + ".rar";
        Publish(archive, {{.Name = "m.pz4", .Data = Bytes("jigsaw")}}, marker);
        const TDownloadResult r = Fetch(Entry("S", archive));
        ASSERT_EQ(r.Ok, saved) << r.ErrorText;
        if (saved) {
            EXPECT_EQ(test::ReadFile(r.SavedPath), "jigsaw");
        } else {
            EXPECT_EQ(r.ErrorKind, dkUnpack);
            EXPECT_EQ(r.ErrorText, "Failed to unpack file \"sets/" + archive + "\"!");
        }
    }
}

TEST_F(FetchJigsaw, UnpackFailuresNameTheServerPath) {
    test::WriteFile((sandbox_.Path() / "server/parvex/sets/text.rar").string(), "not an archive at all");
    Publish("badcrc.rar", {{.Name = "x.pz4", .Data = Bytes("data"), .FileCRC = 1}});
    // A good first entry followed by more empty entries than an archive may hold.
    std::vector<test::TRarTestEntry> many(MaxArchiveBlocks + 1, test::TRarTestEntry{.Name = "empty", .Data = {}});
    many[0] = {.Name = "x.pz4", .Data = Bytes("data")};
    Publish("many.rar", many);
    for (const char* name : {"text.rar", "badcrc.rar", "many.rar"}) {
        const TDownloadResult r = Fetch(Entry("S", name));
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.ErrorKind, dkUnpack);
        EXPECT_EQ(r.ErrorText, std::string("Failed to unpack file \"sets/") + name + "\"!");
    }
    EXPECT_EQ(Written(), std::vector<std::string>{});
}

TEST_F(FetchJigsaw, MissingArchiveIsNotFound) {
    const TDownloadResult r = Fetch(Entry("S", "gone.rar"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkNetwork);
    EXPECT_EQ(r.ErrorKey, "MS_FileNotFound");
    EXPECT_EQ(r.ErrorArg, "http://" + server_->Host() + "/parvex/sets/gone.rar");
}

// Hostile names from the catalogue or the archive never write outside the
// home folder: an unsafe set name falls back to the home folder itself, an
// unsafe entry name refuses the archive.
TEST_F(FetchJigsaw, HostileNamesWriteNothingOutside) {
    for (const char* set : {"../appdata", "/tmp", "a/b", "..", "x\\..\\..\\y"}) {
        Publish("ok.rar", {{.Name = "fine.pz4", .Data = Bytes("ok")}});
        const TDownloadResult r = Fetch(Entry(set, "ok.rar"));
        ASSERT_TRUE(r.Ok) << set << ": " << r.ErrorText;
        EXPECT_EQ(r.SavedPath, Home() + "fine.pz4") << set;
    }
    for (const std::string& entry : {std::string("../evil.pz4"), std::string("/tmp/evil.pz4"),
                                    std::string("..\\evil.pz4"), std::string("sub/evil.pz4"), std::string(".."),
                                    std::string("a\x01.pz4"), std::string(300, 'e')}) {
        Publish("bad.rar", {{.Name = entry, .Data = Bytes("evil")}});
        const TDownloadResult r = Fetch(Entry("S", "bad.rar"));
        EXPECT_FALSE(r.Ok) << entry;
        EXPECT_EQ(r.ErrorKind, dkUnpack) << entry;
    }
    EXPECT_EQ(Written(), std::vector<std::string>{"home/fine.pz4"});
}

// The home folder is also the saved-games folder: a download brings a
// jigsaw file and nothing else, whatever the archive calls its entry.
TEST_F(FetchJigsaw, OnlyJigsawFilesAreUnpacked) {
    test::WriteFile(Home() + "autosaved.sv8", "the player's autosave");
    test::WriteFile(Home() + "parvex.ini", "settings");
    for (const char* entry : {"autosaved.sv8", "parvex.ini", "notes.txt", "game.pz4.sv8", "pz4", "noext", ".pz4x"}) {
        Publish("odd.rar", {{.Name = entry, .Data = Bytes("from the server")}});
        const TDownloadResult r = Fetch(Entry("", "odd.rar"));
        EXPECT_FALSE(r.Ok) << entry;
        EXPECT_EQ(r.ErrorKind, dkUnpack) << entry;
        EXPECT_EQ(r.ErrorText.rfind("Failed to unpack file \"sets/odd.rar\"", 0), 0u) << r.ErrorText;
    }
    EXPECT_EQ(test::ReadFile(Home() + "autosaved.sv8"), "the player's autosave");
    EXPECT_EQ(test::ReadFile(Home() + "parvex.ini"), "settings");
    // Each of the four jigsaw kinds, in any letter case, is one.
    for (const char* entry : {"a.pz4", "b.PZ6", "c.glt", "d.Vlr"}) {
        Publish("ok.rar", {{.Name = entry, .Data = Bytes("jigsaw")}});
        const TDownloadResult r = Fetch(Entry("", "ok.rar"));
        ASSERT_TRUE(r.Ok) << entry << ": " << r.ErrorText;
        EXPECT_EQ(r.SavedPath, Home() + entry);
    }
}

// Which existing files the caller is to ask about: any file of the name
// written, unless it is one the player expects to be replaced.
TEST_F(FetchJigsaw, ReplacingAnotherFileIsToldApart) {
    fs::create_directory(sandbox_.Path() / "home/S");
    test::WriteFile(Home() + "S/own.pz6", "the entry's own jigsaw");
    test::WriteFile(Home() + "S/other.pz6", "another jigsaw");
    TUnpackedJigsaw j{Home() + "S/", "own.pz6", Bytes("new")};
    const std::vector<std::string> expected = {Home() + "S/own.pz6", ""};
    EXPECT_FALSE(ReplacesOtherFile(j, expected));
    j.Name = "other.pz6";
    EXPECT_TRUE(ReplacesOtherFile(j, expected));
    EXPECT_FALSE(ReplacesOtherFile(j, {Home() + "S/../S/other.pz6"}));  // the same file by another path
    j.Name = "new.pz6";
    EXPECT_FALSE(ReplacesOtherFile(j, expected));
    fs::create_symlink(Home() + "S/own.pz6", Home() + "S/link.pz6");
    j.Name = "link.pz6";
    EXPECT_FALSE(ReplacesOtherFile(j, expected));  // the link leads to the own file
    fs::create_symlink(Home() + "S/gone.pz6", Home() + "S/dangling.pz6");
    j.Name = "dangling.pz6";
    EXPECT_TRUE(ReplacesOtherFile(j, expected));  // a link is a file of that name too
}

TEST_F(FetchJigsaw, SavedGameIsNeverReplaced) {
    // A saved game the player named like a jigsaw: its first bytes tell.
    const std::string game = std::string(SavedGameMagic) + "the rest of a saved game";
    test::WriteFile(Home() + "Harbour.pz4", game);
    Publish("h.rar", {{.Name = "Harbour.pz4", .Data = Bytes("a jigsaw")}});
    const TDownloadResult r = Fetch(Entry("", "h.rar"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkUnpack);
    EXPECT_EQ(r.ErrorText, "Failed to unpack file \"sets/h.rar\": the saved game \"Harbour.pz4\" is not replaced by a download!");
    EXPECT_EQ(test::ReadFile(Home() + "Harbour.pz4"), game);
    EXPECT_EQ(Written(), std::vector<std::string>{"home/Harbour.pz4"});
}

TEST_F(FetchJigsaw, SetFolderLinkedElsewhereIsNotFollowed) {
    fs::create_directory_symlink(sandbox_.Path() / "appdata", sandbox_.Path() / "home/Linked");
    Publish("ok.rar", {{.Name = "fine.pz4", .Data = Bytes("ok")}});
    const TDownloadResult r = Fetch(Entry("Linked", "ok.rar"));
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(r.SavedPath, Home() + "fine.pz4");
    EXPECT_FALSE(fs::exists(sandbox_.Path() / "appdata/fine.pz4"));
}

TEST_F(FetchJigsaw, ExistingJigsawIsReplacedOnlyByAWholeOne) {
    fs::create_directory(sandbox_.Path() / "home/S");
    const std::string target = Home() + "S/j.pz4";
    test::WriteFile(target, "the old jigsaw");

    // A failed download and a failed unpack leave it as it was.
    EXPECT_FALSE(Fetch(Entry("S", "missing.rar")).Ok);
    Publish("short.rar", {{.Name = "j.pz4", .Data = Bytes("new"), .UnpSize = 1000}});
    EXPECT_FALSE(Fetch(Entry("S", "short.rar")).Ok);
    EXPECT_EQ(test::ReadFile(target), "the old jigsaw");

    Publish("good.rar", {{.Name = "j.pz4", .Data = Bytes("the new jigsaw")}});
    const TDownloadResult r = Fetch(Entry("S", "good.rar"));
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    EXPECT_EQ(test::ReadFile(target), "the new jigsaw");
    EXPECT_EQ(Written(), std::vector<std::string>{"home/S/j.pz4"});
}

TEST_F(FetchJigsaw, UnwritableTargetIsALocalFileError) {
    // A folder stands where the jigsaw should go.
    fs::create_directories(sandbox_.Path() / "home/S/j.pz4");
    Publish("j.rar", {{.Name = "j.pz4", .Data = Bytes("data")}});
    const TDownloadResult r = Fetch(Entry("S", "j.rar"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.ErrorKind, dkLocalFile);
    EXPECT_NE(r.ErrorText.find("j.pz4"), std::string::npos) << r.ErrorText;
    EXPECT_EQ(Written(), std::vector<std::string>{});
}

TEST_F(FetchJigsaw, CatalogueLoadsWithLocalStates) {
    test::WriteFile((sandbox_.Path() / "server/parvex/jigsaws-ver2.txt").string(),
                    "<set>\r\n<set_name>Harbours\r\n<jig_path>sets/\r\n<files>\r\n"
                    "a.jpg 10 a.rar 5\r\nb.jpg 10 b.rar 5\r\n</files>\r\n</set>\r\n");
    fs::create_directory(sandbox_.Path() / "home/Harbours");
    test::WriteFile(Home() + "Harbours/b.pz6", "12345");
    std::vector<TDownloadEntry> entries;
    TTransferProgress progress;
    const std::string list = (sandbox_.Path() / "appdata/_jigsaws.txt").string();
    const TDownloadResult r = LoadContents(setup_, list, Home(), progress, entries);
    ASSERT_TRUE(r.Ok) << r.ErrorText;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].State, jsAbsent);
    EXPECT_EQ(entries[1].State, jsPresent);
    EXPECT_EQ(entries[1].JigPath, "sets/");

    // Another server without a catalogue: not found, nothing parsed.
    setup_.Host = "127.0.0.1:" + std::to_string(server_->Port()) + "/elsewhere";
    std::vector<TDownloadEntry> none;
    const TDownloadResult missing = LoadContents(setup_, list, Home(), progress, none);
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.ErrorKey, "MS_FileNotFound");
    EXPECT_TRUE(none.empty());
}

TEST_F(FetchJigsaw, ThumbnailCacheIsUsedWhenItsSizeMatches) {
    fs::create_directories(sandbox_.Path() / "server/parvex/th/a");
    test::WriteFile((sandbox_.Path() / "server/parvex/th/a/x.jpg").string(), "fresh picture");
    const std::string cacheDir = (sandbox_.Path() / "appdata/Cache").string() + "/";
    fs::create_directory(cacheDir);
    const std::string thumbFile = (sandbox_.Path() / "appdata/_thumb.jpg").string();
    TDownloadEntry e;
    e.ThumbPath = "th/a/";
    e.ThumbName = "x.jpg";
    e.ThumbSize = 13;
    TTransferProgress progress;

    // A cached copy of another size is fetched again and replaced.
    test::WriteFile(cacheDir + "th~a~x.jpg", "stale");
    TThumbFetch t = FetchThumbnail(setup_, e, cacheDir, thumbFile, progress);
    ASSERT_TRUE(t.Result.Ok) << t.Result.ErrorText;
    EXPECT_TRUE(t.bFromServer);
    EXPECT_EQ(t.Result.SavedPath, thumbFile);
    ASSERT_TRUE(StoreThumbInCache(thumbFile, cacheDir, e));
    EXPECT_EQ(test::ReadFile(cacheDir + "th~a~x.jpg"), "fresh picture");

    // Now the cache is current: the server is not asked.
    fs::remove(sandbox_.Path() / "server/parvex/th/a/x.jpg");
    t = FetchThumbnail(setup_, e, cacheDir, thumbFile, progress);
    ASSERT_TRUE(t.Result.Ok) << t.Result.ErrorText;
    EXPECT_FALSE(t.bFromServer);
    EXPECT_EQ(t.Result.SavedPath, cacheDir + "th~a~x.jpg");
}

TEST_F(FetchJigsaw, ThumbnailWithHostileNameIsNotCached) {
    const std::string cacheDir = (sandbox_.Path() / "appdata/Cache").string() + "/";
    fs::create_directory(cacheDir);
    test::WriteFile((sandbox_.Path() / "server/parvex/t.jpg").string(), "pic");
    for (const char* name : {"..", "a\\..\\..\\b.jpg"}) {
        TDownloadEntry e;
        e.ThumbName = name;
        EXPECT_FALSE(StoreThumbInCache((sandbox_.Path() / "server/parvex/t.jpg").string(), cacheDir, e)) << name;
    }
    TDownloadEntry up;
    up.ThumbPath = "../../";
    up.ThumbName = "t.jpg";
    ASSERT_TRUE(StoreThumbInCache((sandbox_.Path() / "server/parvex/t.jpg").string(), cacheDir, up));
    EXPECT_EQ(Written(), std::vector<std::string>{"appdata/Cache/..~..~t.jpg"});
}

}  // namespace
}  // namespace px
