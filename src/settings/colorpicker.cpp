// The colour and texture picker.
#include "settings/colorpicker.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "imaging/draw.h"
#include "settings/dialog_util.h"
#include "settings/dib_image.h"
#include "settings/lang.h"

namespace px {

namespace {

// The hover swatch is filled with this on each FormActivate and then hidden until the pointer
// moves over the colour area.
constexpr int32_t kStartPointColor = 0x008000;
// Edge of the two square mode buttons; also used to space them above the colour area.
constexpr int kModeButtonSize = 24;

// Repacks a Qt colour into the single int used by the bitmaps and the picker's fields.
int32_t ToColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }

// The glyphs of the two area buttons: a small hue disc and a hue square.
QIcon ModeGlyph(int32_t mode) {
    // Starts transparent, so in circle mode the corners outside the disc stay empty.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Sample the area at the matching point of its 300 x 300 square.
            const int32_t gx = x * kGammaSize / 16 + kGammaSize / 32, gy = y * kGammaSize / 16 + kGammaSize / 32;
            // Each glyph pixel takes the colour at the centre of its share of the area: kGammaSize
            // / 16 per pixel plus half a share, kGammaSize / 32.
            int32_t c = 0;
            // Points outside the disc in circle mode give no colour and stay transparent.
            if (!GammaColorAt(mode, gx, gy, c)) continue;
            // The packed colour keeps red in the lowest byte, then green, then blue.
            img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel coordinates keep the 1-pixel antialiased outline sharp.
    if (mode == GM_Circle) p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    else p.drawRect(QRectF(0.5, 0.5, 15, 15));
    return QIcon(QPixmap::fromImage(img));
}

// Checkable with no focus: clicking a mode does not move the keyboard focus.
QToolButton* ModeButton(QWidget* parent, const char* name, int32_t mode, const QString& tip) {
    // Placed at the origin; FormActivate moves it above the colour area.
    auto* b = Placed<QToolButton>(parent, name, QRect(0, 0, kModeButtonSize, kModeButtonSize));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(ModeGlyph(mode));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

int LabelBottom(const QLabel* l) { return l->y() + l->height(); }
int Bottom(const QWidget* w) { return w->y() + w->height(); }
int Right(const QWidget* w) { return w->x() + w->width(); }

}  // namespace

// ---- TPickerImage -------------------------------------------------------------------

TPickerImage::TPickerImage(QWidget* parent) : QLabel(parent) {
    // Tracking reports moves with no button held, which the hover preview over the colour area
    // needs.
    setMouseTracking(true);
    // The pixmap sits at the top-left corner, so event coordinates are the bitmap's own pixel
    // coordinates.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPickerImage::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnPress) OnPress(p.x(), p.y());
}

void TPickerImage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // The flag is true while any button or modifier is held; GammaMove then ignores the move.
    if (OnMove) OnMove(p.x(), p.y(), e->buttons() != Qt::NoButton || e->modifiers() != Qt::NoModifier);
}

void TPickerImage::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDoubleClick) OnDoubleClick();
}

// ---- TF_ColorPicker -----------------------------------------------------------------

TF_ColorPicker::TF_ColorPicker(const TLanguage& lang, QWidget* parent) : QDialog(parent), Lang(lang) {
    setObjectName(QStringLiteral("F_ColorPicker"));
    // The dialog's own tracking lets moves over its bare background hide the hover swatch.
    setMouseTracking(true);
    // Empty parts of every bitmap are filled with the button face colour.
    FaceColor = ToColor(palette().color(QPalette::Button));
    // Captions start empty and unplaced; FormActivate sets their texts and positions.
    auto label = [&](const char* name) {
        QLabel* l = PlainLabel(this, name, QString(), QRect());
        return l;
    };
    L_PalCap = label("L_PalCap");
    L_GammaCap = label("L_GammaCap");
    L_DefColCap = label("L_DefColCap");
    L_SelColCap = label("L_SelColCap");
    L_BkgPicsCap = label("L_BkgPicsCap");
    // Images are likewise placed by FormActivate.
    auto image = [&](const char* name) { return Placed<TPickerImage>(this, name, QRect()); };
    I_Pal = image("I_Pal");
    I_Gamma = image("I_Gamma");
    I_SelCol = image("I_SelCol");
    I_PointColor = image("I_PointColor");
    I_DefCol = image("I_DefCol");
    I_BkgPics = image("I_BkgPics");
    I_Gamma->setCursor(Qt::CrossCursor);
    // The 1-pixel border is why FormActivate makes these two bitmaps 2 pixels smaller than their
    // swatches.
    for (TPickerImage* i : {I_SelCol, I_PointColor})
        i->setStyleSheet(QStringLiteral("border: 1px solid #5c6670;"));

    B_GammaCircle = ModeButton(this, "B_GammaCircle", GM_Circle, QStringLiteral("Round"));
    B_GammaSquare = ModeButton(this, "B_GammaSquare", GM_Square, QStringLiteral("Square"));
    // Exclusive: checking one mode button unchecks the other.
    auto* group = new QButtonGroup(this);
    group->addButton(B_GammaCircle);
    group->addButton(B_GammaSquare);
    group->setExclusive(true);

    B_OK = Placed<QPushButton>(this, "B_OK", QRect(0, 0, 96, 30));
    B_OK->setDefault(true);
    B_Cancel = Placed<QPushButton>(this, "B_Cancel", QRect(0, 0, 96, 30));

    I_Pal->OnPress = [this](int32_t x, int32_t y) { PalPress(x, y); };
    I_DefCol->OnPress = [this](int32_t x, int32_t y) { DefColPress(x, y); };
    I_BkgPics->OnPress = [this](int32_t x, int32_t y) { BkgPicsPress(x, y); };
    I_Gamma->OnPress = [this](int32_t x, int32_t y) { GammaPress(x, y); };
    I_Gamma->OnMove = [this](int32_t x, int32_t y, bool busy) { GammaMove(x, y, busy); };
    // A double click accepts only when the colour is one of the palette cells; its first press has
    // already picked that cell.
    I_Pal->OnDoubleClick = [this] {
        if (SelPal != -1) done(QDialog::Accepted);
    };
    I_BkgPics->OnDoubleClick = [this] {
        if (SelTex != -1) done(QDialog::Accepted);
    };
    // Overwrites OnMove on every image except the colour area, so moving over any of them hides
    // the hover swatch while I_Gamma keeps GammaMove.
    for (TPickerImage* i : {I_Pal, I_SelCol, I_PointColor, I_DefCol, I_BkgPics})
        i->OnMove = [this](int32_t, int32_t, bool) { I_PointColor->hide(); };
    connect(B_GammaCircle, &QToolButton::clicked, this, [this] { SetGammaMode(GM_Circle); });
    connect(B_GammaSquare, &QToolButton::clicked, this, [this] { SetGammaMode(GM_Square); });
    connect(B_OK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(B_Cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TF_ColorPicker::~TF_ColorPicker() = default;

// The image only changes when this runs: each drawing into a bitmap must be followed by Show.
void TF_ColorPicker::Show(TPickerImage* image, const TOwnedDib& bmp) {
    image->setPixmap(QPixmap::fromImage(DibToImage(bmp.Dib)));
}

void TF_ColorPicker::FillPointColor(int32_t color) {
    // Before FormActivate has made the bitmap it has no width, and nothing is drawn.
    if (PointColorBmp.Dib.Width <= 0) return;
    DibFillRect(PointColorBmp.Dib, 0, 0, PointColorW, PointColorH, color);
    Show(I_PointColor, PointColorBmp);
}

// Runs on every show, so fields the caller set before showing decide the layout; it makes the
// bitmaps, resets the selections and draws everything.
void TF_ColorPicker::FormActivate() {
    // Captions first: the layout follows the labels' heights.
    L_PalCap->setText(LangQ(Lang, "Color Picker", "L_PalCap"));
    L_GammaCap->setText(LangQ(Lang, "Color Picker", "L_GammaCap"));
    L_DefColCap->setText(LangQ(Lang, "Color Picker", "L_DefColCap"));
    L_SelColCap->setText(LangQ(Lang, "Color Picker", "L_SelColCap"));
    L_BkgPicsCap->setText(LangQ(Lang, "Color Picker", "L_BkgPicsCap"));
    B_OK->setText(LangQ(Lang, "All", "B_Ok"));
    B_Cancel->setText(LangQ(Lang, "All", "B_Cancel"));
    // Fitting each caption to its text first makes LabelBottom follow the translated text's real
    // height.
    for (QLabel* l : {L_PalCap, L_GammaCap, L_DefColCap, L_SelColCap, L_BkgPicsCap}) l->adjustSize();

    L_PalCap->move(16, 12);
    I_Pal->setGeometry(16, LabelBottom(L_PalCap) + 8, kPaletteImageW, kPaletteImageH);
    DibCreate24(PalBmp.Dib, kPaletteImageW, kPaletteImageH);
    // Cleared here and set again by RedrawPicker below.
    SelPal = SelTex = SelDef = -1;

    // The area's column starts 16 px right of the palette, level with its caption.
    L_GammaCap->move(Right(I_Pal) + 16, L_PalCap->y());
    I_Gamma->setGeometry(L_GammaCap->x(), LabelBottom(L_GammaCap) + 8, kGammaSize, kGammaSize);
    // The square button ends at the area's right edge, the round one 4 px left of it, both 4 px
    // above the area.
    B_GammaSquare->move(Right(I_Gamma) - kModeButtonSize, I_Gamma->y() - 4 - kModeButtonSize);
    B_GammaCircle->move(B_GammaSquare->x() - 4 - kModeButtonSize, B_GammaSquare->y());
    (GammaMode == GM_Circle ? B_GammaCircle : B_GammaSquare)->setChecked(true);
    DibCreate24(GammaBmp.Dib, kGammaSize, kGammaSize);
    // StoreGammaBmp keeps the area without a marker; GammaBmp receives a fresh copy plus the
    // marker on each redraw.
    DibCreate24(StoreGammaBmp.Dib, kGammaSize, kGammaSize);

    int lowest = Bottom(I_Pal);
    // Counts the entries before the first -1, so DefColors[0] == -1 means no default-colour row at
    // all.
    DefColCount = DefColors[0] != -1 ? CountDefColors(DefColors) : 0;
    if (DefColCount > 0) {
        L_DefColCap->move(16, Bottom(I_Pal) + 16);
        L_DefColCap->show();
        const int w = DefColorImageW(DefColCount);
        // Right-aligned with the palette, its caption's top as its top.
        I_DefCol->setGeometry(Right(I_Pal) - w, L_DefColCap->y(), w, kDefColorImageH);
        I_DefCol->show();
        DibCreate24(DefColBmp.Dib, w, kDefColorImageH);
        lowest = std::max(lowest, Bottom(I_DefCol));
    } else {
        L_DefColCap->hide();
        I_DefCol->hide();
        // With the row hidden, RedrawPicker passes no bitmap for it.
        DibFree(DefColBmp.Dib);
    }

    L_SelColCap->move(16, lowest + 16);
    const int swatchTop = LabelBottom(L_SelColCap) + 8;
    // The two swatches share the palette's width with an 8 px gap: with a 300 px palette each
    // would be 146 px wide.
    const int swatchW = kPaletteImageW / 2 - 4;
    // The swatches stretch down to the colour area's bottom edge, but are never shorter than 16
    // px.
    const int swatchH = std::max(16, Bottom(I_Gamma) - swatchTop);
    I_SelCol->setGeometry(16, swatchTop, swatchW, swatchH);
    I_PointColor->setGeometry(Right(I_Pal) - swatchW, swatchTop, swatchW, swatchH);
    // The bitmaps sit inside the swatches' 1-pixel border.
    PointColorW = swatchW - 2;
    PointColorH = swatchH - 2;
    DibCreate24(SelColBmp.Dib, PointColorW, PointColorH);
    DibCreate24(PointColorBmp.Dib, PointColorW, PointColorH);
    lowest = std::max(Bottom(I_SelCol), Bottom(I_Gamma));

    // Starts at the square button's right edge, which is the colour area's right edge.
    int right = Right(B_GammaSquare);
    if (ShowTextures) {
        L_BkgPicsCap->move(16, lowest + 16);
        L_BkgPicsCap->show();
        I_BkgPics->setGeometry(16, LabelBottom(L_BkgPicsCap) + 8, kTextureImageW, kTextureImageH);
        I_BkgPics->show();
        DibCreate24(BkgPicsBmp.Dib, kTextureImageW, kTextureImageH);
        lowest = Bottom(I_BkgPics);
        right = std::max(right, Right(I_BkgPics));
    } else {
        L_BkgPicsCap->hide();
        I_BkgPics->hide();
        DibFree(BkgPicsBmp.Dib);
    }

    // Cancel ends at the area's right edge, 24 px below the lowest part; OK sits 16 px left of it.
    B_Cancel->move(Right(I_Gamma) - B_Cancel->width(), lowest + 24);
    B_OK->move(B_Cancel->x() - 16 - B_OK->width(), B_Cancel->y());
    setFixedSize(right + 16, Bottom(B_OK) + 12);

    // The area is drawn first: RedrawPicker ends in DrawGammaMarkerImage, which copies
    // StoreGammaBmp.
    DrawGammaImage();
    RedrawPicker(false);
    FillPointColor(kStartPointColor);
    I_PointColor->hide();
}

void TF_ColorPicker::DrawGammaImage() {
    DrawGamma(GammaBmp.Dib, GammaMode, FaceColor);
    DibCopyRect(StoreGammaBmp.Dib, 0, 0, kGammaSize, kGammaSize, GammaBmp.Dib, 0, 0);
}

void TF_ColorPicker::DrawGammaMarkerImage() {
    // Copying the clean area each time erases the previous marker before the new one is drawn.
    DrawGammaMarker(GammaBmp.Dib, StoreGammaBmp.Dib, GammaMode, Color);
    Show(I_Gamma, GammaBmp);
}

void TF_ColorPicker::RedrawPicker(bool apply) {
    // Redraws every shown row and returns, per row, the index of the cell matching Color or -1;
    // hidden rows get a null bitmap.
    const TSwatchSelection sel =
        DrawSwatches(Color, FaceColor, PalBmp.Dib, DefColCount > 0 ? &DefColBmp.Dib : nullptr, DefColors, DefColCount,
                     ShowTextures ? &BkgPicsBmp.Dib : nullptr, Buttons);
    SelPal = sel.Pal;
    SelTex = sel.Tex;
    SelDef = sel.Def;
    Show(I_Pal, PalBmp);
    if (DefColCount > 0) Show(I_DefCol, DefColBmp);
    if (ShowTextures) Show(I_BkgPics, BkgPicsBmp);
    // The plain swatch is hidden while the selection is a texture shown in the texture row.
    I_SelCol->setVisible(SelTex == -1);
    SelectColor(apply);
}

void TF_ColorPicker::SelectColor(bool apply) {
    // A texture code has no single colour, so the swatch keeps its last fill.
    if (!IsTextureIndex(Color)) {
        DibFillRect(SelColBmp.Dib, 0, 0, SelColBmp.Dib.Width, SelColBmp.Dib.Height, Color);
        Show(I_SelCol, SelColBmp);
    }
    DrawGammaMarkerImage();
    // Only a pick reaches the target, and only for a Target from kTargetWoodColor up to below
    // kBkgWindowCount.
    if (!apply || !Live || Target < kTargetWoodColor || Target >= kBkgWindowCount) return;
    const int32_t shown = Live->ApplyPick(Color);
    // Tells done that Cancel has something to put back.
    Applied = true;
    if (shown != Color) {
        // A texture that could not be shown fell back to the plain colour:
        // the picker shows what the windows now hold.
        Color = shown;
        // Redrawn with apply false, so this recursion ends after one step.
        RedrawPicker(false);
    }
}

void TF_ColorPicker::PalPress(int32_t x, int32_t y) {
    // Misses and clicks on the cell already current both give -1, so the same colour is never
    // applied twice.
    const int32_t i = PaletteHit(x, y, Color);
    if (i < 0) return;
    Color = PaletteColors[static_cast<size_t>(i)];
    RedrawPicker(true);
}

void TF_ColorPicker::DefColPress(int32_t x, int32_t y) {
    const int32_t i = DefColorHit(DefColors, DefColCount, x, y, Color);
    if (i < 0) return;
    Color = DefColors[static_cast<size_t>(i)];
    RedrawPicker(true);
}

void TF_ColorPicker::BkgPicsPress(int32_t x, int32_t y) {
    if (!ShowTextures) return;
    const int32_t k = TextureHit(x, y, Color);
    if (k < 0) return;
    // Textures are coded as kFirstTextureCode plus their index in the row.
    Color = kFirstTextureCode + k;
    RedrawPicker(true);
}

void TF_ColorPicker::GammaPress(int32_t x, int32_t y) {
    int32_t c = 0;
    // Clicks outside the area, or outside the disc in circle mode, are ignored.
    if (!GammaColorAt(GammaMode, x, y, c)) return;
    // The hover swatch also takes the clicked colour.
    FillPointColor(c);
    Color = c;
    RedrawPicker(true);
}

void TF_ColorPicker::GammaMove(int32_t x, int32_t y, bool buttonsOrKeys) {
    // A held button or modifier key stops the preview.
    if (buttonsOrKeys) return;
    I_PointColor->show();
    int32_t c = 0;
    if (GammaColorAt(GammaMode, x, y, c)) FillPointColor(c);
}

void TF_ColorPicker::SetGammaMode(int32_t mode) {
    // Any value other than GM_Circle becomes GM_Square.
    GammaMode = mode == GM_Circle ? GM_Circle : GM_Square;
    (GammaMode == GM_Circle ? B_GammaCircle : B_GammaSquare)->setChecked(true);
    DrawGammaImage();
    DrawGammaMarkerImage();
}

void TF_ColorPicker::done(int r) {
    // Cancel (the button, Esc or the window's close button) puts back what
    // the picks changed, however many there were.
    if (r != QDialog::Accepted && Applied && Live) Live->RestorePick();
    // Cleared so that reusing the picker cannot restore an old pick a second time.
    Applied = false;
    QDialog::done(r);
}

void TF_ColorPicker::showEvent(QShowEvent* e) {
    FormActivate();
    QDialog::showEvent(e);
}

void TF_ColorPicker::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the bare dialog hides the hover swatch.
    I_PointColor->hide();
    QDialog::mouseMoveEvent(e);
}

}  // namespace px
