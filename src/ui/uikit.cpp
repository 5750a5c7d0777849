#include "uikit.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo::ui {

int px(int twips) {
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

void place(QWidget* widget, const Twips& at) {
    widget->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
}

void setBackground(QWidget* widget, const QColor& colour) {
    // Only the widget's own face: a window's colour must not reach the text
    // boxes, lists and buttons on it, which keep their usual white and grey.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    if (qobject_cast<QAbstractButton*>(widget))
        palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QColor background(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

QFont gothicFont(double pointSize, bool bold) {
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s,
                               {u"IPAPGothic"_s, u"IPAexGothic"_s, u"Noto Sans CJK JP"_s});
}

namespace {

void setupWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips,
                 bool resizable) {
    window->setWindowTitle(caption);
    // Title only: no close box, no minimise or maximise button, so a screen is
    // left by its own buttons.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QSize client(px(widthTwips), px(heightTwips));
    if (resizable)
        window->resize(client);
    else
        window->setFixedSize(client);
    setBackground(window, colour::grey);
}

} // namespace

void setupFixedWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips) {
    setupWindow(window, caption, widthTwips, heightTwips, false);
}

void setupResizableWindow(QWidget* window, const QString& caption, int widthTwips,
                          int heightTwips) {
    setupWindow(window, caption, widthTwips, heightTwips, true);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text, const Twips& at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(objectName));
    place(label, at);
    return label;
}

QPushButton* addButton(QWidget* parent, const char* objectName, const QString& text,
                       const Twips& at) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1StringView(objectName));
    button->setAutoDefault(false);
    place(button, at);
    return button;
}

QLineEdit* addLineEdit(QWidget* parent, const char* objectName, const Twips& at) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(objectName));
    place(edit, at);
    return edit;
}

void setBordered(QLabel* label, const QColor& fill) {
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    setBackground(label, fill);
}

void setNameInput(QLineEdit* edit) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, true);
    edit->setInputMethodHints(Qt::ImhNone);
}

void setAmountInput(QLineEdit* edit) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
}

void setPasswordInput(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(u"lineedit-password-character: 42;"_s); // "*"
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
}

FrameLine::FrameLine(QWidget* parent, const char* objectName, const QColor& colour, int lineWidth,
                     const Twips& at)
    : QWidget(parent), m_colour(colour), m_lineWidth(lineWidth) {
    setObjectName(QLatin1StringView(objectName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place(this, at);
    lower();
}

void FrameLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(m_colour);
    pen.setWidth(m_lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const int inset = m_lineWidth / 2;
    painter.drawRect(
        rect().adjusted(inset, inset, -inset - 1 + m_lineWidth % 2, -inset - 1 + m_lineWidth % 2));
}

} // namespace quillo::ui
