/*
 * Paints a set of cells from one widget and answers for them where separate labels would answer
 * for themselves: repaints, tooltips and screen readers. Cells keep their rectangles in the
 * coordinates of the grid's parent, so painting and hit tests shift by pos() on the way in or out.
 * A cell's setter reports to the grid, which repaints only that rectangle and, for a new text,
 * tells accessibility clients. For those clients a factory makes an interface for the grid, which
 * makes one for each cell when first asked.
 */
#include "cellgrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWindow>

namespace quillo::ui {

GridCell::GridCell(CellGrid* grid, int index, QString name, const QRect& rect,
                   const QColor& background)
    : m_grid(grid), m_index(index), m_name(std::move(name)), m_rect(rect),
      m_background(background) {}

void GridCell::setText(const QString& text) {
    // An unchanged text costs neither a repaint nor a notice to screen readers, so a screen may
    // set all its figures again freely.
    if (text == m_text)
        return;
    m_text = text;
    changed(true);
}

void GridCell::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    changed(false);
}

void GridCell::setToolTip(const QString& tip) {
    // Nothing to repaint: the tip is read when the pointer rests on the cell or a screen reader
    // asks.
    m_toolTip = tip;
}

void GridCell::setBackground(const QColor& colour) {
    if (colour == m_background)
        return;
    m_background = colour;
    changed(false);
}

void GridCell::changed(bool text) const {
    m_grid->cellChanged(*this, text);
}

#if QT_CONFIG(accessibility)
namespace {

// One cell for a screen reader: a static text of its own, the child of the
// grid's interface.
class CellAccessible final : public QAccessibleInterface {
public:
    CellAccessible(CellGrid* grid, int index) : m_grid(grid), m_index(index) {}

    // The QPointer turns null when the grid is destroyed, so an interface a client still holds
    // answers as invalid instead of reaching into a dead widget.
    bool isValid() const override { return m_grid && m_index < m_grid->cellCount(); }
    // A cell is no QObject, so clients reach it through its parent and index.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        const GridCell& cell = m_grid->cellAt(m_index);
        switch (kind) {
        case QAccessible::Name:
            return cell.text();
        case QAccessible::Description:
            return cell.toolTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect at = m_grid->cellAt(m_index).geometry();
        const QWidget* parent = m_grid->parentWidget();
        // The rectangle is in the parent's coordinates, so it is the parent, not the grid, that
        // maps it to the screen.
        return QRect(parent ? parent->mapToGlobal(at.topLeft()) : at.topLeft(), at.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !m_grid || !m_grid->isVisible();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<CellGrid> m_grid;
    int m_index;
};

// The grid for a screen reader: a group of its cells.
class GridAccessible final : public QAccessibleWidget {
public:
    explicit GridAccessible(CellGrid* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~GridAccessible() override {
        // The cell interfaces were registered by this object and belong to no QObject whose end
        // would remove them, so they are deleted here by id. An id of 0 marks a cell never asked
        // for.
        for (const QAccessible::Id id : std::as_const(m_children))
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grid()->cellCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Cells may have been added since the last call; the new places start at 0, not yet made.
        if (m_children.size() < childCount())
            m_children.resize(childCount());
        QAccessible::Id& id = m_children[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(const_cast<CellGrid*>(grid()), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Looks only among interfaces already made, since one that was never made cannot be the
        // child asked about.
        for (qsizetype i = 0; i < m_children.size(); ++i)
            if (m_children[i] && QAccessible::accessibleInterface(m_children[i]) == child)
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const GridCell* cell = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
        return cell ? child(cell->index()) : nullptr;
    }

private:
    const CellGrid* grid() const { return static_cast<const CellGrid*>(widget()); }
    mutable QList<QAccessible::Id> m_children;
};

QAccessibleInterface* gridInterface(const QString& className, QObject* object) {
    // Qt asks the factories by class name. The null answer for other classes lets it go on to its
    // other factories.
    if (className == QLatin1StringView(CellGrid::staticMetaObject.className()))
        if (auto* grid = qobject_cast<CellGrid*>(object))
            return new GridAccessible(grid);
    return nullptr;
}

} // namespace
#endif

CellGrid::CellGrid(QWidget* parent, const char* objectName) : QWidget(parent) {
    setObjectName(QLatin1StringView(objectName));
#if QT_CONFIG(accessibility)
    // The factory list is the whole program's, so the first grid installs it for all; the static
    // keeps later grids from adding it again.
    static const bool installed = [] {
        QAccessible::installFactory(&gridInterface);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}

GridCell* CellGrid::addCell(const char* objectName, const Twips& at, const QColor& background) {
    const QRect rect(px(at.left), px(at.top), px(at.width), px(at.height));
    // The size before the push becomes the index, so indexes run from 0 in step with the deque and
    // serve as the accessible child numbers.
    m_cells.push_back(
        GridCell(this, int(m_cells.size()), QLatin1StringView(objectName), rect, background));
    // The first cell sets the place outright, or the widget's initial rectangle would be part of
    // the union. After that, cells at (10,10) and (50,10), each 40 by 20, give a grid at (10,10)
    // of 80 by 20.
    setGeometry(m_cells.size() == 1 ? rect : geometry().united(rect));
    return &m_cells.back();
}

const GridCell* CellGrid::cell(const QString& objectName) const {
    for (const GridCell& cell : m_cells)
        if (cell.objectName() == objectName)
            return &cell;
    return nullptr;
}

const GridCell* CellGrid::cellAt(const QPoint& point) const {
    // With the grid at (100,50), its point (25,15) is (125,65) in the parent, which a cell at
    // (120,60) of 40 by 20 contains.
    const QPoint inParent = point + pos();
    for (const GridCell& cell : m_cells)
        if (cell.geometry().contains(inParent))
            return &cell;
    return nullptr;
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect().translated(pos());
    // Moves the origin to the parent's, so each cell is drawn at its stored rectangle; the dirty
    // area above is shifted the other way to be compared with the same rectangles.
    painter.translate(-pos());
    for (const GridCell& cell : m_cells)
        if (cell.geometry().intersects(dirty))
            drawBorderedCell(&painter, this, cell.geometry(), cell.background(), cell.text(),
                             cell.alignment());
}

bool CellGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const GridCell* cell = cellAt(help->pos());
        if (cell && !cell->toolTip().isEmpty()) {
            // The rectangle, back in the grid's coordinates, makes the tip go away once the
            // pointer leaves this cell, though it is still over the same widget.
            QToolTip::showText(help->globalPos(), cell->toolTip(), this,
                               cell->geometry().translated(-pos()));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Handled here in both cases, so QWidget does not show a tip of its own.
        return true;
    }
    return QWidget::event(event);
}

void CellGrid::cellChanged(const GridCell& cell, bool text) {
    update(cell.geometry().translated(-pos()));
#if QT_CONFIG(accessibility)
    // Only a new text changes the accessible name; a colour or an alignment does not. With no
    // client active the event is not built at all.
    if (text && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        // The event is sent for the grid, and the child number tells which cell it means, the same
        // index GridAccessible::child() takes.
        changed.setChild(cell.index());
        QAccessible::updateAccessibility(&changed);
    }
#else
    Q_UNUSED(text);
#endif
}

} // namespace quillo::ui
