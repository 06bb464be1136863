#pragma once
// What the dialog tests share: the shipped English texts, a language of our
// own written into a fresh folder, and pictures of the dialogs to look at.
#include <QDir>
#include <QImage>
#include <QWidget>

#include <string>

#include "settings/lang.h"
#include "settings_fixture.h"

namespace px {

// Saves a picture of the widget as name.png in the folder named by PX_SHOTS;
// does nothing when it is unset.
inline void SaveShot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("PX_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w.grab().toImage().save(dir + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png"));
}

class DialogTest : public SettingsDirTest {
protected:
    void SetUp() override {
        SettingsDirTest::SetUp();
        ASSERT_TRUE(Lang.LoadLanguage(std::string(PARVEX_LANGUAGE_DIR) + "english.lng"));
    }
    // A language of the test's own, UTF-8 with its byte-order mark; its
    // title is not "english", so English stays the fallback for every key it
    // lacks.
    std::string WriteLang(const std::string& body) { return Write("language/test.lng", "\xEF\xBB\xBF" + body); }

    TLanguage Lang;
};

}  // namespace px
