/*
 * Checks how password records are made and how an entry is compared with one, on plain strings
 * without a store or a window. A record made by makeRecord() holds a marker, a round count, a salt
 * and a hash, parted by "$", and matches() needs nothing but the entry and that text. The tests
 * cover four kinds of record: empty, plain text, readable and damaged. A damaged one must stay
 * apart from the plain kind, or its own text would become the password.
 */
#include "admin/passwordrecord.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Records made here are cheap: the count is part of the record.
constexpr int kCheap = 1000;

} // namespace

// A slot ending in _data fills the rows for the slot of the same name without it, which runs once
// for each row.
class PasswordRecordTest : public QObject {
    Q_OBJECT
private slots:
    // Records computed elsewhere (PBKDF2-HMAC-SHA-256 of the UTF-8 text) are
    // read with their own salt and count.
    void readsForeignRecords_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("expected");
        // The records "one" and "many" share their salt field and differ in count and hash, and
        // both belong to the same password.
        const QString one =
            u"$pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="_s;
        const QString many =
            u"$pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o="_s;
        const QString japanese = u"$pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$"
                                 u"YcTXcoFUGzNAg98yPctmlW5ojvmiFGtYYbylTivdqdU="_s;
        QTest::newRow("one round") << one << u"password"_s << true;
        QTest::newRow("one round, other text") << one << u"passwort"_s << false;
        QTest::newRow("4096 rounds") << many << u"password"_s << true;
        // Salt and hash stay as they were and the count drops by one, so a reader that ignored the
        // count would still match and fail this row.
        QTest::newRow("count matters")
            << QString(many).replace(u"$4096$"_s, u"$4095$"_s) << u"password"_s << false;
        QTest::newRow("Japanese in UTF-8") << japanese << u"パスワード"_s << true;
    }
    void readsForeignRecords() {
        QFETCH(QString, record);
        QFETCH(QString, entry);
        QFETCH(bool, expected);
        QCOMPARE(password::matches(entry, record), expected);
    }

    // The password is hashed exactly as typed.
    void roundTrip_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("expected");
        QTest::newRow("exact") << u"Secret1"_s << u"Secret1"_s << true;
        QTest::newRow("other case") << u"Secret1"_s << u"secret1"_s << false;
        QTest::newRow("blank before") << u"Secret1"_s << u" Secret1"_s << false;
        QTest::newRow("blank after") << u"Secret1"_s << u"Secret1 "_s << false;
        // U+3000, the blank a Japanese input method types; trimming that knows Unicode would
        // remove it as well.
        QTest::newRow("ideographic blank after") << u"Secret1"_s << u"Secret1　"_s << false;
        QTest::newRow("empty entry") << u"Secret1"_s << QString() << false;
        QTest::newRow("blanks kept in the password") << u" a b "_s << u" a b "_s << true;
        QTest::newRow("Japanese") << u"店長のかぎ"_s << u"店長のかぎ"_s << true;
        // Compatibility normalization would fold these letters to "ABC", and the kana of the next
        // row to "カギ"; neither may happen before hashing.
        QTest::newRow("fullwidth is not halfwidth") << u"ＡＢＣ"_s << u"ABC"_s << false;
        QTest::newRow("halfwidth kana is not fullwidth") << u"ｶｷﾞ"_s << u"カギ"_s << false;
    }
    void roundTrip() {
        QFETCH(QString, password);
        QFETCH(QString, entry);
        QFETCH(bool, expected);
        const QString record = password::makeRecord(password, kCheap);
        // The count given to makeRecord() is written into the record, and matches() takes no count
        // as an argument.
        QVERIFY(record.startsWith(u"$pbkdf2-sha256$1000$"_s));
        QCOMPARE(password::matches(entry, record), expected);
    }

    // The same password gives two different records because the salts differ, and both still match
    // since each carries its own salt.
    void freshSaltEachTime() {
        const QString first = password::makeRecord(u"owner"_s, kCheap);
        const QString second = password::makeRecord(u"owner"_s, kCheap);
        QVERIFY(first != second);
        QVERIFY(password::matches(u"owner"_s, first));
        QVERIFY(password::matches(u"owner"_s, second));
        // A 16-byte salt and a 32-byte hash.
        const QStringList fields = first.split(u'$');
        // The record begins with "$", so the split yields an empty first field, then the marker's
        // name, the count, the salt at index 3 and the hash at index 4. Base64 has no "$" and
        // cannot add fields.
        QCOMPARE(fields.size(), 5);
        QCOMPARE(QByteArray::fromBase64(fields[3].toLatin1()).size(), 16);
        QCOMPARE(QByteArray::fromBase64(fields[4].toLatin1()).size(), 32);
    }

    void changeStoresRecordOrNothing() {
        // Changing to an empty password yields an empty text, which matches() takes as no password
        // at all.
        QCOMPARE(password::recordForChange(QString()), QString());
        const QString record = password::recordForChange(u"kagi"_s);
        // The count for real use, 600 times kCheap; this function therefore makes few such
        // records.
        QVERIFY(record.startsWith(u"$pbkdf2-sha256$600000$"_s));
        QVERIFY(!record.contains(u"kagi"_s));
        QVERIFY(password::matches(u"kagi"_s, record));
        QVERIFY(!password::matches(QString(), record));
    }

    // An empty record is no password; anything else without the marker is a
    // password an older installation kept as plain text.
    void emptyAndPlainRecords_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no password, empty entry") << QString() << QString() << true;
        QTest::newRow("no password, blank entry") << QString() << u" "_s << false;
        QTest::newRow("no password, some entry") << QString() << u"x"_s << false;
        QTest::newRow("plain, exact") << u"Kagi"_s << u"Kagi"_s << true;
        QTest::newRow("plain, other case") << u"Kagi"_s << u"kagi"_s << false;
        QTest::newRow("plain, blank after") << u"Kagi"_s << u"Kagi "_s << false;
        QTest::newRow("plain, prefix only") << u"Kagi"_s << u"Kag"_s << false;
        QTest::newRow("plain, empty entry") << u"Kagi"_s << QString() << false;
        // Lacks the "-sha256$" of the full marker, so it is compared as plain text instead of
        // being refused as damaged.
        QTest::newRow("plain looking like a marker") << u"$pbkdf2"_s << u"$pbkdf2"_s << true;
    }
    void emptyAndPlainRecords() {
        QFETCH(QString, record);
        QFETCH(QString, entry);
        QFETCH(bool, expected);
        QCOMPARE(password::matches(entry, record), expected);
    }

    // A record with the marker that cannot be read opens for nothing: not for
    // the password, not for the empty entry, not for its own text.
    void damagedRecordsNeverMatch_data() {
        QTest::addColumn<QString>("record");
        // The salt and hash of the "one round" record above. With count 1 they form a readable
        // record for "password", so a row that alters one field fails because of that field.
        const QString salt = u"c2FsdA=="_s;
        const QString hash = u"Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs="_s;
        const auto record = [](const QString& count, const QString& s,
                               const QString& h) -> QString {
            return u"$pbkdf2-sha256$"_s + count + u'$' + s + u'$' + h;
        };
        QTest::newRow("marker only") << u"$pbkdf2-sha256$"_s;
        // Ends after the salt and leaves four fields where five are needed.
        QTest::newRow("fields missing") << u"$pbkdf2-sha256$1$"_s + salt;
        QTest::newRow("field too many") << record(u"1"_s, salt, hash) + u"$x"_s;
        QTest::newRow("count zero") << record(u"0"_s, salt, hash);
        QTest::newRow("count negative") << record(u"-1"_s, salt, hash);
        QTest::newRow("count with sign") << record(u"+1"_s, salt, hash);
        // QString::toInt() skips leading and trailing whitespace, so a count read by it alone
        // would pass here.
        QTest::newRow("count with blank") << record(u" 1"_s, salt, hash);
        QTest::newRow("count not a number") << record(u"many"_s, salt, hash);
        QTest::newRow("count in fullwidth digits") << record(u"１"_s, salt, hash);
        // The largest 32-bit signed integer: it converts without error, so an upper bound has to
        // refuse it before any round is computed. The next row exceeds even 64 bits.
        QTest::newRow("count absurd") << record(u"2147483647"_s, salt, hash);
        QTest::newRow("count overflowing") << record(u"99999999999999999999"_s, salt, hash);
        QTest::newRow("count empty") << record(QString(), salt, hash);
        QTest::newRow("salt empty") << record(u"1"_s, QString(), hash);
        QTest::newRow("salt not base64") << record(u"1"_s, u"s@lt!"_s, hash);
        QTest::newRow("salt not Latin") << record(u"1"_s, u"塩"_s, hash);
        QTest::newRow("hash empty") << record(u"1"_s, salt, QString());
        // The length is kept and one character is outside the Base64 alphabet; a decoder that
        // skips such characters would not report it.
        QTest::newRow("hash not base64") << record(u"1"_s, salt, u"#"_s + hash.mid(1));
        // 20 Base64 characters hold 15 bytes, not the 32 of a whole hash.
        QTest::newRow("hash cut short") << record(u"1"_s, salt, hash.left(20));
        // Without its "=" the hash has 43 characters for 32 bytes; four more make 47, enough for
        // 35 bytes.
        QTest::newRow("hash too long") << record(u"1"_s, salt, hash.chopped(1) + u"AAAA"_s);
    }
    void damagedRecordsNeverMatch() {
        QFETCH(QString, record);
        // "password" opens the undamaged record, so a match here would mean that the damage went
        // unnoticed.
        QVERIFY(!password::matches(u"password"_s, record));
        QVERIFY(!password::matches(QString(), record));
        // Would succeed if an unreadable record fell back to the plain text comparison.
        QVERIFY(!password::matches(record, record));
    }
};

// No application object is created, as these functions work on strings alone.
QTEST_APPLESS_MAIN(PasswordRecordTest)
#include "test_passwordrecord.moc"
