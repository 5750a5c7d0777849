/*
 * Splits records into printed pages first and writes the lines second, because each title carries
 * the total page count, known only after the split.
 */
#include "recordpages.h"

#include "payroll/printservice.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {

QStringList numberedPages(const QList<RecordPage>& pages, int linesPerPage) {
    struct Printed {
        const RecordPage* page;
        QStringList body;
    };
    QList<Printed> printed;
    for (const RecordPage& page : pages) {
        // The title takes one line: 50 lines with a two-line heading leave 47 for the body. The
        // minimum of 1 keeps the loop below advancing.
        const qsizetype room = std::max<qsizetype>(linesPerPage - 1 - page.heading.size(), 1);
        qsizetype from = 0;
        // Runs at least once, so a record with an empty body still gets its page.
        do {
            printed.append({&page, page.body.mid(from, room)});
            from += room;
        } while (from < page.body.size());
    }
    QStringList lines;
    for (qsizetype n = 0; n < printed.size(); ++n) {
        if (n > 0)
            lines << QString(QChar(kPageBreak));
        lines << printed[n].page->title + u"　　（"_s + QString::number(n + 1) + u" / "_s +
                     QString::number(printed.size()) + u" ページ）"_s
              << printed[n].page->heading << printed[n].body;
    }
    return lines;
}

} // namespace quillo
