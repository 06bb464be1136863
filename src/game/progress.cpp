// The progress panel and the busy scope.
#include "game/progress.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "game/toolbar_skin.h"

namespace px {

namespace {

constexpr int kPanelW = 300;
constexpr int kPanelH = 100;
constexpr int kBarH = 18;
constexpr int kMargin = 20;

}  // namespace

TProgressPanel::TProgressPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("P_Progress"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    // The panel is a dialog's face, not part of the field it stands on.
    QPalette pal = palette();
    const QPalette app = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Light,
                                     QPalette::Dark, QPalette::Mid, QPalette::Shadow})
        pal.setColor(role, app.color(role));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(kPanelW, kPanelH);
    Label_ = new QLabel(this);
    Label_->setObjectName(QStringLiteral("L_Progress"));
    Label_->setAlignment(Qt::AlignCenter);
    Label_->setGeometry(kMargin, kMargin, kPanelW - 2 * kMargin, 24);
    hide();
}

QRect TProgressPanel::BarRect() const {
    if (IsSkinned()) return {kProgressBarLeft, kProgressBarTop, BarEmpty_.width(), BarEmpty_.height()};
    return {kMargin, kPanelH - kMargin - kBarH - 6, kPanelW - 2 * kMargin, kBarH};
}

void TProgressPanel::SetSkin(const QImage& background, const QImage& barEmpty, const QImage& barFull) {
    // All three or none: a half skin would draw a bar on the plain face.
    if (background.isNull() || barEmpty.isNull() || barFull.isNull() || barFull.size() != barEmpty.size()) return;
    Bkg_ = background;
    BarEmpty_ = barEmpty;
    BarFull_ = barFull;
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    update();
}

int32_t TProgressPanel::BarWidth() const {
    // The plain bar fills inside its one-pixel outline; the skinned one
    // carries its own edge.
    return IsSkinned() ? BarRect().width() : BarRect().width() - 2;
}

int32_t TProgressPanel::FilledWidth() const {
    return static_cast<int32_t>(int64_t{Pos_} * BarWidth() / std::max(Max_, 1));
}

void TProgressPanel::Start(const QString& caption, int32_t max, const QRect& field) {
    Max_ = std::max(max, 1);
    Pos_ = 0;
    Label_->setText(caption);
    move(field.left() + (field.width() - width()) / 2, field.top() + (field.height() - height()) / 2);
    raise();
    show();
    repaint();
}

void TProgressPanel::Step(int32_t pos) {
    // Callers pass "current step + 1"; an open that takes more steps than it
    // announced must not draw the bar beyond its frame.
    Pos_ = std::clamp(pos, 0, Max_);
    if (isVisible()) repaint();
}

void TProgressPanel::paintEvent(QPaintEvent* e) {
    if (IsSkinned()) {
        QPainter p(this);
        p.drawImage(0, 0, Bkg_);
        const QRect bar = BarRect();
        p.drawImage(bar.topLeft(), BarEmpty_);
        const int32_t filled = FilledWidth();
        if (filled > 0) p.drawImage(bar.topLeft(), BarFull_, QRect(0, 0, filled, bar.height()));
        return;
    }
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect bar = BarRect();
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    const int32_t filled = FilledWidth();
    if (filled > 0) p.fillRect(bar.left() + 1, bar.top() + 1, filled, bar.height() - 2, palette().color(QPalette::Highlight));
}

bool IsUserInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

TBusyScope::TBusyScope(TBusyState& state) : State_(state), Owner_(!state.bBusy) {
    if (!Owner_) return;
    State_.bBusy = true;
    if (State_.SetUiEnabled) State_.SetUiEnabled(false);
    qApp->installEventFilter(this);
}

TBusyScope::~TBusyScope() {
    if (!Owner_) return;
    // Input held back during the work arrives now: eat it while the filter
    // is still in place, so a click made mid-cut does not act afterwards.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    if (State_.Panel) State_.Panel->hide();
    State_.bBusy = false;
    if (State_.SetUiEnabled) State_.SetUiEnabled(true);
}

bool TBusyScope::eventFilter(QObject*, QEvent* e) {
    // A message box shown during the work still takes its clicks.
    return IsUserInputEvent(e->type()) && !QApplication::activeModalWidget();
}

void ProcessPendingMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace px
