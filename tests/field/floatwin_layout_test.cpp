// Floating windows: creation, limits, the scroll-bar decision and layout.
#include <gtest/gtest.h>

#include "floatwin_fixture.h"

namespace px {
namespace {

struct BoxCase {
    const char* name;
    const TBox* box;
    const char* expect;
};

void ExpectBoxes(std::initializer_list<BoxCase> cases) {
    for (const BoxCase& c : cases) EXPECT_EQ(Edges(*c.box), c.expect) << c.name;
}

TEST(FloatWinLayout, PocketWithoutContent) {
    const TFloatWin w = MakeWin(WK_POCKET, 100, 50, 200, 150);
    EXPECT_FALSE(w.HScroll);
    EXPECT_FALSE(w.VScroll);
    ExpectBoxes({
        {"Bounds", &w.Bounds, "100,50,299,199"},
        {"Client", &w.Client, "104,72,295,195"},
        {"CaptionArea", &w.CaptionArea, "112,50,272,71"},
        {"Close", &w.Buttons[WB_CLOSE].Bounds, "280,50,299,69"},
        {"Grip", &w.Grip, "279,179,299,199"},
        {"EdgeLeft", &w.EdgeLeft, "100,54,103,195"},
        {"EdgeTop", &w.EdgeTop, "104,50,279,53"},
        {"EdgeRight", &w.EdgeRight, "296,70,299,195"},
        {"EdgeBottom", &w.EdgeBottom, "104,196,295,199"},
        {"CornerTopLeft", &w.CornerTopLeft, "100,50,103,53"},
        {"CornerBottomLeft", &w.CornerBottomLeft, "100,196,103,199"},
        {"CornerBottomRight", &w.CornerBottomRight, "296,196,299,199"},
        {"ScrollCorner", &w.ScrollCorner, "empty"},
        {"HTrack", &w.HTrack, "empty"},
    });
    EXPECT_EQ(w.CaptionBmp.Dib.Width, kCaptionBmpW);
    EXPECT_EQ(w.CaptionBmp.Dib.Height, w.CaptionArea.Height);
}

TEST(FloatWinLayout, PocketWithBothBars) {
    const TFloatWin w = MakeWin(WK_POCKET, 100, 50, 200, 150, 400, 400);
    ASSERT_TRUE(w.HScroll && w.VScroll);
    // The bars take their room from the client; the outer size stays.
    ExpectBoxes({
        {"Bounds", &w.Bounds, "100,50,299,199"},
        {"Client", &w.Client, "104,72,278,178"},
        {"Left", &w.Buttons[WB_LEFT].Bounds, "104,179,120,195"},
        {"Right", &w.Buttons[WB_RIGHT].Bounds, "262,179,278,195"},
        {"HTrack", &w.HTrack, "121,179,261,195"},
        {"HThumb", &w.Buttons[WB_HTHUMB].Bounds, "121,179,181,195"},  // 141 x 175 / 400
        {"Up", &w.Buttons[WB_UP].Bounds, "279,72,295,88"},
        {"Down", &w.Buttons[WB_DOWN].Bounds, "279,162,295,178"},
        {"VTrack", &w.VTrack, "279,89,295,161"},
        {"VThumb", &w.Buttons[WB_VTHUMB].Bounds, "279,89,295,107"},  // 73 x 107 / 400
        {"ScrollCorner", &w.ScrollCorner, "279,179,295,195"},
    });
}

TEST(FloatWinLayout, SideHasNoFrame) {
    const TFloatWin w = MakeWin(WK_SIDE, 0, 0, 400, 300, 1000, 200);
    EXPECT_TRUE(w.HScroll);
    EXPECT_FALSE(w.VScroll);
    ExpectBoxes({
        {"Client", &w.Client, "0,0,399,282"},
        {"CaptionArea", &w.CaptionArea, "empty"},
        {"Grip", &w.Grip, "empty"},
        {"EdgeLeft", &w.EdgeLeft, "empty"},
        {"Left", &w.Buttons[WB_LEFT].Bounds, "0,283,16,299"},
        // The right arrow leaves the corner square free even with one bar.
        {"Right", &w.Buttons[WB_RIGHT].Bounds, "366,283,382,299"},
        {"ScrollCorner", &w.ScrollCorner, "383,283,399,299"},
    });
    EXPECT_FALSE(w.Buttons[WB_CLOSE].Visible);
    EXPECT_FALSE(w.Buttons[WB_UP].Visible);
}

TEST(FloatWinLayout, ThumbnailKeepsAspectAndHasNoBars) {
    TFloatWin w = MakeWin(WK_THUMB, 10, 10, 100, 100);
    w.MaxW = 300;
    w.MaxH = 200;
    UpdateWindowSizeLimits(w);
    SetWindowClientSize(w, true, 240, 999);
    EXPECT_EQ(w.Client.Width, 240);
    EXPECT_EQ(w.Client.Height, 160);
    EXPECT_EQ(Edges(w.Bounds), "10,10,257,195");  // 240 + 8 by 160 + 26
    EXPECT_FALSE(w.HScroll || w.VScroll);
    EXPECT_TRUE(w.DragAnywhere);
}

TEST(FloatWinLayout, GlassCornersAndButtons) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    TFloatWin& g = field.GlassWin;
    EXPECT_EQ(g.Index, MW_GLASS);
    BoxSetXYWH(g.Bounds, 10, 20, 240, 240);
    SetWindowClientSize(g, false, 0, 0);
    ExpectBoxes({
        {"Client", &g.Client, "10,20,249,259"},
        {"TopLeft", &g.GlassDst[0], "10,20,102,112"},
        {"TopRight", &g.GlassDst[1], "157,20,249,112"},
        {"BottomLeft", &g.GlassDst[2], "10,167,102,259"},
        {"BottomRight", &g.GlassDst[3], "157,167,249,259"},
        {"Close", &g.Buttons[WB_CLOSE].Bounds, "220,35,233,48"},
        {"Zoom2", &g.Buttons[WB_ZOOM2].Bounds, "19,28,45,54"},
        {"Grip", &g.Grip, "224,235,244,255"},
    });
    EXPECT_TRUE(g.Buttons[WB_ZOOM2].Visible);
    EXPECT_FALSE(g.Buttons[WB_ZOOM3].Visible);
    EXPECT_DOUBLE_EQ(field.GlassRX, 120.0);
    // Limits: never below 240 nor above 480.
    SetWindowClientSize(g, true, 100, 900);
    EXPECT_EQ(g.Bounds.Width, 240);
    EXPECT_EQ(g.Bounds.Height, 480);
    EXPECT_EQ(field.GlassBmp.Dib.Width, kGlassWorkSize);
}

TEST(FloatWinLayout, FieldWindowsStartAsANewFieldHasThem) {
    TFieldWindows field;
    SetupFieldWindows(field, {});
    for (int i = 0; i < kFloatWinCount; ++i) {
        const TFloatWin& w = field.Wins[static_cast<size_t>(i)];
        EXPECT_EQ(w.Index, i);
        EXPECT_EQ(w.ZIndex, i);
        EXPECT_EQ(field.WinOrder[static_cast<size_t>(i)], i);
        EXPECT_EQ(w.Visible, i < MW_POCKET ? 1 : 0) << i;
    }
    EXPECT_EQ(field.Wins[MW_SIDE1].Name, "Second Side");
    EXPECT_EQ(field.Wins[MW_POCKET + 3].Bounds.Left, 150);
    EXPECT_EQ(field.Wins[MW_POCKET + 3].MenuItem, "MI_PocketsPocket4");
    EXPECT_EQ(field.Wins[MW_THUMB].Caption, "Thumbnail");
    EXPECT_EQ(field.Wins[MW_THUMB].ToolbarSlot, 7);
    EXPECT_FALSE(field.HasCurrent());
}

// A bar narrows the client on the other axis, so the decision is made again
// once a bar is added: content 395 wide in a 400-wide side whose vertical
// bar leaves 383 gets its horizontal bar too, and its last 12 columns can
// be scrolled into view.
TEST(FloatWinScrollBars, DecidedAgainAfterEachBar) {
    struct Case {
        int32_t w, h, cw, ch;
        bool hs, vs;
    };
    const Case cases[] = {
        {400, 300, 395, 900, true, true},   // the vertical bar makes the content too wide
        {400, 300, 900, 290, true, true},   // the horizontal bar makes it too tall
        {400, 300, 383, 900, false, true},  // fits exactly beside the vertical bar
        {400, 300, 400, 300, false, false},
        {400, 300, 401, 300, true, true},
        {400, 300, 401, 283, true, false},
    };
    for (const Case& c : cases) {
        TFloatWin w = MakeWin(WK_SIDE, 0, 0, c.w, c.h, c.cw, c.ch);
        EXPECT_EQ(w.HScroll != 0, c.hs) << c.cw << "x" << c.ch;
        EXPECT_EQ(w.VScroll != 0, c.vs) << c.cw << "x" << c.ch;
        EXPECT_EQ(w.Bounds.Width, c.w);
        // Whatever the bars, the content's far corner can be reached.
        for (int k = 0; k < 20; ++k) {
            ScrollWindowContent(w, WP_SCROLL_RIGHT, 0, 0);
            ScrollWindowContent(w, WP_SCROLL_DOWN, 0, 0);
        }
        EXPECT_EQ(w.ScrollX + w.Client.Width, std::max(c.cw, w.Client.Width)) << c.cw << "x" << c.ch;
        EXPECT_EQ(w.ScrollY + w.Client.Height, std::max(c.ch, w.Client.Height)) << c.cw << "x" << c.ch;
    }
}

TEST(FloatWinScrollBars, OffsetsFollowTheBars) {
    TFloatWin w = MakeWin(WK_SIDE, 0, 0, 400, 300, 1000, 1000);
    w.ScrollX = 600;
    w.ScrollY = 700;
    UpdateWindowScrollBars(w);
    EXPECT_EQ(w.ScrollX, 600);  // bars unchanged: the offsets stay
    EXPECT_EQ(w.ScrollY, 700);
    // Growing the window pulls an offset back so no room shows past the end.
    SetWindowClientSize(w, true, 500, 400);
    EXPECT_EQ(w.ScrollX, 1000 - 483);
    EXPECT_EQ(w.ScrollY, 1000 - 383);
    // A bar that goes away starts its axis over.
    w.ContentH = 100;
    UpdateWindowScrollBars(w);
    EXPECT_FALSE(w.VScroll);
    EXPECT_EQ(w.ScrollY, 0);
    // Content that fits shows no bar and no offset.
    w.ContentW = 400;
    w.ScrollX = 30;
    UpdateWindowScrollBars(w);
    EXPECT_FALSE(w.HScroll);
    EXPECT_EQ(w.ScrollX, 0);
    EXPECT_EQ(w.Client.Width, 500);
}

TEST(FloatWinLimits, NoMaximumStaysNoMaximum) {
    TFloatWin w = MakeWin(WK_POCKET, 0, 0, 200, 200);
    EXPECT_EQ(w.MaxW, 0);
    EXPECT_EQ(w.OuterMaxW, 0);
    EXPECT_EQ(w.OuterMaxH, 0);
    EXPECT_EQ(w.OuterMinW, 78 + 8);
    EXPECT_EQ(w.OuterMinH, 78 + 26);
    SetWindowClientSize(w, true, 5000, 4000);
    EXPECT_EQ(w.Client.Width, 5000);
    w.MaxW = 300;
    w.MaxH = 200;
    UpdateWindowSizeLimits(w);
    EXPECT_EQ(w.OuterMaxW, 308);
    EXPECT_EQ(w.OuterMaxH, 226);
}

// A thumbnail is never so narrow that its caption area runs backwards
// (28 pixels outside left it -11).
TEST(FloatWinLimits, CaptionedWindowsKeepRoomForTheirCaption) {
    for (uint8_t kind : {WK_THUMB, WK_POCKET}) {
        TFloatWin w = MakeWin(kind, 0, 0, 28, 28);
        EXPECT_GE(w.CaptionArea.Width, kMinCaptionAreaW) << int{kind};
        EXPECT_GE(w.Bounds.Width, w.OuterMinW);
        int32_t cw = 1, ch = 1;
        ApplyWindowSizeLimits(w, cw, ch, false, true);
        EXPECT_GE(cw - (w.BorderW + 8 + w.Buttons[WB_CLOSE].Width + 7), kMinCaptionAreaW);  // margins and close button
    }
}

// Where a thumbnail's aspect would take it below its minimum, the minimum
// wins (the picture is then shown letterboxed by the field drawing).
TEST(FloatWinLimits, MinimumWinsOverAspect) {
    TFloatWin w = MakeWin(WK_THUMB, 0, 0, 100, 100);
    w.MaxW = 1000;
    w.MaxH = 50;  // a very wide picture
    UpdateWindowSizeLimits(w);
    SetWindowClientSize(w, true, 200, 0);
    EXPECT_EQ(w.Client.Width, 200);
    EXPECT_EQ(w.Client.Height, w.MinH);  // 200 x 50 / 1000 = 10, below 20

    struct Case {
        int32_t w, h;
        bool widthLeads;
        int32_t ew, eh;
    };
    const Case cases[] = {
        {600, 1, true, 600, 30},     // aspect gives the height
        {600, 1, false, 400, 20},    // the height leads, raised to its minimum first
        {200, 1, true, 200, 20},     // 200 x 50 / 1000 = 10: the minimum height wins
        {5000, 999, true, 1000, 50}, // the maxima hold
    };
    w.MaxW = 1000;
    w.MaxH = 50;
    for (const Case& c : cases) {
        int32_t cw = c.w, ch = c.h;
        ApplyWindowSizeLimits(w, cw, ch, true, c.widthLeads);
        EXPECT_EQ(cw, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(ch, c.eh) << c.w << "x" << c.h;
    }
    // Given as an outer size, the answer is an outer size.
    int32_t ow = 1, oh = 1;
    ApplyWindowSizeLimits(w, ow, oh, false, true);
    EXPECT_EQ(ow, w.MinW + w.FrameW);
    EXPECT_EQ(oh, w.MinH + w.FrameH);
}

}  // namespace
}  // namespace px
