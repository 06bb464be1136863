// The field widget: copies changed rows of the back buffer into an image of
// the same byte order and paints only what changed.
#include "game/fieldcanvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

#include "game/play_qt.h"

namespace px {

TFieldCanvas::TFieldCanvas(const TDib& back, QWidget* parent) : QWidget(parent), back_(&back) {
    setObjectName(QStringLiteral("I_Field"));
    // Every pixel is ours: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

QSize TFieldCanvas::sizeHint() const { return QSize(back_->Width, back_->Height); }

void TFieldCanvas::Present(const TBox& dirty, bool now) {
    const TDib& back = *back_;
    if (back.Bits == nullptr || back.BytesPerPixel != 3 || back.Width <= 0 || back.Height <= 0) return;
    TBox all, box;
    BoxSetXYWH(all, 0, 0, back.Width, back.Height);
    if (shown_.width() != back.Width || shown_.height() != back.Height) {
        shown_ = QImage(back.Width, back.Height, QImage::Format_BGR888);
        box = all;
    } else if (dirty.Width <= 0 || dirty.Height <= 0 || !BoxIntersect(dirty, all, &box) || box.Width <= 0 ||
               box.Height <= 0) {
        return;
    }
    // The buffer's byte order is the image's: whole rows are copied, the
    // buffer's rows counted from the bottom.
    const size_t bytes = static_cast<size_t>(box.Width) * 3;
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
        const uint8_t* src = back.Bits + static_cast<size_t>(back.Height - 1 - y) * static_cast<size_t>(back.Stride) +
                             static_cast<size_t>(box.Left) * 3;
        std::memcpy(shown_.scanLine(y) + static_cast<size_t>(box.Left) * 3, src, bytes);
    }
    const QRect rect(box.Left, box.Top, box.Width, box.Height);
    if (now)
        repaint(rect);
    else
        update(rect);
}

void TFieldCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), shown_, r);
    // A widget larger than the field shows grey beyond it.
    const QRegion beyond = QRegion(r).subtracted(QRegion(shown_.rect()));
    for (const QRect& part : beyond) p.fillRect(part, QColor(0x98, 0x98, 0x98));
}


// ---- Input: translated and passed on, nothing decided here -------------------------

void TFieldCanvas::mousePressEvent(QMouseEvent* event) {
    if (input_) input_().Press(*event);
    event->accept();
}

// A quick second click is a second press, as the game has no double-click.
void TFieldCanvas::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TFieldCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (input_) input_().Move(*event);
    event->accept();
}

void TFieldCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (input_) input_().Release(*event);
    event->accept();
}

void TFieldCanvas::wheelEvent(QWheelEvent* event) {
    if (input_) input_().Wheel(*event);
    event->accept();
}

bool TFieldCanvas::event(QEvent* event) {
    // The window lost the mouse to another (a switch, a popup): a drag whose
    // release will never come here ends where the mouse was last seen.
    if (event->type() == QEvent::WindowDeactivate && input_) input_().GrabLost();
    return QWidget::event(event);
}

}  // namespace px
