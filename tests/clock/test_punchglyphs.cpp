// Each language's texts drawn as the recorder draws them: every character
// comes out as a glyph of some installed font (the font or one it falls back
// on), none as the box a missing glyph leaves, and none as nothing.

#include "clock/punchlanguage.h"
#include "store/employees.h"
#include "support/punchsamples.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// The text drawn black on white in the font, as the confirmation draws it.
QImage drawn(const QString& text, const QFont& font) {
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Whether laying the text out finds a glyph for every character in the font
// or in the fonts it falls back on: glyph 0 is the box of a missing one.
bool everyGlyphFound(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
    });
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

class PunchGlyphsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installFontSubstitutions(); }

    void everyCharacterHasAGlyph_data() {
        QTest::addColumn<QString>("code");
        for (const EmployeeLanguage& language : employeeLanguages())
            QTest::newRow(qPrintable(language.code.isEmpty() ? u"ja"_s : language.code))
                << language.code;
    }
    void everyCharacterHasAGlyph() {
        QFETCH(QString, code);
        const QFont font = ui::gothicFont(11, true);
        // Characters of no font at all: what missing glyphs look like, one
        // box for each character of a cluster.
        const auto missing = [&font](qsizetype characters) {
            return drawn(QString::fromUcs4(U"\U0010FFFD").repeated(characters), font);
        };

        QStringList texts;
        {
            const PunchTranslation translation(code);
            texts = test::allPunchTexts();
        }
        // The language's name, as the owner picks it, too.
        for (const EmployeeLanguage& language : employeeLanguages())
            if (language.code == code)
                texts.append(language.caption);

        // Each cluster as it is written, and each of its letters alone (a
        // vowel sign takes its shape from the letter it follows).
        QSet<QString> clusters;
        for (const QString& text : std::as_const(texts)) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
            for (qsizetype start = 0, end; (end = finder.toNextBoundary()) > 0; start = end) {
                const QString cluster = text.mid(start, end - start);
                if (cluster.trimmed().isEmpty())
                    continue;
                clusters.insert(cluster);
                for (const char32_t c : cluster.toUcs4())
                    if (QChar::category(c) < QChar::Mark_NonSpacing ||
                        QChar::category(c) > QChar::Mark_Enclosing)
                        clusters.insert(QString::fromUcs4(&c, 1));
            }
        }
        QVERIFY(!clusters.isEmpty());
        QStringList boxed;
        for (const QString& cluster : std::as_const(clusters)) {
            const QImage image = drawn(cluster, font);
            if (!everyGlyphFound(cluster, font) || blank(image) ||
                image == missing(cluster.toUcs4().size()))
                boxed.append(cluster);
        }
        boxed.sort();
        QVERIFY2(boxed.isEmpty(), qPrintable(u"drawn as missing: "_s + boxed.join(u' ')));
    }
};

QTEST_MAIN(PunchGlyphsTest)
#include "test_punchglyphs.moc"
