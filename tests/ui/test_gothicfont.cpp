// The Gothic the screens name is drawn in IPA P Gothic in every script their
// captions and figures use, plain and bold, and a character it lacks still
// comes from a font that has it.

#include "ui/uikit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

QList<QGlyphRun> laidOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

class TestGothicFont : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ui::installFontSubstitutions();
        if (!QFontDatabase::hasFamily(u"IPAPGothic"_s))
            QSKIP("IPA P Gothic (fonts-ipafont-gothic) is not installed");
    }

    void drawnInThePGothic_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("kanji and katakana") << u"業務スタート"_s << false;
        QTest::newRow("hiragana, a digit and punctuation")
            << u"おはようございます。今日も1日"_s << false;
        QTest::newRow("figures") << u"1,234 円 8:30"_s << false;
        QTest::newRow("Latin, bold") << u"Quillo ABC"_s << true;
        QTest::newRow("full-width forms, bold") << u"ＭＳ（１２）"_s << true;
    }
    void drawnInThePGothic() {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        const QFont font = ui::gothicFont(9, bold);
        QCOMPARE(font.family(), u"ＭＳ Ｐゴシック"_s);
        const QList<QGlyphRun> runs = laidOut(text, font);
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            QCOMPARE(run.rawFont().familyName(), u"IPAPGothic"_s);
            QVERIFY(!run.glyphIndexes().contains(0u));
        }
    }

    void aCharacterTheGothicLacksFallsBack() {
        // Devanagari, which IPA P Gothic does not have (fonts-lohit-deva does).
        const QString text = u"नमस्ते"_s;
        QVERIFY(!QRawFont::fromFont(ui::gothicFont(9, false)).supportsCharacter(text.front()));
        const QList<QGlyphRun> runs = laidOut(text, ui::gothicFont(9, false));
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            QVERIFY(run.rawFont().familyName() != u"IPAPGothic"_s);
            QVERIFY(!run.glyphIndexes().contains(0u));
        }
    }
};

QTEST_MAIN(TestGothicFont)
#include "test_gothicfont.moc"
