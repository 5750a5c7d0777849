#include "linelist.h"

#include <QAbstractListModel>
#include <QSet>

namespace quillo::ui {

class LineList::Model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void reset(const QStringList& lines, QSize rowSize = {}) {
        beginResetModel();
        m_lines = lines;
        m_rowSize = rowSize;
        endResetModel();
    }
    void setRowSize(QSize size) { m_rowSize = size; }
    const QStringList& lines() const { return m_lines; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_lines.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_lines.at(index.row());
        // Until the size is known the delegate measures the row itself.
        if (role == Qt::SizeHintRole && m_rowSize.isValid())
            return m_rowSize;
        return {};
    }

private:
    QStringList m_lines;
    QSize m_rowSize;
};

LineList::LineList(QWidget* parent) : QListView(parent), m_model(new Model(this)) {
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
}

void LineList::setLines(const QStringList& lines) {
    m_model->reset(lines);
    if (lines.isEmpty())
        return;
    // A log repeats a few texts (the record marks, the dates, the times), so
    // each distinct one is measured once.
    const QFontMetrics metrics = fontMetrics();
    QSet<QString> seen;
    int widest = 0;
    int widestAdvance = -1;
    for (int row = 0; row < lines.size(); ++row) {
        const QString& text = lines.at(row);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        if (const int advance = metrics.horizontalAdvance(text); advance > widestAdvance) {
            widestAdvance = advance;
            widest = row;
        }
    }
    // The delegate's own size for the widest row, margins and all, serves
    // every row.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    m_model->setRowSize(itemDelegate()->sizeHint(option, m_model->index(widest)));
}

void LineList::clear() {
    m_model->reset({});
}

int LineList::count() const {
    return m_model->rowCount();
}

const QStringList& LineList::lines() const {
    return m_model->lines();
}

} // namespace quillo::ui
