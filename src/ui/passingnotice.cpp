#include "passingnotice.h"

#include "ui/uikit.h"

#include <QMouseEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quillo::ui {

PassingNotice::PassingNotice(QWidget* window, const QString& text, int shownMs)
    : QLabel(window), m_timer(new QTimer(this)) {
    setObjectName(u"passingNotice"_s);
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMargin(px(60));
    setBordered(this, colour::white);
    setFont(gothicFont(11, true));
    setGeometry(window->rect());

    // A label that takes the focus itself lays its text out as a whole
    // document on every paint; plain text drawn once is all a notice needs,
    // so an empty child holds the focus for it and hands it the keys.
    auto* keys = new QWidget(this);
    keys->setObjectName(u"passingNoticeKeys"_s);
    keys->setFocusPolicy(Qt::StrongFocus);
    keys->setGeometry(0, 0, 0, 0);
    keys->installEventFilter(this);
    setFocusProxy(keys);

    m_timer->setObjectName(u"passingNoticeTimer"_s);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PassingNotice::goAway);
    m_timer->start(shownMs);

    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void PassingNotice::mousePressEvent(QMouseEvent* event) {
    event->accept();
    goAway();
}

bool PassingNotice::eventFilter(QObject* watched, QEvent* event) {
    // Every key, Tab included, is the touch that takes the notice away.
    if (event->type() == QEvent::KeyPress) {
        event->accept();
        goAway();
        return true;
    }
    return QLabel::eventFilter(watched, event);
}

void PassingNotice::goAway() {
    hide();
    deleteLater();
}

} // namespace quillo::ui
