#pragma once
// A strict CSV reader for the tests of what the program writes.

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace quillo::test {

inline const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// RFC 4180 and nothing more: a byte-order mark, valid UTF-8, quotes only
// around a whole field and doubled inside it, every row ended by CR LF. An
// empty line is a row without fields. Anything else is refused.
inline std::optional<QList<QStringList>> readCsv(const QByteArray& bytes) {
    if (!bytes.startsWith(kByteOrderMark))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.mid(kByteOrderMark.size()));
    if (utf8.hasError())
        return std::nullopt;

    const auto rowEndAt = [&text](qsizetype i) { return QStringView(text).mid(i, 2) == u"\r\n"; };
    QList<QStringList> rows;
    qsizetype i = 0;
    while (i < text.size()) {
        QStringList row;
        if (!rowEndAt(i)) {
            for (;;) {
                QString field;
                if (text[i] == u'"') {
                    for (++i;; ++i) {
                        if (i == text.size())
                            return std::nullopt;
                        if (text[i] == u'"') {
                            if (i + 1 < text.size() && text[i + 1] == u'"')
                                ++i;
                            else
                                break;
                        }
                        field += text[i];
                    }
                    ++i;
                } else {
                    for (;
                         i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n';
                         ++i) {
                        if (text[i] == u'"')
                            return std::nullopt;
                        field += text[i];
                    }
                }
                row << field;
                if (i < text.size() && text[i] == u',')
                    ++i;
                else
                    break;
            }
        }
        if (!rowEndAt(i))
            return std::nullopt;
        i += 2;
        rows << row;
    }
    return rows;
}

} // namespace quillo::test
