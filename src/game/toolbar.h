#pragma once
// The toolbar: a row of 23 skinned buttons over the skin's toolbar strip,
// each clicking one row of the command table. The buttons have no system
// look: each shows a cell of our glyph strip, lit while the mouse is over it
// or while it is latched down (a shown side, an open pocket, full screen),
// grey while disabled, and nudged one pixel while pressed. A click is the
// release of the left button pressed on an enabled button; it emits the
// command row, which the main window runs like the menu item.
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

#include "game/commandmenu.h"
#include "game/toolbar_layout.h"

namespace px {

class TToolbar : public QWidget {
    Q_OBJECT
public:
    explicit TToolbar(QWidget* parent = nullptr);

    // In full screen the minimise and close buttons show at the right end,
    // and the top-right corner above the close button's bottom is its.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return FullScreen; }

    void SetToolbarButtonEnabled(int32_t slot, bool enabled);
    void SetToolbarButtonDown(int32_t slot, bool down);
    void SetToolbarGlyph(int32_t slot, int32_t glyph);
    void SetToolbarHint(int32_t slot, const QString& hint);
    // The lit look of a button that is not down goes; mouse play calls it
    // when the mouse is over the field.
    void ReleaseBarHover();

    // Every button enabled as its command row, the toggles latched as their
    // rows are ticked, the weight's glyph as it is set.
    void ApplyCommandFlags(const TCommandFlags& flags);
    // The hints follow the menu captions (and their changes) with the
    // shortcut in brackets.
    void BindHints(const TCommandActions& actions);

    bool IsButtonEnabled(int32_t slot) const { return Buttons[Idx(slot)].Enabled; }
    bool IsButtonDown(int32_t slot) const { return Buttons[Idx(slot)].Down; }
    int32_t ButtonGlyph(int32_t slot) const { return Buttons[Idx(slot)].Glyph; }
    QString ButtonHint(int32_t slot) const { return Buttons[Idx(slot)].Hint; }
    int32_t HotBarSlot() const { return HotSlot; }
    const TToolbarLayout& Layout() const { return Places; }
    // The screen point the popup menu opens at: below the menu button.
    QPoint MenuAnchor() const;

    // False when the glyph strip could not be read (the buttons then show
    // only the background).
    bool HasGlyphs() const { return !Strip.isNull(); }

signals:
    void CommandClicked(int32_t row);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    struct TBarButton {
        int32_t Glyph = 0;
        bool Down = false;
        bool Enabled = true;
        QString Hint;
    };
    static size_t Idx(int32_t slot) { return static_cast<size_t>(slot); }
    void Relayout();
    void RepaintSlot(int32_t slot);
    void SetHot(int32_t slot);
    QRect SlotRect(int32_t slot) const;

    std::array<TBarButton, kBarSlots> Buttons{};
    TToolbarLayout Places;
    QImage Strip;
    QImage Skin;
    QImage Background;
    int32_t HotSlot = -1;
    int32_t PressedSlot = -1;
    bool FullScreen = false;
};

}  // namespace px
