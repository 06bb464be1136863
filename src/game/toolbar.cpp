// The toolbar widget: painting, hover, press and click.
#include "game/toolbar.h"

#include <QAction>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

#include "game/toolbar_skin.h"
#include "settings/lang.h"

namespace px {

// The glyph strip is kept only when it is exactly kGlyphStripW by kGlyphStripH; otherwise Strip
// stays null and paintEvent draws just the background. Each button starts with its table glyph,
// and the layout is computed now so the places are valid before the first resize.
TToolbar::TToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("P_Toolbar"));
    setMouseTracking(true);
    // Every paint fills its whole update rectangle, with the skin background or a flat colour, so
    // Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kToolbarHeight);
    const QImage strip(QStringLiteral(":/skins/ToolbarGlyphs.png"));
    if (strip.width() == kGlyphStripW && strip.height() == kGlyphStripH)
        Strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Skin = LoadWindowSkinSheet();
    for (int32_t s = 0; s < kBarSlots; ++s) Buttons[Idx(s)].Glyph = kBarButtons[Idx(s)].Glyph;
    Relayout();
}

void TToolbar::SetFullScreen(bool on) {
    // The layout depends on full screen, so a change relayouts and repaints the whole bar.
    if (FullScreen == on) return;
    FullScreen = on;
    Relayout();
    update();
}

void TToolbar::SetToolbarButtonEnabled(int32_t slot, bool enabled) {
    if (slot < 0 || slot >= kBarSlots || Buttons[Idx(slot)].Enabled == enabled) return;
    Buttons[Idx(slot)].Enabled = enabled;
    // A disabled button cannot stay lit; the repaint below shows both changes.
    if (!enabled && HotSlot == slot) HotSlot = -1;
    RepaintSlot(slot);
}

void TToolbar::SetToolbarButtonDown(int32_t slot, bool down) {
    if (slot < 0 || slot >= kBarSlots || Buttons[Idx(slot)].Down == down) return;
    Buttons[Idx(slot)].Down = down;
    RepaintSlot(slot);
}

void TToolbar::SetToolbarGlyph(int32_t slot, int32_t glyph) {
    if (slot < 0 || slot >= kBarSlots || glyph < 0 || glyph >= kBarGlyphs) return;
    if (Buttons[Idx(slot)].Glyph == glyph) return;
    Buttons[Idx(slot)].Glyph = glyph;
    RepaintSlot(slot);
}

void TToolbar::SetToolbarHint(int32_t slot, const QString& hint) {
    // Only stored: the next tooltip event reads it, so nothing is repainted.
    if (slot >= 0 && slot < kBarSlots) Buttons[Idx(slot)].Hint = hint;
}

void TToolbar::ReleaseBarHover() {
    // A latched button keeps its lit look and stays the hot slot.
    if (HotSlot < 0 || Buttons[Idx(HotSlot)].Down) return;
    SetHot(-1);
}

void TToolbar::ApplyCommandFlags(const TCommandFlags& flags) {
    // Going through the setters means only slots whose state actually changes are repainted.
    for (int32_t s = 0; s < kBarSlots; ++s) SetToolbarButtonEnabled(s, IsRowEffective(flags, kBarButtons[Idx(s)].Row));
    // The buttons that stay down while what they show is shown.
    constexpr int32_t kLatching[] = {BS_Win1, BS_Win2, BS_Thumb, 9, 10, 11, 12, BS_FullScreen};
    for (int32_t s : kLatching)
        SetToolbarButtonDown(s, flags.Checked[static_cast<size_t>(kBarButtons[Idx(s)].Row)]);
    SetToolbarGlyph(BS_Weight, flags.Checked[MI_GameWeight] ? kGlyphWeightOn : kGlyphWeightOff);
}

// Rows without an action are skipped. Each hint is set now and again whenever its action changes;
// the connection has this as context, so it ends with the toolbar.
void TToolbar::BindHints(const TCommandActions& actions) {
    for (int32_t s = 0; s < kBarSlots; ++s) {
        const int32_t row = kBarButtons[Idx(s)].Row;
        QAction* action = actions.Actions[static_cast<size_t>(row)];
        if (!action) continue;
        auto refresh = [this, s, row, action] {
            const std::string caption = ActionCaption(*action).toStdString();
            SetToolbarHint(s, QString::fromStdString(ToolbarHintText(caption, ShortcutText(row))));
        };
        refresh();
        connect(action, &QAction::changed, this, refresh);
    }
}

QPoint TToolbar::MenuAnchor() const {
    // Bottom-left corner of the menu button, in screen coordinates.
    const TBarPlace& app = Places.Places[BS_App];
    return mapToGlobal(QPoint(app.Left, app.Top + app.Height));
}

void TToolbar::Relayout() {
    Places = LayoutToolbar(width(), FullScreen);
    // A hot slot the new layout hides is dropped without a repaint, since hidden slots are not
    // drawn.
    if (HotSlot >= 0 && !Places.Places[Idx(HotSlot)].Visible) HotSlot = -1;
}

QRect TToolbar::SlotRect(int32_t slot) const {
    const TBarPlace& p = Places.Places[Idx(slot)];
    // One pixel more each way: the pressed look sits one pixel lower right.
    return QRect(p.Left, p.Top, p.Width + 1, p.Height + 1);
}

void TToolbar::RepaintSlot(int32_t slot) {
    if (Places.Places[Idx(slot)].Visible) update(SlotRect(slot));
}

void TToolbar::SetHot(int32_t slot) {
    if (HotSlot == slot) return;
    // Only the old and the new slot are repainted, not the whole bar.
    const int32_t old = HotSlot;
    HotSlot = slot;
    if (old >= 0) RepaintSlot(old);
    if (slot >= 0) RepaintSlot(slot);
}

bool TToolbar::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The tooltip is tied to the slot's rectangle, so it hides once the mouse leaves that
        // button; returning true keeps Qt from showing any widget-wide tooltip.
        const int32_t slot = ToolbarSlotAt(Places, help->pos().x(), help->pos().y());
        if (slot >= 0 && !Buttons[Idx(slot)].Hint.isEmpty())
            QToolTip::showText(help->globalPos(), Buttons[Idx(slot)].Hint, this, SlotRect(slot));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void TToolbar::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // The background is cached and rebuilt only when the widget's size differs from it.
    if (Background.width() != width() || Background.height() != height())
        Background = BuildToolbarBackground(Skin, width(), height());
    if (Background.isNull())
        p.fillRect(e->rect(), QColor(0xe9, 0xed, 0xf1));
    else
        p.drawImage(e->rect(), Background, e->rect());
    if (Strip.isNull()) return;
    for (int32_t s = 0; s < kBarSlots; ++s) {
        const TBarPlace& place = Places.Places[Idx(s)];
        if (!place.Visible || !e->rect().intersects(SlotRect(s))) continue;
        const TBarButton& b = Buttons[Idx(s)];
        // Disabled wins over everything; a latched button looks hot even without the mouse over
        // it.
        const TGlyphLook look = !b.Enabled                   ? TGlyphLook::Disabled
                                : (HotSlot == s || b.Down)   ? TGlyphLook::Hot
                                                             : TGlyphLook::Normal;
        // The one-pixel nudge stays inside SlotRect, which is one pixel larger each way: a 24 by
        // 24 place at (5, 3) repaints a 25 by 25 rectangle at (5, 3).
        const int nudge = PressedSlot == s ? 1 : 0;
        // The source cell's column comes from the glyph and its row from the look, sized as the
        // place.
        p.drawImage(QPoint(place.Left + nudge, place.Top + nudge), Strip,
                    QRect(GlyphCellX(b.Glyph), GlyphCellY(look), place.Width, place.Height));
    }
}

void TToolbar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void TToolbar::mouseMoveEvent(QMouseEvent* e) {
    // While a button is held its look stays as the press left it.
    if (e->buttons() & Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    const int32_t slot = ToolbarSlotAt(Places, pos.x(), pos.y());
    // Off every button the hot slot is cleared; a latched one is cleared silently, since it still
    // paints lit as Down.
    if (slot < 0) {
        // Over the bare strip: nothing stays lit but what is latched down.
        if (HotSlot >= 0 && !Buttons[Idx(HotSlot)].Down)
            SetHot(-1);
        else
            HotSlot = -1;
        return;
    }
    // Moving from one button to another unlights the previous one unless it is latched; disabled
    // buttons never light.
    if (HotSlot >= 0 && HotSlot != slot && !Buttons[Idx(HotSlot)].Down) SetHot(-1);
    if (Buttons[Idx(slot)].Enabled) SetHot(slot);
}

void TToolbar::mousePressEvent(QMouseEvent* e) {
    // A second press while one is held is ignored until that one is released.
    if (e->button() != Qt::LeftButton || PressedSlot >= 0) return;
    const QPoint pos = e->position().toPoint();
    // The press belongs to the button under the mouse, never to one still
    // lit from before: a disabled button takes no press at all.
    const int32_t slot = ToolbarSlotAt(Places, pos.x(), pos.y());
    if (slot < 0 || !Buttons[Idx(slot)].Enabled) return;
    SetHot(slot);
    PressedSlot = slot;
    RepaintSlot(slot);
}

void TToolbar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || PressedSlot < 0) return;
    const int32_t slot = PressedSlot;
    PressedSlot = -1;
    // The repaint removes the press nudge; a latched button keeps its lit look.
    if (!Buttons[Idx(slot)].Down) SetHot(-1);
    RepaintSlot(slot);
    // The click counts wherever the button is let go, unless the button was
    // disabled meanwhile (long work began).
    if (Buttons[Idx(slot)].Enabled) emit CommandClicked(kBarButtons[Idx(slot)].Row);
}

void TToolbar::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // Leaving while a press is held changes nothing; the release clears the look instead.
    if (PressedSlot < 0) ReleaseBarHover();
}

}  // namespace px
