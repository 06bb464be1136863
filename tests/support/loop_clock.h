#pragma once
// The longest stretch in which the event loop of this thread ran nothing,
// as a player would feel it: a 5 ms timer notes the gaps between its ticks.
// A figure to print, never to assert.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace px::testloop {

class TLoopClock : public QObject {
public:
    TLoopClock() {
        clock_.start();
        connect(&tick_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        tick_.start(5);
    }
    // Up to now: a block still running, or ended since the last tick, counts.
    qint64 Longest() const { return std::max(longest_, clock_.elapsed() - last_); }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

}  // namespace px::testloop
