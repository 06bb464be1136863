#pragma once
// The pictures the options dialog draws for itself: the sample piece of the
// emboss preview (its mask and its picture, of equal size) and the flag of a
// language that brings none.
#include <QImage>
#include <QPainterPath>

class QPainter;

namespace px {

inline constexpr int kPreviewW = 240;
inline constexpr int kPreviewH = 200;
inline constexpr int kFlagW = 60;
inline constexpr int kFlagH = 40;

// The piece black on white: blue 0 marks the piece.
QImage PreviewPieceMask();
// A small landscape the piece is cut from.
QImage PreviewPiecePicture();
// The piece's outline and the landscape, in the preview's pixels, for
// drawing them at another size (the game's icon is this piece).
QPainterPath PreviewPiecePath();
void DrawPreviewScene(QPainter& p);
// A plain blue flag with a white globe.
QImage DefaultFlagPicture();
// The help button's glyph: a question mark in a blue disc.
QImage HelpGlyph(int size);

}  // namespace px
