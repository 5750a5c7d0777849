// The layering as the build made it: no rules library, directly or through
// what it links, is compiled against Qt Widgets, Gui or PrintSupport. Read
// from the build's own compile commands, where every Qt module a target
// reaches leaves its QT_<MODULE>_LIB definition and its include folder.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every compile command of the build, by the library its object belongs to.
QMap<QString, QStringList> commandsByLibrary() {
    QFile file(QStringLiteral(QUILLO_COMPILE_COMMANDS));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    // .../CMakeFiles/<target>.dir/<source>.o
    static const QRegularExpression objectOf(u"CMakeFiles/([^/]+)\\.dir/"_s);
    QMap<QString, QStringList> byLibrary;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString command = entry.value(u"command"_s).toString();
        const QString output = entry.value(u"output"_s).toString(command);
        const QRegularExpressionMatch match = objectOf.match(output);
        if (match.hasMatch())
            byLibrary[match.captured(1)].append(command);
    }
    return byLibrary;
}

QStringList names(const char* list) {
    return QString::fromUtf8(list).split(u',', Qt::SkipEmptyParts);
}

// The GUI-side Qt modules a compile command was given.
QStringList guiModules(const QString& command) {
    QStringList found;
    for (const QString& module : {u"WIDGETS"_s, u"GUI"_s, u"PRINTSUPPORT"_s}) {
        if (command.contains(u"-DQT_"_s + module + u"_LIB"_s))
            found.append(module);
    }
    static const QRegularExpression include(u"/Qt(Widgets|Gui|PrintSupport)(\\s|$)"_s);
    const QRegularExpressionMatch match = include.match(command);
    if (match.hasMatch())
        found.append(match.captured(1));
    return found;
}

} // namespace

class LayeringTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_commands = commandsByLibrary();
        QVERIFY2(!m_commands.isEmpty(), QUILLO_COMPILE_COMMANDS);
    }

    void rulesReachNoWidgets_data() {
        QTest::addColumn<QString>("library");
        for (const QString& library : names(QUILLO_RULES_LIBRARIES))
            QTest::newRow(qPrintable(library)) << library;
    }
    void rulesReachNoWidgets() {
        QFETCH(QString, library);
        const QStringList commands = m_commands.value(library);
        QVERIFY2(!commands.isEmpty(), qPrintable(library + u" has no compile commands"_s));
        for (const QString& command : commands) {
            const QStringList modules = guiModules(command);
            QVERIFY2(modules.isEmpty(), qPrintable(library + u" reaches Qt "_s +
                                                   modules.join(u", "_s) + u":\n"_s + command));
        }
    }

    // The check above sees a widget library where there is one.
    void screensAreSeenToReachWidgets_data() {
        QTest::addColumn<QString>("library");
        for (const QString& library : names(QUILLO_SCREENS_LIBRARIES))
            QTest::newRow(qPrintable(library)) << library;
    }
    void screensAreSeenToReachWidgets() {
        QFETCH(QString, library);
        const QStringList commands = m_commands.value(library);
        QVERIFY2(!commands.isEmpty(), qPrintable(library + u" has no compile commands"_s));
        for (const QString& command : commands)
            QVERIFY2(guiModules(command).contains(u"WIDGETS"_s), qPrintable(command));
    }

private:
    QMap<QString, QStringList> m_commands;
};

QTEST_GUILESS_MAIN(LayeringTest)
#include "test_layering.moc"
