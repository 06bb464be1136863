#pragma once
// The real main window, offscreen, in a home of its own, and the player's
// hand: real mouse events through the toolkit's delivery to the field
// canvas. For the tests that play as a player does.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/piecetable.h"
#include "game/mainwindow.h"
#include "game/msgbox.h"
#include "home_fixture.h"
#include "window_hit.h"

namespace px::testing {

inline const std::string kSampleDir = std::string(PARVEX_SOURCE_DIR) + "/data/jigsaws/";

inline Qt::MouseButton QtButton(uint8_t code) {
    return code == 1 ? Qt::RightButton : code == 2 ? Qt::MiddleButton : Qt::LeftButton;
}

inline Qt::KeyboardModifiers QtShift(uint8_t bits) {
    Qt::KeyboardModifiers m;
    if (bits & 1) m |= Qt::ShiftModifier;
    if (bits & 2) m |= Qt::AltModifier;
    if (bits & 4) m |= Qt::ControlModifier;
    return m;
}

// The player's hand: real mouse events through the toolkit's delivery to
// the canvas, the buttons held tracked as a mouse would.
struct THand {
    QWidget* Canvas;
    Qt::MouseButtons Held;

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        if (type == QEvent::MouseButtonPress) Held |= button;
        if (type == QEvent::MouseButtonRelease) Held &= ~Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(p), QPointF(Canvas->mapToGlobal(p)), button, Held, mods);
        QApplication::sendEvent(Canvas, &e);
    }
    void Click(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
        Send(QEvent::MouseButtonPress, p, button, mods);
        Send(QEvent::MouseButtonRelease, p, button, mods);
    }
    // Press, a few moves on the way, release.
    void Drag(QPoint from, QPoint to) {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, {});
        for (int k = 1; k <= 3; ++k)
            Send(QEvent::MouseMove, from + (to - from) * k / 3, Qt::NoButton, {});
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, {});
    }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, {}); }
    // One notch of the wheel, down (towards the player) or up.
    void Wheel(QPoint p, bool down) {
        QWheelEvent e(QPointF(p), QPointF(Canvas->mapToGlobal(p)), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas, &e);
    }
};

// A main window in a home of its own, shown offscreen, the sample's level
// set as the default: the largest piece size, turned pieces, no border,
// plain knobs, pieces laid out in a grid so none hides another, one cut.
struct TPlayWindow {
    TTempHome Home;
    std::unique_ptr<TF_Main> W;
    std::vector<std::string> Messages;

    TPlayWindow() {
        std::filesystem::copy_file(std::string(PARVEX_SOURCE_DIR) + "/data/pic_parvex.dat",
                                   Home.Prog + "/pic_parvex.dat");
        W = std::make_unique<TF_Main>(Home.Env());
        SetMsgBoxAnswerer([this](const std::string& text, int32_t) {
            Messages.push_back(text);
            return kIdCancel;
        });
        W->SetFormReady(true);
        W->resize(1200, 900);
        W->show();
        W->LoadSettingsAndLanguage();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
        SetPlayLevel(*W, true);
    }
    ~TPlayWindow() {
        W->Session().Settings.AutoSave.bModified = 0;
        W.reset();
    }
    // Opens the sample with turned pieces, the thumbnail out of the way.
    bool OpenSample() {
        if (!W->OpenFile(kSampleDir + "Mountain Lake.pz6")) {
            ADD_FAILURE() << (Messages.empty() ? "" : Messages[0]);
            return false;
        }
        SetWindowVisible(W->Session().Field, MW_THUMB, false);
        return PieceCount(*W->Session().Game) > 1 && W->Session().Game->JigP.Rotate == 1;
    }
};

}  // namespace px::testing
