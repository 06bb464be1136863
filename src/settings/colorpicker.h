#pragma once
// The colour and texture picker: a fixed palette, a computed colour area
// (round or square), a row of default colours and, for the backgrounds of
// all windows, eight textures. Made on demand, configured through its
// fields, shown modally and freed. Every pick is shown at once on its
// target; Cancel puts the target back as it was before the first pick.
// The background of all windows, from the main window:
//
//     TBkgPickTarget live(Bkg, Field.Windows, kTargetAllWindows, host);
//     TF_ColorPicker picker(Lang, this);
//     picker.setWindowTitle(caption);
//     picker.Color = Bkg.lBkg;
//     picker.Target = kTargetAllWindows;
//     picker.DefColors[0] = kPlainBkgColor;
//     picker.ShowTextures = true;
//     picker.Buttons = &TextureButtons;
//     picker.Live = &live;
//     if (picker.exec() == QDialog::Accepted) SetModified();  // Cancel restored everything
#include <QDialog>
#include <QLabel>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/floatwin_record.h"
#include "settings/colorpicker_logic.h"
#include "field/textures.h"

class QToolButton;
class QPushButton;

namespace px {

class TLanguage;

// A picture label that reports presses, moves and double clicks in its own
// pixels, with our button and modifier codes.
class TPickerImage : public QLabel {
public:
    explicit TPickerImage(QWidget* parent = nullptr);
    std::function<void(int32_t x, int32_t y)> OnPress;
    std::function<void(int32_t x, int32_t y, bool buttonsOrKeys)> OnMove;
    std::function<void()> OnDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TF_ColorPicker : public QDialog {
    Q_OBJECT
public:
    explicit TF_ColorPicker(const TLanguage& lang, QWidget* parent = nullptr);
    ~TF_ColorPicker() override;

    // Set by the caller before showing.
    int32_t Color = 0;       // a colour or a texture code; read back after OK
    int32_t Target = -3;     // -2 wood colour, -1 all windows, 0..5 one window; else nothing is tinted
    int32_t GammaMode = GM_Square;
    std::array<int32_t, kDefColorsMax> DefColors{-1, -1, -1, -1, -1, -1, -1, -1};
    bool ShowTextures = false;
    TPickerTarget* Live = nullptr;              // what Target names; may be null
    const TTextureButtons* Buttons = nullptr;   // the texture row's pictures; may be null

    // Operations, public for the tests.
    void FormActivate();
    void RedrawPicker(bool apply);
    void SelectColor(bool apply);
    void DrawGammaImage();
    void DrawGammaMarkerImage();
    void PalPress(int32_t x, int32_t y);
    void DefColPress(int32_t x, int32_t y);
    void BkgPicsPress(int32_t x, int32_t y);
    void GammaPress(int32_t x, int32_t y);
    void GammaMove(int32_t x, int32_t y, bool buttonsOrKeys);
    void SetGammaMode(int32_t mode);

    int32_t SelPal = -1, SelTex = -1, SelDef = -1;
    int32_t DefColCount = 0;
    int32_t FaceColor = 0;
    int32_t PointColorW = 0, PointColorH = 0;
    bool Applied = false;  // a pick reached the target

    QLabel* L_PalCap = nullptr;
    QLabel* L_GammaCap = nullptr;
    QLabel* L_DefColCap = nullptr;
    QLabel* L_SelColCap = nullptr;
    QLabel* L_BkgPicsCap = nullptr;
    TPickerImage* I_Pal = nullptr;
    TPickerImage* I_Gamma = nullptr;
    TPickerImage* I_SelCol = nullptr;
    TPickerImage* I_PointColor = nullptr;
    TPickerImage* I_DefCol = nullptr;
    TPickerImage* I_BkgPics = nullptr;
    QToolButton* B_GammaCircle = nullptr;
    QToolButton* B_GammaSquare = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* B_Cancel = nullptr;

    // The images' bitmaps.
    TOwnedDib PalBmp, GammaBmp, StoreGammaBmp, SelColBmp, PointColorBmp, DefColBmp, BkgPicsBmp;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Show(TPickerImage* image, const TOwnedDib& bmp);
    void FillPointColor(int32_t color);

    const TLanguage& Lang;
};

}  // namespace px
