#pragma once
// The progress panel shown over the field during long work (opening,
// cutting, saving), and the busy scope around such work: while it is open
// the commands are off, input to the game's windows is swallowed, and a
// second long command refuses to start.
#include <cstdint>
#include <functional>

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QObject>

class QLabel;

namespace px {

// The panel "P_Progress": a caption "L_Progress" above a bar.
class TProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit TProgressPanel(QWidget* parent = nullptr);

    // Starts the bar at 0 of `max` steps (a maximum below 1 counts as 1),
    // centres the panel over `field` (its parent's coordinates) and shows it.
    void Start(const QString& caption, int32_t max, const QRect& field);
    // Sets the bar to `pos` steps, kept within 0..max.
    void Step(int32_t pos);

    int32_t Max() const { return Max_; }
    int32_t Position() const { return Pos_; }
    // The filled part of the bar, in pixels.
    int32_t FilledWidth() const;
    int32_t BarWidth() const;

    // The skinned face: the panel's background and its empty and filled
    // bars (the window skin's, cut to this panel's width). Null images
    // leave the plain face.
    void SetSkin(const QImage& background, const QImage& barEmpty, const QImage& barFull);
    bool IsSkinned() const { return !Bkg_.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect BarRect() const;

    QLabel* Label_ = nullptr;
    QImage Bkg_, BarEmpty_, BarFull_;
    int32_t Max_ = 100;
    int32_t Pos_ = 0;
};

// What long work turns off and on again.
struct TBusyState {
    bool bBusy = false;
    // Enables or disables the commands that must not run during long work.
    std::function<void(bool enabled)> SetUiEnabled;
    TProgressPanel* Panel = nullptr;  // hidden when the work ends
};

// Whether an event is the user's input (mouse, keys, wheel, touch).
bool IsUserInputEvent(QEvent::Type type);

// One per long command: `TBusyScope busy(state); if (!busy.Owns()) return;`
// It refuses (owns nothing) when work is already running, and undoes all it
// did on every way out.
class TBusyScope : public QObject {
public:
    explicit TBusyScope(TBusyState& state);
    ~TBusyScope() override;
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    bool Owns() const { return Owner_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TBusyState& State_;
    const bool Owner_;
};

// Lets pending window messages through (painting, timers), without the
// user's input, so the panel repaints during long work.
void ProcessPendingMessages();

}  // namespace px
