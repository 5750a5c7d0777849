#pragma once
// A read-only list of text lines that shows a long file at once: a log of a
// million lines is one shared list of texts behind a model of its own, not a
// million items, and every row has the one size of the widest line, so the
// view lays out no row to learn its size and still scrolls sideways far
// enough to show the longest line whole.

#include <QListView>
#include <QStringList>

namespace quillo::ui {

class LineList : public QListView {
    Q_OBJECT
public:
    explicit LineList(QWidget* parent = nullptr);

    // Shows the lines in place of any before.
    void setLines(const QStringList& lines);
    void clear();
    int count() const;
    // The lines shown, one a row.
    const QStringList& lines() const;

private:
    class Model;
    Model* m_model;
};

} // namespace quillo::ui
