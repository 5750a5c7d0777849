/*
 * Checks each table row against the screen: its twips become pixels, its name is looked up among
 * grid cells first and child widgets second, and the match is compared by geometry, then text,
 * then background. The Qt Test macros return from the function on failure, so later rows go
 * unchecked while the calling test function carries on.
 */
#include "layout.h"

#include "ui/cellgrid.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace quillo::test {
namespace {

// The first matching type decides; a widget of none of these types gives its window title.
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

// A cell of one of the screen's grids of that name, or none.
const ui::GridCell* gridCell(const QWidget* screen, const QString& name) {
    for (const ui::CellGrid* grid : screen->findChildren<const ui::CellGrid*>())
        if (const ui::GridCell* cell = grid->cell(name))
            return cell;
    return nullptr;
}

} // namespace

void verifyLayout(const QWidget* screen, const QList<LayoutRow>& rows) {
    for (const auto& row : rows) {
        const QRect expected(ui::px(row.at.left), ui::px(row.at.top), ui::px(row.at.width),
                             ui::px(row.at.height));
        // A grid's cell stands in the screen's coordinates as a control would.
        if (const ui::GridCell* cell = gridCell(screen, row.objectName)) {
            QCOMPARE(cell->geometry(), expected);
            // An empty but non-null text is still compared, so it demands an empty caption.
            if (!row.text.isNull())
                QCOMPARE(cell->text(), row.text);
            if (row.background.isValid())
                QCOMPARE(cell->background(), row.background);
            // The cell settles the row; no widget of that name is looked for.
            continue;
        }
        const auto* widget = screen->findChild<const QWidget*>(row.objectName);
        QVERIFY2(widget, qPrintable(u"missing control "_qs + row.objectName));
        // A widget's geometry is relative to its parent, so a control inside a group box is listed
        // in the box's coordinates.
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
