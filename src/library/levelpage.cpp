// The level page: option pictures, selection marks, the piece-size slider
// with its sample piece, and the preview of the selected file.
#include "library/levelpage.h"

#include <QBitmap>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "engine/textfmt.h"
#include "imaging/draw.h"
#include "library/artload.h"
#include "library/dirview_draw.h"
#include "library/levelart.h"
#include "library/shapesample.h"
#include "settings/lang.h"

namespace px {

namespace {

// The language section every text of the page is read from.
constexpr std::string_view kSection = "Load/Save Form";
// The colour given to MakeDisabledHalf for the shape strip; the border, mix and toggle strips pass
// kWhite instead.
constexpr TColor kMagenta = 0xFF00FF;
// The tint of the option groups and of the preview's group.
constexpr TColor kGroupTint = 0xEEE8E3;  // 0x00BBGGRR
// Where each group starts in OptionImages: shapes at 0, borders after all shapes, mix after shapes
// and borders.
constexpr int kStripImagesOffset[] = {0, kShapeStyles, kShapeStyles + kBorderStyles};

QRect ToRect(const TBox& b) { return QRect(b.Left, b.Top, b.Width, b.Height); }

// Turns a palette colour into the engine's colour so the strips can be dimmed and the samples
// drawn on the button face.
TColor ColorOf(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }

// The part (x, y, w, h) of a 24-bit picture, its pixels of the colour at its
// bottom-left corner left out (the picture's background shows through).
QPixmap PixmapOf(const TDib& dib, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Any part reaching outside the picture, or an empty picture, gives a null pixmap instead of
    // reading past the pixels.
    if (dib.Width <= 0 || x < 0 || y < 0 || w < 1 || h < 1 || x + w > dib.Width || y + h > dib.Height) return {};
    QImage img(w, h, QImage::Format_BGR888);
    // Each row's w * 3 bytes are copied as they stand, so the picture's bytes are read in blue,
    // green, red order.
    for (int32_t r = 0; r < h; ++r) std::memcpy(img.scanLine(r), DibPixelPtr(dib, x, y + r), size_t(w) * 3);
    QPixmap pix = QPixmap::fromImage(img);
    // The key colour is taken from the cut part's own bottom-left pixel, so each cut chooses its
    // background separately.
    pix.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, h - 1), Qt::MaskInColor)));
    return pix;
}

// A strip of pictures w x h: drawn in its upper half, dimmed in its lower.
void MakeStrip(TDib& strip, int32_t w, int32_t h) { DibCreate24(strip, w, h * 2); }

// Captions wrap and sit at the bottom of their box, so a short text rests on the group below it.
QLabel* Caption(QWidget* parent, const char* name, const TBox& box) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(ToRect(box));
    l->setTextFormat(Qt::PlainText);  // texts come from language files and jigsaws
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The selector names this one frame, because QLabel derives from QFrame and a bare QFrame rule
// would also paint every caption and picture inside the group.
QFrame* Group(QWidget* parent, const char* name, const TBox& box) {
    auto* g = new QFrame(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(ToRect(box));
    int32_t r, gr, b;
    // kGroupTint keeps red in its low byte, so it is split into parts before QColor builds the
    // style colour.
    SplitColor(kGroupTint, r, gr, b);
    g->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid #b4bcc6;"
                                    " border-radius: 6px; }")
                         .arg(QString::fromLatin1(name), QColor(r, gr, b).name()));
    return g;
}

QWidget* Panel(QWidget* parent, const char* name, const TBox& box) {
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(ToRect(box));
    return p;
}

// An option picture: shows its strip's picture and reports presses with its
// number while the options can be changed.
class TOptionImage : public QLabel {
public:
    // Tag is the option's number within its own group, not its slot in OptionImages; it is what
    // the click handler receives.
    TOptionImage(QWidget* parent, int32_t tag, std::function<void(int32_t)> onPress)
        : QLabel(parent), Tag(tag), OnPress(std::move(onPress)) {
        setCursor(Qt::PointingHandCursor);
    }
    const int32_t Tag;
    // Cleared by EnableLevelControls so presses are ignored while the options cannot change.
    bool Live = true;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (Live && e->button() == Qt::LeftButton) OnPress(Tag);
    }

private:
    std::function<void(int32_t)> OnPress;
};

// The dotted mark around the chosen option.
class TSelFrame : public QWidget {
public:
    // Starts hidden; the Show*Sel methods place it and show it. Presses pass through it to what
    // lies below.
    TSelFrame(QWidget* parent, const char* name, QColor colour, bool rounded)
        : QWidget(parent), Colour(colour), Rounded(rounded) {
        setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, Rounded);
        QPen pen(Colour, 1.0, Qt::DotLine);
        p.setPen(pen);
        // Moving the rectangle in by half a pixel centres the one-pixel line on the widget's edge
        // pixels so none of it is clipped.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (Rounded) p.drawRoundedRect(r, 8, 8);
        else p.drawRect(r);
    }

private:
    QColor Colour;
    bool Rounded;
};

// A toggle's panel: a press anywhere on it (caption, mark, picture) toggles.
class TTogglePanel : public QWidget {
public:
    // Captures presses for the whole panel; its children are made transparent to the mouse so a
    // press on any of them lands here.
    TTogglePanel(QWidget* parent, const char* name, const TBox& box, std::function<void()> onPress)
        : QWidget(parent), OnPress(std::move(onPress)) {
        setObjectName(QString::fromLatin1(name));
        setGeometry(ToRect(box));
        setCursor(Qt::PointingHandCursor);
    }
    bool Live = true;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (Live && e->button() == Qt::LeftButton) OnPress();
    }

private:
    std::function<void()> OnPress;
};

}  // namespace

// The order matters: FaceColor must exist before the strips are dimmed and samples drawn, the
// texts before the hints, and SetLevelControls builds the ladder UpdatePiecePreview reads.
TS_LevelPage::TS_LevelPage(const TLanguage& lang, TJigParams& curJigP, TJigParams& defJigP, QWidget* parent)
    : QWidget(parent), Lang(lang), CurJigP(curJigP), DefJigP(defJigP) {
    setObjectName(QStringLiteral("TS_Level"));
    FaceColor = ColorOf(palette().color(QPalette::Button));
    LoadTexts();
    BuildLevelPage();
    SetLevelControls(DefJigP);
    UpdatePiecePreview();
}

TS_LevelPage::~TS_LevelPage() = default;

// Shape and border names come from numbered keys, so style i reads key PX_Shapes followed by i; CR
// LF becomes LF for the labels.
void TS_LevelPage::LoadTexts() {
    auto text = [&](std::string_view key) {
        QString s = QString::fromStdString(Lang.GetLangText(kSection, key));
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return s;
    };
    for (int i = 0; i < kShapeStyles; ++i) ShapeNames[size_t(i)] = text(FormatText("PX_Shapes%d", {i}));
    for (int i = 0; i < kBorderStyles; ++i) BorderNames[size_t(i)] = text(FormatText("PX_Borders%d", {i}));
    MixNames = {text("Mix_Random"), text("Mix_Spreadout")};
    sRotateOn = text("RotateOn");
    sRotateOff = text("RotateOff");
    sFitOn = text("FitOn");
    sFitOff = text("FitOff");
}

void TS_LevelPage::BuildLevelPage() {
    setMinimumSize(kLevelCenterW, kLevelCenterH);
    LoadArt(ShapeBkg.Dib, kShapeBkgResource);
    LoadArt(ShapeMasks.Dib, kShapeMasksResource);
    MakeSaveIcon(SaveIconDib.Dib);
    // These pictures are needed only to cut the strips below and are dropped when building ends.
    TOwnedDib borders, mix, rotation, fit;
    LoadArt(borders.Dib, kBordersResource);
    LoadArt(mix.Dib, kMixResource);
    LoadArt(rotation.Dib, kRotationResource);
    LoadArt(fit.Dib, kFitResource);

    P_LevelCenter = Panel(this, "P_LevelCenter", TBox{});
    P_LevelCenter->resize(kLevelCenterW, kLevelCenterH);
    const QSize sideSize(26, 24);
    // A picture that failed to load has width 0, so the table's sizes are used instead and the
    // layout keeps its shape.
    const TLevelLayout l = LevelPageLayout(rotation.Dib.Width > 0 ? rotation.Dib.Width : kRotationW,
                                           rotation.Dib.Height > 0 ? rotation.Dib.Height : kRotationH,
                                           fit.Dib.Width > 0 ? fit.Dib.Width : kFitW,
                                           fit.Dib.Height > 0 ? fit.Dib.Height : kFitH, sideSize.width(),
                                           sideSize.height(), 26);

    // Preview area.
    P_Thumb = Panel(P_LevelCenter, "P_Thumb", l.Thumb);
    L_Thumb = Caption(P_Thumb, "L_Thumb", l.ThumbCaption);
    P_ThumbGroup = Group(P_Thumb, "P_ThumbGroup", l.ThumbGroup);
    // Both thumbnail labels share one box, one per side; ShowPreview shows only the one for the
    // current side.
    for (QLabel** thumb : {&I_Thumb, &I_Thumb1}) {
        *thumb = new QLabel(P_ThumbGroup);
        (*thumb)->setGeometry(ToRect(l.ThumbImage));
        (*thumb)->setAlignment(Qt::AlignCenter);
    }
    I_Thumb->setObjectName(QStringLiteral("I_Thumb"));
    I_Thumb1->setObjectName(QStringLiteral("I_Thumb1"));
    I_Thumb1->hide();
    // The comment lies over the picture's box and is shown in its place when a file cannot be
    // previewed.
    L_Comment = Caption(P_ThumbGroup, "L_Comment", l.ThumbImage);
    L_Comment->setAlignment(Qt::AlignCenter);
    L_Comment->setText(QString::fromStdString(Lang.GetLangText(kSection, "L_Comment")));
    L_Comment->hide();
    I_SaveIcon = new QLabel(P_ThumbGroup);
    I_SaveIcon->setObjectName(QStringLiteral("I_SaveIcon"));
    I_SaveIcon->setGeometry(0, 0, kSaveIconSide, kSaveIconSide);
    I_SaveIcon->setPixmap(PixmapOf(SaveIconDib.Dib, 0, 0, SaveIconDib.Dib.Width, SaveIconDib.Dib.Height));
    I_SaveIcon->hide();
    B_Side1 = new QToolButton(P_ThumbGroup);
    B_Side2 = new QToolButton(P_ThumbGroup);
    // Each button passes its side, 0 or 1, to SideClick; auto-exclusive keeps just one checked.
    for (auto [button, name, text, box, side] :
         {std::tuple{B_Side1, "B_Side1", "1", l.Side1, 0}, std::tuple{B_Side2, "B_Side2", "2", l.Side2, 1}}) {
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromLatin1(text));
        button->setGeometry(ToRect(box));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, side = side] { SideClick(side); });
    }
    B_Side1->setChecked(true);

    // Piece size.
    P_PieceSize = Panel(P_LevelCenter, "P_PieceSize", l.PieceSize);
    L_PieceSize = Caption(P_PieceSize, "L_PieceSize", l.PieceSizeCaption);
    P_PieceSizeGroup = Group(P_PieceSize, "P_PieceSizeGroup", l.PieceSizeGroup);
    P_PieceSizeImage = Panel(P_PieceSizeGroup, "P_PieceSizeImage", l.PieceSizeImage);
    I_PieceSize = new QLabel(P_PieceSizeImage);
    I_PieceSize->setObjectName(QStringLiteral("I_PieceSize"));
    I_PieceSize->setScaledContents(true);
    SB_PieceSize = new QSlider(Qt::Horizontal, P_PieceSizeGroup);
    SB_PieceSize->setObjectName(QStringLiteral("SB_PieceSize"));
    SB_PieceSize->setGeometry(ToRect(l.Slider));
    // A slider position is an index into PieceSizeLadder, one rung per step.
    SB_PieceSize->setRange(0, kLadderRungs - 1);
    SB_PieceSize->setSingleStep(1);
    // A page step of 1 makes a click on the groove move a single rung, like the arrow keys.
    SB_PieceSize->setPageStep(1);
    SB_PieceSize->setTickPosition(QSlider::TicksBelow);
    SB_PieceSize->setTickInterval(1);
    // Set before the connection below, so it starts no choice; SetLevelControls replaces it in the
    // constructor.
    SB_PieceSize->setValue(5);
    connect(SB_PieceSize, &QSlider::valueChanged, this,
            [this](int position) { ApplyChoice(TLevelOption::PieceSize, position); });
    // The canvas UpdatePiecePreview draws the sample piece into, the size of the sample picture.
    DibCreate24(SampleDib.Dib, kShapeBkgW, kShapeBkgH);

    // Shapes: the sample piece of each style at size 48 fills its 57 x 71 picture.
    P_Shapes = Panel(P_LevelCenter, "P_Shapes", l.Shapes);
    L_Shapes = Caption(P_Shapes, "L_Shapes", l.ShapesCaption);
    P_ShapesGroup = Group(P_Shapes, "P_ShapesGroup", l.ShapesGroup);
    // Made before the option pictures, so they are stacked above it and the dotted mark shows only
    // around them.
    B_SelShape = new TSelFrame(P_ShapesGroup, "B_SelShape", QColor(0, 0, 255), true);
    constexpr int32_t kShapeW = 57, kShapeH = 71;
    // One 57 x 71 slot per shape style, with MakeStrip doubling the height for the dimmed copies.
    MakeStrip(ShapeStrip.Dib, kShapeW * kShapeStyles, kShapeH);
    {
        TOwnedDib one;
        DibCreate24(one.Dib, kShapeW, kShapeH);
        const TShapeSources src{ShapeBkg.Dib, ShapeMasks.Dib, FaceColor};
        for (int32_t i = 0; i < kShapeStyles; ++i) {
            // Each style is drawn into the scratch picture and copied to its slot: style 2 goes to
            // x = 114.
            DrawShapeSample(one.Dib, 48, i, src);
            DibCopyRect(ShapeStrip.Dib, kShapeW * i, 0, kShapeW, kShapeH, one.Dib, 0, 0);
        }
    }
    MakeDisabledHalf(ShapeStrip.Dib, FaceColor, kMagenta);

    // Borders and mix: cut from their pictures at 51-pixel steps.
    P_Borders = Panel(P_LevelCenter, "P_Borders", l.Borders);
    L_Borders = Caption(P_Borders, "L_Borders", l.BordersCaption);
    P_BordersGroup = Group(P_Borders, "P_BordersGroup", l.BordersGroup);
    B_SelBorder = new TSelFrame(P_BordersGroup, "B_SelBorder", QColor(255, 128, 0), false);
    P_Mix = Panel(P_LevelCenter, "P_Mix", l.Mix);
    L_Mix = Caption(P_Mix, "L_Mix", l.MixCaption);
    P_MixGroup = Group(P_Mix, "P_MixGroup", l.MixGroup);
    B_SelMix = new TSelFrame(P_MixGroup, "B_SelMix", QColor(0, 0, 255), false);
    // Slot i takes the source part at kOptionPitch * i, so border 2 is read from x = 102 and
    // written at x = 100. A source too small for all slots is not copied from, and the strip keeps
    // what DibCreate24 gave it.
    auto cut = [&](TDib& strip, const TDib& source, int32_t count) {
        MakeStrip(strip, kOptionSide * count, kOptionSide);
        if (source.Width >= kOptionPitch * (count - 1) + kOptionSide && source.Height >= kOptionSide)
            for (int32_t i = 0; i < count; ++i)
                DibCopyRect(strip, kOptionSide * i, 0, kOptionSide, kOptionSide, source, kOptionPitch * i, 0);
        MakeDisabledHalf(strip, FaceColor, kWhite);
    };
    cut(BorderStrip.Dib, borders.Dib, kBorderStyles);
    cut(MixStrip.Dib, mix.Dib, kMixStyles);

    // index is the slot in OptionImages, tag the number within the group; the member pointer
    // routes the press to that group's click method.
    auto option = [&](QWidget* group, int32_t index, int32_t tag, const TBox& box, void (TS_LevelPage::*click)(int32_t)) {
        auto* image = new TOptionImage(group, tag, [this, click](int32_t t) { (this->*click)(t); });
        image->setObjectName(QStringLiteral("I_Option%1").arg(index));
        image->setGeometry(ToRect(box));
        OptionImages[size_t(index)] = image;
    };
    for (int32_t i = 0; i < kShapeStyles; ++i) option(P_ShapesGroup, i, i, ShapeImageBox(i), &TS_LevelPage::ShapeClick);
    for (int32_t i = 0; i < kBorderStyles; ++i)
        option(P_BordersGroup, kStripImagesOffset[1] + i, i, BorderImageBox(i), &TS_LevelPage::BorderClick);
    for (int32_t i = 0; i < kMixStyles; ++i)
        option(P_MixGroup, kStripImagesOffset[2] + i, i, MixImageBox(i), &TS_LevelPage::MixClick);

    // The two toggles: their picture over a dimmed copy, the mark while on.
    auto toggle = [&](QWidget*& panel, QWidget*& frame, QLabel*& image, QLabel*& caption, TDib& strip,
                      const TDib& picture, const char* names[4], const TBox& panelBox, const TBox& captionBox,
                      const TBox& frameBox, const TBox& imageBox, void (TS_LevelPage::*click)()) {
        // The panel belongs to P_LevelCenter directly, not to a group; its picture strip holds one
        // picture, copied only when the loaded one is large enough.
        panel = new TTogglePanel(P_LevelCenter, names[0], panelBox, [this, click] { (this->*click)(); });
        caption = Caption(panel, names[3], captionBox);
        frame = new TSelFrame(panel, names[1], QColor(128, 128, 0), true);
        frame->setGeometry(ToRect(frameBox));
        image = new QLabel(panel);
        image->setObjectName(QString::fromLatin1(names[2]));
        image->setGeometry(ToRect(imageBox));
        MakeStrip(strip, imageBox.Width, imageBox.Height);
        if (picture.Width >= imageBox.Width && picture.Height >= imageBox.Height)
            DibCopyRect(strip, 0, 0, imageBox.Width, imageBox.Height, picture, 0, 0);
        MakeDisabledHalf(strip, FaceColor, kWhite);
        for (QWidget* child : {static_cast<QWidget*>(caption), static_cast<QWidget*>(frame), static_cast<QWidget*>(image)})
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    const char* rotationNames[4] = {"P_Rotation", "B_SelRotation", "I_Rotation", "L_Rotation"};
    toggle(P_Rotation, B_SelRotation, I_Rotation, L_Rotation, RotationStrip.Dib, rotation.Dib, rotationNames,
           l.Rotation, l.RotationCaption, l.RotationFrame, l.RotationImage, &TS_LevelPage::RotationClick);
    const char* fitNames[4] = {"P_FitToScreen", "B_SelFitToScreen", "I_FitToScreen", "L_FitToScreen"};
    toggle(P_FitToScreen, B_SelFitToScreen, I_FitToScreen, L_FitToScreen, FitStrip.Dib, fit.Dib, fitNames, l.Fit,
           l.FitCaption, l.FitFrame, l.FitImage, &TS_LevelPage::FitToScreenClick);

    // Hints: the option names.
    for (int32_t i = 0; i < kShapeStyles; ++i) OptionImages[size_t(i)]->setToolTip(ShapeNames[size_t(i)]);
    for (int32_t i = 0; i < kBorderStyles; ++i)
        OptionImages[size_t(kStripImagesOffset[1] + i)]->setToolTip(BorderNames[size_t(i)]);
    for (int32_t i = 0; i < kMixStyles; ++i)
        OptionImages[size_t(kStripImagesOffset[2] + i)]->setToolTip(MixNames[size_t(i)]);
    // Fills every picture from the strips' upper halves, since Enabled is still true here.
    ShowStripImages();
}

// Every option picture from the upper (enabled) or lower (dimmed) half of
// its strip.
void TS_LevelPage::ShowStripImages() {
    // Slot n starts at n times the label's width, so labels must be as wide as their strip slots;
    // the dimmed copy starts half way down. Disabled border 3 reads from x = 150, y = 50.
    auto show = [&](QLabel* image, const TDib& strip, int32_t n) {
        const int32_t w = image->width(), h = image->height();
        image->setPixmap(PixmapOf(strip, n * w, Enabled ? 0 : strip.Height / 2, w, h));
    };
    for (int32_t i = 0; i < kShapeStyles; ++i) show(OptionImages[size_t(i)], ShapeStrip.Dib, i);
    for (int32_t i = 0; i < kBorderStyles; ++i)
        show(OptionImages[size_t(kStripImagesOffset[1] + i)], BorderStrip.Dib, i);
    for (int32_t i = 0; i < kMixStyles; ++i) show(OptionImages[size_t(kStripImagesOffset[2] + i)], MixStrip.Dib, i);
    show(I_Rotation, RotationStrip.Dib, 0);
    show(I_FitToScreen, FitStrip.Dib, 0);
}

void TS_LevelPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Keeps the fixed-size centre panel centred across the page, never moved left of 0 when the
    // page is narrower.
    P_LevelCenter->move(std::max(0, (width() - kLevelCenterW) / 2), 0);
}

// On a language change the names, hints, captions and toggle texts are reloaded; the piece count
// is shown again only once one has been shown.
void TS_LevelPage::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange) return;
    LoadTexts();
    for (int32_t i = 0; i < kShapeStyles; ++i) OptionImages[size_t(i)]->setToolTip(ShapeNames[size_t(i)]);
    for (int32_t i = 0; i < kBorderStyles; ++i)
        OptionImages[size_t(kStripImagesOffset[1] + i)]->setToolTip(BorderNames[size_t(i)]);
    for (int32_t i = 0; i < kMixStyles; ++i)
        OptionImages[size_t(kStripImagesOffset[2] + i)]->setToolTip(MixNames[size_t(i)]);
    // The captions name the current choices, in the new language.
    L_Shapes->setText(ShapeNames[size_t(Sel.ShapeSel)]);
    L_Borders->setText(BorderNames[size_t(Sel.BorderSel)]);
    L_Mix->setText(MixNames[size_t(Sel.MixSel)]);
    ShowRotationState();
    ShowFitState();
    if (ShownCount >= 0) ShowPieceCount(ShownCount);
}

// ---- Showing a level ------------------------------------------------------------------

void TS_LevelPage::SetLevelControls(const TJigParams& level) {
    // The ladder depends on the picture's size and on shape and border, so it is rebuilt for each
    // level shown before the slider is placed on it.
    Sel = LevelSelOf(level);
    BuildPieceSizeLadder(PieceSizeLadder, level.ImageW, level.ImageH, static_cast<uint8_t>(Sel.ShapeSel),
                         static_cast<uint8_t>(Sel.BorderSel));
    {
        const QSignalBlocker quiet(SB_PieceSize);  // showing a level is no choice
        // The level is clamped to the slider's range, so an out-of-range stored level shows as the
        // nearest end rung.
        SB_PieceSize->setValue(std::clamp(level.Level, 0, kLadderRungs - 1));
    }
    ShowRotationState();
    ShowFitState();
    // Each caption names the chosen option of its group; the frames then move around the chosen
    // pictures.
    L_Borders->setText(BorderNames[size_t(Sel.BorderSel)]);
    ShowBorderSel();
    L_Shapes->setText(ShapeNames[size_t(Sel.ShapeSel)]);
    ShowShapeSel();
    L_Mix->setText(MixNames[size_t(Sel.MixSel)]);
    ShowMixSel();
}

void TS_LevelPage::ShowShapeSel() {
    B_SelShape->setGeometry(ToRect(SelFrameBox(ShapeImageBox(Sel.ShapeSel))));
    B_SelShape->show();
}

void TS_LevelPage::ShowBorderSel() {
    B_SelBorder->setGeometry(ToRect(SelFrameBox(BorderImageBox(Sel.BorderSel))));
    B_SelBorder->show();
}

void TS_LevelPage::ShowMixSel() {
    B_SelMix->setGeometry(ToRect(SelFrameBox(MixImageBox(Sel.MixSel))));
    B_SelMix->show();
}

void TS_LevelPage::ShowRotationState() {
    L_Rotation->setText(Sel.RotateSel ? sRotateOn : sRotateOff);
    // The dotted mark shows only while the toggle is on, beside the on or off text.
    B_SelRotation->setVisible(Sel.RotateSel != 0);
}

void TS_LevelPage::ShowFitState() {
    L_FitToScreen->setText(Sel.FitSel ? sFitOn : sFitOff);
    B_SelFitToScreen->setVisible(Sel.FitSel != 0);
}

void TS_LevelPage::EnableLevelControls(bool enabled) {
    // The slider follows every call; the pictures are redrawn only when the state really changes.
    SB_PieceSize->setEnabled(enabled);
    if (enabled == Enabled) return;
    Enabled = enabled;
    for (QLabel* image : OptionImages) {
        // Every slot of OptionImages was filled by the option helper with a TOptionImage, and both
        // toggles are TTogglePanels, so these casts hold.
        static_cast<TOptionImage*>(image)->Live = enabled;
        image->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    for (QWidget* panel : {P_Rotation, P_FitToScreen}) {
        static_cast<TTogglePanel*>(panel)->Live = enabled;
        panel->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    ShowStripImages();
}

bool TS_LevelPage::CalcPieceGrid() {
    // The count comes from the current picture, the ladder and the page's choices; its label
    // replaces the piece-size caption and the sample follows the slider's rung.
    const TPieceCount count = px::CalcPieceGrid(CurJigP, PieceSizeLadder, LevelChoiceOf(Sel, Kind),
                                                Lang.GetLangText(kSection, "L_PieceNum"));
    ShownCount = count.TotalTileNum;
    L_PieceSize->setText(QString::fromStdString(count.Label));
    UpdatePiecePreview();
    // A saved game was checked when its header was read: it opens with the
    // level it has.
    OkAllowed = Kind == TSelKind::SavedGame || count.Ok();
    emit OkEnabledChanged(OkAllowed);
    // Returns whether the count itself is acceptable, even for a saved game whose OK stays
    // allowed.
    return count.Ok();
}

// Refills the caption from the language text with a count known already, without recounting.
void TS_LevelPage::ShowPieceCount(int32_t count) {
    ShownCount = count;
    L_PieceSize->setText(QString::fromStdString(Lang.GetLangTextF(kSection, "L_PieceNum", {count})));
}

void TS_LevelPage::UpdatePiecePreview() {
    // A saved game's pieces have the size it was cut with; the ladder of
    // its picture may not hold that size (a level fitted to another screen).
    const int32_t size = Kind == TSelKind::SavedGame
                             ? CurJigP.TileS
                             : PieceSizeLadder[size_t(std::clamp(SB_PieceSize->value(), 0, kLadderRungs - 1))].Size;
    // The sample is redrawn at that size and shape, then the scaled label is fitted into the image
    // panel by PiecePreviewBox.
    DrawShapeSample(SampleDib.Dib, size, Sel.ShapeSel, TShapeSources{ShapeBkg.Dib, ShapeMasks.Dib, FaceColor});
    I_PieceSize->setPixmap(PixmapOf(SampleDib.Dib, 0, 0, SampleDib.Dib.Width, SampleDib.Dib.Height));
    I_PieceSize->setGeometry(
        ToRect(PiecePreviewBox(size, P_PieceSizeImage->width(), P_PieceSizeImage->height())));
}

// ---- Choices --------------------------------------------------------------------------------

void TS_LevelPage::ApplyChoice(TLevelOption option, int32_t value) {
    // ApplyLevelChoice changes Sel and the level records; the switch then refreshes only the
    // controls of that option, and a recount, when asked for, also redraws the sample.
    const TChoiceEffect effect = ApplyLevelChoice(option, value, Sel, Kind, CurJigP, DefJigP);
    switch (option) {
        case TLevelOption::Shape:
            // A new shape changes the sample piece, so it is redrawn at once even without a
            // recount.
            ShowShapeSel();
            L_Shapes->setText(ShapeNames[size_t(Sel.ShapeSel)]);
            UpdatePiecePreview();
            break;
        case TLevelOption::Border:
            ShowBorderSel();
            L_Borders->setText(BorderNames[size_t(Sel.BorderSel)]);
            break;
        case TLevelOption::Mix:
            ShowMixSel();
            L_Mix->setText(MixNames[size_t(Sel.MixSel)]);
            break;
        case TLevelOption::Rotation: ShowRotationState(); break;
        case TLevelOption::FitToScreen: ShowFitState(); break;
        // The slider's own change needs no control refreshed here; its effect comes through the
        // recount.
        case TLevelOption::PieceSize: break;
    }
    if (effect.Recount) CalcPieceGrid();
}

void TS_LevelPage::ShapeClick(int32_t shape) {
    // Checked again here because these methods may be called without a press on a live picture.
    if (Enabled) ApplyChoice(TLevelOption::Shape, shape);
}

void TS_LevelPage::BorderClick(int32_t border) {
    if (Enabled) ApplyChoice(TLevelOption::Border, border);
}

void TS_LevelPage::MixClick(int32_t mix) {
    if (Enabled) ApplyChoice(TLevelOption::Mix, mix);
}

void TS_LevelPage::RotationClick() {
    // A toggle carries no value of its own, so 0 is passed.
    if (Enabled) ApplyChoice(TLevelOption::Rotation, 0);
}

void TS_LevelPage::FitToScreenClick() {
    if (Enabled) ApplyChoice(TLevelOption::FitToScreen, 0);
}

void TS_LevelPage::SideClick(int32_t side) {
    // Only sides 0 and 1 exist; any other value changes nothing.
    if (side != 0 && side != 1) return;
    CurJigP.JigSide = side;
    (side ? B_Side2 : B_Side1)->setChecked(true);
    ShowPreview(true);
    emit SideChanged(side);
}

// The thumbnails are drawn on the group tint so their margins match the group they sit in.
TColor TS_LevelPage::ThumbBackground() const { return kGroupTint; }

// ---- Preview area ---------------------------------------------------------------------------

void TS_LevelPage::SetThumbnails(const QImage& side1, const QImage& side2) {
    // A null image for side 2 leaves the second label without a picture.
    I_Thumb->setPixmap(QPixmap::fromImage(side1));
    I_Thumb1->setPixmap(QPixmap::fromImage(side2));
}

// When visible, exactly one of the two thumbnails shows, chosen by JigSide; the piece-size panel
// follows the same flag.
void TS_LevelPage::ShowPreview(bool visible) {
    const bool second = CurJigP.JigSide == 1;
    I_Thumb1->setVisible(second && visible);
    I_Thumb->setVisible(!second && visible);
    P_PieceSize->setVisible(visible);
}

// An empty text clears the caption and keeps the alignment it had.
void TS_LevelPage::SetThumbCaption(const QString& text) {
    L_Thumb->setText(text);
    if (text.isEmpty()) return;
    // A caption too long for the label starts at its top; a short one sits
    // on the group like the other captions.
    const QRect room(0, 0, L_Thumb->width(), 100000);
    // The room is the label's width with a height no caption reaches, so the measure gives the
    // height the wrapped text really needs.
    const int needed = QFontMetrics(L_Thumb->font()).boundingRect(room, Qt::TextWordWrap, text).height();
    L_Thumb->setAlignment(Qt::AlignHCenter | (needed > L_Thumb->height() ? Qt::AlignTop : Qt::AlignBottom));
}

// Showing the comment hides the first-side thumbnail it covers; hiding the comment also clears the
// caption.
void TS_LevelPage::ShowComment(const QString& text, bool visible) {
    L_Comment->setText(text);
    L_Comment->setVisible(visible);
    if (!visible) L_Thumb->clear();
    I_Thumb->setVisible(!visible);
}

void TS_LevelPage::ShowSideButtons(bool visible) {
    B_Side1->setVisible(visible);
    B_Side2->setVisible(visible);
    // Shown buttons check the one for the current side, so they match the thumbnail on display.
    if (visible) (CurJigP.JigSide == 1 ? B_Side2 : B_Side1)->setChecked(true);
}

bool TS_LevelPage::SecondSideDown() const { return B_Side2->isChecked(); }

// ---- Whole previews -------------------------------------------------------------------------

bool TS_LevelPage::PreviewJigsaw(const QImage& side1, const QImage& side2, const QString& caption) {
    ShowComment({}, false);
    I_SaveIcon->hide();
    // Only a two-sided jigsaw gets a second thumbnail and the side buttons.
    const bool twoSides = CurJigP.SideNum == 2;
    SetThumbnails(side1, twoSides ? side2 : QImage());
    // The default level may come from an edited settings file: every choice
    // the page shows and writes back must be one it offers.
    ClampLevelChoices(DefJigP);
    ClampLevelChoices(CurJigP);
    // Kind is set before the count because CalcPieceGrid uses it for the choice and for whether OK
    // is allowed.
    Kind = TSelKind::Jigsaw;
    // A jigsaw is shown with the default level, not the level of the current record.
    SetLevelControls(DefJigP);
    const bool ok = CalcPieceGrid();
    ShowPreview(true);
    EnableLevelControls(true);
    ShowSideButtons(twoSides);
    SetThumbCaption(caption);
    return ok;
}

// Out-of-range choices in a saved game's record go to the invalid preview before SetLevelControls
// could index the name arrays with them.
bool TS_LevelPage::PreviewSavedGame(const QImage& thumb, const QString& caption) {
    ShowComment({}, false);
    ShowSideButtons(false);
    if (!LevelChoicesInRange(CurJigP)) {
        PreviewInvalid();
        return false;
    }
    // A saved game has one thumbnail, so the first side is used.
    CurJigP.JigSide = 0;
    SetThumbnails(thumb, QImage());
    Kind = TSelKind::SavedGame;
    SetLevelControls(CurJigP);
    CalcPieceGrid();  // shows the count; a saved game opens whatever it says
    ShowPreview(true);
    // The level is shown but cannot be changed, since the game opens with the level it was saved
    // with.
    EnableLevelControls(false);
    SetThumbCaption(caption);
    return true;
}

// The comment replaces the picture; the caption is cleared by SetThumbCaption, because ShowComment
// with true leaves it.
void TS_LevelPage::PreviewInvalid() {
    Kind = TSelKind::None;
    ShowSideButtons(false);
    ShowComment(QString::fromStdString(Lang.GetLangText(kSection, "L_Comment")), true);
    EnableLevelControls(false);
    ShowPreview(false);
    SetThumbCaption({});
    OkAllowed = false;
    emit OkEnabledChanged(false);
}

// ShowComment with false already clears the caption; OK is refused until a file is previewed.
void TS_LevelPage::PreviewNothing() {
    Kind = TSelKind::None;
    ShowComment({}, false);
    ShowSideButtons(false);
    EnableLevelControls(false);
    ShowPreview(false);
    OkAllowed = false;
    emit OkEnabledChanged(false);
}

}  // namespace px
