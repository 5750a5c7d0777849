#include "attendancelog.h"

#include "common/datetimetext.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

const QString kClockInBanner = u"==========出勤================"_s;
const QString kClockOutBanner = u"==========退勤================"_s;
constexpr int kMaxNameBytes = 255; // NAME_MAX of the file systems in use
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

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

Result failed(const QString& what, const QString& path, int error) {
    return {false, what + u"（"_s + path + u"：" + reason(error) + u"）"_s};
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now so that a failing close is seen.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A new directory entry is only durable once the folder itself is synced.
bool syncFolder(const QString& folder) {
    Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

// Why a name cannot be a log file of its own in the folder; see nameProblem().
QString nameProblemOf(const QString& name) {
    if (name.isEmpty())
        return u"氏名が空です"_s;
    if (name == u"."_s || name == u".."_s)
        return u"「"_s + name + u"」はファイル名にできません"_s;
    if (name.contains(u'/'))
        return u"氏名に「/」は使えません"_s;
    if (name.contains(QChar(0)))
        return u"氏名に制御文字（NUL）は使えません"_s;
    if (QFile::encodeName(name).size() > kMaxNameBytes)
        return u"氏名が長すぎてファイル名にできません"_s;
    return {};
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
    return append({QString(), QString(), kClockInBanner, shortDateText(date), clockInText});
}

Result AttendanceLog::appendClockOut(const QString& clockOutText) {
    return append({QString(), QString(), clockOutText, kClockOutBanner});
}

Result AttendanceLog::appendRecord(const PunchRecord& record) {
    return record.kind == PunchRecord::Kind::ClockIn ? appendClockIn(record.date, record.time)
                                                     : appendClockOut(record.time);
}

Result AttendanceLog::append(const QStringList& lines) {
    if (!m_nameProblem.isEmpty())
        return refused();
    const QString path = filePath();

    const QByteArray file = QFile::encodeName(path);
    const bool existed = ::access(file.constData(), F_OK) == 0;
    Fd fd(::open(file.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return failed(u"勤務記録ファイルを開けません"_s, path, errno);

    // Keep a file in the encoding it already has: an older installation wrote
    // CP932, and one file must not mix encodings.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failed(u"勤務記録ファイルを読めません"_s, path, errno);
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
            return failed(u"勤務記録ファイルを読めません"_s, path, errno);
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
        return cutBack(u"勤務記録ファイルに書き込めません"_s);
    if (::fdatasync(fd.get()) != 0)
        return cutBack(u"勤務記録ファイルを保存できません"_s);
    // From here the record is on disk, so it can be taken back whatever follows.
    m_sizeBeforeAppend = info.st_size;
    if (!fd.close())
        return failed(u"勤務記録ファイルを保存できません"_s, path, errno);
    if (!existed && !syncFolder(m_folder.absolutePath()))
        return failed(u"勤務記録のフォルダを保存できません"_s, m_folder.absolutePath(), errno);
    return {};
}

Result AttendanceLog::takeBackAppend() {
    if (m_sizeBeforeAppend < 0)
        return {};
    const QString path = filePath();
    Fd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return failed(u"勤務記録ファイルを開けません"_s, path, errno);
    if (::ftruncate(fd.get(), off_t(m_sizeBeforeAppend)) != 0 || ::fdatasync(fd.get()) != 0 ||
        !fd.close())
        return failed(u"勤務記録ファイルを元に戻せません"_s, path, errno);
    m_sizeBeforeAppend = -1;
    return {};
}

Result AttendanceLog::touch() {
    if (!m_nameProblem.isEmpty())
        return refused();
    const QString path = filePath();
    const QByteArray file = QFile::encodeName(path);
    const bool existed = ::access(file.constData(), F_OK) == 0;
    Fd fd(::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return failed(u"勤務記録ファイルを作れません"_s, path, errno);
    if (!fd.close())
        return failed(u"勤務記録ファイルを作れません"_s, path, errno);
    if (!existed && !syncFolder(m_folder.absolutePath()))
        return failed(u"勤務記録のフォルダを保存できません"_s, m_folder.absolutePath(), errno);
    return {};
}

LogLines AttendanceLog::readLines() const {
    if (!m_nameProblem.isEmpty())
        return {refused(), {}};
    LogLines result;
    const QString path = filePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.ok = false;
        result.error =
            u"勤務記録ファイルを読めません（"_s + path + u"：" + file.errorString() + u"）"_s;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.ok = false;
        result.error =
            u"勤務記録ファイルを読めません（"_s + path + u"：" + file.errorString() + u"）"_s;
        return result;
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

Result AttendanceLog::clear() {
    if (!m_nameProblem.isEmpty())
        return refused();
    const QString path = filePath();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return failed(u"勤務記録ファイルを消去できません"_s, path, errno);
    return touch();
}

} // namespace quillo
