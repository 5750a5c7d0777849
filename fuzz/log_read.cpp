// AttendanceLog::readLines on any file content. UTF-8 (its last character
// possibly cut short) reads as UTF-8, anything else as CP932 exactly as a
// fresh decoder reads it (the log keeps one decoder for the program's life, so
// no state may leak from one file to the next), and the lines hold every
// character of the file but the line ends.

#include "fuzzcheck.h"

#include "clock/attendancelog.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using quillo::fuzz::require;

namespace {

bool isValidUtf8(const QByteArray& bytes) {
    // fromUtf8 drops a leading byte order mark and replaces every bad sequence.
    const QByteArray body = bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes;
    return QString::fromUtf8(bytes).toUtf8() == body;
}

// The start of a multi-byte UTF-8 sequence without all of its bytes.
bool isCutShortSequence(const QByteArray& tail) {
    const auto lead = static_cast<unsigned char>(tail.front());
    const int needed = lead >= 0xc2 && lead <= 0xdf   ? 1
                       : lead >= 0xe0 && lead <= 0xef ? 2
                       : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                      : 0;
    if (tail.size() > needed)
        return false;
    for (const char c : tail.mid(1))
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80)
            return false;
    return true;
}

// A UTF-8 file whose last character was cut short (a write torn by a crash)
// is still the UTF-8 file it was.
bool isUtf8(const QByteArray& bytes) {
    if (isValidUtf8(bytes))
        return true;
    for (qsizetype cut = 1; cut <= 3 && cut <= bytes.size(); ++cut)
        if (isCutShortSequence(bytes.right(cut)) && isValidUtf8(bytes.chopped(cut)))
            return true;
    return false;
}

QString expectedText(const QByteArray& bytes) {
    if (isUtf8(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder cp932("windows-31j");
    return cp932.decode(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const QString name = u"山田"_s;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(folder.filePath(name));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(bytes) == bytes.size(),
                "the fuzz input can be written to a file", file.fileName());
    }

    const auto read = quillo::AttendanceLog(QDir(folder.path()), name).readLines();
    require(read.ok, "an existing log can be read", read.error);

    // Every character but the line ends: CR LF, a lone LF, and a CR that ends
    // the file (the rest of a line end cut short).
    QString text = expectedText(bytes).replace(u"\r\n"_s, u"\n"_s);
    if (text.endsWith(u'\r'))
        text.back() = u'\n';
    const QString joined = read.lines.join(u'\n');
    require((text.endsWith(u'\n') ? joined + u'\n' : joined) == text,
            "the lines hold the file's text", joined);
    return 0;
}
