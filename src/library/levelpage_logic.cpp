// The level page's rules and placement.
#include "library/levelpage_logic.h"

#include <algorithm>

#include "library/levelart.h"

namespace px {

namespace {

// True for 0 to count - 1; a negative value or count itself fails.
bool InRange(int32_t v, int32_t count) { return v >= 0 && v < count; }

TBox XYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    TBox b;
    BoxSetXYWH(b, x, y, w, h);
    return b;
}

// Every option panel has its caption at the top and its group (or frame)
// 8 pixels below the caption.
constexpr int32_t kCaptionTop = 3;
constexpr int32_t kCaptionH = 40;
// With the caption at 3 and 40 high, every group starts at 51.
constexpr int32_t kGroupTop = kCaptionTop + kCaptionH + 8;

constexpr int32_t kThumbW = 240;
constexpr int32_t kThumbH = 180;

}  // namespace

// The flags are only checked against 1 from above, so any value above 1 fails the whole record.
bool LevelChoicesInRange(const TJigParams& j) {
    return InRange(j.Level, kLadderRungs) && InRange(j.ShapeStyle, kShapeStyles) &&
           InRange(j.BorderStyle, kBorderStyles) && InRange(j.SpreadOut, kMixStyles) && j.Rotate <= 1 &&
           j.FitToScreen <= 1;
}

// Level is clamped both ways, so -3 becomes 0; the styles are only capped from above, and any
// nonzero flag, such as 7, becomes 1.
void ClampLevelChoices(TJigParams& j) {
    j.Level = std::clamp(j.Level, 0, kLadderRungs - 1);
    j.ShapeStyle = static_cast<uint8_t>(std::min<int32_t>(j.ShapeStyle, kShapeStyles - 1));
    j.BorderStyle = static_cast<uint8_t>(std::min<int32_t>(j.BorderStyle, kBorderStyles - 1));
    j.SpreadOut = static_cast<uint8_t>(std::min<int32_t>(j.SpreadOut, kMixStyles - 1));
    j.Rotate = j.Rotate ? 1 : 0;
    j.FitToScreen = j.FitToScreen ? 1 : 0;
}

// Works on a clamped copy so the record passed in is left as it was; Level is not carried into the
// selection.
TLevelSel LevelSelOf(const TJigParams& jig) {
    TJigParams j = jig;
    ClampLevelChoices(j);
    TLevelSel s;
    s.ShapeSel = j.ShapeStyle;
    s.BorderSel = j.BorderStyle;
    s.MixSel = j.SpreadOut;
    s.RotateSel = j.Rotate;
    s.FitSel = j.FitToScreen;
    return s;
}

// Only a jigsaw sets IsJigsaw; a saved game and None both give false. The mix and rotation choices
// are not carried.
TLevelChoice LevelChoiceOf(const TLevelSel& sel, TSelKind kind) {
    TLevelChoice c;
    c.IsJigsaw = kind == TSelKind::Jigsaw;
    c.FitToScreen = sel.FitSel != 0;
    c.ShapeStyle = static_cast<uint8_t>(sel.ShapeSel);
    c.BorderStyle = static_cast<uint8_t>(sel.BorderSel);
    return c;
}

// Each case rejects an out-of-range value first, then updates sel, then returns early for a saved
// game, so cur and def stay untouched and Written and Recount stay false.
TChoiceEffect ApplyLevelChoice(TLevelOption option, int32_t value, TLevelSel& sel, TSelKind kind, TJigParams& cur,
                               TJigParams& def) {
    TChoiceEffect effect;
    const bool fixed = kind == TSelKind::SavedGame;
    // Writes through a pointer to member, so the same value lands in both the current and the
    // default record.
    auto both = [&](auto field, auto v) {
        cur.*field = v;
        def.*field = v;
        effect.Written = true;
    };
    switch (option) {
        case TLevelOption::Shape:
            if (!InRange(value, kShapeStyles)) return effect;
            sel.ShapeSel = value;
            if (fixed) return effect;
            both(&TJigParams::ShapeStyle, static_cast<uint8_t>(value));
            effect.Recount = true;
            return effect;
        case TLevelOption::Border:
            if (!InRange(value, kBorderStyles)) return effect;
            sel.BorderSel = value;
            if (fixed) return effect;
            both(&TJigParams::BorderStyle, static_cast<uint8_t>(value));
            effect.Recount = true;
            return effect;
        case TLevelOption::Mix:
            if (!InRange(value, kMixStyles)) return effect;
            sel.MixSel = value;
            if (fixed) return effect;
            both(&TJigParams::SpreadOut, static_cast<uint8_t>(value));  // the count stays
            return effect;
        // The toggles ignore value and flip what sel holds, so two clicks restore it.
        case TLevelOption::Rotation:
            sel.RotateSel = sel.RotateSel ? 0 : 1;
            if (fixed) return effect;
            both(&TJigParams::Rotate, sel.RotateSel);
            return effect;
        case TLevelOption::FitToScreen:
            sel.FitSel = sel.FitSel ? 0 : 1;
            if (fixed) return effect;
            both(&TJigParams::FitToScreen, sel.FitSel);
            effect.Recount = true;
            return effect;
        // PieceSize has no page selection; a saved game or a value off the ladder changes nothing.
        case TLevelOption::PieceSize:
            if (fixed || !InRange(value, kLadderRungs)) return effect;
            both(&TJigParams::Level, value);
            effect.Recount = true;
            return effect;
    }
    // Reached only for an option value outside the enum's named ones.
    return effect;
}

// ---- Placement ------------------------------------------------------------------------

TLevelLayout LevelPageLayout(int32_t rotationW, int32_t rotationH, int32_t fitW, int32_t fitH, int32_t sideButtonW,
                             int32_t sideButtonH, int32_t sliderH) {
    TLevelLayout l;
    // First row: preview, piece size, shapes.
    constexpr int32_t kTop = 8;
    constexpr int32_t kThumbPanelW = 256, kPieceSizeW = 205, kShapesW = 189, kShapesGroupH = 340;
    // 51 + 340 + 4 gives a row of 395.
    const int32_t rowH = kGroupTop + kShapesGroupH + 4;

    l.Thumb = XYWH(16, kTop, kThumbPanelW, rowH);
    l.ThumbCaption = XYWH(0, kCaptionTop, kThumbPanelW, kCaptionH);
    l.ThumbGroup = XYWH(0, kGroupTop, kThumbPanelW, kShapesGroupH);
    // The side buttons sit 8 pixels in from the group's bottom-right corner, Side1 8 pixels left
    // of Side2; with 100 x 30 buttons Side2 starts at (148, 302).
    l.Side2 = XYWH(kThumbPanelW - 8 - sideButtonW, kShapesGroupH - 8 - sideButtonH, sideButtonW, sideButtonH);
    l.Side1 = XYWH(l.Side2.Left - 8 - sideButtonW, l.Side2.Top, sideButtonW, sideButtonH);
    // The thumbnail in the middle of the room above the side buttons.
    l.ThumbImage = XYWH((kThumbPanelW - kThumbW) / 2, (l.Side2.Top - 8 - kThumbH) / 2, kThumbW, kThumbH);

    // As in the toggle panel's height, Right and Bottom are used as the last pixel, so + 1 steps
    // past the panel before the 24-pixel gap.
    l.PieceSize = XYWH(l.Thumb.Right + 1 + 24, kTop, kPieceSizeW, rowH);
    l.PieceSizeCaption = XYWH(0, kCaptionTop, kPieceSizeW, kCaptionH);
    l.PieceSizeGroup = XYWH(0, kGroupTop, kPieceSizeW, kShapesGroupH);
    // The slider sits 16 pixels above the group's bottom with 12-pixel side margins; the image
    // fills from 3 down to 6 above it, so a 30-high slider gives a top of 294 and an image 285
    // high.
    l.Slider = XYWH(12, kShapesGroupH - 16 - sliderH, kPieceSizeW - 24, sliderH);
    l.PieceSizeImage = XYWH(3, 3, kPieceSizeW - 6, l.Slider.Top - 6 - 3);

    l.Shapes = XYWH(l.PieceSize.Right + 1 + 16, kTop, kShapesW, rowH);
    l.ShapesCaption = XYWH(0, kCaptionTop, kShapesW, kCaptionH);
    l.ShapesGroup = XYWH(0, kGroupTop, kShapesW, kShapesGroupH);

    // Second row: borders, mix, rotation, fit to screen.
    const int32_t top2 = l.Shapes.Bottom + 1 + 16;
    // Second-row panels have fixed widths spaced by kGap; their heights follow their group heights
    // of 142 and 82.
    constexpr int32_t kOptionW = 140, kToggleW = 150, kGap = 32;
    l.Borders = XYWH(l.Thumb.Left, top2, kOptionW, kGroupTop + 142 + 4);
    l.BordersCaption = XYWH(0, kCaptionTop, kOptionW, kCaptionH);
    l.BordersGroup = XYWH(0, kGroupTop, kOptionW, 142);

    l.Mix = XYWH(l.Borders.Right + 1 + kGap, top2, kOptionW, kGroupTop + 82 + 4);
    l.MixCaption = XYWH(0, kCaptionTop, kOptionW, kCaptionH);
    l.MixGroup = XYWH(0, kGroupTop, kOptionW, 82);

    // Centres the image in the 82-high frame; an image larger than the frame gets a negative
    // offset and reaches past it.
    auto toggle = [&](TBox& panel, TBox& caption, TBox& frame, TBox& image, int32_t left, int32_t w, int32_t h) {
        caption = XYWH(0, kCaptionTop, kToggleW, kCaptionH);
        frame = XYWH(0, kGroupTop, kToggleW, 82);
        image = XYWH((kToggleW - w) / 2, frame.Top + (82 - h) / 2, w, h);
        panel = XYWH(left, top2, kToggleW, frame.Bottom + 2);  // one pixel below the frame
    };
    toggle(l.Rotation, l.RotationCaption, l.RotationFrame, l.RotationImage, l.Mix.Right + 1 + kGap, rotationW,
           rotationH);
    toggle(l.Fit, l.FitCaption, l.FitFrame, l.FitImage, l.Rotation.Right + 1 + kGap, fitW, fitH);
    return l;
}

// Column i / 4 and row i % 4, so i = 5 lands in column 1, row 1, at (104, 95).
TBox ShapeImageBox(int32_t i) { return XYWH(28 + (i / 4) * 76, 16 + (i % 4) * 79, 57, 71); }

// Two per row: i = 3 lands at (76, 76).
TBox BorderImageBox(int32_t i) {
    return XYWH(14 + (i % 2) * 62, 16 + (i / 2) * 60, kOptionSide, kOptionSide);
}

// One row: i = 1 lands at x 76.
TBox MixImageBox(int32_t i) { return XYWH(14 + i * 62, 16, kOptionSide, kOptionSide); }

TBox SelFrameBox(const TBox& image) { return XYWH(image.Left - 4, image.Top - 4, image.Width + 8, image.Height + 8); }

// Size 128 gives exactly the sample's own size, so only sizes above 128 take the stretched branch;
// size 256 gives 308 x 380, shifted 77 and 95 up and left of the base corner.
TBox PiecePreviewBox(int32_t size, int32_t areaW, int32_t areaH) {
    const int32_t baseX = (areaW - kShapeBkgW) / 2;
    const int32_t baseY = (areaH - kShapeBkgH) / 2;
    // Widened to 64 bits so size times width cannot overflow for large sizes.
    const auto w = static_cast<int32_t>(int64_t{size} * kShapeBkgW / 128);
    const auto h = static_cast<int32_t>(int64_t{size} * kShapeBkgH / 128);
    if (w > kShapeBkgW || h > kShapeBkgH)
        return XYWH(baseX + (kShapeBkgW - w) / 2, baseY + (kShapeBkgH - h) / 2, w, h);
    return XYWH(baseX, baseY, kShapeBkgW, kShapeBkgH);
}

}  // namespace px
