// Settings and language files are written by people and by crashes: any
// bytes must load into values the game can use, without a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "settings/lang.h"
#include "settings/setengine.h"
#include "settings_fixture.h"

namespace px {
namespace {

// Random lines built from the pieces these files are made of, so the parsers
// get past their first checks.
std::string GarbageText(TRandom& rng) {
    // Section headers, bracketed keys, key= prefixes, numbers at and beyond the int32 limits,
    // separators, lone high bytes, every line ending and format specifiers including %n.
    static const char* const pieces[] = {
        "[Main]", "[Play]", "[Files]", "[Lang]", "[Download]", "[Options]", "[All]", "   <DefJigP>", "<Embossing>",
        "<Sound>", "<LastFileNum>", "<Last0>", "<Last3>", "<AutoSave>", "<StuckKoef>", "<SecureMethodInd>",
        "Level=", "Style=", "WoodStyle=", "ShapeStyle=", "BorderStyle=", "Interval=", "<Lang>", "<B_Ok>", "$D",
        "-", "$", "0x", "99999999999", "-2147483648", "4", "13", "\t", " ", "=", "<", ">", "..", "/", "\xC3", "\xFF",
        "\r\n", "\n", "\r", "%s", "%d", "%n",
    };
    std::string text;
    // The fixed seed below makes each run produce the same texts, so a failing round can be
    // repeated.
    const uint32_t n = rng.Random(80);
    for (uint32_t i = 0; i < n; ++i) {
        if (rng.Random(6) == 0)
            text.push_back(static_cast<char>(rng.Random(256)));
        else
            text += pieces[rng.Random(std::size(pieces))];
    }
    return text;
}

TEST_F(SettingsDirTest, GarbageSettingsLoadIntoRange) {
    const TSettingsPaths paths = SettingsPathsIn(Dir(), Dir() + "language");
    TRandom rng(20261212);
    for (int round = 0; round < 300; ++round) {
        const std::string text = GarbageText(rng);
        // Odd rounds write parvex.ini and even rounds parvex_unicode.ini; each round not divisible
        // by 3 writes the text as is, and the others write it as UTF-16LE, e.g. round 3 puts
        // UTF-16 into parvex.ini; both files stay from round to round.
        Write(round % 2 ? "parvex.ini" : "parvex_unicode.ini", round % 3 ? text : Utf16Le(text));
        TSettings s;
        TLanguage lang;
        LoadSettings(s, lang, paths);
        // Every loaded value must be clamped into the range the game indexes with, whatever the
        // file held.
        ASSERT_LE(s.DefJigP.Level, kLadderRungs - 1);
        ASSERT_GE(s.DefJigP.Level, 0);
        ASSERT_LE(s.DefJigP.ShapeStyle, 7);
        ASSERT_LE(s.DefJigP.BorderStyle, 3);
        ASSERT_LE(s.Opts.EmbossStyle, 3);
        ASSERT_LE(s.Opts.WoodStyle, 2);
        ASSERT_LE(s.Opts.iSecureMethodInd, 6);
        ASSERT_GE(s.Opts.iSecureMethodInd, 0);
        ASSERT_GE(s.LastFileNum, 0);
        ASSERT_LE(s.LastFileNum, kRecentFileCount);
        ASSERT_TRUE(IsSafeLangName(s.sCurLang)) << s.sCurLang;
        // Saving only every 25th round, 12 times in 300 rounds, keeps the test fast.
        if (round % 25 == 0) {  // each save waits for the disk
            ASSERT_TRUE(SaveSettings(s, paths).Ok);
        }
    }
}

TEST_F(SettingsDirTest, GarbageLanguageFilesParse) {
    TRandom rng(7);
    for (int round = 0; round < 300; ++round) {
        const std::string path = Write("language/english.lng", GarbageText(rng));
        TLanguage lang;
        // Loading must succeed on any bytes; only what loads is checked.
        ASSERT_TRUE(lang.LoadLanguage(path));
        for (const TLangItem& item : lang.Items()) {
            ASSERT_GE(item.Section, 0);
            // Each item's section must index LangSections, and formatting with a string and a
            // number must survive any %s, %d or %n in the text.
            ASSERT_LT(item.Section, static_cast<int32_t>(LangSections.size()));
            (void)lang.GetLangTextF(LangSections[item.Section], item.Key, {"x", 1});
        }
        TLangInfo info;
        ReadLangInfo(path, info);
    }
    // Garbage is expected to load without reporting a message.
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace px
