#include "attendancelog.h"

#include "common/datetimetext.h"
#include "common/durablefile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

using durable::Fd;
using durable::syncFolder;
using durable::writeAll;

const QString kClockInBanner = u"==========出勤================"_s;
const QString kClockOutBanner = u"==========退勤================"_s;
const QString kCorrectionBanner = u"==========修正================"_s;
// NAME_MAX of the file systems in use, less the room the archive's time stamp
// (and a number after it, for two clearings in one second) takes after the
// name, so every log can be archived under its own name.
constexpr int kMaxNameBytes = 255 - 24;
const QString kArchiveFolder = u"archive"_s;
constexpr off_t kEncodingProbeBytes = 4096;

// One decoder and one encoder for the program's life: ICU converters are
// costly to create, and a QStringDecoder must not be moved once made.
QStringDecoder& cp932Decoder() {
    static QStringDecoder decoder("windows-31j");
    return decoder;
}

QStringEncoder& cp932Encoder() {
    static QStringEncoder encoder("windows-31j");
    return encoder;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes); // the conversion runs on assignment
    return !utf8.hasError();
}

// Whether the bytes are the start of UTF-8 text: a character cut off at the
// end of the block is not an error.
bool startsAsUtf8(const QByteArray& head) {
    qsizetype end = head.size();
    for (int back = 0; back < 3 && end > 0 && (uchar(head[end - 1]) & 0xc0) == 0x80; ++back)
        --end;
    if (end > 0 && uchar(head[end - 1]) >= 0xc0)
        --end; // a lead byte whose sequence continues past the block
    return isUtf8(head.left(end));
}

// A line that is valid UTF-8 is UTF-8, any other is CP932. Deciding line by
// line keeps one damaged byte, or one line added by hand in another encoding,
// from turning the whole log into mojibake.
QString decodeLine(QByteArrayView bytes) {
    // Stateless: a character cut short at the end of the line is an error
    // here, not bytes kept back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder& decoder = cp932Decoder();
    decoder.resetState();
    return decoder.decode(bytes);
}

Result failed(const QString& what, const QString& path, int error) {
    return {false, what + u"（"_s + path + u"："_s + durable::reasonText(error) + u"）"_s};
}

// Why a name cannot be a log file of its own in the folder; see nameProblem().
QString nameProblemOf(const QString& name) {
    if (name.isEmpty())
        return u"氏名が空です"_s;
    if (name == u"."_s || name == u".."_s)
        return u"「"_s + name + u"」はファイル名にできません"_s;
    if (name.contains(u'/'))
        return u"氏名に「/」は使えません"_s;
    if (name == kArchiveFolder)
        return u"「"_s + name +
               u"」は消去した出退勤記録を保管するフォルダの名前なので、氏名に使えません"_s;
    if (name.contains(QChar(0)))
        return u"氏名に制御文字（NUL）は使えません"_s;
    if (QFile::encodeName(name).size() > kMaxNameBytes)
        return u"氏名が長すぎてファイル名にできません"_s;
    return {};
}

// The lines of a log file, decoded line by line; with tailBytes >= 0 only
// the whole lines within its last tailBytes bytes.
LogLines readLogFile(const QString& path, qint64 tailBytes = -1) {
    LogLines result;
    QFile file(path);
    const auto unreadable = [&] {
        result.ok = false;
        result.error =
            u"出退勤記録ファイルを読めません（"_s + path + u"：" + file.errorString() + u"）"_s;
        return result;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    const bool tail = tailBytes >= 0 && file.size() > tailBytes;
    if (tail && !file.seek(file.size() - tailBytes))
        return unreadable();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    // A tail begins inside a line: only the lines after its first end count.
    if (tail) {
        const qsizetype firstEnd = bytes.indexOf('\n');
        bytes.remove(0, firstEnd < 0 ? bytes.size() : firstEnd + 1);
    }
    // Lines end in CR LF; a last line without its end still counts, and a lone
    // LF (a file edited by hand) ends a line too. The bytes are split before
    // decoding: neither encoding uses CR or LF inside a character.
    const QByteArrayView view(bytes);
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = view.indexOf('\n', start);
        if (end < 0)
            end = view.size();
        qsizetype lineEnd = end;
        if (lineEnd > start && view[lineEnd - 1] == '\r')
            --lineEnd;
        result.lines.append(decodeLine(view.sliced(start, lineEnd - start)));
        start = end + 1;
    }
    return result;
}

} // namespace

AttendanceLog::AttendanceLog(const QDir& folder, const QString& name)
    : m_folder(folder), m_name(name), m_nameProblem(nameProblemOf(name)) {}

Result AttendanceLog::refused() const {
    return {false, m_nameProblem + u"（"_s + filePath() + u"）"_s};
}

QString AttendanceLog::filePath() const {
    // Joined by hand: QDir::filePath would take a name such as ":a" for a Qt
    // resource path and leave the folder off.
    return m_folder.absolutePath() + u'/' + m_name;
}

Result AttendanceLog::appendClockIn(const QDate& date, const QString& clockInText) {
    return appendLines(punchLines({PunchRecord::Kind::ClockIn, date, clockInText}));
}

Result AttendanceLog::appendClockOut(const QString& clockOutText) {
    return appendLines(punchLines({PunchRecord::Kind::ClockOut, QDate(), clockOutText}));
}

QStringList punchLines(const PunchRecord& record) {
    if (record.kind == PunchRecord::Kind::ClockIn)
        return {QString(), QString(), kClockInBanner, shortDateText(record.date), record.time};
    return {QString(), QString(), record.time, kClockOutBanner};
}

QStringList correctionLines(const CorrectionRecord& record) {
    const QString reason = record.reason.split(QRegularExpression(u"[\\r\\n]+"_s)).join(u' ');
    QStringList lines{QString(),
                      QString(),
                      kCorrectionBanner,
                      shortDateText(record.date),
                      record.before + u" → "_s + record.after,
                      u"理由："_s + reason};
    if (!record.id.isEmpty())
        lines.append(recordIdLine(record.id));
    return lines;
}

QString recordIdLine(const QString& id) {
    return u"記録番号："_s + id;
}

LastRecord lastRecord(const QStringList& lines) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        if (line == kCorrectionBanner)
            return {LastRecord::Kind::Correction, {}};
        if (line == kClockInBanner) {
            // The date in shortDateText's form.
            const QDate date =
                i + 1 < lines.size() ? QDate::fromString(lines[i + 1], u"yyyy/MM/dd"_s) : QDate();
            if (!date.isValid() || i + 2 >= lines.size())
                return {};
            return {LastRecord::Kind::Punch, {PunchRecord::Kind::ClockIn, date, lines[i + 2]}};
        }
        if (line == kClockOutBanner)
            return i == 0 ? LastRecord{}
                          : LastRecord{LastRecord::Kind::Punch,
                                       {PunchRecord::Kind::ClockOut, QDate(), lines[i - 1]}};
    }
    return {};
}

Result AttendanceLog::appendLines(const QStringList& lines) {
    if (!m_nameProblem.isEmpty())
        return refused();
    const QString path = filePath();

    const QByteArray file = QFile::encodeName(path);
    const bool existed = ::access(file.constData(), F_OK) == 0;
    Fd fd(::open(file.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC,
                 durable::kPrivateFileMode));
    if (fd.get() < 0)
        return failed(u"出退勤記録ファイルを開けません"_s, path, errno);

    // Keep a file in the encoding it already has: an older installation wrote
    // CP932, and one file must not mix encodings.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failed(u"出退勤記録ファイルを読めません"_s, path, errno);
    bool legacy = false;
    if (info.st_size > 0) {
        // The first records tell the encoding; reading only their block keeps
        // a punch as quick on a year-old log as on a new one.
        QByteArray head(qsizetype(qMin<off_t>(info.st_size, kEncodingProbeBytes)),
                        Qt::Uninitialized);
        ssize_t got = 0;
        do
            got = ::pread(fd.get(), head.data(), size_t(head.size()), 0);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return failed(u"出退勤記録ファイルを読めません"_s, path, errno);
        head.truncate(got);
        legacy = !startsAsUtf8(head);
    }

    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    QByteArray bytes;
    if (legacy) {
        QStringEncoder& encoder = cp932Encoder();
        encoder.resetState();
        bytes = encoder.encode(text);
    } else {
        bytes = text.toUtf8();
    }

    // A full disk can take part of a record; the part must not stay, or the
    // file would no longer be a sequence of whole records.
    const auto cutBack = [&](const QString& what) {
        const int error = errno;
        if (::ftruncate(fd.get(), info.st_size) == 0)
            ::fdatasync(fd.get());
        return failed(what, path, error);
    };
    if (!writeAll(fd.get(), bytes))
        return cutBack(u"出退勤記録ファイルに書き込めません"_s);
    if (::fdatasync(fd.get()) != 0)
        return cutBack(u"出退勤記録ファイルを保存できません"_s);
    if (!fd.close())
        return failed(u"出退勤記録ファイルを保存できません"_s, path, errno);
    if (!existed && !syncFolder(m_folder.absolutePath()))
        return failed(u"出退勤記録のフォルダを保存できません"_s, m_folder.absolutePath(), errno);
    return {};
}

Result AttendanceLog::touch() {
    if (!m_nameProblem.isEmpty())
        return refused();
    const QString path = filePath();
    const QByteArray file = QFile::encodeName(path);
    const bool existed = ::access(file.constData(), F_OK) == 0;
    Fd fd(::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                 durable::kPrivateFileMode));
    if (fd.get() < 0)
        return failed(u"出退勤記録ファイルを作れません"_s, path, errno);
    if (!fd.close())
        return failed(u"出退勤記録ファイルを作れません"_s, path, errno);
    if (!existed && !syncFolder(m_folder.absolutePath()))
        return failed(u"出退勤記録のフォルダを保存できません"_s, m_folder.absolutePath(), errno);
    return {};
}

LogLines AttendanceLog::readLines(qint64 tailBytes) const {
    if (!m_nameProblem.isEmpty())
        return {refused(), {}};
    return readLogFile(filePath(), tailBytes);
}

QStringList AttendanceLog::archivedCopies() const {
    if (!m_nameProblem.isEmpty())
        return {};
    // Only the copies of this very name: its stem and the time stamp of the
    // clearing, with a number where two fell in one second.
    static const QRegularExpression stamp(
        u"^_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(_\\d+)?$"_s);
    QStringList copies;
    const QDir archive(archiveFolder(m_folder));
    for (const QString& file : archive.entryList(QDir::Files, QDir::Name | QDir::Reversed))
        if (file.startsWith(m_name) && stamp.match(file.sliced(m_name.size())).hasMatch())
            copies.append(file);
    return copies;
}

LogLines AttendanceLog::readArchivedCopy(const QString& fileName) const {
    if (!archivedCopies().contains(fileName))
        return {{false, u"保管された記録「"_s + fileName + u"」はありません。"_s}, {}};
    return readLogFile(archiveFolder(m_folder) + u'/' + fileName);
}

Result AttendanceLog::archive(const QDateTime& moment, QString& archivedTo) const {
    const QString path = filePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return {}; // nothing to keep
        return {false, u"出退勤記録ファイルを読めません（"_s + path + u"："_s + file.errorString() +
                           u"）"_s};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, u"出退勤記録ファイルを読めません（"_s + path + u"："_s + file.errorString() +
                           u"）"_s};
    if (bytes.isEmpty())
        return {};

    const QString folder = archiveFolder(m_folder);
    if (!durable::makeFolder(folder))
        return failed(u"出退勤記録の保管フォルダを作れません"_s, folder, errno);
    // What an archiving cut short left is this program's own unfinished work.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (durable::isTemporaryName(name))
            QFile::remove(folder + u'/' + name);
    // Local time to the second says when the owner cleared it; a second
    // clearing within that second gets a number rather than the first's file.
    const QString stem = folder + u'/' + m_name + u'_' + moment.toString(u"yyyy-MM-dd_HH-mm-ss"_s);
    QString target = stem;
    for (int n = 2; !durable::createFile(target, bytes); ++n) {
        if (errno != EEXIST)
            return failed(u"出退勤記録を保管できません"_s, target, errno);
        target = stem + u'_' + QString::number(n);
    }
    archivedTo = target;
    return {};
}

ClearedLog AttendanceLog::clear(const QDateTime& moment) {
    if (!m_nameProblem.isEmpty())
        return {refused(), {}};
    const QString path = filePath();
    // The records behind the wages are kept before the visible log goes: a
    // log that cannot be archived is not emptied.
    QString archivedTo;
    if (const Result kept = archive(moment, archivedTo); !kept)
        return {{false, u"記録を保管できないため、消去していません。"_s + kept.error}, {}};
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return {failed(u"出退勤記録ファイルを消去できません"_s, path, errno), archivedTo};
    return {touch(), archivedTo};
}

QString AttendanceLog::archiveFolder(const QDir& folder) {
    return folder.absolutePath() + u'/' + kArchiveFolder;
}

} // namespace quillo
