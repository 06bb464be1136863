// The download dialog driven through its buttons against a real local
// server: sets fetched into a temporary home folder, the node pictures,
// the mode checks, a missing file, Stop in a batch, closing mid-transfer,
// hostile names, and the secure server.
#include <QComboBox>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include "download/downloadtree.h"
#include "library/download_fixture.h"

namespace px::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A shipped jigsaw as the server offers it: its archive named after it, its
// thumbnail under a short name.
TCatJigsaw Shipped(const std::string& name, const std::string& thumb) {
    return {thumb + ".jpg", name + ".rar", ShippedThumbs().at(name), name + ".pz6", ShippedJigsaw(name)};
}

// Two sets of the shipped jigsaws; in the first, one jigsaw is already at
// home with its size and one with another size.
class DownloadSets : public DownloadDialog {
protected:
    void SetUp() override {
        DownloadDialog::SetUp();
        ASSERT_GE(ShippedThumbs().size(), 5u);
        StartServer();
        Publish({{"Landscapes",
                  "thumbs/land/",
                  "sets/land/",
                  {Shipped("Mountain Lake", "lake"), Shipped("Harbour at Dusk", "harbour"),
                   Shipped("Flower Meadow", "meadow")}},
                 {"Still Lifes",
                  "thumbs/still/",
                  "sets/still/",
                  {Shipped("Fruit Still Life", "fruit"), Shipped("Fractal Garden", "fractal")}}});
        fs::create_directories(Box.Path() / "home/Landscapes");
        const std::vector<uint8_t> harbour = ShippedJigsaw("Harbour at Dusk");
        WriteFile(Paths.sJigsPath + "Landscapes/Harbour at Dusk.pz6", std::string(harbour.begin(), harbour.end()));
        WriteFile(Paths.sJigsPath + "Landscapes/Flower Meadow.pz6", "an older edition");
    }
};

TEST_F(DownloadSets, CatalogueShowsSetsAndWhatIsAtHome) {
    Open();
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    const auto tree = Dlg->ShownTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].Text, "Landscapes");
    EXPECT_EQ(tree[0].Picture, npSetIncomplete);
    ASSERT_EQ(tree[0].Children.size(), 3u);
    EXPECT_EQ(tree[0].Children[0].Text, "Mountain Lake");
    EXPECT_EQ(tree[0].Children[0].Picture, npJigsawAbsent);
    EXPECT_EQ(tree[0].Children[1].Picture, npJigsawPresent);
    EXPECT_EQ(tree[0].Children[2].Picture, npJigsawOtherSize);
    EXPECT_EQ(tree[1].Text, "Still Lifes");
    EXPECT_EQ(Dlg->windowTitle(), "Download Jigsaws");
    // "New Jigsaws" is the mode of a first showing; Download is ready.
    EXPECT_EQ(Dlg->findChild<QComboBox*>("CB_DownMode")->currentIndex(), dmNewJigsaws);
    EXPECT_TRUE(Button("B_Download")->isEnabled());
    EXPECT_FALSE(Button("B_Stop")->isEnabled());
}

TEST_F(DownloadSets, NewJigsawsOfASetAreSavedInItsFolderWithThumbnailsCached) {
    Open();
    Download(dmNewInSet, 0, -1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    // The absent one and the one of another size are fetched; the one at
    // home with its size is left alone.
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "Landscapes/Mountain Lake.pz6").size(), ShippedJigsaw("Mountain Lake").size());
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "Landscapes/Flower Meadow.pz6").size(), ShippedJigsaw("Flower Meadow").size());
    EXPECT_EQ(Dlg->FirstDownloaded(), Paths.sJigsPath + "Landscapes/Mountain Lake.pz6");
    const auto tree = Dlg->ShownTree();
    for (const auto& j : tree[0].Children) EXPECT_EQ(j.Picture, npJigsawPresent) << j.Text;
    EXPECT_EQ(tree[0].Picture, npSetComplete);
    EXPECT_EQ(tree[1].Children[0].Picture, npJigsawAbsent);
    // The thumbnails fetched on the way are kept in the cache; the
    // temporary archive is gone.
    EXPECT_TRUE(fs::exists(Paths.sCacheDir + "thumbs~land~lake.jpg"));
    EXPECT_TRUE(fs::exists(Paths.sCacheDir + "thumbs~land~meadow.jpg"));
    EXPECT_FALSE(fs::exists(Paths.sTempDn));
    EXPECT_TRUE(Button("B_Download")->isEnabled());

    // Closing removes the catalogue and the thumbnail; the first jigsaw
    // saved stays on offer.
    Click("B_Ok");
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));
    EXPECT_EQ(Dlg->CloseResult(), 1);
    EXPECT_EQ(Dlg->FirstDownloaded(), Paths.sJigsPath + "Landscapes/Mountain Lake.pz6");
    for (const std::string& f : Written()) EXPECT_TRUE(f.rfind("home/", 0) == 0 || f.rfind("cache/", 0) == 0) << f;

    // Shown again, it loads the catalogue afresh and starts a new offer.
    Dlg->show();
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->Working() && !Dlg->ShownTree().empty(); }));
    EXPECT_EQ(Dlg->ShownTree()[0].Picture, npSetComplete);
    EXPECT_EQ(Dlg->FirstDownloaded(), "");
    EXPECT_FALSE(Dlg->ThumbShown());
}

TEST_F(DownloadSets, AllJigsawsFetchesEveryOneInTreeOrder) {
    Open();
    Download(dmAllJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle(60000));
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    for (const char* f : {"Landscapes/Mountain Lake.pz6", "Landscapes/Harbour at Dusk.pz6",
                          "Landscapes/Flower Meadow.pz6", "Still Lifes/Fruit Still Life.pz6",
                          "Still Lifes/Fractal Garden.pz6"})
        EXPECT_TRUE(fs::exists(Paths.sJigsPath + f)) << f;
    for (const auto& set : Dlg->ShownTree()) EXPECT_EQ(set.Picture, npSetComplete) << set.Text;
}

TEST_F(DownloadSets, AChosenJigsawShowsItsThumbnailFromTheServerThenFromTheCache) {
    Open();
    // The thumbnail group keeps its place and size whether a picture shows
    // or not: the controls below it never move.
    auto places = [&] {
        std::vector<QRect> out;
        for (const char* name : {"GB_DownThumb", "I_DownThumb", "CB_DownMode", "B_Download", "B_Stop"})
            out.push_back(Dlg->findChild<QWidget*>(QString::fromLatin1(name))->geometry());
        return out;
    };
    const std::vector<QRect> before = places();
    EXPECT_EQ(before[1].size(), QSize(256, 192));
    ASSERT_TRUE(Dlg->SelectNode(1, 0));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Dlg->ThumbShown());
    EXPECT_EQ(places(), before) << "a thumbnail shown";
    EXPECT_EQ(Dlg->ThumbCaption(), "fruit");
    const std::string cached = Paths.sCacheDir + "thumbs~still~fruit.jpg";
    ASSERT_TRUE(fs::exists(cached));
    EXPECT_FALSE(fs::exists(Paths.sThumbFile));  // shown, cached, and removed
    EXPECT_EQ(Dlg->windowTitle(), "Download Jigsaws");

    // A cached copy of the wrong size is fetched again and overwritten; a
    // right one is used without asking the server.
    WriteFile(cached, "stale");
    ASSERT_TRUE(Dlg->SelectNode(1, 1));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Dlg->SelectNode(1, 0));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ReadFile(cached).size(), ShippedThumbs().at("Fruit Still Life").size());
    // A picture far larger than a thumbnail is neither decoded nor kept.
    QImage huge(3000, 2000, QImage::Format_RGB32);
    huge.fill(Qt::darkCyan);
    ASSERT_TRUE(huge.save(QString::fromStdString((Box.Path() / "server/parvex/thumbs/still/fractal.jpg").string())));
    fs::remove(Paths.sCacheDir + "thumbs~still~fractal.jpg");
    ASSERT_TRUE(Dlg->SelectNode(1, 1));
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Dlg->ThumbShown());
    EXPECT_EQ(places(), before) << "no thumbnail";
    EXPECT_FALSE(fs::exists(Paths.sCacheDir + "thumbs~still~fractal.jpg"));
    fs::remove(Box.Path() / "server/parvex/thumbs/still/fruit.jpg");
    ASSERT_TRUE(Dlg->SelectNode(1, 1));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Dlg->SelectNode(1, 0));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Dlg->ThumbShown());
    EXPECT_EQ(Dlg->ThumbCaption(), "fruit");
    EXPECT_TRUE(Messages.empty());  // thumbnail failures are never shown
}

TEST_F(DownloadSets, ModesRefuseWithTheirMessage) {
    Open();
    struct Case {
        int32_t Mode, Set, Item;
        const char* Message;
    };
    // "Landscapes" is made complete first by fetching its one absent jigsaw.
    Download(dmSelectedJigsaw, 0, 0);
    ASSERT_TRUE(WaitIdle());
    Download(dmSelectedJigsaw, 0, 2);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Dlg->ShownTree()[0].Picture, npSetComplete);
    Messages.clear();
    const Case cases[] = {
        {dmSelectedJigsaw, 0, -1, "Please select a jigsaw first."},
        {dmNewInSet, 0, 1, "You already have every jigsaw of this set."},
        {dmNewInSet, 0, -1, "You already have every jigsaw of this set."},
    };
    for (const Case& c : cases) {
        Messages.clear();
        Download(c.Mode, c.Set, c.Item);
        ASSERT_TRUE(WaitIdle());
        ASSERT_EQ(Messages.size(), 1u) << c.Mode;
        EXPECT_EQ(Messages[0], c.Message);
    }
    Download(dmNewJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle(60000));
    Messages.clear();
    Download(dmNewJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages, std::vector<std::string>{"You already have every jigsaw in the list."});
}

TEST_F(DownloadSets, ReplacingAJigsawAsksFirst) {
    Open();
    const std::string meadow = Paths.sJigsPath + "Landscapes/Flower Meadow.pz6";
    Answers = {false};
    Download(dmSelectedJigsaw, 0, 2);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "The file \"Flower Meadow\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(meadow), "an older edition");
    Answers = {true};
    Download(dmSelectedJigsaw, 0, 2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ReadFile(meadow).size(), ShippedJigsaw("Flower Meadow").size());
    EXPECT_EQ(Dlg->ShownTree()[0].Children[2].Picture, npJigsawPresent);
}

// The archive, not the catalogue, names the file written. With no set
// name it goes into the home folder, which also holds the saved games: a
// file that is not a jigsaw is refused, and any file of the name written
// that is not the entry's own jigsaw is asked about under that name.
TEST_F(DownloadDialog, TheFileWrittenIsAskedAboutAndSavedGamesAreSafe) {
    StartServer();
    const std::vector<uint8_t> thumb = ShippedThumbs().begin()->second;
    Publish({{"",
              "t/",
              "j/",
              {{"a.jpg", "new.rar", thumb, "Lighthouse.pz6", Bytes("the server's lighthouse")},
               {"b.jpg", "save.rar", thumb, "autosaved.sv8", Bytes("not a saved game")},
               {"c.jpg", "ini.rar", thumb, "parvex.ini", Bytes("[Options]")}}}});
    WriteFile(Paths.sJigsPath + "autosaved.sv8", "the player's autosave");
    WriteFile(Paths.sJigsPath + "Lighthouse.pz6", "the player's lighthouse");
    Open();
    const std::string question = "The file \"Lighthouse.pz6\" already exists.\nDo you want to replace it?";

    // The catalogue's name (new) is not at home, the name written is: it is
    // asked about under that name; Cancel keeps the file and ends the run.
    Answers = {false};
    Download(dmAllJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages, std::vector<std::string>{question});
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "Lighthouse.pz6"), "the player's lighthouse");
    EXPECT_EQ(Dlg->ShownTree()[0].Children[0].Picture, npJigsawAbsent);

    // Files that are not jigsaws are refused with the unpack message.
    Messages.clear();
    Download(dmSelectedJigsaw, 0, 1);
    ASSERT_TRUE(WaitIdle());
    Download(dmSelectedJigsaw, 0, 2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages,
              (std::vector<std::string>{"Failed to unpack file \"j/save.rar\": the file inside the archive is not a jigsaw!",
                                        "Failed to unpack file \"j/ini.rar\": the file inside the archive is not a jigsaw!"}));
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "autosaved.sv8"), "the player's autosave");

    // OK replaces it.
    Messages.clear();
    Answers = {true};
    Download(dmSelectedJigsaw, 0, 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages, std::vector<std::string>{question});
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "Lighthouse.pz6"), "the server's lighthouse");
    EXPECT_EQ(Dlg->FirstDownloaded(), Paths.sJigsPath + "Lighthouse.pz6");
    std::vector<std::string> home;
    for (const std::string& f : Written())
        if (f.rfind("home/", 0) == 0) home.push_back(f);
    EXPECT_EQ(home, (std::vector<std::string>{"home/Lighthouse.pz6", "home/autosaved.sv8"}));
}

TEST_F(DownloadDialog, MissingArchiveIsReportedAndEndsTheBatch) {
    StartServer();
    TCatJigsaw gone{"a.jpg", "gone.rar", ShippedThumbs().begin()->second, "", {}};
    TCatJigsaw there{"b.jpg", "there.rar", ShippedThumbs().begin()->second, "there.pz6", Bytes("a jigsaw")};
    Publish({{"S", "t/", "j/", {gone, there}}});
    Open();
    Download(dmAllJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "The server does not have the file\nhttp://" + Server->Host() + "/parvex/j/gone.rar");
    EXPECT_FALSE(fs::exists(Paths.sJigsPath + "S/there.pz6"));
    EXPECT_TRUE(Button("B_Download")->isEnabled());
}

TEST_F(DownloadDialog, MissingCatalogueOffersTheNextServer) {
    StartServer();  // nothing published
    Answers = {true, false};
    Open();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0],
              "The server does not have the file\nhttp://" + Server->Host() + "/parvex/jigsaws-ver2.txt");
    const std::string offer = "The list could not be loaded from " + Server->Host() +
                              ".\nDo you want to try the server " + std::string(DownloadSources()[1]) + "?";
    EXPECT_EQ(Messages[1], offer);
    EXPECT_EQ(Opts.sDnSrc, Server->Host());  // No: the server stays
    // With no list, Download says how to get one.
    Messages.clear();
    Click("B_Download");
    EXPECT_EQ(Messages, std::vector<std::string>{"The list of jigsaws is empty.\nClick \"Contents\" to load it."});

    // Yes: the settings keep the next server, and the list loads from it
    // shortly; closing at once breaks that off.
    Messages.clear();
    Answers = {true, true};
    Click("B_Contents");
    ASSERT_TRUE(WaitUntil([&] { return Messages.size() == 2; }));
    EXPECT_EQ(Messages[1], offer);
    EXPECT_EQ(Opts.sDnSrc, DownloadSources()[1]);
    Dlg->RequestClose(0);
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));
    EXPECT_EQ(Written(), std::vector<std::string>{});
}

// Servers named in the program folder's file replace the built-in ones; with
// a single server there is no other to offer when its list fails.
TEST_F(DownloadDialog, AServersFileWithOneServerOffersNoOther) {
    StartServer();  // nothing published
    const std::string file = (Box.Path() / "download-servers.txt").string();
    WriteFile(file, "# the one server\n" + Server->Host() + "\n");
    ASSERT_EQ(LoadDownloadSources(file), std::vector<std::string>{Server->Host()});
    Open();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Messages, std::vector<std::string>{"The server does not have the file\nhttp://" + Server->Host() +
                                                 "/parvex/jigsaws-ver2.txt"});
    Dlg.reset();
    LoadDownloadSources((Box.Path() / "none.txt").string());
}

TEST_F(DownloadDialog, StopEndsTheBatchAfterTheFileBeingFetched) {
    StartServer();
    std::vector<TCatJigsaw> jigs;
    for (int i = 0; i < 4; ++i) {
        const std::string n = "j" + std::to_string(i);
        jigs.push_back({n + ".jpg", n + ".rar", ShippedThumbs().begin()->second, n + ".pz6",
                        std::vector<uint8_t>(600 * 1024, static_cast<uint8_t>(i))});
    }
    Publish({{"Big", "t/", "j/", jigs}});
    // Every file comes in 64 KiB pieces 40 ms apart: about 0.4 s a jigsaw.
    Opts.sDnSrc = Server->Host() + "/throttle/40";
    Open();
    Download(dmAllJigsaws, -1, -1);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Paths.sTempDn) && fs::file_size(Paths.sTempDn) > 0; }));
    ASSERT_TRUE(Button("B_Stop")->isEnabled());
    Click("B_Stop");
    EXPECT_TRUE(Dlg->Working());
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Messages.empty());
    // The jigsaw under way when Stop was clicked is whole; none after it.
    EXPECT_EQ(fs::file_size(Paths.sJigsPath + "Big/j0.pz6"), 600u * 1024);
    for (const char* f : {"j1.pz6", "j2.pz6", "j3.pz6"}) EXPECT_FALSE(fs::exists(Paths.sJigsPath + "Big/" + f));
    const auto tree = Dlg->ShownTree();
    EXPECT_EQ(tree[0].Children[0].Picture, npJigsawPresent);
    EXPECT_EQ(tree[0].Children[1].Picture, npJigsawAbsent);
    // A stop ends that batch only: thumbnails show again and the next
    // download runs.
    ASSERT_TRUE(Dlg->SelectNode(0, 2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Dlg->ThumbShown());
    Download(dmSelectedJigsaw, 0, 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(fs::exists(Paths.sJigsPath + "Big/j1.pz6"));
}

TEST_F(DownloadDialog, CloseDuringATransferBreaksItOffAndCleansUp) {
    StartServer();
    Publish({{"Big", "t/", "j/",
              {{"a.jpg", "huge.rar", ShippedThumbs().begin()->second, "huge.pz6",
                std::vector<uint8_t>(8 * 1024 * 1024, 7)}}}});
    Opts.sDnSrc = Server->Host() + "/throttle/50";  // about 6 s for the archive
    Open();
    Download(dmSelectedJigsaw, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Paths.sTempDn) && fs::file_size(Paths.sTempDn) > 0; }));
    QElapsedTimer clock;
    clock.start();
    Dlg->close();  // the window's close box
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));
    std::cout << "[ figures  ] closed " << clock.elapsed() << " ms after the request, mid-transfer\n";
    EXPECT_EQ(Dlg->CloseResult(), 0);
    EXPECT_EQ(Dlg->FirstDownloaded(), "");
    // No half jigsaw, no temporary file; only the thumbnail's cached copy.
    EXPECT_EQ(Written(), std::vector<std::string>{"cache/t~a.jpg"});
}

TEST_F(DownloadDialog, HostileNamesWriteNothingOutsideTheHomeAndCacheFolders) {
    StartServer();
    const std::vector<uint8_t> thumb = ShippedThumbs().begin()->second;
    Publish({{"../../escape",
              "t/",
              "j/",
              {{"a.jpg", "a.rar", thumb, "plain.pz6", Bytes("set name tried to climb")},
               {"b.jpg", "b.rar", thumb, "../../evil.pz6", Bytes("entry name tried to climb")},
               {"c.jpg", "c.rar", thumb, "/tmp/abs.pz6", Bytes("absolute entry name")}}},
             {"Thumbs", "../../", "j/", {{"../../../../x.jpg", "d.rar", {}, "", {}}}}});
    Open();
    Download(dmAllJigsaws, -1, -1);
    ASSERT_TRUE(WaitIdle());
    // The set name is unsafe: the jigsaw lands in the home folder itself.
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "plain.pz6"), "set name tried to climb");
    // An entry name that is not one plain name refuses the archive.
    Download(dmSelectedJigsaw, 0, 2);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].rfind("Failed to unpack file \"j/b.rar\"", 0), 0u) << Messages[0];
    EXPECT_EQ(Messages[1].rfind("Failed to unpack file \"j/c.rar\"", 0), 0u) << Messages[1];
    // A thumbnail path that climbs is fetched (or not) but cached nowhere else.
    ASSERT_TRUE(Dlg->SelectNode(1, 0));
    ASSERT_TRUE(WaitIdle());
    Dlg->RequestClose(1);
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));
    for (const std::string& f : Written()) EXPECT_TRUE(f.rfind("home/", 0) == 0 || f.rfind("cache/", 0) == 0) << f;
    EXPECT_FALSE(fs::exists("/tmp/abs.pz6"));
    EXPECT_FALSE(fs::exists(Box.Path().parent_path() / "evil.pz6"));
}

TEST_F(DownloadDialog, SecureServerIsUsedOnlyWhenItsCertificateIsTrusted) {
    ASSERT_TRUE(MakeCertificate(Box.Path().string(), "server", "IP:127.0.0.1"));
    StartServer({Box.Dir() + "server.crt", Box.Dir() + "server.key", {}});
    Publish({{"S", "t/", "j/", {{"a.jpg", "a.rar", ShippedThumbs().begin()->second, "a.pz6", Bytes("secure")}}}});
    Opts.bUseSecure = 1;
    Opts.iSecureMethodInd = 1;  // an SSL method no longer offered: the default
    Answers = {true, false};
    Open();  // not trusted: the library's message, then the offer
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[0].find("certificate"), std::string::npos) << Messages[0];
    EXPECT_TRUE(Dlg->ShownTree().empty());
    Dlg->RequestClose(0);
    ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));

    Messages.clear();
    Paths.ExtraCaFile = Box.Dir() + "server.crt";
    Open();
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    Download(dmSelectedJigsaw, 0, 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ReadFile(Paths.sJigsPath + "S/a.pz6"), "secure");
}

// The open dialog's "Extra Jigsaws" button runs the download dialog modally
// and then shows the first jigsaw it saved.
TEST_F(DownloadDialog, ExtraJigsawsOfTheOpenDialogShowsTheFirstOneSaved) {
    StartServer();
    Publish({{"Harbours", "t/", "j/", {Shipped("Harbour at Dusk", "harbour"), Shipped("Mountain Lake", "lake")}}});
    TF_Download download(EnglishLanguage(), Paths, Opts);
    download.SetHooks({[](const std::string&, TDownAsk) { return true; }, {}});
    // Plays the player's part while the download dialog runs modally.
    int step = 0;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (!download.isVisible() || download.Working()) return;
        if (step == 0 && !download.ShownTree().empty()) {
            download.SetDownloadMode(dmAllJigsaws);
            download.findChild<QPushButton*>("B_Download")->click();
            step = 1;
        } else if (step == 1) {
            download.findChild<QPushButton*>("B_Ok")->click();
            step = 2;
        }
    });
    player.start(10);
    TF_DirView open(EnglishLanguage(), THomeFolders{});
    open.SetHooks({{}, [&] { return download.Run(); }, {}});
    TDirViewRequest r;
    r.DefaultDir = Paths.sJigsPath;
    r.DefJigP.Level = 5;
    open.Load(r);
    open.ExtraClick();
    player.stop();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(open.CurrentFolder(), Paths.sJigsPath + "Harbours/");
    EXPECT_EQ(open.FileNameText(), "Harbour at Dusk.pz6");
    EXPECT_EQ(open.ListNames().size(), 2u);
}

// A hostile server's catalogue of more jigsaws than are kept: the tree
// shows the first ones, every mode acts on just those, and the player is
// told the list was cut.
TEST_F(DownloadDialog, ACatalogueBeyondTheLimitShowsWhatItKeepsAndSaysSo) {
    StartServer();
    const size_t total = MaxCatalogueEntries + 1234;
    std::string text;
    for (size_t i = 0; i < total; ++i) {
        if (i % 1000 == 0) text += "</files>\n<set>\n<set_name> S" + std::to_string(i / 1000) + "\n<files>\n";
        text += "t" + std::to_string(i) + ".jpg 9 j" + std::to_string(i) + ".rar 9\n";
    }
    WriteFile((Box.Path() / "server/parvex/jigsaws-ver2.txt").string(), text);
    Open();
    ASSERT_TRUE(WaitIdle());
    const auto tree = Dlg->ShownTree();
    size_t shown = 0;
    for (const auto& set : tree) shown += set.Children.size();
    EXPECT_EQ(shown, MaxCatalogueEntries);
    EXPECT_EQ(Dlg->Entries().size(), MaxCatalogueEntries);
    ASSERT_FALSE(tree.empty());
    ASSERT_FALSE(tree.back().Children.empty());
    EXPECT_EQ(tree.back().Children.back().Text, "j" + std::to_string(MaxCatalogueEntries - 1));
    EXPECT_EQ(tree.back().Children.back().Picture, npJigsawAbsent);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(std::to_string(total)), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find(std::to_string(MaxCatalogueEntries)), std::string::npos) << Messages[0];
}

}  // namespace
}  // namespace px::test
