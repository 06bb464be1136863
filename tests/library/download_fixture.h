#pragma once
// The download dialog against the tests' own web server: a sandbox holding
// the server's folder, a jigsaw home folder, a thumbnail cache and the
// folder of temporary files side by side (so anything written beside them
// is seen), a catalogue written by the test, archives made by our own RAR
// writer and thumbnails taken from the shipped jigsaws.
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/jigsawfile.h"
#include "download/rar_writer.h"
#include "download/temp_dir.h"
#include "download/test_server.h"
#include "library/dirview_fixture.h"
#include "library/download_parvex.h"
#include "settings/setengine.h"

namespace px::test {

namespace fs = std::filesystem;

// One jigsaw line of a catalogue, with what the server holds for it.
struct TCatJigsaw {
    std::string ThumbName;
    std::string JigName;
    std::vector<uint8_t> Thumb;  // served as ThumbPath + ThumbName (none when empty)
    std::string EntryName;       // the archive's first entry; "" serves no archive
    std::vector<uint8_t> Jigsaw;
};
struct TCatSet {
    std::string Name;
    std::string ThumbPath;
    std::string JigPath;
    std::vector<TCatJigsaw> Jigsaws;
};

// The thumbnails of the shipped jigsaws (JPEG), by jigsaw name.
inline const std::map<std::string, std::vector<uint8_t>>& ShippedThumbs() {
    static const std::map<std::string, std::vector<uint8_t>> thumbs = [] {
        std::map<std::string, std::vector<uint8_t>> m;
        for (const auto& e : fs::directory_iterator(fs::path(PARVEX_DATA_DIR) / "jigsaws")) {
            TJigsawPreview p;
            if (ReadJigsawHeader(e.path(), p) == TJigsawError::None && p.Thumbnails[0].size() > 2 &&
                p.Thumbnails[0][0] == 0xFF && p.Thumbnails[0][1] == 0xD8)
                m[e.path().stem().string()] = p.Thumbnails[0];
        }
        return m;
    }();
    return thumbs;
}

inline std::vector<uint8_t> ShippedJigsaw(const std::string& name) {
    const std::string s = ReadFile((fs::path(PARVEX_DATA_DIR) / "jigsaws" / (name + ".pz6")).string());
    return {s.begin(), s.end()};
}

class DownloadDialog : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"server/parvex", "home", "cache", "appdata"}) fs::create_directories(Box.Path() / d);
        Paths.sJigsPath = Box.Dir() + "home/";
        Paths.sCacheDir = Box.Dir() + "cache/";
        Paths.sTempDn = Box.Dir() + "appdata/~tempdn.dat";
        Paths.sThumbFile = Box.Dir() + "appdata/~thumb.jpg";
        Paths.sJigListFile = Box.Dir() + "appdata/jigsaws-ver2.txt";
    }
    void TearDown() override {
        if (Dlg && Dlg->isVisible()) {
            Dlg->RequestClose(0);
            WaitUntil([&] { return !Dlg->isVisible(); });
        }
        Dlg.reset();
    }

    void StartServer(const TTestServer::TOptions& options = {}) {
        Server = std::make_unique<TTestServer>((Box.Path() / "server").string(), options);
        ASSERT_TRUE(Server->Running());
        Opts.sDnSrc = Server->Host();
    }

    // Writes the catalogue and everything it names on the server.
    void Publish(const std::vector<TCatSet>& sets) {
        std::string text = "; the test's catalogue\r\n";
        for (const TCatSet& s : sets) {
            text += "<set>\r\n<set_name> " + s.Name + "\r\n<thumb_path> " + s.ThumbPath + "\r\n<jig_path> " +
                    s.JigPath + "\r\n<files>\r\n";
            for (const TCatJigsaw& j : s.Jigsaws) {
                const size_t thumbSize = j.Thumb.empty() ? 1000 : j.Thumb.size();
                const size_t jigSize = j.Jigsaw.empty() ? 1000 : j.Jigsaw.size();
                text += "\"" + j.ThumbName + "\"\t" + std::to_string(thumbSize) + "\t\"" + j.JigName + "\"\t" +
                        std::to_string(jigSize) + "\r\n";
                const fs::path base = Box.Path() / "server/parvex";
                if (!j.Thumb.empty()) {
                    fs::create_directories((base / (s.ThumbPath + j.ThumbName)).parent_path());
                    WriteFile((base / (s.ThumbPath + j.ThumbName)).string(),
                              std::string(j.Thumb.begin(), j.Thumb.end()));
                }
                if (!j.EntryName.empty()) {
                    fs::create_directories((base / (s.JigPath + j.JigName)).parent_path());
                    TRarWriter w;
                    w.Add({.Name = j.EntryName, .Data = j.Jigsaw});
                    w.End();
                    w.Save((base / (s.JigPath + j.JigName)).string());
                }
            }
            text += "</files>\r\n</set>\r\n";
        }
        WriteFile((Box.Path() / "server/parvex/jigsaws-ver2.txt").string(), text);
    }

    // Makes the dialog, shows it and waits for the catalogue.
    void Open() {
        Dlg = std::make_unique<TF_Download>(EnglishLanguage(), Paths, Opts);
        Dlg->SetHooks({[this](const std::string& text, TDownAsk) {
                           Messages.push_back(text);
                           if (Answers.empty()) return true;
                           const bool a = Answers.front();
                           Answers.pop_front();
                           return a;
                       },
                       {}});
        Dlg->resize(760, 560);
        Dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Dlg.get()));
        ASSERT_TRUE(WaitUntil([&] { return !Dlg->Working() && (!Dlg->ShownTree().empty() || !Messages.empty()); }));
    }

    template <class F>
    static bool WaitUntil(F done, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) return false;
            QTest::qWait(2);
        }
        return true;
    }
    bool WaitIdle(int ms = 20000) {
        return WaitUntil([&] { return !Dlg->Working(); }, ms);
    }

    QPushButton* Button(const char* name) const { return Dlg->findChild<QPushButton*>(QString::fromLatin1(name)); }
    void Click(const char* name) {
        QPushButton* b = Button(name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // Picks a mode and a node and clicks Download.
    void Download(int32_t mode, int32_t set, int32_t item) {
        ASSERT_TRUE(WaitIdle());
        Dlg->SetDownloadMode(mode);
        if (set >= 0) {
            ASSERT_TRUE(Dlg->SelectNode(set, item));
        }
        ASSERT_TRUE(WaitIdle());  // the thumbnail of a chosen jigsaw
        Click("B_Download");
    }

    // Every file of the sandbox outside the server's folder, sorted.
    std::vector<std::string> Written() const {
        std::vector<std::string> files = FilesBelow(Box.Path());
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const std::string& f) { return f.rfind("server/", 0) == 0; }),
                    files.end());
        std::sort(files.begin(), files.end());
        return files;
    }

    TTempDir Box;
    std::unique_ptr<TTestServer> Server;
    TGameOptions Opts;
    TDownloadPaths Paths;
    std::vector<std::string> Messages;
    std::deque<bool> Answers;
    std::unique_ptr<TF_Download> Dlg;
};

}  // namespace px::test
