#pragma once
// Reading a printed PDF back: its pages (from the file itself) and, when
// poppler's pdftotext is installed, its text page by page.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillo::test {

inline int pdfPageCount(const QByteArray& pdf) {
    // Page objects, not the /Pages tree node.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++count;
    return count;
}

inline bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// One list of lines per page, in reading order, or nothing when pdftotext
// is missing or fails.
inline std::optional<QList<QStringList>> pdfPages(const QString& path) {
    if (!havePdfToText())
        return std::nullopt;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return std::nullopt;
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    if (text.endsWith(QChar(u'\f')))
        text.chop(1);
    QList<QStringList> pages;
    for (const QString& page : text.split(QChar(u'\f')))
        pages.append(page.split(QChar(u'\n')));
    return pages;
}

// A line as compared with what came back from a PDF: compatibility forms
// folded (ideographic spaces, fullwidth brackets), both wave dashes taken as
// one, and no blanks at all, since a PDF keeps glyph positions, not spaces.
inline QString comparable(const QString& line) {
    QString text = line.normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x301C), QChar(u'~'));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The lines with text, in the comparable form.
inline QStringList comparableLines(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines) {
        const QString text = comparable(line);
        if (!text.isEmpty())
            result.append(text);
    }
    return result;
}

} // namespace quillo::test
