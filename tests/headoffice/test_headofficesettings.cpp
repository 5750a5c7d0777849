// The owner's head-office settings file: read only when no one but its owner
// can read it, every line a known key, and never a secret in what is shown.

#include "headoffice/headofficesettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Ends the run through qFatal when the file can't be written in full, because QVERIFY expands to a
// bare return and can't be used in a function that returns a value.
QString write(const QTemporaryDir& dir, const QByteArray& text, QFile::Permissions permissions) {
    const QString path = dir.filePath(u"headoffice.conf"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the buffered text, so the reader under test finds the whole file on disk.
    file.close();
    // Set explicitly because a newly created file gets its mode from the process's umask, which
    // would make the permission rows depend on the machine.
    QFile::setPermissions(path, permissions);
    return path;
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

// Each test makes its own QTemporaryDir, removed when the test returns, so no settings file
// carries over from one test or row to the next.
class HeadOfficeSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void aMissingFileIsNoHeadOffice() {
        QTemporaryDir dir;
        const HeadOfficeSettingsRead read =
            readHeadOfficeSettings(dir.filePath(u"headoffice.conf"_s));
        // The result and its settings are tested apart: a missing file reads as success with empty
        // settings, while a refused file is false as well.
        QVERIFY(read);
        QVERIFY(!read.settings);
    }

    void theKeysAreRead() {
        QTemporaryDir dir;
        // The text mixes a comment line, "=" with and without spaces around it, and a password
        // that itself holds "=", so only the first "=" on a line may split key from value.
        const QString path = write(dir,
                                   "# 本社\n"
                                   "host = hq.example.jp\n"
                                   "port=6543\n"
                                   "database = chain\n"
                                   "user = shop2\n"
                                   "password = s3cret=with=equals\n"
                                   "sslrootcert = /etc/quillo/root.crt\n",
                                   kOwnerOnly);
        const HeadOfficeSettingsRead read = readHeadOfficeSettings(path);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY(read.settings);
        QCOMPARE(read.settings->host, u"hq.example.jp"_s);
        QCOMPARE(read.settings->port, u"6543"_s);
        QCOMPARE(read.settings->database, u"chain"_s);
        QCOMPARE(read.settings->user, u"shop2"_s);
        QCOMPARE(read.settings->password, u"s3cret=with=equals"_s);
        QCOMPARE(read.settings->sslRootCert, u"/etc/quillo/root.crt"_s);
        // Unset, the server's certificate and name are checked.
        QCOMPARE(read.settings->sslMode, u"verify-full"_s);
        const QString shown = describeHeadOffice(*read.settings);
        QVERIFY(shown.contains(u"shop2@hq.example.jp:6543/chain"_s));
        // Looks for the start of the password only, so a shortened one would fail too.
        QVERIFY(!shown.contains(u"s3cret"_s));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QString>("says");
        // Four lines, so a line appended by a row below is the fifth, which is where "5行目" comes
        // from.
        const QByteArray good = "host = h\ndatabase = d\nuser = u\npassword = s3cret\n";
        const int ownerOnly = int(kOwnerOnly);
        QTest::newRow("readable by the group")
            << good << int(kOwnerOnly | QFile::ReadGroup) << u"chmod 600"_s;
        QTest::newRow("writable by others")
            << good << int(kOwnerOnly | QFile::WriteOther) << u"chmod 600"_s;
        QTest::newRow("an unknown key") << good + "passwrd = s3cret\n" << ownerOnly << u"5行目"_s;
        // Here the bad line is itself the secret, so the error has to point to it by number and
        // not quote it.
        QTest::newRow("a line without =") << good + "s3cret\n" << ownerOnly << u"5行目"_s;
        QTest::newRow("no host") << QByteArray("database = d\nuser = u\n") << ownerOnly
                                 << u"host"_s;
        QTest::newRow("a port that is no number") << good + "port = 54x\n"
                                                  << ownerOnly << u"port"_s;
        QTest::newRow("an unknown TLS mode") << good + "sslmode = sometimes\n"
                                             << ownerOnly << u"verify-full"_s;
        QTest::newRow("a certificate without its key") << good + "sslcert = /c.crt\n"
                                                       << ownerOnly << u"sslkey"_s;
    }
    void refused() {
        QFETCH(QByteArray, text);
        QFETCH(int, permissions);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = write(dir, text, QFile::Permissions(permissions));
        const HeadOfficeSettingsRead read = readHeadOfficeSettings(path);
        QVERIFY(!read);
        // A refused file must not hand over the keys that were read before the fault.
        QVERIFY(!read.settings);
        QVERIFY2(read.error.contains(says), qPrintable(read.error));
        QVERIFY2(read.error.contains(path), qPrintable(read.error));
        QVERIFY2(!read.error.contains(u"s3cret"_s), qPrintable(read.error));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(HeadOfficeSettingsTest)
#include "test_headofficesettings.moc"
