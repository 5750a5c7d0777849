#pragma once
// The pages of the records for people (the attendance book, the wage
// ledger): each page headed with its title and its number of all, the
// heading lines repeated, and a page whose lines would not fit continued on
// the next, so that the numbers the pages carry are the pages printed.

#include <QList>
#include <QString>
#include <QStringList>

namespace quillo {

// Lines an A4 page holds in the painter's type with room to spare.
inline constexpr int kRecordLinesPerPage = 50;

struct RecordPage {
    QString title;       // the first line; the page's number follows it
    QStringList heading; // under the title, on every page it continues on
    QStringList body;
};

// The lines for the page painter, the pages apart by page breaks.
QStringList numberedPages(const QList<RecordPage>& pages, int linesPerPage = kRecordLinesPerPage);

} // namespace quillo
