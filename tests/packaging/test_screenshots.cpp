// The screenshot maker on a virtual display: every screen appears and comes
// out as a real picture (not one flat colour) at least as large as the
// window, the browser shows its start page, and every picture the metainfo
// offers is made and committed.

#include "browser/browserpluginloader.h"
#include "browser/homepageopener.h"
#include "support/workspace.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

namespace {

// The share of the picture taken by its most common colour.
double flatShare(const QImage& image) {
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, ++counts[image.pixel(x, y)]);
    return double(most) / (double(image.width()) * image.height());
}

// The share of the picture in exactly that colour.
double colourShare(const QImage& image, QRgb colour) {
    qsizetype count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return double(count) / (double(image.width()) * image.height());
}

// The background colour the start page that comes with the plugin sets for
// itself, or an invalid colour when it sets none.
QColor startPageBackground() {
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR) + u"/src/browser/webengine/home.html"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression rule(u"body\\s*\\{[^}]*background:\\s*(#[0-9a-fA-F]{6})"_s);
    return QColor(rule.match(QString::fromUtf8(file.readAll())).captured(1));
}

QStringList metainfoImages() {
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR) + u"/packaging/quillo.metainfo.xml.in"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"image"_s)
            names.append(xml.readElementText().section(u'/', -1));
    return names;
}

} // namespace

class ScreenshotsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_out;

    QImage picture(const QString& name) const { return QImage(m_out.filePath(name)); }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(u"xvfb-run"_s).isEmpty())
            QSKIP("xvfb-run is not installed: no virtual display for the screenshots");
        QVERIFY(m_out.isValid());
        QProcess maker;
        maker.setProcessChannelMode(QProcess::ForwardedChannels);
        // On the virtual X display, not offscreen as the other tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        maker.setProcessEnvironment(environment);
        maker.start(QStringLiteral(QUILLO_SOURCE_DIR) + u"/tools/screenshots/on-virtual-display"_s,
                    {QStringLiteral(QUILLO_BINARY_DIR) + u"/tools/screenshots/quillo-screenshots"_s,
                     m_out.path()});
        QVERIFY(maker.waitForFinished(180000));
        QCOMPARE(maker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(maker.exitCode(), 0);
    }

    void screens_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ScreenId>("screen");
        QTest::newRow("start") << u"start.png"_s << ScreenId::Start;
        QTest::newRow("power switches") << u"power-panel.png"_s << ScreenId::PowerPanel;
        QTest::newRow("recorder") << u"recorder.png"_s << ScreenId::Recorder;
        QTest::newRow("control panel") << u"control-panel.png"_s << ScreenId::ControlPanel;
        QTest::newRow("password prompt") << u"password.png"_s << ScreenId::PayrollPrompt;
        QTest::newRow("payroll") << u"payroll.png"_s << ScreenId::Payroll;
        QTest::newRow("settings") << u"settings.png"_s << ScreenId::Settings;
        QTest::newRow("employees' details") << u"employees.png"_s << ScreenId::EmployeeDetails;
    }
    void screens() {
        QFETCH(QString, file);
        QFETCH(ScreenId, screen);
        const QImage image = picture(file);
        QVERIFY2(!image.isNull(), qPrintable(file));
        QVERIFY2(flatShare(image) < 0.95, qPrintable(file + u" is blank"_s));

        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Screen* shown = ws.host.show(screen);
        QVERIFY(shown);
        const QSize client = shown->size();
        QVERIFY2(image.width() >= client.width() && image.height() >= client.height(),
                 qPrintable(u"%1: %2x%3, the window is %4x%5"_s.arg(file)
                                .arg(image.width())
                                .arg(image.height())
                                .arg(client.width())
                                .arg(client.height())));
    }

    // The first pages of the payroll screen's files for people, as an A4
    // page at 72 dpi: written, and with more than the page's white on them.
    void pages_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("summary") << u"summary.png"_s;
        QTest::newRow("attendance book") << u"attendance-book.png"_s;
        QTest::newRow("wage ledger") << u"wage-ledger.png"_s;
    }
    void pages() {
        QFETCH(QString, file);
        const QImage image = picture(file);
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), QSize(595, 842));
        QVERIFY2(colourShare(image, qRgb(255, 255, 255)) < 0.99, qPrintable(file + u" is blank"_s));
    }

    void browser() {
        if (!QFile::exists(QStringLiteral(QUILLO_BINARY_DIR) + u"/src/app/"_s +
                           BrowserPluginLoader::fileName()))
            QSKIP("this build has no browser plugin (Qt WebEngine missing)");
        const QImage image = picture(u"browser.png"_s);
        QVERIFY(!image.isNull());
        QVERIFY2(flatShare(image) < 0.95, "the browser picture is blank");
        if (!HomePageOpener::defaultStartingAddress().startsWith(u"qrc:"_s))
            QSKIP("This build starts on a page elsewhere, whose look the test does not know.");
        // The page fills most of the window; left blank, the page area would
        // show none of the page's own background.
        const QColor background = startPageBackground();
        QVERIFY(background.isValid());
        const double shown = colourShare(image, background.rgb());
        QVERIFY2(shown > 0.5,
                 qPrintable(u"the start page's background covers %1 of the picture"_s.arg(shown)));
    }

    // The software centre and the README show these; they must exist.
    void metainfoPicturesAreMadeAndCommitted() {
        const QStringList names = metainfoImages();
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QVERIFY2(!picture(name).isNull(), qPrintable(name + u" is not made"_s));
            QVERIFY2(
                QFile::exists(QStringLiteral(QUILLO_SOURCE_DIR) + u"/docs/screenshots/"_s + name),
                qPrintable(name + u" is not in docs/screenshots"_s));
        }
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "test_screenshots.moc"
