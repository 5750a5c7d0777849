// Text drawn from the shaped lines kept for the run lands on the very pixels
// the platform's own drawing of the same text gives, clipped, aligned and
// translated alike; what only the platform lays out is left to it.

#include "ui/shapedtext.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTime>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Paints one picture on a small image and returns it for comparison pixel by pixel. The area
// outside rect stays light green and rect itself is white, so text spilling over an edge shows up
// as surely as text that is misplaced. Font, pen and offset are the same on each call; only the
// draw callback differs.
QImage drawn(const QRect& rect, const std::function<void(QPainter&)>& draw) {
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(ui::colour::lightGreen);
    QPainter painter(&image);
    painter.setFont(ui::gothicFont(9, false));
    painter.setPen(Qt::black);
    // The offset applies to the white fill and to the text alike: a rect at (4, 3) lands at pixel
    // (11, 8). A rect of 110 by 55 at the origin just fills the image to its right and bottom
    // edges, so a larger one would be cut by the image.
    painter.translate(7, 5); // as a child widget paints, off its window's corner
    painter.fillRect(rect, ui::colour::white);
    draw(painter);
    return image;
}

} // namespace

// Each drawing test works in pairs: a _data method lists texts and flags, and the method of the
// same name runs once per row. One pair expects drawShapedText to accept the text and match
// QPainter::drawText, the other expects it to refuse and leave the image alone.
class TestShapedText : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the substitutions are in place before any font is asked
    // for.
    void initTestCase() { ui::installFontSubstitutions(); }

    void drawsAsThePlatformDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("flags");
        // How a label and a button ask for their text.
        const int label = Qt::TextForceLeftToRight | Qt::TextExpandTabs;
        const int button = Qt::TextShowMnemonic;
        // A narrow cell shared by several rows: short figures fit in it, while the sixteen
        // characters of 1416.66666666667 run past its 41 pixels and so test the clipping.
        const QRect cell(4, 3, 41, 17);
        QTest::newRow("figure centred") << u"9,500"_s << cell << int(Qt::AlignCenter | label);
        QTest::newRow("one digit") << u"0"_s << cell << int(Qt::AlignCenter | label);
        QTest::newRow("wider than its cell, clipped")
            << u"1416.66666666667"_s << cell << int(Qt::AlignCenter | label);
        QTest::newRow("wider, from the left")
            << u"1416.66666666667"_s << cell << int(Qt::AlignLeft | Qt::AlignVCenter | label);
        QTest::newRow("caption") << u"勤務時間"_s << QRect(0, 0, 80, 24)
                                 << int(Qt::AlignVCenter | Qt::AlignHCenter | button);
        QTest::newRow("marks, right and bottom") << u"要確認1・修正済2"_s << QRect(2, 2, 100, 40)
                                                 << int(Qt::AlignRight | Qt::AlignBottom | label);
        QTest::newRow("top left, odd height")
            << u"9:00"_s << QRect(1, 1, 30, 15) << int(Qt::AlignLeft | Qt::AlignTop);
        const QString help =
            u"最初は空白になっているオーナーパスワードの変更ができます。\u3000パスワード設定により管理者以外の設定フォームの立ち入りを制限できます。"_s;
        QTest::newRow("wrapped paragraph")
            << help << QRect(2, 2, 110, 50)
            << int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | label);
        QTest::newRow("wrapped, centred, cut at the bottom")
            << help << QRect(0, 0, 90, 30) << int(Qt::AlignCenter | Qt::TextWordWrap);
        QTest::newRow("wrapped words, right")
            << u"Overtime hours this month over the agreement"_s << QRect(0, 0, 70, 55)
            << int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap);
        QTest::newRow("two lines")
            << u"一行目\n二行目"_s << QRect(1, 1, 100, 40) << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("a name, then a wrapped line, centred")
            << u"グエン\nĐã ghi giờ vào làm 9:05, hết giờ 17:30."_s << QRect(0, 0, 110, 55)
            << int(Qt::AlignCenter | Qt::TextWordWrap | label);
        // With TextDontClip the same long figure may run out over the green, so a clip applied
        // regardless of the flag would make the images differ.
        QTest::newRow("not clipped when told")
            << u"1416.66666666667"_s << cell << int(Qt::AlignCenter | Qt::TextDontClip);
    }
    void drawsAsThePlatformDoes() {
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        QFETCH(int, flags);
        const QImage platform =
            drawn(rect, [&](QPainter& painter) { painter.drawText(rect, flags, text); });
        // Starts false, so the check below passes only if the call itself reported that it drew
        // the text.
        bool shaped = false;
        const QImage kept = drawn(rect, [&](QPainter& painter) {
            shaped = ui::drawShapedText(&painter, rect, flags, text);
        });
        QVERIFY(shaped);
        // Guards the comparison that follows: if neither way drew anything, two blank images would
        // count as equal.
        QVERIFY(platform != drawn(rect, [](QPainter&) {})); // something was drawn
        QCOMPARE(kept, platform);
        // Drawn again from the kept line, the same.
        QCOMPARE(drawn(rect,
                       [&](QPainter& painter) { ui::drawShapedText(&painter, rect, flags, text); }),
                 platform);
    }

    void leavesToThePlatformWhatOnlyItLaysOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::newRow("shortcut mark") << u"保存(&S)"_s << int(Qt::TextShowMnemonic);
        QTest::newRow("two lines as one") << u"一行目\n二行目"_s << int(Qt::TextSingleLine);
        QTest::newRow("carriage return") << u"一行目\r\n二行目"_s << int(Qt::AlignLeft);
        QTest::newRow("tab") << u"氏名\t時給"_s << int(Qt::TextExpandTabs);
        QTest::newRow("wrapped anywhere") << u"長い説明の文"_s << int(Qt::TextWrapAnywhere);
        QTest::newRow("right to left") << u"שלום"_s << int(Qt::AlignLeft);
        QTest::newRow("trailing space") << u"山田 "_s << int(Qt::AlignRight);
        QTest::newRow("a line's trailing space") << u"山田 \n花子"_s << int(Qt::AlignRight);
    }
    void leavesToThePlatformWhatOnlyItLaysOut() {
        QFETCH(QString, text);
        QFETCH(int, flags);
        const QRect rect(0, 0, 100, 40);
        // Starts true, so only a refusal returned by the call can pass.
        bool shaped = true;
        const QImage image = drawn(rect, [&](QPainter& painter) {
            shaped = ui::drawShapedText(&painter, rect, flags, text);
        });
        QVERIFY(!shaped);
        // A refusal has to leave the pixels untouched, or a caller falling back on drawText would
        // paint over a half-drawn line.
        QCOMPARE(image, drawn(rect, [](QPainter&) {})); // nothing drawn
    }

    void measuresAsTheFontMetricsDo() {
        const QFont font = ui::gothicFont(9, false);
        // Includes outer spaces, which count towards the width, an ampersand measured as a plain
        // character, and the empty string.
        for (const QString& text : {u"1416.66666666667"_s, u"アルバイト氏名"_s, u"0"_s, u" 山田 "_s,
                                    u"a&b"_s, QString()}) {
            const int expected = QFontMetrics(font).horizontalAdvance(text);
            QCOMPARE(ui::shapedAdvance(font, text), expected);
            QCOMPARE(ui::shapedAdvance(font, text), expected); // from what was kept
        }
        // Past what is kept (a clock's every second, say), each text is still
        // measured right, and one let go is measured anew.
        const QFontMetrics metrics(font);
        // Two thousand different texts, 9:00:00 to 9:33:19, with "0" asked for again after each
        // one, so a text in steady use is checked while the others come and go.
        for (int second = 0; second < 2000; ++second) {
            const QString time = QTime(9, 0).addSecs(second).toString(u"H:mm:ss"_s);
            QCOMPARE(ui::shapedAdvance(font, time), metrics.horizontalAdvance(time));
            QCOMPARE(ui::shapedAdvance(font, u"0"_s), metrics.horizontalAdvance(u"0"_s));
        }
        // Another size of the same face is measured on its own.
        QVERIFY(ui::shapedAdvance(ui::gothicFont(18, true), u"アルバイト氏名"_s) >
                ui::shapedAdvance(font, u"アルバイト氏名"_s));
    }
};

QTEST_MAIN(TestShapedText)
#include "test_shapedtext.moc"
