/*
 * Tests the settings engine in two layers: the line helpers that find, read, write and parse
 * values in TSettingLines, then whole-file LoadSettings and SaveSettings in a temporary folder
 * from SettingsDirTest. Loading accepts the Unicode file in several encodings and falls back to
 * the ANSI twin. It brings values into range, applies special cases and path moves, and picks the
 * language over English. Saving writes both files with CRLF endings and keeps lines it does not
 * know. A failed write is reported by path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/lang.h"
#include "settings/setengine.h"
#include "settings_fixture.h"

namespace px {
namespace {

// A section line matches by prefix after trimming. A group is searched only inside its section,
// and a key only under its group, up to the next group. Each of the three output indices is -1
// when that level is not found.
TEST(SettingLines, FindsSectionGroupAndKeyByTrimmedPrefix) {
    const TSettingLines lines = {
        "[Main] and more",        // 0: a prefix match still opens the section
        "   <Other>",             // 1
        "      Level=2",          // 2: under the wrong group
        "\t<DefJigP>",            // 3: any indentation
        "\t\tLevel=9  ",          // 4
        "[Play]",                 // 5
        "   <DefJigP>",           // 6: belongs to Play, not Main
    };
    struct Case {
        const char* group;
        const char* key;
        int32_t keyLine, groupLine, sectionLine;
    } cases[] = {
        {"DefJigP", "Level", 4, 3, 0},
        {"Other", "Level", 2, 1, 0},
        {"Other", "Rotate", -1, 1, 0},  // the search stops at the next group
        {"Missing", "Level", -1, -1, 0},
        {"DefJigP", "", -1, 3, 0},
    };
    for (const Case& c : cases) {
        int32_t k, g, s;
        FindSettingLine(lines, "Main", c.group, c.key, k, g, s);
        EXPECT_EQ(k, c.keyLine) << c.group << "/" << c.key;
        EXPECT_EQ(g, c.groupLine) << c.group << "/" << c.key;
        EXPECT_EQ(s, c.sectionLine) << c.group << "/" << c.key;
    }
    // With a group, the key is read as Key=value under <Group>, with trailing spaces ignored, so
    // the tab-indented "Level=9  " gives 9; the arguments are section, group, default, key.
    EXPECT_EQ(ReadSettingInt(lines, "Main", "DefJigP", 6, "Level"), 9);
    int32_t k, g, s;
    // With no [Files] line at all, the section index is -1.
    FindSettingLine(lines, "Files", "DefJigP", "Level", k, g, s);
    EXPECT_EQ(s, -1);
}

// A value follows its <Key> on the same line. A bool is read only from 0 or 1; 2 or a word gives
// the default. A present but empty key reads as "" rather than the default, and strings are
// trimmed. An int that fails to parse, like 2147483648 or an empty value, gives the default.
TEST(SettingLines, ReadsValuesAndFallsBackToTheDefault) {
    const TSettingLines lines = {
        "[Main]",
        "   <Sound> 0",
        "   <Two> 2",
        "   <Word> abc",
        "   <Empty>",
        "   <Colour> $49687A",
        "   <Hex> 0x10",
        "   <Neg>  -12",
        "   <Big> 2147483648",
        "   <Name>   some text  ",
    };
    EXPECT_FALSE(ReadSettingBool(lines, "Main", "Sound", true));
    EXPECT_TRUE(ReadSettingBool(lines, "Main", "Two", true)) << "2 is not a boolean";
    EXPECT_TRUE(ReadSettingBool(lines, "Main", "Word", true));
    EXPECT_EQ(ReadSettingStr(lines, "Main", "Empty", "dflt"), "");
    EXPECT_EQ(ReadSettingStr(lines, "Main", "Name", "dflt"), "some text");
    EXPECT_EQ(ReadSettingStr(lines, "Main", "Nothing", "dflt"), "dflt");
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Colour", 0), 0x49687A);
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Hex", 0), 16);
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Neg", 0), -12);
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Big", 7), 7) << "beyond 32 bits";
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Empty", 7), 7);
}

// Leading spaces and a sign are accepted. Hex comes after $, X or 0x in either case and is taken
// as 32 bits, so $FFFFFFFF wraps to -1. A trailing character, a bare prefix, or more than 32 bits
// fails, and v is checked only on success.
TEST(SettingLines, ParsesIntegersLikeTheFileWritesThem) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0},          {"  42", true, 42},     {"+5", true, 5},           {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX}, {"$FFFFFFFF", true, -1}, {"X1f", true, 31},   {"0XAb", true, 171},
        {"-$10", true, -16},     {"", false, 0},         {"-", false, 0},           {"$", false, 0},
        {"0x", false, 0},        {"12a", false, 0},      {"1 2", false, 0},         {"$100000000", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(ParseSettingInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// Writing into empty lines creates the section and group as needed. A new key goes right after its
// parent line, so the later Level lands above Rotate and Sound above DefJigP. Writing Level again
// replaces its line. A later section is preceded by two empty lines, and an empty string leaves
// "<Last0> " with a trailing space.
TEST(SettingLines, WritesCreateMissingLinesAtTheTopOfTheirParent) {
    TSettingLines lines;
    WriteSettingInt(lines, "Main", "DefJigP", 1, "Rotate");
    WriteSettingInt(lines, "Main", "DefJigP", 2, "Level");
    WriteSettingBool(lines, "Main", "Sound", false);
    WriteSettingInt(lines, "Main", "DefJigP", 3, "Level");  // replaced in place
    WriteSettingStr(lines, "Files", "Last0", "");
    const TSettingLines expected = {
        "[Main]",   "   <Sound> 0", "   <DefJigP>", "      Level=3", "      Rotate=1", "", "", "[Files]",
        "   <Last0> ",
    };
    EXPECT_EQ(lines, expected);
}

// The whole file written into one that holds only "[Main]": the missing
// groups go right after that line, the last written first, and the other
// sections follow, each after two empty lines.
TEST_F(SettingsDirTest, SavingIntoABareMainSectionGivesTheExactFile) {
    // The ANSI and Unicode files both lie in Dir(); only the ANSI one exists before the save.
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex.ini", "[Main]\r\n");
    TSettings s;
    const TSettingsSaveResult r = SaveSettings(s, paths);
    ASSERT_TRUE(r.Ok) << r.Reason;

    const std::vector<std::string> expected = {
        "[Main]",
        "   <FullScreen> 0",
        "   <ShowConj> 1",
        "   <Embossing>",
        "      WoodColor=4810874",
        "      WoodStyle=2",
        "      Style=1",
        "   <Sound> 1",
        "   <AutoSave>",
        "      Interval=10",
        "      Enabled=1",
        "   <DefJigP>",
        "      FitToScreen=1",
        "      SpreadOut=0",
        "      Level=6",
        "      ShapeStyle=3",
        "      BorderStyle=0",
        "      Rotate=0",
        "",
        "",
        "[Play]",
        "   <StuckKoef> 12",
        "   <ClickToDrag> 0",
        "   <SingleMainWindow> 0",
        "   <MoveOW>",
        "      Shift=0",
        "      Button=1",
        "   <RotCCW>",
        "      Shift=4",
        "      Button=0",
        "   <RotCW>",
        "      Shift=4",
        "      Button=1",
        "",
        "",
        "[Lang]",
        "   <QuickHelp> 1",
        "   <Lang> english",
        "",
        "",
        "[Files]",
        "   <LastFileNum> 0",
        "",
        "",
        "[Download]",
        "   <SecureMethodInd> 5",
        "   <UseSecure> 0",
        "   <DnSrc> dl1.parvex-games.example",
    };
    // Both files must hold the same lines with CRLF endings, the Unicode one as UTF-16LE after the
    // FF FE mark.
    std::string ansi, wide = "\xFF\xFE";
    for (const std::string& line : expected) {
        ansi += line + "\r\n";
        wide += Utf16Le(line + "\r\n", false);
    }
    EXPECT_EQ(ReadAll(paths.sIniFile), ansi);
    EXPECT_EQ(ReadAll(paths.sIniFileW), wide);
}

// The same content is stored as UTF-8 with a mark, Windows-1252 without one, and UTF-16LE and
// UTF-16BE with their marks. Each must load to identical values, with é coming back as UTF-8 in
// both path and name.
TEST_F(SettingsDirTest, TheSameContentLoadsTheSameInEveryEncoding) {
    const std::string text =
        "[Main]\r\n   <DefJigP>\r\n      Level=9\r\n   <Sound> 0\r\n[Files]\r\n   <LastFileNum> 1\r\n"
        "   <Last0> /home/p/Jigsaws/Caf\xC3\xA9.pz6\r\n";
    // The same text as the four encodings a settings file may have.
    std::string cp1252 = text;
    // In Windows-1252, é is the single byte E9 instead of the UTF-8 pair C3 A9.
    cp1252.replace(cp1252.find("\xC3\xA9"), 2, "\xE9");
    const std::u16string u16 = Utf8ToUtf16(text);
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    // Each UTF-16 unit is split by hand into its low and high bytes, in the order each endianness
    // needs.
    for (char16_t c : u16) {
        le += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        be += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    const std::string encodings[] = {"\xEF\xBB\xBF" + text, cp1252, le, be};
    for (const std::string& bytes : encodings) {
        const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
        // The ANSI file written by the previous pass is removed, so only the encoding under test
        // can supply the values.
        std::filesystem::remove(paths.sIniFile);
        Write("parvex_unicode.ini", bytes);
        TSettings s;
        TLanguage lang;
        LoadSettings(s, lang, paths);
        EXPECT_EQ(s.DefJigP.Level, 9);
        EXPECT_FALSE(s.bSoundPlay);
        ASSERT_EQ(s.LastFileNum, 1);
        EXPECT_EQ(s.RecentFiles[0].sPath, "/home/p/Jigsaws/Caf\xC3\xA9.pz6");
        EXPECT_EQ(s.RecentFiles[0].sName, "Caf\xC3\xA9.pz6");
        // Written back, the ANSI twin holds the Windows-1252 byte.
        ASSERT_TRUE(SaveSettings(s, paths).Ok);
        EXPECT_NE(ReadAll(paths.sIniFile).find("Caf\xE9.pz6\r\n"), std::string::npos);
    }
}

// A save changes only the keys it writes. A leading comment, an unknown key, an unknown group key,
// a whole unknown section and Last3 beyond LastFileNum all come back after loading, editing Level
// and saving.
TEST_F(SettingsDirTest, UnknownLinesAndExtraRecentFilesSurviveASave) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex_unicode.ini",
          Utf16Le("; a note of the player's\r\n[Main]\r\n   <Future> 7\r\n   <DefJigP>\r\n      Level=4\r\n"
                  "      Extra=x\r\n[Files]\r\n   <LastFileNum> 1\r\n   <Last0> a.pz6\r\n   <Last3> d.pz6\r\n"
                  "[Mine]\r\n   <Keep> yes\r\n"));
    TSettings s;
    TLanguage lang;
    LoadSettings(s, lang, paths);
    s.DefJigP.Level = 11;
    ASSERT_TRUE(SaveSettings(s, paths).Ok);

    TSettingLines lines;
    ASSERT_TRUE(LoadSettingLines(paths, lines));
    EXPECT_EQ(lines[0], "; a note of the player's");
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Future", 0), 7);
    EXPECT_EQ(ReadSettingStr(lines, "Main", "DefJigP", "", "Extra"), "x");
    EXPECT_EQ(ReadSettingInt(lines, "Main", "DefJigP", 0, "Level"), 11);
    EXPECT_EQ(ReadSettingStr(lines, "Mine", "Keep", ""), "yes");
    EXPECT_EQ(ReadSettingStr(lines, "Files", "Last3", ""), "d.pz6") << "beyond LastFileNum: kept";
    EXPECT_EQ(ReadSettingStr(lines, "Files", "Last0", ""), "a.pz6");
    // The ANSI twin holds the same lines.
    TSettingLines ansi;
    // With the Unicode path cleared, LoadSettingLines reads the ANSI file.
    TSettingsPaths ansiOnly = paths;
    ansiOnly.sIniFileW.clear();
    ASSERT_TRUE(LoadSettingLines(ansiOnly, ansi));
    EXPECT_EQ(ansi, lines);
}

// Emboss style 4 loads as 0 and sets WoodStyle to 1 over the stored 0, and an invalid bool keeps
// its default. Interval 30 becomes tInterval of 1800 seconds over 86400 per day. RotCW takes the
// stored pair while RotCCW keeps the preset, and absent DefJigP keys keep their defaults.
TEST_F(SettingsDirTest, LoadAppliesTheTableWithItsSpecialCases) {
    TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex.ini",
          "[Main]\r\n   <Embossing>\r\n      Style=4\r\n      WoodStyle=0\r\n   <Sound> 2\r\n   <FullScreen> 1\r\n"
          "   <AutoSave>\r\n      Interval=30\r\n[Play]\r\n   <RotCW>\r\n      Button=2\r\n      Shift=1\r\n"
          "[Download]\r\n   <DnSrc> my.server.test\r\n   <UseSecure> 1\r\n   <SecureMethodInd> 3\r\n");
    TSettings s;
    TLanguage lang;
    LoadSettings(s, lang, paths);
    EXPECT_EQ(s.Opts.EmbossStyle, 0) << "style 4: wood frame without relief";
    EXPECT_EQ(s.Opts.WoodStyle, 1);
    EXPECT_TRUE(s.bSoundPlay) << "2 is no boolean: the default stays";
    EXPECT_TRUE(s.bFullScreen);
    EXPECT_EQ(s.AutoSave.iIntervalMin, 30);
    EXPECT_DOUBLE_EQ(s.AutoSave.tInterval, 1800.0 / 86400.0);
    EXPECT_EQ(s.PlaySettings.RotCW_Button, 2);
    EXPECT_EQ(s.PlaySettings.RotCW_Shift, 1);
    EXPECT_EQ(s.PlaySettings.RotCCW_Shift, 4) << "missing keys keep the preset";
    EXPECT_EQ(s.Opts.sDnSrc, "my.server.test");
    EXPECT_EQ(s.Opts.iSecureMethodInd, 3);
    EXPECT_EQ(s.DefJigP.ShapeStyle, 3);
    EXPECT_EQ(s.DefJigP.Level, 6);
    EXPECT_EQ(s.LastFileNum, 0);

    // Style 4 is written back as what it became.
    ASSERT_TRUE(SaveSettings(s, paths).Ok);
    TSettingLines lines;
    LoadSettingLines(paths, lines);
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Embossing", -1, "Style"), 0);
    EXPECT_EQ(ReadSettingInt(lines, "Main", "Embossing", -1, "WoodStyle"), 1);

    // On the first run the server choice goes back to the default; the
    // method stays.
    paths.bFirstRun = true;
    LoadSettings(s, lang, paths);
    EXPECT_EQ(s.Opts.sDnSrc, DownloadSources()[0]);
    EXPECT_EQ(s.Opts.bUseSecure, 0);
    EXPECT_EQ(s.Opts.iSecureMethodInd, 3);
}

// Each value is clamped: Level 99 to 13, ShapeStyle 259 to 7, BorderStyle -1 to 0, SpreadOut 5 to
// 1, emboss 9 to 3, wood 7 to 2. Interval 0 becomes 1, StuckKoef 500 becomes 30, and method 1000
// becomes 6. LastFileNum 12 drops to 4, with entry 3 still holding d.
TEST_F(SettingsDirTest, OutOfRangeValuesAreBroughtIntoRange) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex.ini",
          "[Main]\r\n   <DefJigP>\r\n      Level=99\r\n      ShapeStyle=259\r\n      BorderStyle=-1\r\n"
          "      SpreadOut=5\r\n   <Embossing>\r\n      Style=9\r\n      WoodStyle=7\r\n   <AutoSave>\r\n"
          "      Interval=0\r\n[Play]\r\n   <StuckKoef> 500\r\n[Download]\r\n   <SecureMethodInd> 1000\r\n"
          "[Files]\r\n   <LastFileNum> 12\r\n   <Last0> a\r\n   <Last1> b\r\n   <Last2> c\r\n   <Last3> d\r\n"
          "   <Last4> e\r\n");
    TSettings s;
    TLanguage lang;
    LoadSettings(s, lang, paths);
    EXPECT_EQ(s.DefJigP.Level, 13);
    EXPECT_EQ(s.DefJigP.ShapeStyle, 7);
    EXPECT_EQ(s.DefJigP.BorderStyle, 0);
    EXPECT_EQ(s.DefJigP.SpreadOut, 1);
    EXPECT_EQ(s.Opts.EmbossStyle, 3);
    EXPECT_EQ(s.Opts.WoodStyle, 2);
    EXPECT_EQ(s.AutoSave.iIntervalMin, 1);
    EXPECT_EQ(s.Opts.iStuckKoef, 30);
    EXPECT_EQ(s.Opts.iSecureMethodInd, 6);
    EXPECT_EQ(s.LastFileNum, 4);
    EXPECT_EQ(s.RecentFiles[3].sPath, "d");

    // A negative count gives 0.
    Write("parvex.ini", "[Files]\r\n   <LastFileNum> -3\r\n   <Last0> a\r\n");
    LoadSettings(s, lang, paths);
    EXPECT_EQ(s.LastFileNum, 0);
}

// On a first run, MovedFrom/MovedTo rewrite a recent path. The stored Old.PZ6 differs in case from
// the listed old.pz6 and is still rewritten. The empty Last1 keeps its slot, and sName of the
// Windows-style path is the part after the last backslash.
TEST_F(SettingsDirTest, RecentFilesKeepEmptyEntriesInPlaceAndFollowTheMigration) {
    TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex.ini",
          "[Files]\r\n   <LastFileNum> 3\r\n   <Last0> /opt/parvex/Old.PZ6\r\n   <Last1>\r\n   <Last2> C:\\x\\y.pz4\r\n");
    paths.bFirstRun = true;
    paths.MovedFrom = {"/opt/parvex/old.pz6"};
    paths.MovedTo = {"/home/p/Jigsaws/old.pz6"};
    TSettings s;
    TLanguage lang;
    LoadSettings(s, lang, paths);
    ASSERT_EQ(s.LastFileNum, 3);
    EXPECT_EQ(s.RecentFiles[0].sPath, "/home/p/Jigsaws/old.pz6");
    EXPECT_EQ(s.RecentFiles[1].sPath, "") << "an empty entry keeps its place";
    EXPECT_EQ(s.RecentFiles[2].sPath, "C:\\x\\y.pz4");
    EXPECT_EQ(s.RecentFiles[2].sName, "y.pz4");

    // Saved unchanged, the list is written back as it was read.
    ASSERT_TRUE(SaveSettings(s, paths).Ok);
    // Loading again without the first-run flag gives back the same three paths, the empty one
    // included.
    TSettings again;
    paths.bFirstRun = false;
    LoadSettings(again, lang, paths);
    ASSERT_EQ(again.LastFileNum, 3);
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(again.RecentFiles[n].sPath, s.RecentFiles[n].sPath) << n;
}

// Whether the Unicode file is zero bytes or only a UTF-16LE or UTF-8 mark, load falls back to the
// ANSI file and reads Level 2.
TEST_F(SettingsDirTest, AnEmptyUnicodeFileDoesNotHideTheAnsiOne) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("parvex.ini", "[Main]\r\n   <DefJigP>\r\n      Level=2\r\n");
    for (const std::string& empty : {std::string(), std::string("\xFF\xFE"), std::string("\xEF\xBB\xBF")}) {
        Write("parvex_unicode.ini", empty);
        TSettings s;
        TLanguage lang;
        LoadSettings(s, lang, paths);
        EXPECT_EQ(s.DefJigP.Level, 2) << empty.size() << " bytes";
    }
}

TEST_F(SettingsDirTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    // The folder does not exist, so the save fails. The result names the Unicode path with a
    // reason, and SettingsSaveErrorText puts that path into its message even with an empty
    // TLanguage.
    const TSettingsPaths paths = SettingsPathsIn(Dir() + "missing-folder", Dir() + "language");
    TSettings s;
    TSettingsSaveResult r = SaveSettings(s, paths);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.FailedPath, paths.sIniFileW);
    EXPECT_FALSE(r.Reason.empty());
    TLanguage lang;
    const std::string text = SettingsSaveErrorText(lang, r);
    EXPECT_NE(text.find(paths.sIniFileW), std::string::npos) << text;

    // A settings file that is a folder cannot be replaced; the other one is
    // still written, and nothing is left behind.
    const TSettingsPaths real = SettingsPathsIn(Dir(), Dir() + "language");
    // A folder at the Unicode path blocks that file. The ANSI file is still written, and no .tmp
    // file is left beside the folder.
    std::filesystem::create_directory(real.sIniFileW);
    r = SaveSettings(s, real);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(std::filesystem::is_directory(real.sIniFileW));
    EXPECT_FALSE(ReadAll(real.sIniFile).empty());
    EXPECT_FALSE(std::filesystem::exists(real.sIniFileW + ".tmp"));
}

}  // namespace
}  // namespace px

namespace px {
namespace {

// english.lng holds both texts and deutsch.lng only one, so the stored language loads over English
// and its missing key comes from English. The stored name matches its file ignoring case. A name
// with no file keeps the name but uses English texts and help, and a name with a path part becomes
// english. sHelpFile is the language's .chm when present, else english.chm, and no case reports a
// message.
TEST_F(SettingsDirTest, TheStoredLanguageLoadsOverEnglish) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    Write("language/english.lng", "[Options]\n<CB_SoundPlay> Play Sound\n<CB_AutoSave> Auto save\n");
    Write("language/deutsch.lng", "[Options]\n<CB_SoundPlay> Ton abspielen\n");
    Write("language/deutsch.chm", "help");
    struct Case {
        const char* stored;
        const char* curLang;
        const char* sound;
        const char* helpFile;
    } cases[] = {
        {"Deutsch", "Deutsch", "Ton abspielen", "deutsch.chm"},
        {"klingon", "klingon", "Play Sound", "english.chm"},  // no file: English, name kept
        {"../deutsch", "english", "Play Sound", "english.chm"},
    };
    for (const Case& c : cases) {
        Write("parvex.ini", std::string("[Lang]\r\n   <Lang> ") + c.stored + "\r\n");
        TSettings s;
        TLanguage lang;
        LoadSettings(s, lang, paths);
        EXPECT_EQ(s.sCurLang, c.curLang) << c.stored;
        EXPECT_EQ(lang.GetLangText("Options", "CB_SoundPlay"), c.sound) << c.stored;
        EXPECT_EQ(lang.GetLangText("Options", "CB_AutoSave"), "Auto save") << c.stored;
        EXPECT_EQ(s.sHelpFile, Dir() + "language/" + c.helpFile) << c.stored;
    }
    EXPECT_TRUE(messages_.empty());
}

// With no language files, load reports once, naming the full path of english.lng, and GetLangText
// then returns the key itself.
TEST_F(SettingsDirTest, AMissingEnglishFileIsReportedByName) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    TSettings s;
    TLanguage lang;
    LoadSettings(s, lang, paths);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(Dir() + "language/english.lng"), std::string::npos) << messages_[0];
    EXPECT_EQ(lang.GetLangText("Options", "CB_SoundPlay"), "CB_SoundPlay");
}

}  // namespace
}  // namespace px
