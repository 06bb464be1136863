// Field drawing: the magnifier's lens. It shows the field under its centre
// enlarged by pixel repetition, black where the field ends, through an
// elliptic mask with a light and a dark rim.
#include <algorithm>
#include <cstring>

#include "field/render.h"
#include "field/render_internal.h"

namespace px {

using render::Meet;

namespace {

// Mask byte values: 0 leaves the pixel alone, 255 shows the enlarged field, and anything else is a
// rim shade that DrawGlass copies as it is.
constexpr uint8_t kLensOutside = 0;
constexpr uint8_t kLensInside = 255;
constexpr uint8_t kRimLight = 0xF2;
constexpr uint8_t kRimDark = 0x0D;

// At least 1, so the divisions by the zoom below never divide by zero.
int32_t Zoom(const TFieldWindows& f) { return std::max(f.GlassZoom, 1); }

// The lens size that fits both work bitmaps.
void LensSize(const TFieldWindows& f, int32_t& w, int32_t& h) {
    const TDib& a = f.GlassBmp.Dib;
    const TDib& m = f.GlassMaskBmp.Dib;
    // The smallest of the client area and both bitmaps, so every row loop stays inside each
    // bitmap.
    w = std::min({f.GlassWin.Client.Width, a.Width, m.Width});
    h = std::min({f.GlassWin.Client.Height, a.Height, m.Height});
}

}  // namespace

bool GlassMapPoint(const TFieldWindows& field, int32_t& x, int32_t& y, bool map) {
    const TFloatWin& g = field.GlassWin;
    const TBox& c = g.Client;
    if (!g.Visible || c.Width <= 0 || c.Height <= 0 || !BoxContains(c, x, y)) return false;
    const double rx = field.GlassRX, ry = field.GlassRY;
    if (rx <= 0 || ry <= 0) return false;
    // Offsets from the ellipse's centre scaled by its radii: with rx 50, a point 100 pixels right
    // of the client's left gives u 1, on the edge.
    const double u = (x - c.Left - rx) / rx, v = (y - c.Top - ry) / ry;
    if (u * u + v * v > 1.0) return false;
    if (map) {
        const int32_t z = Zoom(field);
        // The centre stays put and offsets from it shrink by z, as in DrawGlass: width 100, z 2, a
        // point 80 right of Left maps to Left + 50 + 40 - 25 = Left + 65.
        x = c.Left + c.Width / 2 + (x - c.Left) / z - (c.Width / 2) / z;
        y = c.Top + c.Height / 2 + (y - c.Top) / z - (c.Height / 2) / z;
    }
    return true;
}

void BuildLensMask(TFieldWindows& field, TFieldRender& r, int32_t w, int32_t h) {
    const TDib& mask = field.GlassMaskBmp.Dib;
    // LensW and LensH keep the size last built, so DrawGlass rebuilds the mask only when the lens
    // size changes.
    w = std::min(w, mask.Width);
    h = std::min(h, mask.Height);
    r.LensW = std::max(w, 0);
    r.LensH = std::max(h, 0);
    if (w <= 0 || h <= 0) return;
    // The radii mouse play tests the lens with follow the mask.
    field.GlassRX = w / 2.0;
    field.GlassRY = h / 2.0;
    const double rx = w / 2.0, ry = h / 2.0;
    auto inside = [&](int32_t i, int32_t j) {
        if (i < 0 || j < 0 || i >= w || j >= h) return false;
        // Tests each pixel's centre, hence the half pixel.
        const double u = (i + 0.5 - rx) / rx, v = (j + 0.5 - ry) / ry;
        return u * u + v * v <= 1.0;
    };
    for (int32_t j = 0; j < h; ++j) {
        uint8_t* p = DibPixelPtr(mask, 0, j);
        for (int32_t i = 0; i < w; ++i, p += 3) {
            uint8_t v = kLensOutside;
            if (inside(i, j)) {
                // An inside pixel is rim when any of its four neighbours is outside the ellipse or
                // off the mask.
                const bool rim = !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
                // The light falls from the upper left.
                v = !rim ? kLensInside : ((i + 0.5) / rx + (j + 0.5) / ry < 2.0 ? kRimLight : kRimDark);
            }
            // All three channels get the same value; only the first is ever read back.
            p[0] = p[1] = p[2] = v;
        }
    }
}

void DrawGlass(TFieldScene& s) {
    TPlayField& f = s.Field;
    TFieldRender& r = s.Render;
    const TFloatWin& g = f.GlassWin;
    const TDib& back = r.BackBuffer.Dib;
    if (!g.Visible || back.Bits == nullptr) return;
    int32_t w = 0, h = 0;
    LensSize(f, w, h);
    const int32_t L = g.Client.Left, T = g.Client.Top;
    TBox lens, shown;
    BoxSetXYWH(lens, L, T, w, h);
    const bool visible = Meet(lens, FieldBox(s), shown);
    const TDib& glass = f.GlassBmp.Dib;
    const TDib& mask = f.GlassMaskBmp.Dib;
    if (visible) {
        if (r.LensW != w || r.LensH != h) BuildLensMask(f, r, w, h);
        // Read the field before the frame is painted over it.
        const int32_t z = Zoom(f);
        // The sampled field area is w / z by h / z pixels, centred on the lens's centre; each
        // source pixel fills z by z lens pixels.
        const int32_t x0 = L + w / 2 - (w / z) / 2, y0 = T + h / 2 - (h / z) / 2;
        for (int32_t j = 0; j < h; ++j) {
            const int32_t sy = y0 + j / z;
            const bool rowIn = sy >= 0 && sy < back.Height;
            const uint8_t* src = rowIn ? DibPixelPtr(back, 0, sy) : nullptr;
            const uint8_t* m = DibPixelPtr(mask, 0, j);
            uint8_t* d = DibPixelPtr(glass, 0, j);
            for (int32_t i = 0; i < w; ++i, m += 3, d += 3) {
                // Outside pixels keep whatever the glass bitmap held; rim pixels take the mask's
                // grey.
                if (m[0] == kLensOutside) continue;
                if (m[0] != kLensInside) {
                    std::memcpy(d, m, 3);
                    continue;
                }
                const int32_t sx = x0 + i / z;
                if (rowIn && sx >= 0 && sx < back.Width)
                    std::memcpy(d, src + 3 * sx, 3);
                else
                    d[0] = d[1] = d[2] = 0;  // no field there
            }
        }
    }
    // The window frame goes onto the back buffer first, and the lens is pasted over it afterwards.
    PaintWindow(back, FieldBox(s), g, r.Skins, nullptr);
    if (!visible) return;
    // Through the mask, not by a key colour: the field may hold any colour.
    for (int32_t y = shown.Top; y <= shown.Bottom; ++y) {
        const int32_t j = y - T;
        // shown lies inside the lens box, so these offsets stay within the glass and mask bitmaps.
        const uint8_t* m = DibPixelPtr(mask, shown.Left - L, j);
        const uint8_t* src = DibPixelPtr(glass, shown.Left - L, j);
        uint8_t* d = DibPixelPtr(back, shown.Left, y);
        for (int32_t i = 0; i < shown.Width; ++i, m += 3, src += 3, d += 3)
            if (m[0] != kLensOutside) std::memcpy(d, src, 3);
    }
}

}  // namespace px
