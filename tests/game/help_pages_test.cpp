// The help pages name the options window's pages and controls as the window
// shows them, and say what the settings are before the player changes them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "settings/lang.h"
#include "settings/options_values.h"
#include "settings/setengine.h"

namespace px {
namespace {

// A help page's text as a reader sees it: tags dropped, blanks collapsed.
std::string PageText(const std::string& topic) {
    std::ifstream in(std::string(PARVEX_SOURCE_DIR) + "/data/help/" + topic, std::ios::binary);
    std::string html((std::istreambuf_iterator<char>(in)), {});
    html = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    return std::regex_replace(html, std::regex("\\s+"), " ");
}

// A caption as the player reads it: without a trailing ":" or a format.
std::string Shown(std::string caption) {
    for (const char* cut : {": %d", ":"})
        if (caption.size() >= std::string(cut).size() && caption.ends_with(cut))
            caption.resize(caption.size() - std::string(cut).size());
    return caption;
}

TEST(HelpPages, TheOptionsPagesAndTheirControlsAreNamedAsTheWindowShowsThem) {
    TLanguage lang;
    ASSERT_TRUE(lang.LoadLanguage(std::string(PARVEX_LANGUAGE_DIR) + "english.lng"));
    const std::vector<std::vector<const char*>> controls = {
        /* Auto Save */ {"CB_AutoSave"},
        /* Sound */ {"CB_SoundPlay"},
        /* Play */
        {"L_PlayModes", "CB_PlayModes0", "CB_PlayModes1", "CB_PlayModes2", "L_PlayRotCW", "L_PlayRotCCW", "L_PlayMoveOW",
         "CB_PlaySingleWin", "CB_PlayClickToDrag", "L_StuckKoef"},
        /* Look */
        {"GB_VisualEmboss", "RB_VisualEmboss0", "RB_VisualEmboss1", "RB_VisualEmboss2", "RB_VisualEmboss3",
         "GB_VisualWood", "RB_VisualWood0", "RB_VisualWood1", "RB_VisualWood2", "CB_VisualShowJoin"},
        /* Language */ {},
        /* Download */ {"L_DnSrcCap", "CB_UseSecure", "L_SecureMethodCap"},
    };
    const std::string contents = PageText("cont.htm");
    const std::string options = PageText("options.htm");
    for (int32_t page = 0; page < kOptionsPageCount; ++page) {
        const std::string topic(OptionsHelpTopic(page));
        const std::string tab = lang.GetLangText("Options", OptionsPageNames[static_cast<size_t>(page)]);
        const std::string text = PageText(topic.substr(0, topic.find('#')));
        SCOPED_TRACE(topic + ", page \"" + tab + "\"");
        EXPECT_NE(text.find(tab), std::string::npos) << "the page's own help names it";
        EXPECT_NE(options.find(tab), std::string::npos) << "the options help lists it";
        EXPECT_NE(contents.find(tab), std::string::npos) << "the contents list it";
        for (const char* key : controls[static_cast<size_t>(page)]) {
            const std::string caption = Shown(lang.GetLangText("Options", key));
            EXPECT_NE(text.find(caption), std::string::npos) << key << " \"" << caption << "\"";
        }
    }
}

// The download page's help says how the secure protocol starts out.
TEST(HelpPages, TheSecureProtocolIsDescribedAsItStartsOut) {
    ASSERT_EQ(TSettings{}.Opts.bUseSecure, 0);
    const std::string options = PageText("options.htm");
    EXPECT_NE(options.find("It is off at first"), std::string::npos);
    EXPECT_EQ(options.find("Leave it on"), std::string::npos);
}

}  // namespace
}  // namespace px
