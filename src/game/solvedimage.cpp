// The solved picture: the pieces at their homes, the caption strip, the file.
#include "game/solvedimage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/piecetable.h"
#include "imaging/draw.h"
#include "imaging/helpers.h"
#include "imaging/picture.h"
#include "game/qttext.h"

namespace px {

namespace {

constexpr int32_t kBandH = 24;
constexpr int32_t kTextX = 10;       // where both lines start
constexpr int32_t kDateRight = 10;   // the date ends this far from the right edge
constexpr int32_t kLineDy = 4;       // a line's top below its band's top
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBorderNote = 0x808000;    // teal
constexpr TColor kRotationNote = 0xFF0000;  // blue

TTextFont CaptionFont(bool bold) {
    TTextFont f;
    f.PixelSize = 13;  // ten points on a 96-dpi screen
    f.Bold = bold;
    return f;
}

// Blanks and control characters: what a line may hold and still say nothing.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Draws one line of text in colour with its top-left at (x, y), nothing
// outside box: the text is antialiased ink blended over what is there, so
// it looks the same on any band colour.
void DrawText(const TDib& dst, const TBox& box, int32_t x, int32_t y, const std::string& text, const TTextFont& font,
              TColor colour) {
    if (text.empty() || x > box.Right) return;
    TPoint size;
    MeasureText(text, font, DT_SINGLELINE, size);
    // Room for a glyph reaching past its advance (bold, italic overhangs),
    // but never wider than what can show.
    const int32_t want = std::max(TextAdvance(text, font), size.X) + font.PixelSize;
    const int32_t w = std::clamp(want, 1, box.Right - x + 1);
    TOwnedDib ink;
    DibCreate32(ink.Dib, w, std::max(size.Y, 1) + 2);
    if (ink.Dib.Width <= 0) return;
    const TBox inked = RenderTextInk(ink.Dib, text, font, w, DT_SINGLELINE);
    if (inked.Width <= 0 || inked.Height <= 0) return;
    uint8_t b = 0, g = 0, r = 0;
    SplitColorBGR(colour, b, g, r);
    for (int32_t j = inked.Top; j <= inked.Bottom; ++j) {
        uint8_t* p = DibPixelPtr(ink.Dib, inked.Left, j);
        for (int32_t i = 0; i < inked.Width; ++i, p += 4) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
    ink.Dib.HasAlpha = true;
    DibBlit(dst, x + inked.Left, y + inked.Top, inked.Width, inked.Height, ink.Dib, inked.Left, inked.Top,
            inked.Width, inked.Height, box);
}

// The second line, left to right: the count, the level's notes and, at the
// right end, the date.
void DrawCountLine(const TDib& dst, const TBox& band, int32_t y, const TJigParams& jig, const std::string& date) {
    const TTextFont regular = CaptionFont(false);
    const TTextFont bold = CaptionFont(true);
    int32_t x = kTextX;
    const auto segment = [&](const std::string& text, const TTextFont& font, TColor colour) {
        DrawText(dst, band, x, y, text, font, colour);
        x += TextAdvance(text, font);
    };
    segment("Assembled from  ", regular, kBlack);
    segment(std::to_string(jig.TotalTileNum), bold, kBlack);
    segment("  pieces", regular, kBlack);
    if (ToBorderStyle(jig.BorderStyle) != TBorderStyle::None) segment("  with border", regular, kBorderNote);
    if (jig.Rotate != 0) segment("  with rotation", regular, kRotationNote);
    const int32_t dateX = band.Right + 1 + kSolvedEdge - kDateRight - TextAdvance(date, regular);
    DrawText(dst, band, dateX, y, date, regular, kBlack);
}

// Every piece at its home, one pixel in from the black edge, drawn by the
// field's own per-pixel rule. The border the outer pieces cast shows on
// the picture's edge as on the field, but stops there: the caption strip
// keeps its black frame.
void DrawPiecesAtHome(const TGameState& game, const TPieceStyle& style, const TDib& dst, int32_t W, int32_t H) {
    const int32_t ww = style.BorderReach();
    TBox all;
    BoxSetXYWH(all, 0, 0, W + 2 * kSolvedEdge, H + 2 * kSolvedEdge);
    const int32_t n = PieceCount(game);
    for (int32_t i = 0; i < n; ++i) {
        const TPiece& p = game.Pieces[static_cast<size_t>(i)];
        if (p.Rot > 3 || p.RotW <= 0 || p.RotH <= 0) continue;
        const TPiecePixels pixels(game, i, p.Rot);
        DrawPiecePixels(pixels, p.Selected != 0, dst, all, p.RotX, p.RotY, p.RotW + ww, p.RotH + ww,
                        p.RotX + kSolvedEdge, p.RotY + kSolvedEdge, style);
    }
}

}  // namespace

std::string SolvedInfoLine(const std::vector<std::string>& infoLines) {
    std::string line;
    for (const std::string& l : infoLines)
        if (!std::all_of(l.begin(), l.end(), IsBlank)) line += l + "   ";
    return line.empty() ? std::string("Unknown image") : line;
}

std::string ShortDateText(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, "%x", &tm);
    return std::string(buf, n);
}

std::string SuggestedSolvedImageName(const std::string& jigName) {
    if (jigName.empty()) return {};
    std::string name = jigName;
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ') c = '_';
    if (name == "." || name == "..") name.assign(name.size(), '_');
    return name + ".bmp";
}

std::string SolvedImageFolder(const std::string& picturesDir, const std::string& progDir, const std::string& docsDir) {
    const auto isDir = [](const std::string& dir) {
        std::error_code ec;
        return !dir.empty() && std::filesystem::is_directory(dir, ec);
    };
    std::string folder = docsDir;
    if (isDir(picturesDir))
        folder = picturesDir;
    else if (isDir(progDir) && ::access(progDir.c_str(), W_OK) == 0)
        folder = progDir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

TSolvedImageResult DrawSolvedImage(const TGameState& game, const TPieceStyle& style, const TSolvedCaption& caption,
                                   TOwnedDib& out) {
    if (!game.Play.bSolved) return TSolvedImageResult::NotSolved;
    const TDib& pic = game.ImageSlots[IS_PIC];
    if (pic.Width <= 0 || pic.Height <= 0 || pic.Bits == nullptr || PieceCount(game) <= 0)
        return TSolvedImageResult::NoPicture;
    const int32_t W = pic.Width, H = pic.Height;
    if (int64_t{W} + 2 > kMaxPictureSide || int64_t{H} + kSolvedStripH > kMaxPictureSide)
        return TSolvedImageResult::NoMemory;
    DibCreate24(out.Dib, W + 2, H + kSolvedStripH);
    if (out.Dib.Width <= 0) return TSolvedImageResult::NoMemory;
    const TDib& dst = out.Dib;
    DibFillRect(dst, 0, 0, dst.Width, dst.Height, kBlack);
    DrawPiecesAtHome(game, style, dst, W, H);

    TBox info, counts;
    BoxSetXYWH(info, kSolvedEdge, H + 2, W, kBandH);
    BoxSetXYWH(counts, kSolvedEdge, H + 3 + kBandH, W, kBandH);
    DibFillRect(dst, info.Left, info.Top, info.Width, info.Height, kWhite);
    DibFillRect(dst, counts.Left, counts.Top, counts.Width, counts.Height, kWhite);
    DrawText(dst, info, kTextX, info.Top + kLineDy, SolvedInfoLine(caption.InfoLines), CaptionFont(false),
             kBlack);
    DrawCountLine(dst, counts, counts.Top + kLineDy, game.JigP, caption.DateText);
    return TSolvedImageResult::Written;
}

TSolvedImageResult SaveSolvedImage(const std::string& path, const TGameState& game, const TPieceStyle& style,
                                   const TSolvedCaption& caption) {
    TOwnedDib image;
    const TSolvedImageResult drawn = DrawSolvedImage(game, style, caption, image);
    if (drawn == TSolvedImageResult::NoMemory) ShowErrorMessage("Not enough memory to make the solved picture.");
    if (drawn != TSolvedImageResult::Written) return drawn;
    return GraphicSaveToFile(image.Dib, path) ? TSolvedImageResult::Written : TSolvedImageResult::WriteFailed;
}

}  // namespace px
