// Our English language file holds every text the game asks for.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "settings/lang.h"

namespace px {
namespace {

// One section and key the English file must define; string_view members let the whole table be
// constexpr over literals.
struct TExpectedKey {
    // Held as text and turned into an index with LangSectionIndex when matched, because loaded
    // items store their section as an index.
    std::string_view Section;
    // Compared with == against the item's key; names such as "MI_GameBkgWin%d" carry the %d as
    // part of the key text and are matched literally.
    std::string_view Key;
};

// Every section and key the game looks up, gathered from the windows,
// dialogs and messages that use them.
constexpr TExpectedKey kExpectedKeys[] = {
    {"All", "B_Ok"}, {"All", "B_Cancel"}, {"All", "B_Close"},
    // Main window: the popup menu, captions that change, progress, messages.
    {"Main Form", "MI_Menu"}, {"Main Form", "MI_File"}, {"Main Form", "MI_FileOpen"}, {"Main Form", "MI_FileSave"},
    {"Main Form", "MI_FileSaveAs"}, {"Main Form", "MI_FileSaveImage"}, {"Main Form", "MI_FileDownload"},
    {"Main Form", "MI_Game"}, {"Main Form", "MI_GameWin1"}, {"Main Form", "MI_GameWin2"}, {"Main Form", "MI_GameThumb"},
    {"Main Form", "MI_GameBkgAll"}, {"Main Form", "MI_GameBkgCur"}, {"Main Form", "MI_GameInfo"},
    {"Main Form", "MI_GameSelectAll"}, {"Main Form", "MI_GameArrange"}, {"Main Form", "MI_GameGather"},
    {"Main Form", "MI_GameGlass"}, {"Main Form", "MI_GameWeight"}, {"Main Form", "MI_Pockets"},
    {"Main Form", "MI_PocketsPocket1"}, {"Main Form", "MI_PocketsPocket2"}, {"Main Form", "MI_PocketsPocket3"},
    {"Main Form", "MI_PocketsPocket4"}, {"Main Form", "MI_PocketsTile"}, {"Main Form", "MI_PocketsCascade"},
    {"Main Form", "MI_Options"}, {"Main Form", "MI_Help"}, {"Main Form", "MI_HelpCont"}, {"Main Form", "MI_HelpQuick"},
    {"Main Form", "MI_HelpHomePage"}, {"Main Form", "MI_HelpParvexHomePage"}, {"Main Form", "MI_HelpReport"},
    {"Main Form", "MI_HelpCredits"}, {"Main Form", "MI_HelpAbout"}, {"Main Form", "MI_FullScreen"},
    {"Main Form", "MI_Min"}, {"Main Form", "MI_Exit"}, {"Main Form", "MI_GameBkgWin%d"},
    {"Main Form", "MI_GameBkgPocket%d"}, {"Main Form", "MI_GameSelectAllWin%d"}, {"Main Form", "MI_GameSelectAllPocket%d"},
    {"Main Form", "MI_GameWeightOn"}, {"Main Form", "MI_GameWeightOff"}, {"Main Form", "SD_SaveImage"},
    {"Main Form", "Prog_OpenJig"}, {"Main Form", "Prog_ChangeEmboss"}, {"Main Form", "Prog_SaveSolve"},
    {"Main Form", "Prog_AutoSaveSolve"}, {"Main Form", "Q_SaveChanges"}, {"Main Form", "Q_Gather"},
    {"Main Form", "MS_CantSaveSettings"},
    // The open/save dialog, its level page and the home folders.
    {"Load/Save Form", "Cap_Load"}, {"Load/Save Form", "Cap_Save"}, {"Load/Save Form", "B_Next"},
    {"Load/Save Form", "B_Open"}, {"Load/Save Form", "B_Save"}, {"Load/Save Form", "B_Extra"},
    {"Load/Save Form", "L_Seed"},
    {"Load/Save Form", "TS_Jigs"}, {"Load/Save Form", "TS_Level"}, {"Load/Save Form", "L_HomeCap"},
    {"Load/Save Form", "L_DirsCap"}, {"Load/Save Form", "L_FileNameCap"}, {"Load/Save Form", "L_FiltersCap"},
    {"Load/Save Form", "L_Comment"}, {"Load/Save Form", "L_PieceNum"}, {"Load/Save Form", "PMI_JigsOpen"},
    {"Load/Save Form", "PMI_GamesOpen"}, {"Load/Save Form", "PMI_JigsDel"}, {"Load/Save Form", "PMI_GamesDel"},
    {"Load/Save Form", "PMI_GamesDelAll"}, {"Load/Save Form", "FilterAll"}, {"Load/Save Form", "FilterJigsaw"},
    {"Load/Save Form", "FilterSolve"}, {"Load/Save Form", "FilterGlintory"}, {"Load/Save Form", "FilterVelra"},
    {"Load/Save Form", "PX_Home"}, {"Load/Save Form", "PX_OldHome"}, {"Load/Save Form", "RotateOn"},
    {"Load/Save Form", "RotateOff"}, {"Load/Save Form", "FitOn"}, {"Load/Save Form", "FitOff"},
    {"Load/Save Form", "Mix"}, {"Load/Save Form", "Mix_Random"}, {"Load/Save Form", "Mix_Spreadout"},
    {"Load/Save Form", "PX_Shapes0"}, {"Load/Save Form", "PX_Shapes1"}, {"Load/Save Form", "PX_Shapes2"},
    {"Load/Save Form", "PX_Shapes3"}, {"Load/Save Form", "PX_Shapes4"}, {"Load/Save Form", "PX_Shapes5"},
    {"Load/Save Form", "PX_Shapes6"}, {"Load/Save Form", "PX_Shapes7"}, {"Load/Save Form", "PX_Borders0"},
    {"Load/Save Form", "PX_Borders1"}, {"Load/Save Form", "PX_Borders2"}, {"Load/Save Form", "PX_Borders3"},
    {"Load/Save Form", "MS_EnterFileName"}, {"Load/Save Form", "MS_InvalidFileName"},
    {"Load/Save Form", "MS_CantFindFile"}, {"Load/Save Form", "MS_CantDeleteFile"},
    {"Load/Save Form", "Q_OverwriteFile"}, {"Load/Save Form", "Q_DeleteFile"}, {"Load/Save Form", "Q_DelAllGames"},
    {"Pocket", "PocketCaption"},
    // The options dialog.
    {"Options", "FormCaption"}, {"Options", "TS_AutoSave"}, {"Options", "TS_Sound"}, {"Options", "TS_Play"},
    {"Options", "TS_Visual"}, {"Options", "TS_Lang"}, {"Options", "TS_Dn"}, {"Options", "CB_AutoSave"},
    {"Options", "L_AutoInterval"}, {"Options", "CB_SoundPlay"}, {"Options", "L_PlayModes"},
    {"Options", "CB_PlayModes0"}, {"Options", "CB_PlayModes1"}, {"Options", "CB_PlayModes2"},
    {"Options", "L_PlayRotCW"}, {"Options", "L_PlayRotCCW"}, {"Options", "L_PlayMoveOW"}, {"Options", "Key0"},
    {"Options", "Key1"}, {"Options", "Key2"}, {"Options", "Key3"}, {"Options", "Key4"}, {"Options", "Key5"},
    {"Options", "Key6"}, {"Options", "CB_PlaySingleWin"}, {"Options", "CB_PlayClickToDrag"},
    {"Options", "L_StuckKoef"}, {"Options", "GB_VisualEmboss"}, {"Options", "RB_VisualEmboss0"},
    {"Options", "RB_VisualEmboss1"}, {"Options", "RB_VisualEmboss2"}, {"Options", "RB_VisualEmboss3"},
    {"Options", "GB_VisualWood"}, {"Options", "RB_VisualWood0"}, {"Options", "RB_VisualWood1"},
    {"Options", "RB_VisualWood2"}, {"Options", "GB_VisualWoodColor"}, {"Options", "CB_VisualShowJoin"},
    {"Options", "L_LangListCap"}, {"Options", "L_DnSrcCap"}, {"Options", "CB_UseSecure"},
    {"Options", "L_SecureMethodCap"}, {"Options", "MS_KeysMustBeDiff"}, {"Options", "MS_CantFindLangFile"},
    // The small dialogs.
    {"Info", "FormCaption"}, {"Info", "L_JigCap"}, {"Info", "L_PieceNum"}, {"Info", "L_SolvedPercent"},
    {"Info", "l_UnsolvedNum"}, {"Info", "L_Rotation"},
    {"Credits", "FormCaption"}, {"Credits", "L_Thanks"},
    {"About", "FormCaption"},
    {"Thumbnail", "FormCaption"},
    {"Finish", "FormCaption"}, {"Finish", "L_Congratulations"}, {"Finish", "L_Solved"}, {"Finish", "L_AskForSave"},
    {"Finish", "B_Save"},
    {"Quick Help", "FormCaption"}, {"Quick Help", "L_Click"}, {"Quick Help", "L_Contents"}, {"Quick Help", "L_Open"},
    {"Quick Help", "L_Download"}, {"Quick Help", "L_Menu"}, {"Quick Help", "L_Ctrl"}, {"Quick Help", "L_RotateCW"},
    {"Quick Help", "L_RotateCCW"}, {"Quick Help", "L_MoveOW"}, {"Quick Help", "L_Switch"},
    {"Quick Help", "L_Spacebar"}, {"Quick Help", "CB_Show"},
    {"Color Picker", "L_PalCap"}, {"Color Picker", "L_GammaCap"}, {"Color Picker", "L_DefColCap"},
    {"Color Picker", "L_SelColCap"}, {"Color Picker", "L_BkgPicsCap"},
    // The download dialog.
    {"Download", "FormCaption"}, {"Download", "L_DownMode"}, {"Download", "PX_DownMode0"},
    {"Download", "PX_DownMode1"}, {"Download", "PX_DownMode2"}, {"Download", "PX_DownMode3"},
    {"Download", "PX_DownMode4"}, {"Download", "PX_Contents"}, {"Download", "B_Download"}, {"Download", "B_Stop"},
    {"Download", "ProcConnect"}, {"Download", "ProcDisconnect"}, {"Download", "ProcReceivingData"},
    {"Download", "PX_MS_LoadList"}, {"Download", "MS_SelJigsaw"}, {"Download", "PX_MS_SelSet"},
    {"Download", "PX_MS_NoNewJigsInSet"}, {"Download", "MS_NoNewJigs"}, {"Download", "MS_FileNotFound"},
    {"Download", "MS_CantConnectWithHost"}, {"Download", "MS_TcpNotInstalled"}, {"Download", "Q_TryAnotherDnSrc"},
    {"Download", "Q_OpenFirstJigsaw"},
};

// Built by plain concatenation, so PARVEX_LANGUAGE_DIR must end with a path separator.
const std::string kEnglishFile = std::string(PARVEX_LANGUAGE_DIR) + "english.lng";

// Every expected pair is looked up by scanning all loaded items, so each missing text is reported
// on its own rather than stopping at the first.
TEST(EnglishLanguage, HoldsEveryTextTheGameAsksFor) {
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(kEnglishFile));
    for (const TExpectedKey& k : kExpectedKeys) {
        bool found = false;
        for (const TLangItem& item : lang.Items())
            if (item.Section == LangSectionIndex(k.Section) && item.Key == k.Key) found = item.Value.size() > 0;
        // The message names the section and key, so one run lists every text the file lacks.
        EXPECT_TRUE(found) << k.Section << " / " << k.Key;
    }
}

// ReadLangInfo reads the file's description without loading it as the active language; the title,
// English name and a non-empty OnlyInterface must all be present.
TEST(EnglishLanguage, DescribesItselfAndIsListed) {
    TLangInfo info;
    ASSERT_TRUE(ReadLangInfo(kEnglishFile, info));
    EXPECT_EQ(info.FileTitle, "english");
    EXPECT_EQ(info.EngName, "English");
    EXPECT_FALSE(info.OnlyInterface.empty());
}

// Each text's %s and %d placeholders must appear in the same order as the arguments its callers
// pass, or formatting would pair a string with a number.
TEST(EnglishLanguage, PlaceholdersMatchWhatTheCallersPass) {
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(kEnglishFile));
    struct Case {
        const char* section;
        const char* key;
        // One letter per placeholder in order, e.g. "dd" for a text holding two %d; "" means the
        // text must hold none.
        const char* placeholders;  // in order
    } cases[] = {
        {"Options", "MS_CantFindLangFile", "s"}, {"Options", "L_AutoInterval", "d"}, {"Options", "L_StuckKoef", "d"},
        {"Pocket", "PocketCaption", "dd"},       {"Info", "L_PieceNum", "d"},         {"Info", "L_SolvedPercent", "d"},
        {"Info", "l_UnsolvedNum", "d"},          {"Load/Save Form", "L_PieceNum", "d"},
        {"Load/Save Form", "Q_OverwriteFile", "s"}, {"Load/Save Form", "MS_CantFindFile", "s"},
        {"Download", "Q_TryAnotherDnSrc", "ss"}, {"Download", "MS_FileNotFound", "s"},
        {"Main Form", "MI_GameBkgPocket%d", "d"}, {"Main Form", "MS_CantSaveSettings", "ss"},
        {"Main Form", "Q_SaveChanges", ""},
    };
    for (const Case& c : cases) {
        // Looked up by section name and key, the same way the game's callers ask for the text.
        const std::string text = lang.GetLangText(c.section, c.key);
        std::string found;
        // Stopping at i + 1 < size keeps text[i + 1] in range; a lone '%' at the very end is
        // ignored.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '%') continue;
            // Only s and d are recorded; "%%d" records nothing, because the second '%' is skipped
            // and the 'd' after it is then seen as ordinary text, and a width such as "%5d" is not
            // counted either.
            if (text[i + 1] == 's' || text[i + 1] == 'd') found += text[i + 1];
            ++i;  // "%%" is one percent sign
        }
        // The message shows the full text, so a mismatch can be seen at once.
        EXPECT_EQ(found, c.placeholders) << c.section << " / " << c.key << ": " << text;
    }
}

}  // namespace
}  // namespace px
