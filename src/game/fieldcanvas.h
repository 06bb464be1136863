#pragma once
// The one painted widget of the game: it shows the field's back buffer. The
// field is composed by our own code (game/render.h); after each redraw the
// caller hands over the area that changed and only that is copied and
// painted. Its mouse events are only translated and passed to mouse play.
#include <QImage>
#include <QWidget>

#include <functional>

#include "imaging/box.h"
#include "imaging/dib.h"

namespace px {

class TPlayInput;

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

    // Where the mouse goes: the window's play input, asked afresh for each
    // event (it follows the game in play). None: the mouse does nothing.
    void SetInput(std::function<TPlayInput&()> input) { input_ = std::move(input); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    const TDib* back_;
    QImage shown_;
    std::function<TPlayInput&()> input_;
};

}  // namespace px
