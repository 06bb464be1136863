#pragma once
// The one painted widget of the game: it shows the field's back buffer. The
// field is composed by our own code (game/render.h); after each redraw the
// caller hands over the area that changed and only that is copied and
// painted.
#include <QImage>
#include <QWidget>

#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

class TFieldCanvas : public QWidget {
    Q_OBJECT
public:
    // back is the field's back buffer (24-bit); it must outlive the canvas.
    explicit TFieldCanvas(const TDib& back, QWidget* parent = nullptr);

    // Copies the dirty area of the back buffer and paints it: at once when
    // now (the caller blocks afterwards, as the join star does), else with
    // the next paint. A back buffer of a new size is taken whole.
    void Present(const TBox& dirty, bool now = true);

    // What the widget shows, the size of the back buffer.
    const QImage& Shown() const { return shown_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TDib* back_;
    QImage shown_;
};

}  // namespace px
