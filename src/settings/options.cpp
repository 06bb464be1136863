// The options dialog: six pages over the settings, with the emboss preview
// and the language list.
#include "settings/options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/relief.h"
#include "imaging/draw.h"
#include "imaging/picture.h"
#include "download/catalogue.h"
#include "download/download_sources.h"
#include "settings/colorpicker.h"
#include "settings/dialog_util.h"
#include "settings/dib_image.h"
#include "settings/lang_recaption.h"
#include "settings/options_art.h"

namespace px {

namespace {

// The pages fill the form but for 12 pixels each side, and the buttons sit in the strip below
// them: with a height of 446, Cancel, OK and Help lie at y 446 - 12 - 32 = 402, under the pages'
// bottom edge at 12 + 372 = 384.
constexpr int kFormW = 560, kFormH = 446;
constexpr int kPagesX = 12, kPagesY = 12, kPagesW = 536, kPagesH = 372;
// The same grey as the stylesheet of S_ViewEmbossBkg, so the preview's background blends into its
// frame.
constexpr int32_t kPreviewBkg = 0x989898;
constexpr int32_t kWoodDefault1 = 0x49687A, kWoodDefault2 = 0x92ADBE;
// Compared with whole ARGB32 pixels, so only an opaque pixel of exactly this value is keyed out.
constexpr QRgb kFlagKey = 0xFFFF00FF;  // the transparent colour of flag pictures

// Colours are kept as 0x00BBGGRR, so the low byte is red: 0x0000FF gives QColor(255, 0, 0).
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The error_code overload turns a missing or unreadable path into false instead of an exception;
// an empty path is false without touching the file system.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values; the
// change is made byte by byte.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

QLabel* Caption(QWidget* parent, const char* name, const char* text, const QRect& r) {
    return PlainLabel(parent, name, QString::fromUtf8(text), r);
}

// A horizontal scroll bar serves as the slider: its arrows move the value by 1, a click in its
// track by 5.
QScrollBar* Slider(QWidget* parent, const char* name, int lo, int hi, const QRect& r) {
    auto* sb = Placed<QScrollBar>(parent, name, r);
    sb->setOrientation(Qt::Horizontal);
    sb->setRange(lo, hi);
    sb->setPageStep(5);
    sb->setSingleStep(1);
    return sb;
}

// A flag picture as the list shows it: the magenta key made transparent,
// fitted into 60 x 40.
QImage FlagImage(const std::string& path) {
    TImage loader;
    // A failed load gives a null image, which FillLangList replaces with the default flag.
    if (!ImageLoadBmpFile(loader, path, false) || !loader.Bitmap) return {};
    TDib dib;
    DibCreateFromBitmap(dib, *loader.Bitmap);
    // Converted to ARGB32 so that each scan line below can be read as an array of QRgb.
    QImage flag = DibToImage(dib).convertToFormat(QImage::Format_ARGB32);
    DibFree(dib);
    for (int y = 0; y < flag.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(flag.scanLine(y));
        for (int x = 0; x < flag.width(); ++x)
            if (row[x] == kFlagKey) row[x] = qRgba(0, 0, 0, 0);
    }
    // Scaling keeps the aspect ratio, so a 120 x 40 flag becomes 60 x 20 and is drawn 10 pixels
    // down on the transparent frame below.
    if (flag.size() != QSize(kFlagW, kFlagH))
        flag = flag.scaled(kFlagW, kFlagH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The frame starts transparent, so whatever the flag does not cover stays see-through.
    QImage framed(kFlagW, kFlagH, QImage::Format_ARGB32);
    framed.fill(Qt::transparent);
    QPainter p(&framed);
    p.drawImage((kFlagW - flag.width()) / 2, (kFlagH - flag.height()) / 2, flag);
    return framed;
}

// The wood colour swatch as the picker's live target.
class TWoodColorTarget : public TPickerTarget {
public:
    // Saved is the swatch colour from before the picker opened, put back by RestorePick.
    TWoodColorTarget(TF_Options& dialog, int32_t saved) : Dialog(dialog), Saved(saved) {}
    // Hands back the colour the swatch actually shows: a texture index is refused and the current
    // colour returned, any other value tints the swatch and redraws the preview.
    int32_t ApplyPick(int32_t value) override {
        if (IsTextureIndex(value)) return Dialog.S_ViewWoodColor->Color();  // wood is never a texture
        Dialog.SetWoodColor(value);
        return value;
    }
    void RestorePick() override { Dialog.SetWoodColor(Saved); }

private:
    // A reference, so the target must not outlive the dialog; S_ViewWoodColorMouseDown keeps it as
    // a local for the picker's run.
    TF_Options& Dialog;
    const int32_t Saved;
};

}  // namespace

// ---- TColorSwatch --------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {
    setCursor(Qt::PointingHandCursor);
    // NoFocus: a click on the swatch does not take keyboard focus from the other controls.
    setFocusPolicy(Qt::NoFocus);
}

void TColorSwatch::SetColor(int32_t color) {
    color_ = color;
    // Only schedules a repaint; paintEvent reads color_ then.
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(ToQColor(color_));
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the border stays inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void TColorSwatch::mousePressEvent(QMouseEvent*) {
    // The press is not passed to QFrame; with OnPress unset it is simply swallowed.
    if (OnPress) OnPress();
}

// ---- TF_Options ------------------------------------------------------------------------

TF_Options::TF_Options(const TLanguage& lang, std::string langDir, QWidget* parent)
    : QDialog(parent), Lang(lang), LangDir(std::move(langDir)) {
    // RecaptionWindow picks this window's language texts by this objectName.
    setObjectName(QStringLiteral("F_Options"));
    setWindowTitle(QStringLiteral("Options"));
    // The controls must exist before re-captioning, as RecaptionWindow finds them by their
    // component names.
    FormCreate();
    RecaptionWindow(*this, Lang);
}

TF_Options::~TF_Options() = default;

void TF_Options::BuildPages() {
    PC_Pages = Placed<QTabWidget>(P_Form, "PC_Pages", QRect(kPagesX, kPagesY, kPagesW, kPagesH));
    // The page is made without a parent; addTab gives it to the tab widget. The tab indexes follow
    // this call order, and PC_PagesChange and B_HelpClick pass those indexes on.
    auto page = [&](const char* name, const char* title) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        PC_Pages->addTab(w, QString::fromUtf8(title));
        return w;
    };
    TS_AutoSave = page("TS_AutoSave", "Auto Save");
    TS_Sound = page("TS_Sound", "Sound");
    TS_Play = page("TS_Play", "Play");
    TS_Visual = page("TS_Visual", "Look");
    TS_Lang = page("TS_Lang", "Language");
    TS_Dn = page("TS_Dn", "Download");
    // Full-width controls are 536 - 48 = 488 wide, leaving 24 pixels on each side.
    const int w = kPagesW - 48;

    // Auto save.
    CB_AutoSave = Placed<QCheckBox>(TS_AutoSave, "CB_AutoSave", QRect(24, 24, w, 24));
    // Left blank: SB_AutoChangeChange fills it from IntervalFormat.
    L_AutoInterval = Caption(TS_AutoSave, "L_AutoInterval", "", QRect(24, 68, w, 20));
    SB_AutoChange = Slider(TS_AutoSave, "SB_AutoChange", kIntervalMin, kIntervalMax, QRect(24, 94, 320, 18));

    // Sound.
    CB_SoundPlay = Placed<QCheckBox>(TS_Sound, "CB_SoundPlay", QRect(24, 24, w, 24));

    // Play: a column of captions and a column of combos.
    const int cx = 236, cw = 260, rowH = 40;
    auto row = [&](const char* labelName, QLabel*& label, const char* comboName, QComboBox*& combo, int y) {
        // The caption sits 4 pixels lower than its combo to line up with the combo's text, and at
        // 236 - 36 = 200 wide it ends 12 pixels before the combo.
        label = Caption(TS_Play, labelName, "", QRect(24, y + 4, cx - 36, 20));
        combo = Placed<QComboBox>(TS_Play, comboName, QRect(cx, y, cw, 28));
    };
    // The rows fall at y 20, 72, 112 and 152: the extra 12 pixels are added only once, so the gap
    // after the modes row is 52 and the later gaps are 40.
    row("L_PlayModes", L_PlayModes, "CB_PlayModes", CB_PlayModes, 20);
    row("L_PlayRotCW", L_PlayRotCW, "CB_PlayRotCW", CB_PlayRotCW, 20 + rowH + 12);
    row("L_PlayRotCCW", L_PlayRotCCW, "CB_PlayRotCCW", CB_PlayRotCCW, 20 + 2 * rowH + 12);
    row("L_PlayMoveOW", L_PlayMoveOW, "CB_PlayMoveOW", CB_PlayMoveOW, 20 + 3 * rowH + 12);
    // Three empty mode items, captioned by re-captioning; CB_PlayModesChange acts only on the
    // indexes PM_Standard and PM_Simple.
    for (int i = 0; i < 3; ++i) CB_PlayModes->addItem(QString());
    for (QComboBox* c : {CB_PlayRotCW, CB_PlayRotCCW, CB_PlayMoveOW})
        for (int i = 0; i < kPlayComboCount; ++i) c->addItem(QString());
    // Row 200 lies below the last combo, which ends at 152 + 28 = 180.
    CB_PlaySingleWin = Placed<QCheckBox>(TS_Play, "CB_PlaySingleWin", QRect(24, 200, cx - 36, 24));
    CB_PlayClickToDrag = Placed<QCheckBox>(TS_Play, "CB_PlayClickToDrag", QRect(cx, 200, cw, 24));
    L_StuckKoef = Caption(TS_Play, "L_StuckKoef", "", QRect(24, 248, w, 20));
    SB_StuckKoef = Slider(TS_Play, "SB_StuckKoef", kStuckKoefMin, kStuckKoefMax, QRect(24, 274, 320, 18));

    // Look: the two style groups at the left, the preview at the right.
    GB_VisualEmboss = Placed<QGroupBox>(TS_Visual, "GB_VisualEmboss", QRect(16, 12, 196, 148));
    // Each group makes its buttons exclusive. They redraw the preview on clicked, not toggled, so
    // SetEmbossStyle and SetWoodStyle do not redraw it; FormActivate does that on showing.
    auto* embossGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // The buttons are named RB_VisualEmboss0 to RB_VisualEmboss3, the keys their language
        // texts are found by.
        const QByteArray name = "RB_VisualEmboss" + QByteArray::number(i);
        RB_VisualEmboss[i] = Placed<QRadioButton>(GB_VisualEmboss, name.constData(), QRect(14, 28 + i * 28, 170, 24));
        embossGroup->addButton(RB_VisualEmboss[i]);
        connect(RB_VisualEmboss[i], &QRadioButton::clicked, this, [this] { UpdateEmbossPreview(); });
    }
    GB_VisualWood = Placed<QGroupBox>(TS_Visual, "GB_VisualWood", QRect(16, 170, 196, 120));
    auto* woodGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "RB_VisualWood" + QByteArray::number(i);
        RB_VisualWood[i] = Placed<QRadioButton>(GB_VisualWood, name.constData(), QRect(14, 28 + i * 28, 120, 24));
        woodGroup->addButton(RB_VisualWood[i]);
        connect(RB_VisualWood[i], &QRadioButton::clicked, this, [this] { UpdateEmbossPreview(); });
    }
    // Placed beside the second wood button (y 28 + 28), the one style for which
    // UpdateEmbossPreview shows the swatch.
    S_ViewWoodColor = Placed<TColorSwatch>(GB_VisualWood, "S_ViewWoodColor", QRect(140, 58, 40, 22));
    S_ViewWoodColor->OnPress = [this] { S_ViewWoodColorMouseDown(); };
    S_ViewEmbossBkg = Placed<QFrame>(TS_Visual, "S_ViewEmbossBkg", QRect(228, 18, 284, 234));
    S_ViewEmbossBkg->setStyleSheet(QStringLiteral("#S_ViewEmbossBkg { background: #989898; border: 1px solid #6f6f6f; border-radius: 4px; }"));
    // Resized and centred in FormCreate, once the sample mask's size is known.
    I_ViewEmboss = Placed<QLabel>(S_ViewEmbossBkg, "I_ViewEmboss", QRect(0, 0, kPreviewW, kPreviewH));
    CB_VisualShowJoin = Placed<QCheckBox>(TS_Visual, "CB_VisualShowJoin", QRect(228, 266, 284, 24));

    // Language.
    L_LangListCap = Caption(TS_Lang, "L_LangListCap", "", QRect(16, 14, w, 20));
    LV_LangList = Placed<QListWidget>(TS_Lang, "LV_LangList", QRect(16, 40, w, 180));
    // Icon mode with a 104 x 76 grid leaves room for a 60 x 40 flag and a wrapped name; Static
    // stops items being dragged, Adjust re-lays them out when FormActivate resizes the list.
    LV_LangList->setViewMode(QListView::IconMode);
    LV_LangList->setIconSize(QSize(kFlagW, kFlagH));
    LV_LangList->setGridSize(QSize(104, 76));
    LV_LangList->setMovement(QListView::Static);
    LV_LangList->setResizeMode(QListView::Adjust);
    LV_LangList->setWordWrap(true);
    LV_LangList->setSelectionMode(QAbstractItemView::SingleSelection);
    L_LangName = Caption(TS_Lang, "L_LangName", "", QRect(16, 244, w, 22));
    QFont bold = L_LangName->font();
    bold.setBold(true);
    L_LangName->setFont(bold);
    L_LangAuthor = Caption(TS_Lang, "L_LangAuthor", "", QRect(16, 270, w, 20));
    L_LangNoHelp = Caption(TS_Lang, "L_LangNoHelp", "", QRect(16, 294, w, 20));
    // Hidden until a selected language turns out to have no help file.
    L_LangNoHelp->setStyleSheet(QStringLiteral("color: #9a4a12;"));
    // Runs for the selection FillLangList makes after unblocking as well as for the player's
    // choice.
    connect(LV_LangList, &QListWidget::itemSelectionChanged, this, [this] { LV_LangListSelectItem(); });
    // A click on the item already selected takes it too: when the language in
    // force is not installed, item 0 is shown selected before it is chosen.
    connect(LV_LangList, &QListWidget::itemClicked, this, [this] { LV_LangListSelectItem(); });

    // Download.
    L_DnSrcCap = Caption(TS_Dn, "L_DnSrcCap", "", QRect(24, 28, 180, 20));
    CB_DnSrc = Placed<QComboBox>(TS_Dn, "CB_DnSrc", QRect(212, 24, 284, 28));
    CB_UseSecure = Placed<QCheckBox>(TS_Dn, "CB_UseSecure", QRect(24, 76, w, 24));
    L_SecureMethodCap = Caption(TS_Dn, "L_SecureMethodCap", "", QRect(48, 118, 156, 20));
    CB_SecureMethod = Placed<QComboBox>(TS_Dn, "CB_SecureMethod", QRect(212, 114, 160, 28));
}

void TF_Options::FormCreate() {
    // P_Form carries every control, and its size becomes the dialog's fixed size at the end of
    // FormCreate.
    P_Form = Placed<QWidget>(this, "P_Form", QRect(0, 0, kFormW, kFormH));
    BuildPages();

    B_Help = Placed<QToolButton>(P_Form, "B_Help", QRect(kPagesX, kFormH - 12 - 32, 34, 32));
    B_Help->setAutoRaise(true);
    B_Help->setIcon(QIcon(QPixmap::fromImage(HelpGlyph(20))));
    B_Help->setIconSize(QSize(20, 20));
    B_Help->setFocusPolicy(Qt::NoFocus);
    // Cancel is right-aligned at x 560 - 12 - 100 = 448, and OK sits 10 pixels left of it at 338.
    B_Cancel = Placed<QPushButton>(P_Form, "B_Cancel", QRect(kFormW - 12 - 100, kFormH - 12 - 32, 100, 32));
    B_Ok = Placed<QPushButton>(P_Form, "B_Ok", QRect(B_Cancel->x() - 10 - 100, B_Cancel->y(), 100, 32));
    // Default, so Enter presses OK.
    B_Ok->setDefault(true);
    B_Ok->setText(QStringLiteral("OK"));
    B_Cancel->setText(QStringLiteral("Cancel"));

    // The emboss preview: the sample piece's mask and picture, and the
    // bitmap the two are drawn into.
    ImageToDib(PreviewPieceMask(), PreviewMask.Dib);
    ImageToDib(PreviewPiecePicture(), PreviewPic.Dib);
    DibCreate24(Preview.Dib, PreviewMask.Dib.Width, PreviewMask.Dib.Height);
    I_ViewEmboss->resize(PreviewMask.Dib.Width, PreviewMask.Dib.Height);
    // Centred in the frame: a 200 x 200 mask would land at ((284 - 200) / 2, (234 - 200) / 2) =
    // (42, 17).
    I_ViewEmboss->move((S_ViewEmbossBkg->width() - I_ViewEmboss->width()) / 2,
                       (S_ViewEmbossBkg->height() - I_ViewEmboss->height()) / 2);

    // The combo order is that of DownloadSources(); IndexOfDownloadSource and DownloadSourceOnOk
    // convert between an index and the stored host.
    for (std::string_view host : DownloadSources()) CB_DnSrc->addItem(QString::fromUtf8(host.data(), qsizetype(host.size())));
    CB_DnSrc->setCurrentIndex(0);
    for (std::string_view name : SecureMethodNames)
        CB_SecureMethod->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    CB_SecureMethod->setCurrentIndex(kSecureMethodDefault);
    // Connected only below, so this does not run PC_PagesChange; FormActivate calls it on each
    // show.
    PC_Pages->setCurrentIndex(kPageAutoSave);

    // valueChanged follows code changes as well, so the captions follow setValue; it does not fire
    // when the value stays the same.
    connect(SB_AutoChange, &QScrollBar::valueChanged, this, [this] { SB_AutoChangeChange(); });
    connect(SB_StuckKoef, &QScrollBar::valueChanged, this, [this] { SB_StuckKoefChange(); });
    // Only the player's own changes run the handlers, as the combos and
    // boxes are also set by code.
    for (QComboBox* c : {CB_PlayRotCW, CB_PlayRotCCW, CB_PlayMoveOW})
        connect(c, &QComboBox::activated, this, [this] { CB_PlayRotCWChange(); });
    // clicked rather than toggled, for the same reason as the combos above.
    for (QCheckBox* c : {CB_PlaySingleWin, CB_PlayClickToDrag})
        connect(c, &QCheckBox::clicked, this, [this] { CB_PlayRotCWChange(); });
    // activated is not emitted by setCurrentIndex, so DetectPlayMode setting this combo never
    // re-enters CB_PlayModesChange.
    connect(CB_PlayModes, &QComboBox::activated, this, [this] { CB_PlayModesChange(); });
    // Only the enabling follows the box here; UseSecure itself is taken on OK.
    connect(CB_UseSecure, &QCheckBox::clicked, this, [this] { UpdateSecureControls(); });
    connect(PC_Pages, &QTabWidget::currentChanged, this, [this] { PC_PagesChange(); });
    connect(B_Ok, &QPushButton::clicked, this, [this] { B_OkClick(); });
    // Cancel leaves every field as LoadValues set it.
    connect(B_Cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(B_Help, &QToolButton::clicked, this, [this] { B_HelpClick(); });

    setFixedSize(P_Form->size());
    // Last, because it writes into the captions under the sliders, which must exist by now.
    RefreshFormats();
}

void TF_Options::RefreshFormats() {
    // Only the formats are kept; each slider move substitutes its value into them again.
    IntervalFormat = LangQ(Lang, "Options", "L_AutoInterval");
    StuckKoefFormat = LangQ(Lang, "Options", "L_StuckKoef");
    SB_AutoChangeChange();
    SB_StuckKoefChange();
}

void TF_Options::changeEvent(QEvent* e) {
    // The language list keeps its names: they come from the language files.
    if (e->type() == QEvent::LanguageChange) RefreshFormats();
    QDialog::changeEvent(e);
}

void TF_Options::LoadValues(const TOptionsValues& v) {
    SB_AutoChange->setValue(v.IntervalMin);  // the bar keeps it in 1..60
    // Called explicitly: setValue with the value already held emits no valueChanged, and the
    // caption would keep its old number.
    SB_AutoChangeChange();
    CB_AutoSave->setChecked(v.AutoSave);
    CB_SoundPlay->setChecked(v.SoundPlay);
    // Kept so that Values can hand back the loaded binding for a combo without selection.
    LoadedPlay = v.Play;
    ShowPlaySettings(v.Play, true);
    SB_StuckKoef->setValue(v.StuckKoef);  // 10..30
    SB_StuckKoefChange();
    // setChecked emits no clicked, so the preview is not redrawn here; FormActivate redraws it.
    SetEmbossStyle(v.EmbossStyle);
    SetWoodStyle(v.WoodStyle);
    S_ViewWoodColor->SetColor(v.WoodColor);
    CB_VisualShowJoin->setChecked(v.ShowJoin);
    // CurLang is what FormActivate selects in the list; SelectedLang is what Values returns unless
    // the player picks another language.
    CurLang = v.Lang;
    SelectedLang = v.Lang;
    // Only stored here; FormActivate puts them into the download controls, and B_OkClick reads
    // them back.
    DnSrc = v.DnSrc;
    UseSecure = v.UseSecure;
    SecureMethodInd = SecureMethodIndexFor(v.SecureMethodInd);
}

TOptionsValues TF_Options::Values() const {
    TOptionsValues v;
    v.IntervalMin = SB_AutoChange->value();
    v.AutoSave = CB_AutoSave->isChecked();
    v.SoundPlay = CB_SoundPlay->isChecked();
    // Starts from the loaded settings; ReadPlaySettings then overwrites them from the combos and
    // boxes.
    v.Play = LoadedPlay;
    ReadPlaySettings(PlayChoice(), v.Play);
    v.StuckKoef = SB_StuckKoef->value();
    v.EmbossStyle = static_cast<uint8_t>(GetEmbossStyle());
    v.WoodStyle = static_cast<uint8_t>(GetWoodStyle());
    v.WoodColor = S_ViewWoodColor->Color();
    v.ShowJoin = CB_VisualShowJoin->isChecked();
    v.Lang = SelectedLang;
    // The download values as fixed by the last OK, not the live controls.
    v.DnSrc = DnSrc;
    v.UseSecure = UseSecure;
    v.SecureMethodInd = SecureMethodInd;
    return v;
}

void TF_Options::ShowPlaySettings(const TPlaySettings& settings, bool clear) {
    // Starts from the controls' current state and passes clear on to px::ShowPlaySettings.
    TPlayChoice choice = PlayChoice();
    px::ShowPlaySettings(choice, settings, clear);
    QComboBox* combos[] = {CB_PlayRotCW, CB_PlayRotCCW, CB_PlayMoveOW};
    // The three combos in the order of TPlayChoice::Combo.
    for (int b = 0; b < kBindingCount; ++b) combos[b]->setCurrentIndex(choice.Combo[static_cast<size_t>(b)]);
    CB_PlaySingleWin->setChecked(choice.SingleWin);
    CB_PlayClickToDrag->setChecked(choice.ClickToDrag);
    // Setting the boxes counts as their click: the other-window binding
    // follows single-window play and the mode box follows the bindings.
    CB_PlayRotCWChange();
}

TPlayChoice TF_Options::PlayChoice() const {
    TPlayChoice c;
    // currentIndex is -1 for a combo without selection.
    c.Combo = {CB_PlayRotCW->currentIndex(), CB_PlayRotCCW->currentIndex(), CB_PlayMoveOW->currentIndex()};
    c.SingleWin = CB_PlaySingleWin->isChecked();
    c.ClickToDrag = CB_PlayClickToDrag->isChecked();
    return c;
}

// setCurrentIndex emits no activated, so this does not reload a preset.
void TF_Options::DetectPlayMode() { CB_PlayModes->setCurrentIndex(px::DetectPlayMode(PlayChoice())); }

void TF_Options::CB_PlayRotCWChange() {
    // The other-window binding only applies to two-window play, so it is disabled in single-window
    // play.
    const bool two = !CB_PlaySingleWin->isChecked();
    L_PlayMoveOW->setEnabled(two);
    CB_PlayMoveOW->setEnabled(two);
    DetectPlayMode();
}

void TF_Options::CB_PlayModesChange() {
    switch (CB_PlayModes->currentIndex()) {
        // The presets are shown without clearing; ShowPlaySettings then detects the mode again.
        case PM_Standard: ShowPlaySettings(PlayStandard, false); break;
        case PM_Simple: ShowPlaySettings(PlaySimple, false); break;
        default: break;  // "Other" is whatever the player sets
    }
}

void TF_Options::SetEmbossStyle(int32_t n) { RB_VisualEmboss[EmbossStyleButton(n)]->setChecked(true); }

// A fourth button checked and no button checked both read as 3.
int32_t TF_Options::GetEmbossStyle() const {
    for (int i = 0; i < 3; ++i)
        if (RB_VisualEmboss[i]->isChecked()) return i;
    return 3;
}

void TF_Options::SetWoodStyle(int32_t n) { RB_VisualWood[WoodStyleButton(n)]->setChecked(true); }

// Neither of the first two buttons checked reads as 2, including no button checked.
int32_t TF_Options::GetWoodStyle() const {
    if (RB_VisualWood[0]->isChecked()) return 0;
    return RB_VisualWood[1]->isChecked() ? 1 : 2;
}

void TF_Options::SetWoodColor(int32_t color) {
    S_ViewWoodColor->SetColor(color);
    UpdateEmbossPreview();
}

void TF_Options::UpdateEmbossPreview() {
    const int32_t e = GetEmbossStyle(), w = GetWoodStyle();
    // The swatch shows only for wood style 1, yet its colour is passed to the drawing for every
    // style.
    S_ViewWoodColor->setVisible(w == 1);
    // The background is filled first so that whatever the piece does not cover shows the frame's
    // grey.
    DibFillRect(Preview.Dib, 0, 0, Preview.Dib.Width, Preview.Dib.Height, kPreviewBkg);
    DrawEmbossPreview(Preview.Dib, PreviewMask.Dib, PreviewPic.Dib, S_ViewWoodColor->Color(),
                      static_cast<uint8_t>(w), static_cast<uint8_t>(e));
    I_ViewEmboss->setPixmap(QPixmap::fromImage(DibToImage(Preview.Dib)));
}

void TF_Options::UpdateSecureControls() {
    CB_SecureMethod->setEnabled(CB_UseSecure->isChecked());
    L_SecureMethodCap->setEnabled(CB_UseSecure->isChecked());
}

void TF_Options::SB_AutoChangeChange() {
    // The format receives the bar's value as its only argument.
    L_AutoInterval->setText(QString::fromStdString(FormatText(IntervalFormat.toStdString(), {SB_AutoChange->value()})));
}

void TF_Options::SB_StuckKoefChange() {
    L_StuckKoef->setText(QString::fromStdString(FormatText(StuckKoefFormat.toStdString(), {SB_StuckKoef->value()})));
}

void TF_Options::S_ViewWoodColorMouseDown() {
    // Remembered so that Cancel and a texture choice both end with the colour from before.
    const int32_t remembered = S_ViewWoodColor->Color();
    const QString caption = LangQ(Lang, "Options", "GB_VisualWoodColor");
    TWoodColorTarget target(*this, remembered);
    int32_t chosen = remembered;
    bool ok = false;
    // The main window's picker takes precedence; without it the built-in picker runs with the same
    // live target.
    if (PickWoodColor) {
        ok = PickWoodColor(caption, chosen, target);
    } else {
        TF_ColorPicker picker(Lang, this);
        picker.setWindowTitle(caption);
        picker.Color = remembered;
        picker.Target = kTargetWoodColor;
        picker.GammaMode = GM_Square;
        picker.DefColors[0] = kWoodDefault1;
        picker.DefColors[1] = kWoodDefault2;
        // Textures are not offered, though ApplyPick and the check below still refuse a texture
        // index.
        picker.ShowTextures = false;
        picker.Live = &target;
        ok = picker.exec() == QDialog::Accepted;
        chosen = picker.Color;
    }
    // The picker tinted the swatch while it was open; Cancel puts the
    // remembered colour back whatever the picker did.
    S_ViewWoodColor->SetColor(ok && !IsTextureIndex(chosen) ? chosen : remembered);
    UpdateEmbossPreview();
}

void TF_Options::FillLangList() {
    L_LangName->clear();
    L_LangAuthor->clear();
    L_LangNoHelp->hide();
    // Blocked while clearing and filling, so LV_LangListSelectItem never runs on a half-built list
    // or with LangInfos out of step.
    QSignalBlocker block(LV_LangList);
    LV_LangList->clear();
    const QIcon custom(QPixmap::fromImage(DefaultFlagPicture()));
    // Rebuilt each time; every item stores its index into LangInfos under Qt::UserRole.
    LangInfos = BuildLangList(LangDir);
    for (size_t i = 0; i < LangInfos.size(); ++i) {
        const TLangInfo& info = LangInfos[i];
        // The caption falls back from the local name to the English name to the lower-cased file
        // title.
        const std::string& caption =
            !info.LocalName.empty() ? info.LocalName : !info.EngName.empty() ? info.EngName : Lower(info.FileTitle);
        auto* item = new QListWidgetItem(QString::fromStdString(caption), LV_LangList);
        item->setData(Qt::UserRole, static_cast<int>(i));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The flag is looked up by the lower-cased file title; without one the default flag is
        // used.
        const QImage flag = FlagImage(GetFlagFilePath(LangDir, Lower(info.FileTitle)));
        item->setIcon(flag.isNull() ? custom : QIcon(QPixmap::fromImage(flag)));
    }
    // Item 0 is selected as a click would select it, so its name and author
    // show even when the language in force is not among the installed ones.
    block.unblock();
    // setCurrentRow emits itemSelectionChanged now that signals flow again, which fills the name
    // and author.
    if (LV_LangList->count() > 0) LV_LangList->setCurrentRow(0);
}

void TF_Options::LV_LangListSelectItem() {
    QListWidgetItem* item = LV_LangList->currentItem();
    // Returns if there is no current item, or if the current item is not selected.
    if (!item || !item->isSelected()) return;
    const int i = item->data(Qt::UserRole).toInt();
    // An index outside LangInfos is ignored.
    if (i < 0 || i >= static_cast<int>(LangInfos.size())) return;
    const TLangInfo& info = LangInfos[static_cast<size_t>(i)];
    const std::string& name =
        !info.LocalName.empty() ? info.LocalName : !info.EngName.empty() ? info.EngName : info.FileTitle;
    L_LangName->setText(QString::fromStdString(name));
    L_LangAuthor->setText(QString::fromStdString(info.Author));
    // The file title as listed, unchanged in case, is what Values hands back.
    SelectedLang = info.FileTitle;
    L_LangNoHelp->setText(QString::fromStdString(info.OnlyInterface));
    // Shown whenever the language's help file is not a regular file.
    L_LangNoHelp->setVisible(!IsFile(GetHelpFilePath(LangDir, SelectedLang)));
}

void TF_Options::PC_PagesChange() {
    helpContext_ = OptionsHelpContext(PC_Pages->currentIndex());
    // Only direct children of P_Form get the property: the tab widget and the buttons, not the
    // pages' own controls.
    for (QObject* child : P_Form->children())
        if (auto* w = qobject_cast<QWidget*>(child)) w->setProperty("helpContext", helpContext_);
}

void TF_Options::ShowMessage(const std::string& text, int32_t flags) {
    if (MsgBox) {
        MsgBox(text, flags);
        return;
    }
    // Without the hook the flags are not used and a plain warning is shown.
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(text));
}

void TF_Options::B_OkClick() {
    const TOkCheck check = CheckOptionsOk(PlayChoice(), LangDir, SelectedLang);
    // Clashing bindings also bring up the Play page; any other problem leaves the page as it is.
    if (check.Problem == TOkProblem::KeysMustBeDiff) {
        ShowMessage(OkProblemText(Lang, check), 48);
        PC_Pages->setCurrentWidget(TS_Play);
        return;
    }
    if (!check.Ok()) {
        ShowMessage(OkProblemText(Lang, check), 48);
        return;
    }
    // The download controls are read only here, so Cancel keeps the loaded values.
    DnSrc = DownloadSourceOnOk(DnSrc, CB_DnSrc->currentIndex());
    UseSecure = CB_UseSecure->isChecked();
    SecureMethodInd = SecureMethodIndexFor(CB_SecureMethod->currentIndex());
    done(QDialog::Accepted);
}

void TF_Options::B_HelpClick() {
    // Without the hook F1 and the help button do nothing.
    if (ShowHelpTopic) ShowHelpTopic(std::string(OptionsHelpTopic(PC_Pages->currentIndex())));
}

void TF_Options::FormActivate() {
    // Needed on each show because LoadValues sets the style buttons and combos without their
    // handlers.
    UpdateEmbossPreview();
    DetectPlayMode();
    // Every page has the size of the one shown; a page never shown yet may
    // not have been given it.
    const int left = LV_LangList->x();
    // The list spans the shown page less 16 pixels each side and ends 16 pixels above the name
    // caption: its height is 244 - 40 - 16 = 188.
    LV_LangList->setGeometry(left, LV_LangList->y(), PC_Pages->currentWidget()->width() - 2 * left,
                             L_LangName->y() - LV_LangList->y() - 16);
    FillLangList();
    // Matched without regard to case; when nothing matches, item 0 stays selected from
    // FillLangList.
    for (size_t i = 0; i < LangInfos.size(); ++i)
        if (Lower(LangInfos[i].FileTitle) == Lower(CurLang)) {
            LV_LangList->setCurrentRow(static_cast<int>(i));
            LV_LangList->scrollToItem(LV_LangList->item(static_cast<int>(i)));
            break;
        }
    // Reset after the selections above, so OK keeps the language in force, even one not installed,
    // unless the player clicks another.
    SelectedLang = CurLang;
    CB_DnSrc->setCurrentIndex(IndexOfDownloadSource(DnSrc));
    CB_UseSecure->setChecked(UseSecure);
    CB_SecureMethod->setCurrentIndex(SecureMethodInd);
    UpdateSecureControls();
    // Sets the help context for the page kept open since the last close.
    PC_PagesChange();
}

void TF_Options::showEvent(QShowEvent* e) {
    // Run before the base handler, so the controls are filled before the dialog appears.
    FormActivate();
    QDialog::showEvent(e);
}

void TF_Options::keyPressEvent(QKeyEvent* e) {
    // Only a bare F1 opens help; every other key, Escape included, goes to QDialog.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        B_HelpClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace px
