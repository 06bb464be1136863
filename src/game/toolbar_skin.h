#pragma once
// The skinned backgrounds cut from the window skin sheet (WindowSkin.png,
// drawn by tools/makeskins.cpp): the toolbar strip and the progress panel
// with its empty and filled bars. Built once at start-up; the toolbar
// widget and the progress panel paint them.
#include <QImage>

namespace px {

struct TSkinBackgrounds {
    QImage Toolbar;           // width x toolbar height
    QImage ProgressBkg;       // panel width x 100
    QImage ProgressBarEmpty;  // (panel width - 70) x 20, placed at (35, 56)
    QImage ProgressBar;       // the same size, filled
};

// Where the progress bars stand on the panel.
constexpr int kProgressBarLeft = 35;
constexpr int kProgressBarTop = 56;

// The window skin sheet compiled into the program (null when unreadable).
QImage LoadWindowSkinSheet();

// The toolbar: a 50-pixel tile repeated across, with a 10-pixel cap at each
// end.
QImage BuildToolbarBackground(const QImage& skin, int width, int height);

// The toolbar for `toolbarWidth` and the progress panel for `progressWidth`
// (at least 90, so the bar keeps its two caps). Empty images when the sheet
// is not the 390 x 170 window sheet.
TSkinBackgrounds BuildSkinBackgrounds(const QImage& skin, int toolbarWidth, int toolbarHeight, int progressWidth);

}  // namespace px
