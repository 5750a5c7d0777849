// The recorder's languages: each translation loads from the program and
// answers every text the recorder tells an employee, with its figures; the
// shipped files hold exactly the texts of the code, in every language.

#include "clock/punchlanguage.h"
#include "clock/punchtexts.h"
#include "store/employees.h"
#include "support/punchsamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// The source texts of a Qt Linguist file, each with its translation and
// whether it is marked unfinished.
struct Entry {
    QString translation;
    bool unfinished = false;
};
QHash<QString, Entry> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QHash<QString, Entry> entries;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const bool unfinished = xml.attributes().value(u"type"_s) == u"unfinished";
            entries.insert(source, {xml.readElementText(), unfinished});
        }
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return entries;
}

QString tsFile(const QString& code) {
    return QStringLiteral(QUILLO_SOURCE_DIR) + u"/translations/quillo_"_s + code + u".ts"_s;
}

QStringList placeholders(const QString& text) {
    static const QRegularExpression marker(u"%\\d"_s);
    QStringList found;
    for (const auto& match : marker.globalMatch(text))
        found.append(match.captured());
    found.sort();
    return found;
}

} // namespace

class PunchLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void unknownCodesAreJapanese() {
        QCOMPARE(punchLanguageOf(u"vi"_s), u"vi"_s);
        QCOMPARE(punchLanguageOf(QString()), kJapanese);
        QCOMPARE(punchLanguageOf(u"../../etc/passwd"_s), kJapanese);
    }

    // Each language answers every text in its own words, and only while its
    // translation is in force.
    void eachLanguageAnswersEveryText_data() {
        QTest::addColumn<QString>("code");
        for (const EmployeeLanguage& language : employeeLanguages())
            if (language.code != kJapanese)
                QTest::newRow(qPrintable(language.code)) << language.code;
    }
    void eachLanguageAnswersEveryText() {
        QFETCH(QString, code);
        const QStringList japanese = test::allPunchTexts();
        QStringList translated;
        {
            const PunchTranslation translation(code);
            QVERIFY(translation.installed());
            translated = test::allPunchTexts();
        }
        QCOMPARE(test::allPunchTexts(), japanese);
        for (qsizetype i = 0; i < japanese.size(); ++i) {
            QVERIFY2(!translated[i].isEmpty(), qPrintable(japanese[i]));
            // The figures reach every language.
            for (const QString& figure : {u"Nguyen"_s, u"9:05"_s, u"17:02"_s, u"7:45"_s})
                QCOMPARE(translated[i].contains(figure), japanese[i].contains(figure));
        }
        // Every sentence is the language's own (a word alone may read the
        // same: "理由" in Chinese, "やめる" in easy Japanese).
        for (qsizetype i = 0; i < japanese.size(); ++i)
            if (japanese[i].contains(u'。'))
                QVERIFY2(translated[i] != japanese[i], qPrintable(code + u": "_s + japanese[i]));
    }

    // The shipped files hold exactly the texts the code marks, each with a
    // translation that keeps its placeholders; none claims a review that no
    // speaker of the language has made.
    void theFilesHoldEveryTextOfTheCode() {
        const QString lupdate = QStandardPaths::findExecutable(
            u"lupdate"_s, {u"/usr/lib/qt6/bin"_s, u"/usr/lib/qt6/libexec"_s});
        if (lupdate.isEmpty())
            QSKIP("lupdate (qt6-l10n-tools) is not installed");
        QTemporaryDir dir;
        const QString fresh = dir.filePath(u"fresh.ts"_s);
        QProcess run;
        run.start(lupdate, {u"-silent"_s, u"-no-obsolete"_s, u"-locations"_s, u"none"_s,
                            QStringLiteral(QUILLO_SOURCE_DIR) + u"/src/clock"_s, u"-ts"_s, fresh});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        const QList<QString> sources = readTs(fresh).keys();
        QVERIFY(!sources.isEmpty());

        for (const EmployeeLanguage& language : employeeLanguages()) {
            if (language.code == kJapanese)
                continue;
            const QHash<QString, Entry> shipped = readTs(tsFile(language.code));
            QCOMPARE(QSet<QString>(shipped.keyBegin(), shipped.keyEnd()),
                     QSet<QString>(sources.begin(), sources.end()));
            for (const QString& source : sources) {
                const Entry& entry = shipped[source];
                QVERIFY2(!entry.translation.isEmpty(), qPrintable(language.code + source));
                QCOMPARE(placeholders(entry.translation), placeholders(source));
                QVERIFY2(entry.unfinished, qPrintable(language.code + u": "_s + source));
            }
        }
    }
};

QTEST_GUILESS_MAIN(PunchLanguageTest)
#include "test_punchlanguage.moc"
