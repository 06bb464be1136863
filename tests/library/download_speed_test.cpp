// How fast the download dialog brings a jigsaw home, and how well it keeps
// painting while a long transfer runs. Times are measured and printed, never
// asserted; what is asserted is that the progress bar is seen moving.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>

#include "download/downloadtree.h"
#include "library/download_fixture.h"
#include "support/loop_clock.h"
#include "support/vmpeak.h"

namespace px::test {
namespace {

std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> out(n);
    std::mt19937 rng(seed);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// Times every paint event of the dialog's widgets, and notes which tenth of
// the transfer the progress bar showed at each.
class TPaintClock : public QObject {
public:
    explicit TPaintClock(QWidget& root) : Root(root) { clock_.start(); }
    qint64 LongestGap() const { return longest_; }
    int Paints() const { return paints_; }
    const std::set<int>& TenthsSeen() const { return tenths_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            (watched == &Root || Root.isAncestorOf(static_cast<QWidget*>(watched)))) {
            const qint64 now = clock_.nsecsElapsed() / 1000000;
            if (paints_ > 0) longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++paints_;
            if (auto* bar = Root.findChild<QProgressBar*>("PB_DownProgress"); bar && bar->maximum() > 0)
                tenths_.insert(static_cast<int>(int64_t(bar->value()) * 10 / bar->maximum()));
        }
        return false;
    }

private:
    QWidget& Root;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    int paints_ = 0;
    std::set<int> tenths_;
};

TEST_F(DownloadDialog, FiveMegabyteJigsawComesHomeQuickly) {
    StartServer();
    Publish({{"Speed", "t/", "j/",
              {{"a.jpg", "five.rar", ShippedThumbs().begin()->second, "five.pz6", Noise(5 * 1024 * 1024, 5)}}}});
    Open();
    ASSERT_TRUE(WaitIdle());
    Dlg->SetDownloadMode(dmSelectedJigsaw);
    ASSERT_TRUE(Dlg->SelectNode(0, 0));
    ASSERT_TRUE(WaitIdle());
    const std::string target = Paths.sJigsPath + "Speed/five.pz6";
    QElapsedTimer clock;
    clock.start();
    Click("B_Download");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(target); }, 30000));
    const qint64 onDisk = clock.elapsed();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(fs::file_size(target), 5u * 1024 * 1024);
    std::cout << "[ figures  ] 5 MB jigsaw on disk " << onDisk << " ms after Download was clicked\n";
    RecordProperty("five_mb_ms", static_cast<int>(onDisk));
}

TEST_F(DownloadDialog, KeepsPaintingThroughAThrottledFiftyMegabyteTransfer) {
    StartServer();
    Publish({{"Big", "t/", "j/",
              {{"a.jpg", "fifty.rar", ShippedThumbs().begin()->second, "fifty.pz6",
                std::vector<uint8_t>(50 * 1024 * 1024, 0x5A)}}}});
    // 800 pieces of 64 KiB, 4 ms apart: a few seconds of transfer.
    Opts.sDnSrc = Server->Host() + "/throttle/4";
    Open();
    ASSERT_TRUE(WaitIdle());
    Dlg->SetDownloadMode(dmSelectedJigsaw);
    ASSERT_TRUE(Dlg->SelectNode(0, 0));
    ASSERT_TRUE(WaitIdle());
    // The test asks for a repaint every 20 ms, as a moving mouse or a
    // covered window would; how late each comes is what the player feels.
    TPaintClock paints(*Dlg);
    qApp->installEventFilter(&paints);
    QTimer ask;
    QObject::connect(&ask, &QTimer::timeout, Dlg.get(), [&] { Dlg->update(); });
    ask.start(20);
    QElapsedTimer clock;
    clock.start();
    Click("B_Download");
    ASSERT_TRUE(WaitIdle(120000));
    ask.stop();
    qApp->removeEventFilter(&paints);
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    EXPECT_EQ(fs::file_size(Paths.sJigsPath + "Big/fifty.pz6"), 50u * 1024 * 1024);
    std::cout << "[ figures  ] 50 MB throttled transfer: " << clock.elapsed() << " ms, " << paints.Paints()
              << " paints, longest gap between paints " << paints.LongestGap() << " ms\n";
    RecordProperty("longest_paint_gap_ms", static_cast<int>(paints.LongestGap()));
    // The player sees the bar move through the transfer: the window painted
    // while it stood in most tenths of the way, not only at the start and
    // the end as a window frozen until the transfer ends would be.
    std::string tenths;
    for (int t : paints.TenthsSeen()) tenths += " " + std::to_string(t);
    EXPECT_GE(paints.TenthsSeen().size(), 6u) << "painted with the bar in tenths" << tenths;
}

// A hostile server's catalogue at the 16 MiB cap, of short lines: in one set,
// and in sets of three.
TEST_F(DownloadDialog, AMaximalCatalogueLoadsWithinItsMemoryAndKeepsTheLoopMoving) {
    struct TCase {
        const char* Name;
        int PerSet;
    } cases[] = {{"one set", 0}, {"sets of three", 3}};
    StartServer();
    for (const TCase& c : cases) {
        // One case per run when asked: memory a case has freed is not
        // always given back to the system, and would hide the next one's.
        if (const char* only = std::getenv("PX_CATALOGUE_CASE"); only && std::string(only) != c.Name) continue;
        std::string text;
        text.reserve(MaxCatalogueBytes);
        size_t n = 0;
        if (c.PerSet == 0) text += "<set>\n<set_name> S\n<files>\n";
        while (text.size() + 64 < static_cast<size_t>(MaxCatalogueBytes)) {
            if (c.PerSet > 0 && n % static_cast<size_t>(c.PerSet) == 0)
                text += "</files>\n<set>\n<set_name> S" + std::to_string(n) + "\n<files>\n";
            text += "t" + std::to_string(n) + " 9 j" + std::to_string(n) + " 9\n";
            ++n;
        }
        WriteFile((Box.Path() / "server/parvex/jigsaws-ver2.txt").string(), text);
        Messages.clear();
        const int64_t before = testmem::ResidentNow() >> 20;
        testmem::ResetResidentPeak();
        testloop::TLoopClock loop;
        Open();
        ASSERT_TRUE(WaitIdle(120000));
        const int64_t peak = testmem::ResidentPeak() >> 20;
        std::cout << "[ figures  ] " << c.Name << ": " << n << " jigsaws in " << text.size() / 1024
                  << " KiB; memory " << before << " MiB before, peak " << peak << " MiB (+" << peak - before
                  << "), longest event-loop block " << loop.Longest() << " ms\n";
        EXPECT_FALSE(Dlg->ShownTree().empty());
        Dlg->RequestClose(0);
        ASSERT_TRUE(WaitUntil([&] { return !Dlg->isVisible(); }));
        Dlg.reset();
    }
}

}  // namespace
}  // namespace px::test
