#pragma once
// A notice laid over a whole window for a moment, asking for no click: it goes
// by itself after its time, or at the next touch on that window (a mouse press
// or a key), and that touch does nothing else, since the controls under the
// notice could not be seen.

#include <QLabel>

class QTimer;

namespace quillo::ui {

class PassingNotice final : public QLabel {
    Q_OBJECT
public:
    // Shown at once over the window, in front of its controls and holding its
    // keyboard focus; deleted when it goes.
    PassingNotice(QWidget* window, const QString& text, int shownMs);

    QTimer* timer() const { return m_timer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goAway();

    QTimer* m_timer;
};

} // namespace quillo::ui
