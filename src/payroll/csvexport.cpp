/*
 * Turns rows of fields into CSV text, quoting a field when it holds a separator, quote or line
 * break, and into bytes with a byte-order mark; both outputs share one row builder.
 */
#include "csvexport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

QString field(const QString& text) {
    const auto special = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString quoted = text;
    // Doubling comes before the outer quotes go on, so those stay single: a"b becomes "a""b".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QString csvText(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        if (row.size() == 1 && row.front().isEmpty())
            text += u"\"\""_s;
        else {
            QStringList fields;
            for (const QString& f : row)
                fields << field(f);
            text += fields.join(u',');
        }
        text += u"\r\n"_s;
    }
    return text;
}

QByteArray csvBytes(const QList<QStringList>& rows) {
    return QByteArrayLiteral("\xEF\xBB\xBF") + csvText(rows).toUtf8();
}

} // namespace quillo
