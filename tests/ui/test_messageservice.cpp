// The message boxes as the user sees them: a quoted name or stored text is
// shown as it stands, never read as markup.

#include "ui/messageservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

struct Seen {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool wraps = true; // whether Qt may break the lines where it likes
};

// Reads the box that opens next and dismisses it with the given button.
void readNextBox(Seen& seen, QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = {box->text(), box->textFormat(),
                box->findChild<QLabel*>(u"qt_msgbox_label"_s)->wordWrap()};
        box->button(answer)->click();
    });
}

} // namespace

class MessageServiceTest : public QObject {
    Q_OBJECT

private slots:
    void textsShowAsTheyStand() {
        const QString text = u"<b>山田さんの記録を消去します。よろしいですか？"_s;
        const QString shown = u"<b>山田さんの記録を消去します。\nよろしいですか？"_s;
        BoxMessageService messages;
        Seen notice, question;

        readNextBox(notice, QMessageBox::Ok);
        messages.notice(text, NoticeIcon::Warning);
        QCOMPARE(notice.text, shown);
        QCOMPARE(notice.format, Qt::PlainText);
        QVERIFY(!notice.wraps); // lines break between the sentences only

        readNextBox(question, QMessageBox::Cancel);
        QVERIFY(!messages.confirm(text, u"消去確認"_s));
        QCOMPARE(question.text, shown);
        QCOMPARE(question.format, Qt::PlainText);
    }

    // Sentences go on lines of their own; a Japanese ending gets its 。;
    // a quotation keeps its closing mark with its sentence; other scripts
    // are left as they are.
    void phrased_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("closed") << u"電源を確認してください"_s << u"電源を確認してください。"_s;
        QTest::newRow("two sentences")
            << u"保存しました。続けてください"_s << u"保存しました。\n続けてください。"_s;
        QTest::newRow("already on lines") << u"一行目。\n二行目。"_s << u"一行目。\n二行目。"_s;
        QTest::newRow("quoted sentence")
            << u"「消しました。」と出ます"_s << u"「消しました。」と出ます。"_s;
        QTest::newRow("question") << u"よろしいですか？"_s << u"よろしいですか？"_s;
        QTest::newRow("system error")
            << u"書き込めません。\nPermission denied"_s << u"書き込めません。\nPermission denied"_s;
    }
    void phrased() {
        QFETCH(QString, text);
        QTEST(phrasedText(text), "shown");
    }

    // A line wider than most of the screen (a long path) may still wrap.
    void anOverlongLineWraps() {
        BoxMessageService messages;
        Seen notice;
        readNextBox(notice, QMessageBox::Ok);
        messages.notice(u"/"_s + QString(400, u'x'));
        QVERIFY(notice.wraps);
    }

    // No box is left open.
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

QTEST_MAIN(MessageServiceTest)
#include "test_messageservice.moc"
