#pragma once
// A table of bordered cells painted by one widget: each cell looks exactly as
// a bordered label of the UI kit (its box, its fill, its text centred or from
// the left) and keeps its own name, place, text, alignment, tooltip and
// colour, but costs no widget. A screen that shows a hundred figures at every
// open would otherwise set, lay out and paint a hundred labels, most of the
// time of its show. Screen readers find each cell as a static text of the
// grid's accessible interface, with its text as the name and its tooltip as
// the description.

#include "ui/uikit.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <deque>

namespace quillo::ui {

class CellGrid;

class GridCell {
public:
    QString objectName() const { return m_name; }
    // Its place among the grid's cells, in the order they were added.
    int index() const { return m_index; }
    // In the coordinates of the grid's parent, as a label's would be.
    QRect geometry() const { return m_rect; }
    QString text() const { return m_text; }
    Qt::Alignment alignment() const { return m_alignment; }
    QString toolTip() const { return m_toolTip; }
    QColor background() const { return m_background; }
    // The room the text has inside the box.
    QRect contentsRect() const { return m_rect.adjusted(1, 1, -1, -1); }

    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);
    void setToolTip(const QString& tip);
    void setBackground(const QColor& colour);

private:
    friend class CellGrid;
    GridCell(CellGrid* grid, int index, QString name, const QRect& rect, const QColor& background);
    void changed(bool text) const;

    CellGrid* m_grid;
    int m_index;
    QString m_name;
    QRect m_rect;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QString m_toolTip;
    QColor m_background;
};

class CellGrid final : public QWidget {
    Q_OBJECT
public:
    explicit CellGrid(QWidget* parent, const char* objectName);

    // A cell at the place given in the parent's twips, its text centred; the
    // grid grows to hold it. The cell lives as long as the grid.
    GridCell* addCell(const char* objectName, const Twips& at, const QColor& background);
    const GridCell* cell(const QString& objectName) const;
    int cellCount() const { return int(m_cells.size()); }
    const GridCell& cellAt(int index) const { return m_cells[size_t(index)]; }
    // The cell under a point of the grid, or none.
    const GridCell* cellAt(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class GridCell;
    void cellChanged(const GridCell& cell, bool text);

    std::deque<GridCell> m_cells; // a cell's address stays as cells are added
};

inline QColor background(const GridCell* cell) {
    return cell->background();
}

} // namespace quillo::ui
