#pragma once
// The attendance log: one plain-text file per employee, named exactly by the
// employee's name, in the log folder (the program's working directory). Every
// punch appends a record; the owner reads the lines and can clear the file.
//
// Clock-in record:  "", "", "==========出勤================", date, clock-in time
// Clock-out record: "", "", clock-out time, "==========退勤================"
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
//
// Clearing never loses a record: the bytes of the log are first kept, synced,
// in the archive folder beside the logs, as "<name>_<yyyy-MM-dd_HH-mm-ss>" of
// the moment of clearing; nothing in the program deletes an archive.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

namespace quillo {

struct LogStatus {
    bool ok = true;
    QString error; // names the file and the reason
    explicit operator bool() const { return ok; }
};

struct LogLines {
    bool ok = true;
    QString error;
    QStringList lines; // without their line ends, empty lines included
};

class AttendanceLog {
public:
    // Why a (non-empty) name cannot be a log file of its own in the folder,
    // or the empty text when it can: ".", "..", the archive folder's name, a
    // "/" or NUL, or too long to be a file name with the archive's time stamp.
    // No accepted name reaches outside the folder.
    static QString nameProblem(const QString& name);
    // The folder beside the logs that keeps the cleared ones.
    static QString archiveFolder(const QDir& folder);

    AttendanceLog(const QDir& folder, const QString& name);

    QString filePath() const;

    // An append either lands whole or, when it fails, leaves the file as it
    // was (as far as the disk still lets it be cut back).
    LogStatus appendClockIn(const QDate& date, const QString& clockInText);
    LogStatus appendClockOut(const QString& clockOutText);
    // Cuts the file back to its size before this object's last successful
    // append and syncs it: a punch the store could not book must leave no
    // record behind. Nothing to take back is not an error.
    LogStatus takeBackAppend();
    // Creates the file empty when missing; an existing file is left as it is.
    LogStatus touch();
    LogLines readLines() const;
    // Archives the file's bytes under the moment of clearing, then deletes
    // the file and creates it again, empty. When the archive cannot be made
    // and synced the file is left as it is. An empty or missing file has
    // nothing to archive and simply comes back empty.
    LogStatus clear(const QDateTime& moment);

private:
    LogStatus archive(const QDateTime& moment) const;
    LogStatus append(const QStringList& lines);

    QDir m_folder;
    QString m_name;
    qint64 m_sizeBeforeAppend = -1; // none appended yet
};

} // namespace quillo
