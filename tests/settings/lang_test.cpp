/*
 * Tests the language file layer: ParseLangText turning lines into section-tagged entries,
 * TLanguage lookups that fall back to English and then to the key, and encoding detection for
 * files without a byte-order mark. It also covers the message for a missing file, the cached
 * filter and download captions, name checks and case-insensitive paths, the language list built
 * from each file's [Language Info] section, and the menu-caption helpers. The file-based tests
 * write through the LangFiles fixture and load the files back. The parser and caption tests need
 * no files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/lang.h"
#include "settings_fixture.h"

namespace px {
namespace {

TEST(LangParser, EntryLinesFollowTheirSection) {
    const std::string text =
        "<B_Ok> before any section: dropped\r\n"
        "[All]\r\n"
        "   <  B_Ok  >   OK   \r\n"
        "<B_Ok> second: never found\r\n"
        "<NoClose value\r\n"
        "a note\r\n"
        "[Info]\r\n"
        "[Unknown Section]\r\n"
        "<L_JigCap> Jigsaw$DName and $d kept\r\n"
        "[Options]\r\n"
        "<B_Ok> Options' own\r\n"
        "<Empty>\r\n";
    const std::vector<TLangItem> items = ParseLangText(text);
    // Five entries survive: the two B_Ok lines under [All], L_JigCap under [Info], and the two
    // entries under [Options]. The line before any section, the unclosed "<NoClose" line and the
    // plain note are dropped.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].Section, LangSectionIndex("All"));
    EXPECT_EQ(items[0].Key, "B_Ok");
    // Spaces inside the angle brackets and around the value are trimmed.
    EXPECT_EQ(items[0].Value, "OK");
    EXPECT_EQ(items[2].Section, LangSectionIndex("Info")) << "an unknown section keeps the current one";
    // Only an upper-case $D becomes \r\n; a lower-case $d stays as text.
    EXPECT_EQ(items[2].Value, "Jigsaw\r\nName and $d kept");
    EXPECT_EQ(items[4].Key, "Empty");
    EXPECT_EQ(items[4].Value, "");
}

class LangFiles : public SettingsDirTest {
protected:
    std::string WriteLang(const std::string& name, const std::string& body) {
        // Files written here begin with a fixed byte prefix ahead of the body. The
        // unmarked-encoding test calls Write directly to get files without it.
        return Write("language/" + name, "\xEF\xBB\xBF" + body);
    }
    // Dir() ends in a separator, as every path concatenation in these tests assumes.
    std::string LangDir() const { return Dir() + "language/"; }
};

TEST_F(LangFiles, LookupIgnoresKeyCaseButNotSectionNames) {
    const std::string path = WriteLang("english.lng",
                                       "[All]\n<B_Ok> OK\n<B_Ok> Second\n[Options]\n<B_Ok> Options OK\n"
                                       "<MS_CantFindLangFile> Missing: %s\n");
    TLanguage lang;
    // With nothing loaded, a lookup returns the key itself.
    EXPECT_EQ(lang.GetLangText("All", "B_Ok"), "B_Ok") << "nothing loaded: the key";
    ASSERT_TRUE(lang.LoadLanguage(path));
    // Keys are matched ignoring case, and of the two [All] B_Ok entries the first one is returned.
    EXPECT_EQ(lang.GetLangText("All", "b_ok"), "OK") << "the first entry wins";
    EXPECT_EQ(lang.GetLangText("Options", "B_OK"), "Options OK");
    EXPECT_EQ(lang.GetLangText("Options", "ms_cantfindlangfile"), "Missing: %s");
    EXPECT_EQ(lang.GetLangText("options", "B_Ok"), "B_Ok") << "sections are matched exactly";
    EXPECT_EQ(lang.GetLangText("All", "Nope"), "Nope");
    // %s is filled from the first argument; the extra 3 has no placeholder and does not appear.
    EXPECT_EQ(lang.GetLangTextF("Options", "MS_CantFindLangFile", {"x.lng", 3}), "Missing: x.lng");
}

TEST_F(LangFiles, AKeyTheLanguageLacksShowsEnglish) {
    const std::string en = WriteLang("english.lng", "[Options]\n<CB_SoundPlay> Play Sound\n<CB_AutoSave> Auto save\n");
    const std::string de = WriteLang("deutsch.lng", "[Options]\n<CB_SoundPlay> Ton abspielen\n");
    TLanguage lang;
    // English is loaded first, so its texts back up the German file. A key German lacks gives the
    // English text, and a key neither file has gives its own name.
    ASSERT_TRUE(lang.LoadLanguage(en));
    ASSERT_TRUE(lang.LoadLanguage(de));
    EXPECT_EQ(lang.GetLangText("Options", "CB_SoundPlay"), "Ton abspielen");
    EXPECT_EQ(lang.GetLangText("Options", "CB_AutoSave"), "Auto save");
    EXPECT_EQ(lang.GetLangText("Options", "CB_Unknown"), "CB_Unknown");
    // Going back to English takes its own texts again.
    ASSERT_TRUE(lang.LoadLanguage(en));
    EXPECT_EQ(lang.GetLangText("Options", "CB_SoundPlay"), "Play Sound");
}

// Files saved without a byte-order mark: UTF-8 from a Linux editor and
// Windows-1252 from an old one both show their accents right, in the texts
// and in the language list.
TEST_F(LangFiles, UnmarkedFilesAreReadAsUtf8WhenTheyAreValidUtf8) {
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"utf8.lng", "[Language Info]\n<LocalName> Fran\xC3\xA7" "ais\n[All]\n<B_Ok> D\xC3\xA9j\xC3\xA0\n"},
        {"ansi.lng", "[Language Info]\n<LocalName> Fran\xE7" "ais\n[All]\n<B_Ok> D\xE9j\xE0\n"},
    };
    // Both files must yield the same UTF-8 text. As the comment above says, valid UTF-8 is read as
    // UTF-8 and otherwise the bytes are converted from Windows-1252.
    for (const auto& c : cases) {
        const std::string path = Write("language/" + std::string(c.file), c.bytes);
        TLanguage lang;
        ASSERT_TRUE(lang.LoadLanguage(path)) << c.file;
        EXPECT_EQ(lang.GetLangText("All", "B_Ok"), "D\xC3\xA9j\xC3\xA0") << c.file;
        TLangInfo info;
        // ReadLangInfo reads the [Language Info] section on its own path, so its LocalName must
        // decode the same way as the loaded texts.
        ASSERT_TRUE(ReadLangInfo(path, info)) << c.file;
        EXPECT_EQ(info.LocalName, "Fran\xC3\xA7" "ais") << c.file;
    }
}

TEST_F(LangFiles, AMissingFileIsNamedInTheMessageAndChangesNothing) {
    TLanguage lang;
    const std::string missing = LangDir() + "english.lng";
    EXPECT_FALSE(lang.LoadLanguage(missing));
    ASSERT_EQ(messages_.size(), 1u);
    // No language is loaded yet, so no translated text is used; the test only asks that the
    // message contain the path.
    EXPECT_NE(messages_[0].find(missing), std::string::npos) << "before any language: " << messages_[0];

    // A translation that forgets the placeholder still names the file.
    ASSERT_TRUE(lang.LoadLanguage(WriteLang("english.lng", "[All]\n<B_Ok> OK\n[Options]\n<MS_CantFindLangFile> Gone.\n")));
    // The translation lacks %s, so the message becomes its text, a \r\n and then the path:
    // "Gone.\r\n" followed by the missing path plus "x".
    EXPECT_FALSE(lang.LoadLanguage(missing + "x"));
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], "Gone.\r\n" + missing + "x");
    EXPECT_EQ(lang.GetLangText("All", "B_Ok"), "OK") << "the loaded texts stay";
}

TEST_F(LangFiles, LoadingKeepsTheFilterAndDownloadCaptions) {
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(WriteLang(
        "english.lng", "[Load/Save Form]\n<FilterAll> Everything\n<FilterVelra> V\n[Download]\n<FormCaption> Get\n")));
    // FilterCaptions is filled by slot from [Load/Save Form]: FilterAll goes to slot 0 and
    // FilterVelra to slot 4. Slot 1 has no entry and holds its key, FilterJigsaw. [Download]'s
    // FormCaption becomes DownloadCaption.
    EXPECT_EQ(lang.FilterCaptions[0], "Everything");
    EXPECT_EQ(lang.FilterCaptions[4], "V");
    EXPECT_EQ(lang.FilterCaptions[1], "FilterJigsaw");
    EXPECT_EQ(lang.DownloadCaption, "Get");
}

TEST_F(LangFiles, PathsRefuseUnsafeNamesAndFindFilesIgnoringCase) {
    WriteLang("Deutsch.LNG", "[Language Info]\n");
    // The name is matched to an existing file ignoring case, and the file's real spelling is
    // returned. With no such file, the lower-cased name plus the extension is built. Help and flag
    // paths follow the same rule with .chm and .bmp.
    EXPECT_EQ(GetLangFilePath(LangDir(), "DEUTSCH"), LangDir() + "Deutsch.LNG");
    EXPECT_EQ(GetLangFilePath(LangDir(), "French"), LangDir() + "french.lng");
    EXPECT_EQ(GetHelpFilePath(LangDir(), "French"), LangDir() + "french.chm");
    EXPECT_EQ(GetFlagFilePath(LangDir(), "French"), LangDir() + "french.bmp");
    // Names with a path separator, a parent reference or a line break, and the empty name, are
    // refused and give an empty path.
    for (const char* bad : {"../english", "a/b", "a\\b", "..", "", "x\ny"}) {
        EXPECT_FALSE(IsSafeLangName(bad)) << bad;
        EXPECT_EQ(GetLangFilePath(LangDir(), bad), "") << bad;
    }
    // Non-ASCII letters are accepted.
    EXPECT_TRUE(IsSafeLangName("português"));
}

TEST_F(LangFiles, TheLanguageListReadsEachFilesDescription) {
    WriteLang("english.lng", "[Language Info]\n<EngName> English\n<LocalName> English\n<Author> Us\n[All]\n");
    WriteLang("Zulu.LNG",
              "[Language Info]\n<engNAME> Zulu\n<L_OnlyInterface> Only menus,$Dno help\n<localname> isiZulu\n");
    WriteLang("bare.lng", "[Language Info]\n<Author> Someone\n[All]\n<EngName> not this one\n");
    WriteLang("noinfo.lng", "[All]\n<B_Ok> OK\n");
    WriteLang("notes.txt", "[Language Info]\n");
    std::filesystem::create_directories(dir_ / "language" / "folder.lng");

    const std::vector<TLangInfo> list = BuildLangList(LangDir());
    // Only .lng files that are regular files with a [Language Info] section are listed.
    // noinfo.lng, notes.txt and the folder are left out, and the remaining three come in the order
    // bare, english, Zulu. Info keys such as engNAME and localname match ignoring case.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].FileTitle, "bare");
    EXPECT_EQ(list[0].EngName, "bare") << "no engname: the file title";
    EXPECT_EQ(list[0].Author, "Someone");
    EXPECT_EQ(list[1].FileTitle, "english");
    EXPECT_EQ(list[2].FileTitle, "Zulu");
    EXPECT_EQ(list[2].LocalName, "isiZulu");
    EXPECT_EQ(list[2].OnlyInterface, "Only menus,\r\nno help") << "$D is a line break here too";

    TLangInfo info;
    // A file with no [Language Info] section is rejected like a missing file.
    EXPECT_FALSE(ReadLangInfo(LangDir() + "noinfo.lng", info));
    EXPECT_FALSE(ReadLangInfo(LangDir() + "absent.lng", info));
    EXPECT_TRUE(BuildLangList(Dir() + "new-folder").empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "new-folder")) << "the folder is made";
}

TEST(LangCaptions, StripMenuCaptionAndToolbarHints) {
    struct Case {
        const char* caption;
        const char* stripped;
    } cases[] = {
        {"Options...", "Options"},
        {"...Open...", "Open..."},
        {"Open\u2026", "Open"},
        {"A...B\u2026C\u2026", "AB" "C\u2026"},
        {"Plain", "Plain"},
    };
    // Only the first "..." and the first ellipsis character are removed, wherever they stand. So
    // "...Open..." keeps its trailing dots, and "A...B…C…" loses the dots and one ellipsis and
    // keeps its last ellipsis.
    for (const Case& c : cases) EXPECT_EQ(StripMenuCaption(c.caption), c.stripped) << c.caption;
    // The hint is the stripped caption plus the shortcut in parentheses, or the stripped caption
    // alone when the shortcut is empty.
    EXPECT_EQ(ToolbarHintText("Open...", "O"), "Open (O)");
    EXPECT_EQ(ToolbarHintText("Options...", ""), "Options");
}

}  // namespace
}  // namespace px
