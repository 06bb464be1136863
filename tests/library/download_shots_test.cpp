// The download dialog rendered with a loaded catalogue and a thumbnail. The
// picture is written when PX_SHOTS names a folder, to be looked at; the test
// checks that the tree's pictures and the thumbnail are where they belong.
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>

#include "download/downloadtree.h"
#include "library/download_fixture.h"
#include "library/download_icons.h"

namespace px::test {
namespace {

// Writes the image only when PX_SHOTS is set and not empty, as that folder plus a slash plus the
// name; a failed save is ignored and never fails a test.
void SaveShot(const QImage& shot, const char* name) {
    const QByteArray dir = qgetenv("PX_SHOTS");
    if (!dir.isEmpty()) shot.save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(name));
}

// Each picture from npSetIncomplete to npJigsawOtherSize, drawn at 20 pixels, must measure 20x20
// and be mostly solid. Solid means more than 100 of its 400 pixels have alpha above 128. It must
// also differ from every picture checked before it.
TEST(DownloadNodePictures, FiveDistinctPictures) {
    std::vector<QImage> shown;
    for (int32_t p = npSetIncomplete; p <= npJigsawOtherSize; ++p) {
        const QImage img = DownloadNodePicture(p, 20).toImage();
        ASSERT_EQ(img.size(), QSize(20, 20));
        int opaque = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) opaque += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 100) << p;
        for (const QImage& other : shown) EXPECT_NE(img, other) << p;
        shown.push_back(img);
    }
    // Index 5, one past the last picture, gives an image whose middle pixel is fully transparent.
    EXPECT_EQ(qAlpha(DownloadNodePicture(5, 20).toImage().pixel(10, 10)), 0);
    // The five at a size where their drawing can be judged.
    QImage strip(5 * 72, 72, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    // Picture i is drawn at 64 pixels in a 72-pixel cell, starting at x = 72i + 4, so 4 pixels of
    // white surround each one.
    for (int32_t i = 0; i < 5; ++i) p.drawPixmap(i * 72 + 4, 4, DownloadNodePicture(i, 64));
    p.end();
    SaveShot(strip, "download_node_pictures.png");
}

TEST_F(DownloadDialog, ShotWithCatalogueAndThumbnail) {
    StartServer();
    const auto& thumbs = ShippedThumbs();
    // The archive is named after the jigsaw and holds the shipped .pz6 under that name, while the
    // thumbnail gets the short name. thumbs.at throws if the shipped jigsaw has no JPEG thumbnail.
    auto jig = [&](const std::string& name, const std::string& file) {
        const std::vector<uint8_t> data = ShippedJigsaw(name);
        return TCatJigsaw{file + ".jpg", name + ".rar", thumbs.at(name), name + ".pz6", data};
    };
    Publish({{"Landscapes", "thumbs/land/", "sets/land/",
              {jig("Mountain Lake", "lake"), jig("Harbour at Dusk", "harbour"), jig("Flower Meadow", "meadow"),
               jig("Starry Hills", "hills")}},
             {"Patterns", "thumbs/pat/", "sets/pat/", {jig("Rose Window", "rose"), jig("Patchwork Quilt", "quilt")}},
             {"Still Lifes", "thumbs/still/", "sets/still/",
              {jig("Fruit Still Life", "fruit"), jig("Fractal Garden", "fractal")}}});
    // The home folder gets Harbour and Meadow at their shipped size and Starry Hills with other
    // bytes. It also gets both Patterns jigsaws, so Patterns should show complete and the fourth
    // Landscapes jigsaw should show another size.
    fs::create_directories(Box.Path() / "home/Landscapes");
    fs::create_directories(Box.Path() / "home/Patterns");
    for (const char* n : {"Harbour at Dusk", "Flower Meadow"}) {
        const std::vector<uint8_t> d = ShippedJigsaw(n);
        WriteFile(Paths.sJigsPath + "Landscapes/" + n + ".pz6", std::string(d.begin(), d.end()));
    }
    WriteFile(Paths.sJigsPath + "Landscapes/Starry Hills.pz6", "an older edition");
    for (const char* n : {"Rose Window", "Patchwork Quilt"}) {
        const std::vector<uint8_t> d = ShippedJigsaw(n);
        WriteFile(Paths.sJigsPath + "Patterns/" + n + ".pz6", std::string(d.begin(), d.end()));
    }
    Open();
    // The streamed text is built only when the assertion fails, so Messages[0] is read only when
    // it exists.
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    Dlg->findChild<QTreeWidget*>("TV_Jigsaws")->expandAll();
    // Choosing the first Landscapes jigsaw fetches its thumbnail; WaitIdle waits for that fetch to
    // end before the caption is read.
    ASSERT_TRUE(Dlg->SelectNode(0, 0));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Dlg->ThumbShown());
    EXPECT_EQ(Dlg->ThumbCaption(), "lake");
    const auto tree = Dlg->ShownTree();
    EXPECT_EQ(tree[1].Picture, npSetComplete);
    EXPECT_EQ(tree[0].Children[3].Picture, npJigsawOtherSize);

    // The resize and short wait let the layout settle before the dialog is grabbed.
    Dlg->resize(820, 560);
    QTest::qWait(50);
    const QImage shot = Dlg->grab().toImage();
    SaveShot(shot, "download_catalogue.png");
    // The thumbnail's middle shows the picture, not the dialog's grey.
    const QLabel* thumb = Dlg->findChild<QLabel*>("I_DownThumb");
    // The label's centre is mapped into dialog coordinates so the same spot can be read from the
    // grabbed picture.
    const QPoint mid = thumb->mapTo(Dlg.get(), thumb->rect().center());
    const QImage fromServer = thumb->pixmap().toImage();
    const QRgb a = shot.pixel(mid);
    const QRgb b = fromServer.pixel(fromServer.width() / 2, fromServer.height() / 2);
    // The summed red, green and blue differences may reach 24 to allow for scaling of the shown
    // picture.
    EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 24)
        << std::hex << a << " " << b;
}

// Mid-transfer: the caption says data is coming, the bar moves, Stop is
// the one button to press.
TEST_F(DownloadDialog, ShotDuringATransfer) {
    StartServer();
    const auto& thumbs = ShippedThumbs();
    // The first archive holds 4 MiB of ones, so it is still arriving when the bar is checked; the
    // second holds three bytes.
    Publish({{"Big", "t/", "j/",
              {{"hills.jpg", "Starry Hills.rar", thumbs.at("Starry Hills"), "Starry Hills.pz6",
                std::vector<uint8_t>(4 * 1024 * 1024, 1)},
               {"rose.jpg", "Rose Window.rar", thumbs.at("Rose Window"), "Rose Window.pz6", {1, 2, 3}}}}});
    // This is set after StartServer, which writes the plain host into sDnSrc.
    Opts.sDnSrc = Server->Host() + "/throttle/30";
    Open();
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    Dlg->resize(820, 560);
    Dlg->SetDownloadMode(dmNewJigsaws);
    Click("B_Download");
    const QProgressBar* bar = Dlg->findChild<QProgressBar*>("PB_DownProgress");
    // A maximum above a million means the bar is counting the large archive; the wait ends once it
    // is a third of the way.
    ASSERT_TRUE(WaitUntil([&] { return bar->value() > bar->maximum() / 3 && bar->maximum() > 1000000; }));
    const QImage shot = Dlg->grab().toImage();
    SaveShot(shot, "download_transfer.png");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Dlg->windowTitle(), "Receiving data - Download Jigsaws");
    EXPECT_TRUE(Button("B_Stop")->isEnabled());
    EXPECT_FALSE(Button("B_Download")->isEnabled());
    EXPECT_FALSE(Button("B_Contents")->isEnabled());
    EXPECT_EQ(Dlg->ThumbCaption(), "hills");
    // Stop lets the archive under way finish: Starry Hills ends up saved whole, and Rose Window is
    // never fetched.
    Click("B_Stop");
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Dlg->windowTitle(), "Download Jigsaws");
    EXPECT_TRUE(fs::exists(Paths.sJigsPath + "Big/Starry Hills.pz6"));
    EXPECT_FALSE(fs::exists(Paths.sJigsPath + "Big/Rose Window.pz6"));
}

}  // namespace
}  // namespace px::test
