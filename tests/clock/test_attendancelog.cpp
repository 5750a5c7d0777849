/*
 * Exercises an attendance log against real files, with a temporary folder made for each test so
 * that no state passes from one to the next. Records go in through the append methods or as raw
 * bytes written by the test. They come back as raw bytes through bytesOf, which fixes layout and
 * encoding, or as decoded lines through readLines, which fixes splitting and decoding. Clearing is
 * tested as archiving followed by emptying, at one fixed moment so that the archive names are
 * known. The other tests cover names that cannot be log files and failures that must name the
 * path.
 */
#include "clock/attendancelog.h"
#include "support/smalldisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so an emptiness
// check alone does not prove that the file is there. The file is opened without QIODevice::Text,
// which keeps CR LF pairs as they are.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One shift as two appended records. The clock-in puts its banner above the date and time, the
// clock-out puts its time above the banner, and two line ends come before both. The escapes spell
// the banner words in UTF-8; a hex escape runs on while hex digits follow, and the equals sign
// ends it.
const QByteArray kShiftBytes = "\r\n\r\n"
                               "==========\xe5\x87\xba\xe5\x8b\xa4================\r\n"
                               "2026/04/01\r\n"
                               "9:15:00\r\n"
                               "\r\n\r\n"
                               "17:45:00\r\n"
                               "==========\xe9\x80\x80\xe5\x8b\xa4================\r\n";

// Fixed so that the tests can write out archive names: this moment becomes 2026-04-15_18-30-05.
// Using it for repeated clearings also forces them to compete for the same name.
const QDateTime kClearedAt(QDate(2026, 4, 15), QTime(18, 30, 5));

} // namespace

class AttendanceLogTest : public QObject {
    Q_OBJECT
private slots:
    void shiftIsWrittenByteForByte() {
        QTemporaryDir dir;
        AttendanceLog log(QDir(dir.path()), u"山田"_s);
        QVERIFY(log.appendClockIn(QDate(2026, 4, 1), u"9:15:00"_s));
        QVERIFY(log.appendClockOut(u"17:45:00"_s));
        QCOMPARE(bytesOf(dir.filePath(u"山田"_s)), kShiftBytes);

        const auto read = log.readLines();
        QVERIFY(read.ok);
        // Nine entries: the line ends in front of the two records give two empty strings each
        // time, and the final line end adds no tenth entry.
        QCOMPARE(read.lines, (QStringList{u""_s, u""_s, u"==========出勤================"_s,
                                          u"2026/04/01"_s, u"9:15:00"_s, u""_s, u""_s,
                                          u"17:45:00"_s, u"==========退勤================"_s}));
    }

    void legacyFileStaysInItsEncoding() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"佐藤"_s);
        QVERIFY(QFile::copy(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/cp932.log"), path));
        // QFile::copy carries the permissions of the source over, so a read-only fixture would
        // give a log that cannot be appended to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = bytesOf(path);

        AttendanceLog log(QDir(dir.path()), u"佐藤"_s);
        QVERIFY(log.appendClockOut(u"17:45:00"_s));
        const QByteArray after = bytesOf(path);
        // The old bytes must stay as they were. Converting the whole file to UTF-8 would fail here
        // even though the text would read the same.
        QVERIFY(after.startsWith(before));
        // The clock-out banner in CP932, not UTF-8.
        QCOMPARE(after.mid(before.size()),
                 QByteArray("\r\n\r\n17:45:00\r\n==========\x91\xde\x8b\xce================\r\n"));

        const auto read = log.readLines();
        QVERIFY(read.ok);
        // Five lines from the fixture and four from the clock-out: two empty ones, the time and
        // the banner.
        QCOMPARE(read.lines.size(), 9);
        QCOMPARE(read.lines[2], u"==========出勤================"_s);
        QCOMPARE(read.lines[8], u"==========退勤================"_s);
    }

    void correctionIsWrittenByteForByte() {
        QTemporaryDir dir;
        AttendanceLog log(QDir(dir.path()), u"山田"_s);
        // The reason holds a line break, which comes out below as a single space. Left in, it
        // would spread the reason over two lines of a record that is read line by line.
        QVERIFY(log.appendLines(correctionLines(
            {QDate(2026, 4, 10), u"2026/04/01 9:00:00～17:00:00"_s,
             u"2026/04/01 9:00:00～18:00:00"_s, u"退勤の打刻忘れ\r\n店長確認"_s, u"c-1"_s})));
        // The log did not exist before, and a new one is written in UTF-8. The old and the new
        // span share one line, joined by an arrow.
        QCOMPARE(bytesOf(dir.filePath(u"山田"_s)),
                 (u"\r\n\r\n==========修正================\r\n2026/04/10\r\n"
                  u"2026/04/01 9:00:00～17:00:00 → 2026/04/01 9:00:00～18:00:00\r\n"
                  u"理由：退勤の打刻忘れ 店長確認\r\n記録番号：c-1\r\n"_s)
                     .toUtf8());
    }

    void correctionInALegacyFileIsCp932() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"佐藤"_s);
        QVERIFY(QFile::copy(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/cp932.log"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Marks where the fixture ends, so that the byte search at the end looks at the appended
        // record and cannot be satisfied by older text.
        const qsizetype before = bytesOf(path).size();
        AttendanceLog log(QDir(dir.path()), u"佐藤"_s);
        // The last field is empty here, and the record then ends at the reason, without a line for
        // a number.
        QVERIFY(log.appendLines(correctionLines({QDate(2026, 4, 10),
                                                 u"（なし）"_s,
                                                 u"2026/04/02 10:00:00～15:00:00"_s,
                                                 u"追加"_s,
                                                 {}})));
        const auto read = log.readLines();
        QVERIFY(read.ok);
        // Skips the five lines of the fixture and compares the appended record from its two empty
        // lines on.
        QCOMPARE(read.lines.mid(5),
                 (QStringList{u""_s, u""_s, u"==========修正================"_s, u"2026/04/10"_s,
                              u"（なし） → 2026/04/02 10:00:00～15:00:00"_s, u"理由：追加"_s}));
        // The decoded lines say nothing about the encoding, since a UTF-8 line would read back the
        // same. The raw bytes show that the banner went in as CP932.
        QVERIFY(bytesOf(path).mid(before).contains("==========\x8f\x43\x90\xb3"));
    }

    // The last record as the start-up check reads it, from the file's tail.
    void lastRecordIsReadFromTheTail_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind"); // LastRecord::Kind
        QTest::addColumn<QString>("time");
        const QByteArray in = "\r\n\r\n==========出勤================\r\n2026/04/01\r\n9:30:00\r\n";
        const QByteArray out = "\r\n\r\n17:30:00\r\n==========退勤================\r\n";
        const QByteArray fix = "\r\n\r\n==========修正================\r\n2026/04/02\r\n"
                               "a → b\r\n理由：x\r\n記録番号：c\r\n";
        // A clock-in is five lines and a clock-out four, so 2000 pairs make 18,000 lines, far more
        // than the tail read may return. The explicit QByteArray is needed where the sum of two
        // arrays is a string builder type, which has no repeated().
        const QByteArray years = QByteArray(in + out).repeated(2000);
        using Kind = LastRecord::Kind;
        QTest::newRow("empty") << QByteArray() << int(Kind::None) << QString();
        QTest::newRow("a clock-in") << in << int(Kind::Punch) << u"9:30:00"_s;
        // The time of a clock-out stands above its banner, so a search from the end has to go on
        // past the banner to find it.
        QTest::newRow("years, then a clock-out") << years << int(Kind::Punch) << u"17:30:00"_s;
        QTest::newRow("years, then a clock-in")
            << QByteArray(years + in) << int(Kind::Punch) << u"9:30:00"_s;
        // A correction is a kind of its own without a punch time. The time of the clock-out before
        // it must not show through.
        QTest::newRow("a correction last")
            << QByteArray(years + fix) << int(Kind::Correction) << QString();
        // A banner without its date and time does not count as a punch, and with nothing before it
        // the result is None.
        QTest::newRow("a clock-in cut short")
            << QByteArray("\r\n\r\n==========出勤================\r\n") << int(Kind::None)
            << QString();
    }
    void lastRecordIsReadFromTheTail() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, time);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"山田"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes. The log opens the same path by itself on the next
        // line and could otherwise find an incomplete file.
        file.close();
        const LogLines tail = AttendanceLog(QDir(dir.path()), u"山田"_s).readLines(4096);
        QVERIFY(tail.ok);
        // Reading the long rows whole would give at least 18,000 lines, so this fails if the limit
        // of 4096 is ignored.
        QVERIFY(tail.lines.size() < 1000);
        const LastRecord last = lastRecord(tail.lines);
        QCOMPARE(int(last.kind), kind);
        QCOMPARE(last.punch.time, time);
        // This time occurs just in the rows that end in a clock-in, whose record has a date line.
        // A clock-out record has none, so the date is not compared there.
        if (time == u"9:30:00"_s)
            QCOMPARE(last.punch.date, QDate(2026, 4, 1));
    }

    void readingSplitsLinesAsWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("two lines") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
        // A line end closes a line and does not start another: with or without the last one, the
        // same two lines come back.
        QTest::newRow("last line without end")
            << QByteArray("a\r\nb") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("empty lines kept")
            << QByteArray("\r\n\r\nx\r\n") << QStringList{u""_s, u""_s, u"x"_s};
        QTest::newRow("hand-edited LF") << QByteArray("a\nb\n") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("invalid bytes do not stop reading")
            << QByteArray("\xff\xfe\r\nok\r\n") << QStringList{u"\ufffd"_s, u"ok"_s};
        // Each line is read in its own encoding: UTF-8 when it is valid UTF-8,
        // else CP932.
        QTest::newRow("one damaged byte spoils only its line")
            << QByteArray("==========\xe5\x87\xba\xe5\x8b\xa4================\r\n"
                          "9:15:00\xff\r\n"
                          "==========\xe9\x80\x80\xe5\x8b\xa4================\r\n")
            << QStringList{u"==========出勤================"_s, u"\ufffd"_s,
                           u"==========退勤================"_s};
        // The last line is CP932, follows a UTF-8 line and has no line end. Neither its neighbour
        // nor the missing end may change how it is decoded.
        QTest::newRow("CP932 and UTF-8 lines side by side")
            << QByteArray("==========\x8f\x6f\x8b\xce================\r\n"
                          "2004/02/02\r\n"
                          "==========\xe9\x80\x80\xe5\x8b\xa4================\r\n"
                          "\x91\xde\x8b\xce")
            << QStringList{u"==========出勤================"_s, u"2004/02/02"_s,
                           u"==========退勤================"_s, u"退勤"_s};
        // A UTF-8 line cut short is not valid UTF-8; its last character must
        // not be dropped unseen.
        QTest::newRow("UTF-8 cut short at the end of a line")
            << QByteArray("ok\r\nab\xe5\x87") << QStringList{u"ok"_s, u"ab\ufffd"_s};
    }
    void readingSplitsLinesAsWritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"x"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const auto read = AttendanceLog(QDir(dir.path()), u"x"_s).readLines();
        QVERIFY(read.ok);
        // Must come before the loop: QCOMPARE leaves the function on failure, so past this point
        // the same index is valid in both lists.
        QCOMPARE(read.lines.size(), lines.size());
        // U+FFFD marks where damaged bytes show as something, whatever it is.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Position of the first damaged character, or -1 for a line that must match exactly.
            // When "ab" and the mark are expected it is 2, so the line read must start with "ab"
            // and be longer than two characters. When the mark stands alone it is 0, and any line
            // that is not empty will do.
            const qsizetype damage = lines[i].indexOf(u'\ufffd');
            if (damage < 0) {
                QCOMPARE(read.lines[i], lines[i]);
            } else {
                QVERIFY2(read.lines[i].startsWith(lines[i].left(damage)),
                         qPrintable(read.lines[i]));
                QVERIFY2(read.lines[i].size() > damage, qPrintable(read.lines[i]));
            }
        }
    }

    void touchKeepsContentAndClearEmpties() {
        QTemporaryDir dir;
        AttendanceLog log(QDir(dir.path()), u"a b"_s);
        QVERIFY(log.touch());
        QVERIFY(QFile::exists(dir.filePath(u"a b"_s)));
        QVERIFY(log.appendClockOut(u"0:00:00"_s));
        const QByteArray written = bytesOf(dir.filePath(u"a b"_s));
        // The first touch had to create the file. This one finds a record in it and must not
        // truncate it.
        QVERIFY(log.touch());
        QCOMPARE(bytesOf(dir.filePath(u"a b"_s)), written);
        QVERIFY(log.clear(kClearedAt));
        QVERIFY(QFile::exists(dir.filePath(u"a b"_s)));
        // bytesOf would also give an empty array for a missing file, which is why the line above
        // checks that the file still exists.
        QCOMPARE(bytesOf(dir.filePath(u"a b"_s)), QByteArray());
        // Clearing a missing file leaves an empty one.
        QVERIFY(QFile::remove(dir.filePath(u"a b"_s)));
        QVERIFY(log.clear(kClearedAt));
        QVERIFY(QFile::exists(dir.filePath(u"a b"_s)));
    }

    // What a clearing empties is kept first, byte for byte (a CP932 log stays
    // CP932), under the log's name and the moment; a second clearing in the
    // same second gets a file of its own, and an empty log leaves no archive.
    void clearingKeepsTheBytesInTheArchive() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"山田 花子"_s);
        const QByteArray legacy =
            "\r\n\r\n17:45:00\r\n==========\x91\xde\x8b\xce================\r\n";
        {
            // The inner block ends the life of this QFile, which flushes and closes it before the
            // log works on the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(legacy);
        }
        // What an archiving killed mid-write left goes with the next one.
        QVERIFY(QDir(dir.path()).mkdir(u"archive"_s));
        // The leading dot hides this file on Unix-like systems. The listing further down therefore
        // asks for hidden files too, or a leftover would go unnoticed.
        QFile leftover(dir.filePath(u"archive/.山田 花子_2026-04-14_18-00-00.tmp-0123456789ab"_s));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        AttendanceLog log(QDir(dir.path()), u"山田 花子"_s);
        QVERIFY(log.clear(kClearedAt));
        QVERIFY(log.clear(kClearedAt)); // empty now: nothing more to keep
        // The log needs content again for a second archive. Clearing the empty log used up no
        // name, so this copy gets the suffix _2.
        QVERIFY(log.appendClockIn(QDate(2026, 4, 16), u"9:00:00"_s));
        // Taken before the clearing, because the log is empty afterwards and the archive would
        // have nothing to be compared with.
        const QByteArray second = bytesOf(path);
        QVERIFY(log.clear(kClearedAt));

        const QDir archive(AttendanceLog::archiveFolder(QDir(dir.path())));
        QCOMPARE(archive.path(), dir.filePath(u"archive"_s));
        // Only the archives: no temporary file of their writing stays behind.
        QCOMPARE(archive.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u"山田 花子_2026-04-15_18-30-05"_s,
                              u"山田 花子_2026-04-15_18-30-05_2"_s}));
        // Both clearings were given the same moment, so this also shows that the second did not
        // overwrite the first.
        QCOMPARE(bytesOf(archive.filePath(u"山田 花子_2026-04-15_18-30-05"_s)), legacy);
        QCOMPARE(bytesOf(archive.filePath(u"山田 花子_2026-04-15_18-30-05_2"_s)), second);
        QCOMPARE(bytesOf(path), QByteArray());

        // The copies read back as the log did, newest first; only this
        // name's copies, and only they, can be read.
        QCOMPARE(log.archivedCopies(), (QStringList{u"山田 花子_2026-04-15_18-30-05_2"_s,
                                                    u"山田 花子_2026-04-15_18-30-05"_s}));
        const LogLines kept = log.readArchivedCopy(u"山田 花子_2026-04-15_18-30-05"_s);
        QVERIFY(kept);
        QCOMPARE(kept.lines, (QStringList{QString(), QString(), u"17:45:00"_s,
                                          u"==========退勤================"_s}));
        // This name is the beginning of the other one, so a match by prefix alone would list
        // copies that belong to another log.
        QVERIFY(AttendanceLog(QDir(dir.path()), u"山田"_s).archivedCopies().isEmpty());
        // Seen from the archive folder, this path leads to the live log, which exists. The refusal
        // therefore comes from the name and not from a missing file.
        QVERIFY(!log.readArchivedCopy(u"../山田 花子"_s));
    }

    // The longest name there may be still has room for the time stamp and a
    // number after it.
    void longestNameIsArchived() {
        QTemporaryDir dir;
        // The character takes three bytes in UTF-8, so 77 make 231. The stamp _2026-04-15_18-30-05
        // adds 20 and a suffix like _12 three more, which gives 254, just within the 255 bytes
        // common Linux file systems allow for a name.
        const QString name(77, u'あ'); // 231 bytes
        AttendanceLog log(QDir(dir.path()), name);
        QVERIFY(log.nameProblem().isEmpty());
        for (int n = 0; n < 12; ++n) {
            // Needed in each round, because clearing an empty log leaves no archive. Twelve
            // clearings at the same moment take the number to two digits.
            QVERIFY(log.appendClockOut(u"17:00:00"_s));
            const auto cleared = log.clear(kClearedAt);
            QVERIFY2(cleared.ok, qPrintable(cleared.error));
        }
        // Twelve files mean that no copy replaced another and that no temporary file was left.
        QCOMPARE(QDir(AttendanceLog::archiveFolder(QDir(dir.path())))
                     .entryList(QDir::Files | QDir::Hidden)
                     .size(),
                 12);
    }

    // Without its archive a log is not emptied, and the owner learns why.
    void logThatCannotBeArchivedIsNotEmptied() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"archive"_s)); // a file where the folder belongs
        // Opening for writing creates the file, and while it has this name no folder of the same
        // name can be made.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AttendanceLog log(QDir(dir.path()), u"佐藤"_s);
        QVERIFY(log.appendClockOut(u"17:00:00"_s));
        const QByteArray before = bytesOf(log.filePath());

        const auto cleared = log.clear(kClearedAt);
        QVERIFY(!cleared.ok);
        // The message must say that nothing was cleared and name the path in the way, so that the
        // reader knows the state of the log and where to look.
        QVERIFY2(cleared.error.contains(u"消去していません"_s), qPrintable(cleared.error));
        QVERIFY2(cleared.error.contains(dir.filePath(u"archive"_s)), qPrintable(cleared.error));
        // This holds because archiving comes before emptying. In the other order the record would
        // be lost by the time the archive fails.
        QCOMPARE(bytesOf(log.filePath()), before);
    }

    void namesThatCannotBeFilesInTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("Japanese") << u"山田 花子"_s << true;
        QTest::newRow("only blanks") << u"   "_s << true;
        // Needs a file system that accepts these characters, since the test goes on to create the
        // file.
        QTest::newRow("wildcards are literal") << u"*?"_s << true;
        QTest::newRow("emoji") << u"😀"_s << true;
        // Qt takes a path that begins with a colon for a resource. Here the name comes after the
        // folder and must end up as an ordinary file.
        QTest::newRow("resource-like") << u":a"_s << true;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("dot dot") << u".."_s << false;
        QTest::newRow("parent path") << u"../x"_s << false;
        QTest::newRow("sub path") << u"a/b"_s << false;
        QTest::newRow("absolute path") << u"/etc/passwd"_s << false;
        QTest::newRow("NUL") << QString(u"a"_s + QChar(0) + u"b"_s) << false;
        // The two sides of the limit: 77 characters pass and 78 do not. With 234 bytes the stamp
        // makes 254, and a suffix like _2 would make 256.
        QTest::newRow("231 bytes") << QString(77, u'あ') << true;
        QTest::newRow("234 bytes, no room for the archive's time stamp")
            << QString(78, u'あ') << false;
        QTest::newRow("the archive folder") << u"archive"_s << false;
        // The reserved name is compared with regard to case, so this one remains usable.
        QTest::newRow("not the archive folder") << u"Archive"_s << true;
    }
    void namesThatCannotBeFilesInTheFolder() {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        // The log gets a folder one level down, so that a file written through ../x would land in
        // the temporary folder, where the test can see it.
        QDir(dir.path()).mkdir(u"sub"_s);
        AttendanceLog log(QDir(dir.filePath(u"sub"_s)), name);
        QCOMPARE(log.nameProblem().isEmpty(), usable);
        const auto status = log.appendClockOut(u"9:00:00"_s);
        // nameProblem and the append must agree, so that a caller can ask about a name beforehand
        // without writing anything.
        QCOMPARE(status.ok, usable);
        if (usable) {
            QVERIFY(QFile::exists(dir.filePath(u"sub/"_s + name)));
            QCOMPARE(log.readLines().lines.size(), 4);
        }
        if (!usable) {
            // Nothing was written anywhere, inside or outside the folder.
            QCOMPARE(
                QDir(dir.filePath(u"sub"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                QStringList());
            QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList{u"sub"_s});
        }
    }

    void failuresNameTheFileAndTheReason() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"田中"_s)); // a folder where the log should be
        AttendanceLog log(QDir(dir.path()), u"田中"_s);
        // The braces collect both results before the loop starts, so the append and the touch have
        // both run when the first message is checked.
        for (const Result& status :
             {log.appendClockIn(QDate(2026, 4, 1), u"9:00:00"_s), log.touch()}) {
            QVERIFY(!status.ok);
            QVERIFY2(status.error.contains(dir.filePath(u"田中"_s)), qPrintable(status.error));
        }
        // A missing log is an error, unlike an empty file, which reads as ok with no lines. A
        // caller can tell the two apart by ok.
        const auto read = AttendanceLog(QDir(dir.path()), u"missing"_s).readLines();
        QVERIFY(!read.ok);
        QVERIFY(read.error.contains(dir.filePath(u"missing"_s)));
        QVERIFY(read.lines.isEmpty());
    }

    void unwritableFolderFailsTheAppend() {
        QTemporaryDir dir;
        // Declared after dir and so destroyed before it, while the folder still exists. Where the
        // folder cannot be made read-only the test is skipped, because the append could then
        // succeed.
        const test::ReadOnlyFolder readOnly(dir.path());
        if (!readOnly.made())
            QSKIP(readOnly.why());
        const auto status = AttendanceLog(QDir(dir.path()), u"x"_s).appendClockOut(u"9:00:00"_s);
        QVERIFY(!status.ok);
        QVERIFY2(status.error.contains(dir.filePath(u"x"_s)), qPrintable(status.error));
    }
};

// Runs without an application object. The moc file has to be included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(AttendanceLogTest)
#include "test_attendancelog.moc"
