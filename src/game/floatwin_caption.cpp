// Floating windows: caption text and the skin sheets, the parts that need
// the toolkit.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <span>

#include "game/floatwin_caption.h"
#include "game/qttext.h"
#include "imaging/picture.h"

namespace px {

namespace {

// Bold at 11 pixels; every other field keeps TTextFont's default.
TTextFont CaptionFont() {
    TTextFont f;
    f.PixelSize = 11;
    f.Bold = true;
    return f;
}

bool LoadSheet(TDib& dib, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    // A sheet counts as loaded only when the PNG decodes and carries alpha; a PNG without alpha
    // fails.
    return DibLoadPngMemory(dib, data) && dib.HasAlpha;
}

TBox CaptionInk(const TDib& bmp, const std::string& text, int32_t maxWidth) {
    // The text is drawn on one line and cut with an ellipsis when wider than maxWidth.
    return RenderTextInk(bmp, text, CaptionFont(), maxWidth, DT_SINGLELINE | DT_END_ELLIPSIS);
}

}  // namespace

// Registers CaptionInk as the renderer the field's captions call.
void InstallCaptionInk() { SetCaptionInk(CaptionInk); }

bool LoadWinSkins(TWinSkins& skins) {
    // && short-circuits, so the glass sheet is not read when the window sheet fails.
    const bool ok = LoadSheet(skins.Window.Dib, QStringLiteral(":/skins/WindowSkin.png")) &&
                    LoadSheet(skins.Glass.Dib, QStringLiteral(":/skins/GlassSkin.png"));
    // Both sheets must be exactly 390 x 170 and 290 x 189; any other size returns false even after
    // a good decode.
    return ok && skins.Window.Dib.Width == 390 && skins.Window.Dib.Height == 170 && skins.Glass.Dib.Width == 290 &&
           skins.Glass.Dib.Height == 189;
}

}  // namespace px
