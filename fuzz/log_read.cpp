// AttendanceLog::readLines on any file content. The file splits into lines at
// LF, each without its line end (CR LF, a lone LF, and a CR that ends the
// file); a line that is valid UTF-8 reads as UTF-8, any other as CP932 exactly
// as a fresh decoder reads it (the log keeps one decoder for the program's
// life, so no state may leak from one line or file to the next).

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

QString expectedLine(const QByteArray& bytes) {
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder cp932("windows-31j");
    return cp932.decode(bytes);
}

QStringList expectedLines(const QByteArray& bytes) {
    QList<QByteArray> pieces = bytes.split('\n');
    if (pieces.last().isEmpty())
        pieces.removeLast(); // the end of the last line, or an empty file
    QStringList lines;
    for (QByteArray& piece : pieces) {
        if (piece.endsWith('\r'))
            piece.chop(1);
        lines.append(expectedLine(piece));
    }
    return lines;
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

    require(read.lines == expectedLines(bytes), "each line is read in its own encoding",
            read.lines.join(u'\n'));
    return 0;
}
