// A grid's cell paints the very pixels a bordered label of the same place,
// text, alignment and colour paints, shows its tooltip, and stands for a
// screen reader as a static text of its own.

#include "ui/cellgrid.h"
#include "ui/uikit.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace quillo;

// Compares a cell with a real bordered label or with figures worked out by hand, each test
// building its own window. Cells are not asked for events themselves: the grid receives them and
// finds the cell by position. Cell geometry is in the parent window's coordinates, so a point must
// have grid->pos() subtracted before it is given to the grid.
class TestCellGrid : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests; the substitutions come first so that the application font,
    // set next, is resolved with them in place.
    void initTestCase() {
        ui::installFontSubstitutions();
        QApplication::setFont(ui::gothicFont(9.0, false));
    }

    // Qt Test pairs this with the test of the same name without _data and runs that once per row.
    // Alignment travels as a plain int and is turned back into Qt::Alignment there.
    void paintsAsABorderedLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QColor>("background");
        const int centred = Qt::AlignCenter;
        const int fromLeft = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("figure") << u"9,500"_s << centred << ui::colour::white;
        QTest::newRow("coloured") << u"1100"_s << centred << ui::colour::lightRed;
        QTest::newRow("empty") << QString() << centred << ui::colour::midGreen;
        QTest::newRow("wider, from the left, clipped")
            << u"1416.66666666667"_s << fromLeft << ui::colour::lightGreen;
        QTest::newRow("marks") << u"要確認1・最低賃金"_s << fromLeft << ui::colour::lightRed;
        // Laid out by the platform rather than from the shaped lines.
        QTest::newRow("tab and markup") << u"<b>1\t2"_s << centred << ui::colour::white;
    }
    void paintsAsABorderedLabel() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QColor, background);
        QWidget window;
        window.resize(300, 60);
        ui::setBackground(&window, ui::colour::grey);
        // At 15 twips to the pixel the label covers x 10 to 74 and the cell x 120 to 184, both 65
        // by 17, so neither paints over the other in the 300-pixel window.
        const ui::Twips labelAt{150, 150, 975, 255};
        const ui::Twips cellAt{1800, 300, 975, 255};
        QLabel* label = ui::addBorderedLabel(&window, "label", text, labelAt, background);
        label->setAlignment(Qt::Alignment(alignment));
        auto* grid = new ui::CellGrid(&window, "grid");
        // Added in yellow, which no row uses, so the comparison also proves that setBackground()
        // replaces the first colour.
        ui::GridCell* cell = grid->addCell("cell", cellAt, ui::colour::yellow);
        cell->setText(text);
        cell->setAlignment(Qt::Alignment(alignment));
        cell->setBackground(background);

        // One grab holds both, so they are compared under the same rendering; grab() needs no
        // shown window.
        const QImage shot = window.grab().toImage();
        const QImage painted = shot.copy(cell->geometry());
        QVERIFY(!painted.isNull());
        QCOMPARE(painted, shot.copy(label->geometry()));
        // The border is drawn, whatever the fill.
        QCOMPARE(painted.pixelColor(0, 0), QColor(Qt::black));
    }

    void namesAndPlacesItsCells() {
        QWidget window;
        auto* grid = new ui::CellGrid(&window, "grid");
        ui::GridCell* first = grid->addCell("Label11", {4800, 1020, 375, 255}, ui::colour::white);
        // 1260 twips is pixel 84, while the first cell covers rows 68 to 84: the two share one
        // row, where their borders meet.
        ui::GridCell* second = grid->addCell("Label12", {4800, 1260, 375, 255}, ui::colour::white);
        // The grid holds its cells, placed as labels of the parent would be.
        QCOMPARE(grid->geometry(), first->geometry().united(second->geometry()));
        // Twips divided by 15: 4800 gives 320, 1020 gives 68, 375 gives 25 and 255 gives 17.
        QCOMPARE(first->geometry(), QRect(320, 68, 25, 17));
        QCOMPARE(grid->cell(u"Label12"_s), second);
        QCOMPARE(grid->cell(u"Label13"_s), nullptr);
        QCOMPARE(grid->cellAt(second->geometry().center() - grid->pos()), second);
        QCOMPARE(grid->cellAt(QPoint(-1, -1)), nullptr);
    }

    void showsACellsTooltip() {
        QWidget window;
        auto* grid = new ui::CellGrid(&window, "grid");
        grid->addCell("Label11", {4800, 1020, 375, 255}, ui::colour::white)->setText(u"6"_s);
        ui::GridCell* pay = grid->addCell("Label51", {6660, 1020, 855, 255}, ui::colour::white);
        pay->setToolTip(u"1416.66666666667"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sends the grid the help event that a resting pointer would cause, at the cell's centre
        // in grid coordinates and on the screen, so the test does not depend on the real pointer
        // or its delay.
        const auto ask = [grid](const ui::GridCell* cell) {
            const QPoint at = cell->geometry().center() - grid->pos();
            QHelpEvent help(QEvent::ToolTip, at, grid->mapToGlobal(at));
            QApplication::sendEvent(grid, &help);
        };
        ask(pay);
        // Retried, since the tooltip may appear or go only after the event loop has turned.
        QTRY_COMPARE(QToolTip::text(), u"1416.66666666667"_s);
        ask(grid->cell(u"Label11"_s)); // a cell without one hides it
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void tellsAScreenReaderItsCells() {
        QWidget window;
        auto* grid = new ui::CellGrid(&window, "grid");
        grid->addCell("Label11", {4800, 1020, 375, 255}, ui::colour::white)->setText(u"6"_s);
        ui::GridCell* pay = grid->addCell("Label51", {6660, 1020, 855, 255}, ui::colour::white);
        pay->setText(u"1416.66666666667"_s);
        pay->setToolTip(u"1416.66666666667"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table);
        // Children follow the order in which the cells were added, so index 1 is the pay cell.
        QCOMPARE(table->childCount(), 2);
        QAccessibleInterface* cell = table->child(1);
        QVERIFY(cell && cell->isValid());
        QCOMPARE(cell->role(), QAccessible::StaticText);
        QCOMPARE(cell->text(QAccessible::Name), u"1416.66666666667"_s);
        QCOMPARE(cell->text(QAccessible::Description), u"1416.66666666667"_s);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), 1);
        QCOMPARE(table->child(1), cell); // one interface per cell, kept
        // A screen reader works in screen coordinates; the cell's corner is mapped through the
        // window, not the grid, because its geometry is relative to the window.
        const QRect onScreen(window.mapToGlobal(pay->geometry().topLeft()), pay->geometry().size());
        QCOMPARE(cell->rect(), onScreen);
        QCOMPARE(table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        QCOMPARE(table->child(0)->text(QAccessible::Name), u"6"_s);
        // A text changed later is what the reader gets next.
        pay->setText(u"9,500"_s);
        // Asks the interface fetched before the change, so it must read the cell's present text
        // and not a copy taken when it was made.
        QCOMPARE(cell->text(QAccessible::Name), u"9,500"_s);
    }
};

// Supplies main() with a QApplication, which the widgets, fonts and tooltips here need.
QTEST_MAIN(TestCellGrid)
#include "test_cellgrid.moc"
