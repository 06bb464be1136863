// The small emboss and border preview of the options dialog. It runs on a
// sample piece of a few thousand pixels, so it walks every run directly, in
// floating point, instead of the integer tables of the game's build.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/mathutil.h"
#include "engine/relief.h"

namespace px {

namespace {

// R is how far, in pixels, a piece edge still lights a pixel; W[k] is the signed weight of
// direction k, in the order of kDx/kDy.
struct TPreviewStyle {
    int R;
    std::array<int, 8> W;  // left, up, right, down, up-left, up-right, down-right, down-left
};
// Indexed by emboss style byte; entry 0 (None) has R 0, so it lights nothing.
constexpr std::array<TPreviewStyle, 4> kPreviewStyles = {{
    {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {2, {20, 20, -20, -20, 40, 10, -40, -10}},
    {3, {10, 10, -10, -10, 20, 5, -20, -5}},
    {4, {8, 8, -8, -8, 12, 5, -12, -5}},
}};
constexpr std::array<int, 8> kDx = {-1, 0, 1, 0, -1, 1, 1, -1};
constexpr std::array<int, 8> kDy = {0, -1, 0, 1, -1, -1, 1, 1};

// Only 3- or 4-byte pixels are handled; channels are read as blue, green, red.
bool Usable(const TDib& d) {
    return d.Bits != nullptr && d.Width > 0 && d.Height > 0 && (d.BytesPerPixel == 3 || d.BytesPerPixel == 4);
}

uint8_t Lowered(int channel, int by) { return static_cast<uint8_t>(std::clamp(channel - by, 0, 255)); }

}  // namespace

void DrawEmbossPreview(const TDib& target, const TDib& mask, const TDib& picture, TColor woodColour,
                       uint8_t woodStyle, uint8_t embossStyle) {
    if (!Usable(target) || !Usable(mask) || !Usable(picture)) return;
    const int32_t w = std::min({target.Width, mask.Width, picture.Width});
    const int32_t h = std::min({target.Height, mask.Height, picture.Height});
    // The mask's byte 0 is its blue byte, 0 marking the piece.
    auto isPiece = [&](int32_t x, int32_t y) { return DibPixelPtr(mask, x, y)[0] == 0; };

    const TWoodStyle wood = ToWoodStyle(woodStyle);
    if (wood == TWoodStyle::Wood || wood == TWoodStyle::Shadows) {
        const int32_t reach = WoodWidthFor(woodStyle);
        // woodColour holds red in its low byte, then green and blue; they are written back in the
        // target's blue, green, red order.
        const int red = woodColour & 0xFF, green = (woodColour >> 8) & 0xFF, blue = (woodColour >> 16) & 0xFF;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (isPiece(x, y)) continue;
                int32_t step = 0;
                // Looks up-left for the nearest piece pixel within reach, stopping at the top or
                // left edge. Step 1 is the pixel touching the piece diagonally.
                for (int32_t i = 1; i <= reach && x - i >= 0 && y - i >= 0; ++i) {
                    if (isPiece(x - i, y - i)) {
                        step = i;
                        break;
                    }
                }
                if (step == 0) continue;
                uint8_t* t = DibPixelPtr(target, x, y);
                if (wood == TWoodStyle::Wood) {
                    // Each step further out is 10 darker: at step 3 every channel drops by 20,
                    // floored at 0.
                    const int by = 10 * (step - 1);
                    t[0] = Lowered(blue, by);
                    t[1] = Lowered(green, by);
                    t[2] = Lowered(red, by);
                } else {
                    // keep is 128 + 28 * (step - 1): step 1 halves the pixel, step 5 keeps 240/256
                    // of it.
                    const int keep = 256 - (128 - 28 * (step - 1));
                    for (int ch = 0; ch < 3; ++ch) t[ch] = static_cast<uint8_t>(t[ch] * keep / 256);
                }
            }
        }
    }

    // A style byte above 3 falls back to entry 0, so piece pixels get the picture's pixel with a
    // shade of 0.
    const TPreviewStyle& st = kPreviewStyles[embossStyle <= 3 ? embossStyle : 0];
    const double diagonal = std::sqrt(2.0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!isPiece(x, y)) continue;
            double e = 0;
            for (size_t k = 0; k < 8 && st.R > 0; ++k) {
                int32_t steps = 1;
                for (; steps <= st.R; ++steps) {
                    const int32_t sx = x + steps * kDx[k], sy = y + steps * kDy[k];
                    // Bounds come from the whole mask, not the shared w x h, so a run may pass
                    // beyond the drawn part.
                    if (sx < 0 || sy < 0 || sx >= mask.Width || sy >= mask.Height || !isPiece(sx, sy)) break;
                }
                // steps is the first pixel off the piece. Diagonal steps count sqrt(2) each, so
                // with R 2 a diagonal edge 2 steps away (2.83) is too far.
                const double length = k < 4 ? steps : steps * diagonal;
                // Paper, edge just left: steps 1, length 1, adding 20 * (2 - 1) = 20.
                if (length <= st.R) e += st.W[k] * (st.R - length);
            }
            const int32_t shade = Round(std::clamp(e, -127.0, 127.0));
            const uint8_t* src = DibPixelPtr(picture, x, y);
            uint8_t* t = DibPixelPtr(target, x, y);
            for (int ch = 0; ch < 3; ++ch) t[ch] = ClampShade(src[ch] + shade);
        }
    }
}

}  // namespace px
