#include "passingnotice.h"

#include "ui/uikit.h"

#include <QKeyEvent>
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
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());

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

void PassingNotice::keyPressEvent(QKeyEvent* event) {
    event->accept();
    goAway();
}

void PassingNotice::goAway() {
    hide();
    deleteLater();
}

} // namespace quillo::ui
