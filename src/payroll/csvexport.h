#pragma once
// The period's figures as a CSV file for spreadsheet programs: RFC 4180
// (fields with a comma, a quote, CR or LF are quoted, quotes inside doubled,
// every row ends with CR LF) in UTF-8 with a byte-order mark, without which
// the spreadsheets a Japanese shop uses read the names as CP932 and garble
// them.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quillo {

// The whole file. A row that is a single empty field is written as "" so that
// it reads back as one field and not as an empty line.
QByteArray csvBytes(const QList<QStringList>& rows);
// The same rows as text, for a file in another encoding.
QString csvText(const QList<QStringList>& rows);

} // namespace quillo
