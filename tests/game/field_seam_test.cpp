// What the field shows is what the hand takes. The drawing and the hit test
// both read the stacking order; a test of either alone passes while the two
// disagree. Here the real window plays a jigsaw whose picture names every
// pixel by its colour, so the field as the player sees it says which piece
// lies on top at each point, and that must be the group a press takes.
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/piecetable.h"
#include "engine/relief.h"
#include "game/fieldcanvas.h"
#include "field/weight.h"
#include "imaging/dib.h"
#include "imaging/draw.h"
#include "imaging/picture.h"
#include "tools/jigsawpack.h"
#include "play_window.h"
#include "render_shots.h"

namespace px {
namespace {

using testing::HitPoint;
using testing::THand;
using testing::TPlayWindow;

// Every pixel of the picture is its own colour: red and green the low bytes
// of x and y, blue their high nibbles. Pictures up to 4096 x 4096.
uint32_t CodeOf(int32_t x, int32_t y) {
    return MakeColor(x & 0xFF, y & 0xFF, ((x >> 8) & 0x0F) | ((y >> 8) & 0x0F) << 4);
}
bool Decode(QRgb c, int32_t& x, int32_t& y) {
    x = qRed(c) | (qBlue(c) & 0x0F) << 8;
    y = qGreen(c) | (qBlue(c) >> 4) << 8;
    return true;
}

std::filesystem::path PackCodedJigsaw(const std::filesystem::path& dir, int32_t w, int32_t h) {
    TDib pic{};
    DibCreate24(pic, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) DibSetPixel(pic, x, y, CodeOf(x, y));
    TDib thumb{};
    DibCreate24(thumb, 8, 6);
    TPackJob job;
    job.ImageW = w;
    job.ImageH = h;
    job.Code = "T1";
    job.Sides.push_back({EncodeBmp(thumb), {'i'}, EncodeBmp(pic)});
    DibFree(pic);
    DibFree(thumb);
    const std::filesystem::path path = dir / "Coded.pz6";
    EXPECT_EQ(PackJigsawFile(path, job), TPackError::None);
    return path;
}

// The picture point piece p shows at field point (x, y) of window w, read
// back through its turn; false when the point is not on the piece.
bool PicturePointOf(const TGameState& g, const TFloatWin& w, const TPiece& p, int32_t x, int32_t y, int32_t& px,
                    int32_t& py) {
    const int32_t cx = x - w.Client.Left + w.ScrollX, cy = y - w.Client.Top + w.ScrollY;
    if (cx < p.X || cy < p.Y || cx >= p.X + p.RotW || cy >= p.Y + p.RotH) return false;
    const int32_t mx = cx - p.X + p.RotX, my = cy - p.Y + p.RotY;
    if (TurnedMaskBlue(g, p.Rot, mx, my) != p.MaskId) return false;
    const int32_t iw = g.JigP.ImageW, ih = g.JigP.ImageH;
    switch (p.Rot & 3) {
        case 0: px = mx, py = my; break;
        case 1: px = my, py = ih - 1 - mx; break;
        case 2: px = iw - 1 - mx, py = ih - 1 - my; break;
        default: px = iw - 1 - my, py = mx; break;
    }
    return true;
}

// The window that shows at (x, y), or -1 when none holding pieces does.
int32_t WindowShownAt(const TPlayField& f, int32_t x, int32_t y) {
    for (int slot = kFloatWinCount - 1; slot >= 0; --slot) {
        const TFloatWin& w = f.Wins[f.WinOrder[static_cast<size_t>(slot)]];
        if (!w.Visible || !BoxContains(w.Bounds, x, y)) continue;
        const bool holds = w.Kind == WK_SIDE || w.Kind == WK_POCKET;
        return holds && BoxContains(w.Client, x, y) ? w.Index : -1;
    }
    return -1;
}

QImage Shown(TF_Main& w) {
    QApplication::processEvents();
    return w.FieldCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Composed(TF_Main& w) {
    w.Session().DirtyMode = TDirtyMode::All;
    w.RedrawField();
    return Shown(w);
}

std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "size";
    for (int32_t y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.bytesPerLine())) == 0) continue;
        for (int32_t x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

struct TAgreement {
    int Agree = 0;           // the piece drawn on top is of the group taken
    int AgreeOverlap = 0;    // ... where more than one piece lies
    std::vector<std::string> Faults;
};

// Samples the field every `step` pixels: where the colour names a piece, a
// press there takes its group; where a press takes a piece, no other
// group's piece is drawn over it.
TAgreement CheckDrawnIsTaken(TF_Main& w, const QImage& field, int32_t step) {
    TGameState& g = *w.Session().Game;
    TPlayField& f = w.Session().Field;
    const int32_t n = PieceCount(g);
    const int32_t saved = f.CurWin;
    TAgreement out;
    for (int32_t y = 0; y < std::min(field.height(), w.Session().FieldH); y += step)
        for (int32_t x = 0; x < std::min(field.width(), w.Session().FieldW); x += step) {
            const int32_t win = WindowShownAt(f, x, y);
            if (win < 0) continue;
            f.CurWin = win;
            const int32_t hit = HitTestPiece(g, f, x, y);
            int32_t cx = 0, cy = 0;
            Decode(field.pixel(x, y), cx, cy);
            int32_t drawn = -1, covering = 0;
            for (int32_t i = 0; i < n; ++i) {
                const TPiece& p = g.Pieces[static_cast<size_t>(i)];
                int32_t px = 0, py = 0;
                if (p.Win != win || !PicturePointOf(g, f.Wins[win], p, x, y, px, py)) continue;
                ++covering;
                if (px == cx && py == cy && (drawn < 0 || i == hit)) drawn = i;
            }
            if (drawn < 0) continue;  // a border, shadow or tint: the colour names nothing
            const int32_t takenGroup = hit >= 0 ? g.Pieces[static_cast<size_t>(hit)].Group : -1;
            if (takenGroup == g.Pieces[static_cast<size_t>(drawn)].Group) {
                ++out.Agree;
                if (covering > 1) ++out.AgreeOverlap;
            } else if (out.Faults.size() < 5) {
                out.Faults.push_back("at " + std::to_string(x) + "," + std::to_string(y) + " piece " +
                                     std::to_string(drawn) + " shows, a press takes " + std::to_string(hit));
            }
        }
    f.CurWin = saved;
    return out;
}

// Taking piece k off the field changes the windows' contents only in k's
// box and the border it casts: no piece is drawn a second time, elsewhere.
std::string CheckDrawnOnce(TF_Main& w, const QImage& full, int32_t k) {
    TGameState& g = *w.Session().Game;
    TPiece& p = g.Pieces[static_cast<size_t>(k)];
    const TFloatWin& win = w.Session().Field.Wins[p.Win];
    if (!win.Visible) return "";
    const int32_t reach = w.Session().Field.Opts.Relief.WoodWidth;
    TBox box;
    BoxSetXYWH(box, win.Client.Left - win.ScrollX + p.X - reach, win.Client.Top - win.ScrollY + p.Y - reach,
               p.RotW + 2 * reach, p.RotH + 2 * reach);
    const uint8_t home = p.Win;
    p.Win = w.Session().Field.Wins[MW_SIDE0].Visible ? MW_SIDE1 : MW_SIDE0;  // the side not shown
    const QImage without = Composed(w);
    p.Win = home;
    Composed(w);
    for (int32_t y = 0; y < full.height(); ++y) {
        if (std::memcmp(full.constScanLine(y), without.constScanLine(y), static_cast<size_t>(full.bytesPerLine())) == 0)
            continue;
        for (int32_t x = 0; x < full.width(); ++x)
            // A window's caption may count its pieces: only the contents are compared.
            if (full.pixel(x, y) != without.pixel(x, y) && !BoxContains(box, x, y) &&
                WindowShownAt(w.Session().Field, x, y) >= 0)
                return "piece " + std::to_string(k) + " also shows at " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

// Two loose pieces of one turn that are neighbours in the picture, each
// reachable by a press; false when there are none.
bool NeighbourPair(TF_Main& w, int32_t& a, int32_t& b) {
    TGameState& g = *w.Session().Game;
    const int32_t n = PieceCount(g);
    QPoint at;
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = g.Pieces[static_cast<size_t>(i)];
        for (int16_t nb : p.Nb) {
            if (nb < 0 || nb >= n) continue;
            const TPiece& q = g.Pieces[static_cast<size_t>(nb)];
            if (q.Group == p.Group || q.Rot != 0 || p.Rot != 0 || q.Win != p.Win) continue;
            if (!HitPoint(w, i, at) || !HitPoint(w, nb, at)) continue;
            a = i, b = nb;
            return true;
        }
    }
    return false;
}

// HitPoint for a piece in window win, which the press makes current.
bool HitPointIn(TF_Main& w, int32_t win, int32_t i, QPoint& at) {
    const int32_t saved = w.Session().Field.CurWin;
    w.Session().Field.CurWin = win;
    const bool found = HitPoint(w, i, at);
    w.Session().Field.CurWin = saved;
    return found;
}

struct TSeamCase {
    const char* Name;
    uint8_t Border;
    bool Reload;  // played on from a saved game of the opened one
};

class FieldSeam : public ::testing::TestWithParam<TSeamCase> {};

TEST_P(FieldSeam, WhatIsDrawnOnTopIsWhatAPressTakes) {
    const TSeamCase& c = GetParam();
    TPlayWindow f;
    TF_Main& w = *f.W;
    // The picture's own colours on the field: no emboss, a shadow border
    // that falls only on what lies below.
    w.Session().Settings.Opts.EmbossStyle = 0;
    w.Session().Settings.Opts.WoodStyle = 2;
    TJigParams& level = w.Session().Settings.DefJigP;
    level.Level = kLadderRungs - 4;
    level.BorderStyle = c.Border;
    level.SpreadOut = 0;  // scattered at random, so pieces overlap
    const auto jigsaw = PackCodedJigsaw(f.Home.Dir.Path(), 640, 480);
    ASSERT_TRUE(w.OpenFile(jigsaw.string())) << (f.Messages.empty() ? "" : f.Messages[0]);
    SetWindowVisible(w.Session().Field, MW_THUMB, false);
    if (c.Reload) {
        const std::string saved = (f.Home.Dir.Path() / "seam.sv8").string();
        ASSERT_TRUE(w.SaveGameFile(saved));
        ASSERT_TRUE(w.OpenFile(saved)) << (f.Messages.empty() ? "" : f.Messages[0]);
        SetWindowVisible(w.Session().Field, MW_THUMB, false);
    }
    TGameState& g = *w.Session().Game;
    const int32_t n = PieceCount(g);
    ASSERT_GT(n, 20);
    EXPECT_EQ(HasFramePiece(g.JigP), c.Border >= 2);
    THand hand{w.FieldCanvas(), {}};
    QPoint at, to;

    struct TStep {
        const char* Name;
        std::function<void()> Act;
    };
    int32_t a = -1, b = -1;
    std::vector<int32_t> pocketed;
    const TStep steps[] = {
        {"as opened", [] {}},
        {"a piece dropped onto another",
         [&] {
             ASSERT_TRUE(HitPoint(w, 3, at));
             ASSERT_TRUE(HitPoint(w, 5, to));
             hand.Drag(at, to);
         }},
        {"pieces turned upright by the wheel",
         [&] {
             for (int32_t i = 0; i < n; ++i)
                 for (int turn = 0; turn < 4 && g.Pieces[static_cast<size_t>(i)].Rot != 0; ++turn)
                     if (HitPoint(w, i, at)) hand.Wheel(at, true);
         }},
        {"two neighbours joined",
         [&] {
             ASSERT_TRUE(NeighbourPair(w, a, b));
             const TPiece& p = g.Pieces[static_cast<size_t>(a)];
             const TPiece& r = g.Pieces[static_cast<size_t>(b)];
             ASSERT_TRUE(HitPoint(w, a, at));
             hand.Drag(at, at + QPoint(r.X + (p.SrcX - r.SrcX) - p.X, r.Y + (p.SrcY - r.SrcY) - p.Y));
             EXPECT_EQ(g.Pieces[static_cast<size_t>(a)].Group, g.Pieces[static_cast<size_t>(b)].Group);
         }},
        {"the joined group dropped over others",
         [&] {
             ASSERT_TRUE(HitPoint(w, a, at));
             ASSERT_TRUE(HitPoint(w, 7, to));
             hand.Drag(at, to);
         }},
        {"a band of pieces selected and carried",
         [&] {
             const QPoint from(w.Session().Field.Wins[MW_SIDE0].Client.Left + 4,
                               w.Session().Field.Wins[MW_SIDE0].Client.Top + 4);
             hand.Drag(from, from + QPoint(400, 300));
             int32_t sel = -1;
             for (int32_t i = 0; i < n && sel < 0; ++i)
                 if (g.Pieces[static_cast<size_t>(i)].Selected && HitPoint(w, i, at)) sel = i;
             ASSERT_GE(sel, 0) << "the band caught no piece whole";
             hand.Drag(at, at + QPoint(250, 120));
             hand.Click(QPoint(w.Session().FieldW - 3, w.Session().FieldH - 3),
                        Qt::LeftButton);  // let the selection go
         }},
        {"pieces moved into a pocket",
         [&] {
             w.ShowPocket(MW_POCKET, true);
             const TFloatWin& pocket = w.Session().Field.Wins[MW_POCKET];
             for (int32_t i = 0; i < n && pocketed.size() < 3; ++i) {
                 const bool joined = g.Pieces[static_cast<size_t>(i)].Group == g.Pieces[static_cast<size_t>(a)].Group;
                 if (joined || !HitPointIn(w, MW_SIDE0, i, at)) continue;
                 const int32_t k = static_cast<int32_t>(pocketed.size());
                 // The first press on a window that is not current only makes it current.
                 if (w.Session().Field.CurWin != MW_SIDE0) hand.Click(at, Qt::LeftButton);
                 hand.Drag(at, QPoint(pocket.Client.Left + 40 + 60 * k, pocket.Client.Top + 40 + 30 * k));
                 pocketed.push_back(i);
             }
             ASSERT_EQ(CountGroupsInWindow(g, pocket, true), 3);
         }},
        {"one back from the pocket",
         [&] {
             const TFloatWin& pocket = w.Session().Field.Wins[MW_POCKET];
             ASSERT_TRUE(HitPointIn(w, MW_POCKET, pocketed[1], at));
             hand.Drag(at, QPoint(pocket.Bounds.Left - 80, pocket.Bounds.Bottom + 40));
             EXPECT_EQ(g.Pieces[static_cast<size_t>(pocketed[1])].Win, MW_SIDE0);
         }},
    };
    int overlapAgreements = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Act();
        if (::testing::Test::HasFatalFailure()) return;
        // What the player sees after the step is what a whole redraw gives.
        const QImage shown = Shown(w);
        const QImage full = Composed(w);
        EXPECT_EQ(FirstDifference(shown, full), "");
        const TAgreement r = CheckDrawnIsTaken(w, full, 3);
        EXPECT_TRUE(r.Faults.empty()) << r.Faults[0];
        EXPECT_GT(r.Agree, 1000) << "the field's colours should name the pieces";
        testing::SaveShot(full, std::string("seam_") + c.Name + ".png");
        overlapAgreements += r.AgreeOverlap;
        for (int32_t k : {0, 1, n / 2, n - 1}) EXPECT_EQ(CheckDrawnOnce(w, full, k), "");
    }
    EXPECT_GT(overlapAgreements, 0) << "no piece lay over another: the check had nothing to tell apart";
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
}

INSTANTIATE_TEST_SUITE_P(Games, FieldSeam,
                         ::testing::Values(TSeamCase{"NoBorder", 0, false}, TSeamCase{"FrameBorder", 2, false},
                                           TSeamCase{"OuterKnobs", 1, false}, TSeamCase{"Reloaded", 0, true},
                                           TSeamCase{"ReloadedWithFrame", 3, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The weight icon follows the mouse and gives back each place it leaves:
// after W and any number of moves the field away from where the icon is
// now is the field before W.
TEST(FieldSeamWeight, TheIconLeavesNoTrailAsItFollowsTheMouse) {
    TPlayWindow f;
    TF_Main& w = *f.W;
    ASSERT_TRUE(f.OpenSample());
    const QImage before = Composed(w);
    THand hand{w.FieldCanvas(), {}};
    QCursor::setPos(w.FieldCanvas()->mapToGlobal(QPoint(200, 150)));
    QTest::keyClick(&w, Qt::Key_W);
    ASSERT_TRUE(w.Session().Render.Weight.Placing);
    const TWeightState& icon = w.Session().Render.Weight;
    for (const QPoint p : {QPoint(260, 180), QPoint(330, 230), QPoint(420, 260), QPoint(520, 300), QPoint(640, 420),
                           QPoint(700, 200)}) {
        SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
        hand.Move(p);
        const QImage shown = Shown(w);
        ASSERT_EQ(shown.size(), before.size());
        int changed = 0, outside = 0;
        for (int32_t y = 0; y < shown.height(); ++y)
            for (int32_t x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) == before.pixel(x, y)) continue;
                const bool onIcon = x >= icon.DrawX && x < icon.DrawX + icon.IconW && y >= icon.DrawY &&
                                    y < icon.DrawY + icon.IconH;
                ++(onIcon ? changed : outside);
            }
        EXPECT_GT(changed, 0) << "the icon shows where the mouse is";
        EXPECT_EQ(outside, 0) << "pixels changed away from the icon";
        testing::SaveShot(shown, "seam_weight_moving.png");
    }
    QTest::keyClick(&w, Qt::Key_W);  // put away
    EXPECT_FALSE(w.Session().Render.Weight.Placing);
    EXPECT_EQ(FirstDifference(Shown(w), before), "");
}

}  // namespace
}  // namespace px
