#pragma once
// The attendance log: one plain-text file per employee, named exactly by the
// employee's name, in the log folder (the program's working directory). Every
// punch appends a record; the owner reads the lines and can clear the file.
//
// Clock-in record:  "", "", "==========出勤================", date, clock-in time
// Clock-out record: "", "", clock-out time, "==========退勤================"
// Correction record (the owner changed, added or withdrew a shift):
//                   "", "", "==========修正================", date of the
//                   correction, "<shift before> → <shift after>", "理由：<reason>",
//                   "記録番号：<id>" (the store's id of the record, by which a
//                   record written just before a crash is found again)
//                   where a shift reads "2026/04/01 9:00:00～17:00:00" (the
//                   clock-out's date too when it differs), "（なし）" before an
//                   addition and "（取消）" after a withdrawal.
// Every line ends with CR LF.
//
// Encoding: a new or empty file is written in UTF-8. A file that already holds
// CP932 text (written by an older installation) goes on being written in
// CP932, so one file never mixes encodings; reading tells the two apart line
// by line.
//
// Each operation opens, works and closes the file; appends reach the disk
// (fdatasync, and the folder is synced when the file is new) before they
// return.

#include "common/result.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

namespace quillo {

struct LogLines : Result {
    QStringList lines; // without their line ends, empty lines included
};

// A cleared log: where its copy was kept (empty when there was nothing to keep).
struct ClearedLog : Result {
    QString archivedTo;
};

// One punch's record, as a punch books it.
struct PunchRecord {
    enum class Kind { ClockIn, ClockOut };
    Kind kind = Kind::ClockIn;
    QDate date;   // the day of the punch; only a clock-in record shows it
    QString time; // the rounded time text

    friend bool operator==(const PunchRecord&, const PunchRecord&) = default;
};

// The owner's correction of one shift, as the log records it.
struct CorrectionRecord {
    QDate date;     // the day of the correction
    QString before; // the shift's times before and after, in the record's form
    QString after;
    QString reason;
    QString id; // the store's id of the record; an empty one adds no line

    friend bool operator==(const CorrectionRecord&, const CorrectionRecord&) = default;
};

// The records' lines as the log takes them (a reason over several lines on one).
QStringList punchLines(const PunchRecord& record);
QStringList correctionLines(const CorrectionRecord& record);
// The line by which a record with this id is found in a log.
QString recordIdLine(const QString& id);

// The last record of a log's lines: a punch (with what it says), the owner's
// correction, or none (an empty or unreadable log).
struct LastRecord {
    enum class Kind { None, Punch, Correction };
    Kind kind = Kind::None;
    PunchRecord punch; // a clock-out's carries no date
};
LastRecord lastRecord(const QStringList& lines);

class AttendanceLog {
public:
    // The name is checked here, once: every operation on a log whose name
    // cannot be a file refuses with nameProblem() and touches nothing, so a
    // caller that checks first and then works on the same log asks once.
    AttendanceLog(const QDir& folder, const QString& name);

    // Why the name cannot be a log file of its own in the folder, or the
    // empty text when it can: empty, ".", "..", the archive folder's name, a
    // "/" or NUL, or too long to be a file name with the archive's time
    // stamp. No accepted name reaches outside the folder.
    const QString& nameProblem() const { return m_nameProblem; }
    // The folder beside the logs that keeps the cleared ones.
    static QString archiveFolder(const QDir& folder);
    // The kept copies of this log, by file name in the archive folder,
    // newest first; none for a name that cannot be a file.
    QStringList archivedCopies() const;
    // The lines of one of archivedCopies(), read as the log itself is; it is
    // never written.
    LogLines readArchivedCopy(const QString& fileName) const;

    const QString& name() const { return m_name; }
    QString filePath() const;

    // An append either lands whole or, when it fails, leaves the file as it
    // was (as far as the disk still lets it be cut back).
    Result appendClockIn(const QDate& date, const QString& clockInText);
    Result appendClockOut(const QString& clockOutText);
    // A record the store kept for the log, as it was kept (see OwedLogRecord).
    Result appendLines(const QStringList& lines);
    // Creates the file empty when missing; an existing file is left as it is.
    Result touch();
    // tailBytes >= 0 reads only the whole lines within the file's last
    // tailBytes bytes (a look at its last record, as quick on a year-old log
    // as on a new one).
    LogLines readLines(qint64 tailBytes = -1) const;
    // Archives the file's bytes under the moment of clearing, then deletes
    // the file and creates it again, empty. When the archive cannot be made
    // and synced the file is left as it is. An empty or missing file has
    // nothing to archive and simply comes back empty.
    ClearedLog clear(const QDateTime& moment);

private:
    // Archives the bytes; gives the copy's path, or the empty text when there
    // was nothing to keep.
    Result archive(const QDateTime& moment, QString& archivedTo) const;
    // The refusal of an operation on a name that cannot be a file.
    Result refused() const;

    QDir m_folder;
    QString m_name;
    QString m_nameProblem;
};

} // namespace quillo
