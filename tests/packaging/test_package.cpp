// The Debian package as cpack makes it from this build: what it installs,
// that the pieces point at each other (desktop entry, launcher, icon,
// metainfo, the browser plugin where the program looks for it), what it
// depends on, and the launcher starting the program in the attendance folder.

#include "browser/browserpluginloader.h"
#include "payroll/printpluginloader.h"
#include "ui/pluginloader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// How a child program ended; the exit code stays -1 unless the program finished by itself, so a
// check for 0 also catches a crash, a timeout and a program that never started.
struct Run {
    int exitCode = -1;
    QString output; // standard output and error together
};

// Runs a program to its end and blocks meanwhile. No shell is involved, so arguments arrive
// exactly as written, and an empty working directory means the test's own.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& workingDirectory = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // False after two minutes, but also when the program could not be started at all. The kill and
    // the second wait keep the QProcess from being destroyed while its child still runs.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, u"%1 did not finish: %2"_s.arg(program, process.errorString())};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

// The package names of a Depends field, without versions or alternatives.
QStringList packageNames(const QString& field) {
    QStringList names;
    for (const QString& entry : field.split(u',', Qt::SkipEmptyParts)) {
        // Alternatives are listed side by side, so a package counts as named whichever side of the
        // bar it is on: "a (>= 1.2), b:any | c" gives a, b, c. The first section drops the
        // version, the second the architecture.
        for (const QString& alternative : entry.split(u'|'))
            names.append(alternative.trimmed().section(u' ', 0, 0).section(u':', 0, 0));
    }
    return names;
}

// The text of every element with the given name, in file order.
QStringList elementTexts(const QString& path, const QString& element) {
    // A file that cannot be opened gives an empty list, which fails a comparison with an expected
    // text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readElementText moves the reader on to the element's end tag, so the loop continues
        // behind it. Child elements are folded into the text, where the default behaviour would
        // raise an error.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    // A parse error discards the texts found so far: a broken file must not pass because the
    // wanted element came before the damage. The message stands in the list so that a failing
    // comparison shows it.
    return xml.hasError() ? QStringList{u"<not well-formed: %1>"_s.arg(xml.errorString())} : texts;
}

// Looks into the build tree, not the package, so a plugin that was built but not packaged is
// reported as a failure instead of being skipped.
bool pluginBuilt() {
    return QFile::exists(QStringLiteral(QUILLO_BINARY_DIR) + u"/src/app/"_s +
                         BrowserPluginLoader::fileName());
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // This and the next three are set once by initTestCase and only read afterwards; the helpers
    // below give useful paths only after that.
    QString m_deb;
    QString m_root;    // the package's files, unpacked
    QString m_desktop; // the desktop entry among them
    QString m_fields;  // the control fields

    // Plain joining, so the path must be absolute: "/usr/bin/x" becomes m_root + "/usr/bin/x".
    QString inRoot(const QString& installedPath) const { return m_root + installedPath; }
    // Found from the entry's own place, so the install prefix is not written down here. The ".."
    // stays in the path, which is fine for opening files.
    QString shareDir() const { return QFileInfo(m_desktop).absoluteDir().filePath(u".."_s); }
    // Only the last suffix goes, so an id with dots stays whole: "a.b.c.desktop" gives "a.b.c".
    QString appId() const { return QFileInfo(m_desktop).completeBaseName(); }
    QString metainfo() const {
        return QDir(shareDir()).filePath(u"metainfo/"_s + appId() + u".metainfo.xml"_s);
    }
    // A key of the entry's one group, as written.
    QString desktopValue(const QString& key) const {
        QFile entry(m_desktop);
        if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // With the equals sign in the prefix, a translated key such as "Name[ja]=" is not taken
        // for "Name". The first match wins, and a missing key gives an empty string.
        const QString prefix = key + u"="_s;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n'))
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return {};
    }

private slots:
    // Builds and unpacks the package once for all tests. Qt Test runs this first, and a skip or
    // failure here keeps the other tests from running.
    void initTestCase() {
        const QString cpack = QStandardPaths::findExecutable(u"cpack"_s);
        const QString dpkgDeb = QStandardPaths::findExecutable(u"dpkg-deb"_s);
        if (cpack.isEmpty() || dpkgDeb.isEmpty())
            QSKIP("cpack or dpkg-deb is not installed: the Debian package cannot be built");
        QVERIFY(m_dir.isValid());
        // The configuration is the one in the build folder, but -B sends the package into the
        // temporary folder, so exactly one .deb can be expected there.
        const Run made =
            run(cpack, {u"--config"_s, QStringLiteral(QUILLO_BINARY_DIR) + u"/CPackConfig.cmake"_s,
                        u"-G"_s, u"DEB"_s, u"-B"_s, m_dir.filePath(u"out"_s)});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        const QStringList debs = QDir(m_dir.filePath(u"out"_s)).entryList({u"*.deb"_s});
        QCOMPARE(debs.size(), 1);
        m_deb = m_dir.filePath(u"out/"_s + debs.first());

        m_root = m_dir.filePath(u"root"_s);
        // Extracts the files only: nothing is installed and no maintainer script runs, so neither
        // root rights nor a change to the system is needed.
        const Run unpacked = run(dpkgDeb, {u"-x"_s, m_deb, m_root});
        QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
        // Without field names, -f prints the whole control file, one "Name: value" after another;
        // the dependency tests search it for their line.
        const Run fields = run(dpkgDeb, {u"-f"_s, m_deb});
        QVERIFY2(fields.exitCode == 0, qPrintable(fields.output));
        m_fields = fields.output;

        QStringList desktops;
        QDirIterator it(m_root, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            desktops.append(it.next());
        // The id, the share folder and the metainfo path all derive from this one entry, so a
        // second one would make them ambiguous.
        QCOMPARE(desktops.size(), 1);
        m_desktop = desktops.first();
        // The id is taken from the same file name, so what this really pins down is the folder, on
        // which shareDir() relies.
        QVERIFY2(m_desktop.endsWith(u"/share/applications/"_s + appId() + u".desktop"_s),
                 qPrintable(m_desktop));
    }

    // The desktop entry starts the launcher, which starts the program beside
    // it; the icon and the metainfo are found by the entry's names.
    void piecesFindEachOther() {
        const QString exec = desktopValue(u"Exec"_s);
        // inRoot() needs the leading slash. The whole value is used as a path, so the entry must
        // carry no arguments after the launcher.
        QVERIFY2(QDir::isAbsolutePath(exec), qPrintable(exec));
        const QFileInfo launcher(inRoot(exec));
        QVERIFY2(launcher.isFile() && launcher.isExecutable(), qPrintable(exec));
        const QFileInfo program(launcher.absoluteDir().filePath(u"quillo"_s));
        QVERIFY(program.isFile() && program.isExecutable());

        const QString icon = desktopValue(u"Icon"_s);
        // The icon is a theme name, not a path; the next check resolves it in the hicolor folder
        // of the package.
        QCOMPARE(icon, appId());
        const QString svg =
            QDir(shareDir()).filePath(u"icons/hicolor/scalable/apps/"_s + icon + u".svg"_s);
        // Reading the title proves that the file exists, is well-formed and is the program's own
        // picture.
        QCOMPARE(elementTexts(svg, u"title"_s), QStringList{u"Quillo"_s});

        QCOMPARE(elementTexts(metainfo(), u"id"_s), QStringList{appId()});
        QCOMPARE(elementTexts(metainfo(), u"launchable"_s), QStringList{appId() + u".desktop"_s});
        QCOMPARE(elementTexts(metainfo(), u"binary"_s), QStringList{u"quillo"_s});
        for (const QString& image : elementTexts(metainfo(), u"image"_s))
            QVERIFY2(image.startsWith(u"https://"_s), qPrintable(image));
    }

    // The licence travels with the package, the metainfo names it, and the
    // packaged program tells its version without a display or a store.
    void licenceAndVersion() {
        QCOMPARE(elementTexts(metainfo(), u"project_license"_s), QStringList{u"MIT"_s});
        QFile source(QStringLiteral(QUILLO_SOURCE_DIR) + u"/LICENSE"_s);
        QFile copyright(QDir(shareDir()).filePath(u"doc/quillo/copyright"_s));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY2(copyright.open(QIODevice::ReadOnly), qPrintable(copyright.fileName()));
        QCOMPARE(copyright.readAll(), source.readAll());

        const QString exec = desktopValue(u"Exec"_s);
        const QString program = QFileInfo(inRoot(exec)).absoluteDir().filePath(u"quillo"_s);
        // Starts empty instead of copying the test's environment, so the program gets PATH and no
        // DISPLAY or HOME.
        QProcessEnvironment environment;
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        const Run version = run(program, {u"--version"_s}, environment);
        QCOMPARE(version.exitCode, 0);
        // Output and errors are merged in run(), so a stray message on either channel breaks this
        // exact comparison.
        QCOMPARE(version.output, u"quillo "_s + QStringLiteral(QUILLO_VERSION) + u"\n"_s);
    }

    // Where the program looks for its browser engine, the package puts it.
    void browserPluginWhereTheProgramLooks() {
        if (!pluginBuilt())
            QSKIP("this build has no browser plugin (Qt WebEngine missing)");
        // Of the folders the program searches, only the last is checked; it is taken as an
        // installed path and looked up under the unpacked root.
        const QString installed = pluginFolders().last() + u"/"_s + BrowserPluginLoader::fileName();
        QVERIFY2(QFile::exists(inRoot(installed)), qPrintable(installed));
    }

    // Printing is a plugin too, and always built.
    void printPluginWhereTheProgramLooks() {
        const QString installed = pluginFolders().last() + u"/"_s + PrintPluginLoader::fileName();
        QVERIFY2(QFile::exists(inRoot(installed)), qPrintable(installed));
    }

    // The file column holds a tag that validators() turns into a path. With --no-net the result
    // does not depend on the network.
    void validators_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("desktop entry")
            << u"desktop-file-validate"_s << QStringList{} << u"desktop"_s;
        QTest::newRow("metainfo") << u"appstreamcli"_s << QStringList{u"validate"_s, u"--no-net"_s}
                                  << u"metainfo"_s;
    }
    void validators() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        const QString path = QStandardPaths::findExecutable(tool);
        // Skips this row only; the other tool still gets its turn.
        if (path.isEmpty())
            QSKIP(qPrintable(tool + u" is not installed"_s));
        const Run checked = run(path, arguments << (file == u"desktop"_s ? m_desktop : metainfo()));
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.output));
        // desktop-file-validate passes with warnings; a clean entry has none.
        QVERIFY2(!checked.output.contains(u"warning"_s, Qt::CaseInsensitive),
                 qPrintable(checked.output));
    }

    // One row per package, so a failure names the missing one and the rest are still checked.
    void depends_data() {
        QTest::addColumn<QString>("package");
        const QStringList always = {
            u"libqt6widgets6"_s,        u"libqt6gui6"_s,   u"libqt6core6"_s,
            u"libqt6printsupport6"_s,   u"libsqlite3-0"_s, u"libssl3"_s,
            u"fonts-ipafont-gothic"_s,  // the Japanese Gothic of every screen
            u"fonts-dejavu-core"_s,     // the recorder's Vietnamese
            u"fonts-wqy-microhei"_s,    // its Simplified Chinese
            u"fonts-lohit-deva"_s,      // its Nepali
            u"qt6-translations-l10n"_s, // Japanese captions of the standard buttons
        };
        for (const QString& package : always)
            QTest::newRow(qPrintable(package)) << package;
        // The engine's packages are expected only where the plugin that needs them was built.
        if (pluginBuilt()) {
            for (const QString& package : {u"libqt6webenginewidgets6"_s, u"libqt6webenginecore6"_s,
                                           u"libqt6webenginecore6-bin"_s})
                QTest::newRow(qPrintable(package)) << package;
        }
    }
    void depends() {
        QFETCH(QString, package);
        // MultilineOption lets ^ and $ match at every line of the control fields; the anchor also
        // keeps "Pre-Depends:" out.
        static const QRegularExpression line(u"^Depends: (.*)$"_s,
                                             QRegularExpression::MultilineOption);
        const QStringList names = packageNames(line.match(m_fields).captured(1));
        QVERIFY2(names.contains(package), qPrintable(m_fields));
    }

    // A misspelt dependency would make the package uninstallable.
    void dependsOnlyOnRealPackages() {
        static const QRegularExpression line(u"^Depends: (.*)$"_s,
                                             QRegularExpression::MultilineOption);
        const QStringList names = packageNames(line.match(m_fields).captured(1));
        // Without names dpkg-query would list every installed package and succeed, so an empty
        // field must fail here.
        QVERIFY(!names.isEmpty());
        // Asks this machine's dpkg database, and one unknown name is enough for a failing exit
        // code. Alternatives are asked for as well.
        const Run known = run(u"dpkg-query"_s, QStringList{u"-W"_s, u"-f=${Package}\\n"_s} + names);
        QVERIFY2(known.exitCode == 0, qPrintable(known.output));
    }

    // The launcher makes the attendance folder and starts the program in it;
    // the data home is taken literally, however odd its characters.
    void launcher_data() {
        QTest::addColumn<QString>("dataHome"); // relative to the test folder; empty: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME unset")
            << QString() << u"home/.local/share/quillo/attendance"_s;
        QTest::newRow("XDG_DATA_HOME with blanks")
            << u"my data"_s << u"my data/quillo/attendance"_s;
        // Evaluated by a shell, this name would create a file called "hacked"; kept as text, it is
        // just a folder name. The last two checks of launcher() look for that file.
        QTest::newRow("XDG_DATA_HOME with shell characters")
            << u"$(touch hacked) *;`touch hacked`"_s
            << u"$(touch hacked) *;`touch hacked`/quillo/attendance"_s;
    }
    void launcher() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The installed launcher beside a stand-in program that tells where
        // it was started.
        QVERIFY(QDir(dir.path()).mkpath(u"bin"_s) && QDir(dir.path()).mkpath(u"home"_s));
        const QString launcher = dir.filePath(u"bin/quillo-launcher"_s);
        QVERIFY(QFile::copy(inRoot(desktopValue(u"Exec"_s)), launcher));
        QFile program(dir.filePath(u"bin/quillo"_s));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\npwd > \"$WHERE\"\n");
        // Must come before the start: it flushes the script, and Linux refuses to execute a file
        // still open for writing.
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, dir.filePath(u"home"_s));
        environment.insert(u"WHERE"_s, dir.filePath(u"where"_s));
        if (dataHome.isEmpty())
            environment.remove(u"XDG_DATA_HOME"_s);
        else
            environment.insert(u"XDG_DATA_HOME"_s, dir.filePath(dataHome));
        // Started in the test folder, so the reported folder can match only if the launcher
        // changed into it.
        const Run started = run(launcher, {}, environment, dir.path());
        QVERIFY2(started.exitCode == 0, qPrintable(started.output));

        QFile where(dir.filePath(u"where"_s));
        QVERIFY(where.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(where.readAll()).trimmed(), dir.filePath(expected));
        QVERIFY(!QFile::exists(dir.filePath(u"hacked"_s)));
        QVERIFY(!QFile::exists(dir.filePath(u"bin/hacked"_s)));
    }
};

// No GUI application is created, so the test itself runs without a display.
QTEST_GUILESS_MAIN(PackageTest)
#include "test_package.moc"
