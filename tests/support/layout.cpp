#include "layout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace quillo::test {
namespace {

QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    return widget->windowTitle();
}

} // namespace

void verifyLayout(const QWidget* screen, const QList<LayoutRow>& rows) {
    for (const auto& row : rows) {
        const auto* widget = screen->findChild<const QWidget*>(row.objectName);
        QVERIFY2(widget, qPrintable(u"missing control "_qs + row.objectName));
        const QRect expected(ui::px(row.at.left), ui::px(row.at.top), ui::px(row.at.width),
                             ui::px(row.at.height));
        QVERIFY2(widget->geometry() == expected,
                 qPrintable(row.objectName + u" is at "_qs + QString::number(widget->x()) + u',' +
                            QString::number(widget->y()) + u' ' + QString::number(widget->width()) +
                            u'x' + QString::number(widget->height())));
        if (!row.text.isNull())
            QCOMPARE(textOf(widget), row.text);
        if (row.background.isValid())
            QCOMPARE(ui::background(widget), row.background);
    }
}

void verifyClientSize(const QWidget* window, int widthTwips, int heightTwips) {
    QCOMPARE(window->size(), QSize(ui::px(widthTwips), ui::px(heightTwips)));
}

} // namespace quillo::test
