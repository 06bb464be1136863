// Floating windows: caption text and the skin sheets, the parts that need
// the toolkit.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <span>

#include "game/floatwin.h"
#include "game/floatwin_internal.h"
#include "imaging/picture.h"
#include "platform/qt/qttext.h"

namespace px {

namespace {

TTextFont CaptionFont() {
    TTextFont f;
    f.PixelSize = 11;
    f.Bold = true;
    return f;
}

// The caption is elided once, to the width it may take in the caption area,
// so what is painted is exactly what was rendered.
void RenderCaption(TFloatWin& win) {
    const TDib& bmp = win.CaptionBmp.Dib;
    win.CaptionFitW = std::clamp(win.CaptionArea.Width, 0, bmp.Width);
    win.TextBox = RenderTextInk(bmp, win.Caption, CaptionFont(), win.CaptionFitW, DT_SINGLELINE | DT_END_ELLIPSIS);
}

bool LoadSheet(TDib& dib, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    return DibLoadPngMemory(dib, data) && dib.HasAlpha;
}

}  // namespace

void RefreshCaptionFit(TFloatWin& win) {
    if (win.CaptionBmp.Dib.Width <= 0) return;
    if (std::clamp(win.CaptionArea.Width, 0, win.CaptionBmp.Dib.Width) != win.CaptionFitW) RenderCaption(win);
}

void SetWindowCaption(TFloatWin& win, const std::string& text) {
    win.Caption = text;
    if (win.CaptionBmp.Dib.Width > 0) RenderCaption(win);
}

bool LoadWinSkins(TWinSkins& skins) {
    const bool ok = LoadSheet(skins.Window.Dib, QStringLiteral(":/skins/WindowSkin.png")) &&
                    LoadSheet(skins.Glass.Dib, QStringLiteral(":/skins/GlassSkin.png"));
    return ok && skins.Window.Dib.Width == 390 && skins.Window.Dib.Height == 170 && skins.Glass.Dib.Width == 290 &&
           skins.Glass.Dib.Height == 189;
}

}  // namespace px
