// The message boxes as the user sees them: a quoted name or stored text is
// shown as it stands, never read as markup.

#include "ui/messageservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

struct Seen {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Reads the box that opens next and dismisses it with the given button.
void readNextBox(Seen& seen, QMessageBox::StandardButton answer) {
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = {box->text(), box->textFormat()};
        box->button(answer)->click();
    });
}

} // namespace

class MessageServiceTest : public QObject {
    Q_OBJECT

private slots:
    void textsShowAsTheyStand() {
        const QString text = u"<b>山田さんの記録を消去します。よろしいですか？"_s;
        BoxMessageService messages;
        Seen notice, question;

        readNextBox(notice, QMessageBox::Ok);
        messages.notice(text, NoticeIcon::Warning);
        QCOMPARE(notice.text, text);
        QCOMPARE(notice.format, Qt::PlainText);

        readNextBox(question, QMessageBox::Cancel);
        QVERIFY(!messages.confirm(text, u"消去確認"_s));
        QCOMPARE(question.text, text);
        QCOMPARE(question.format, Qt::PlainText);
    }

    // No box is left open.
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }
};

QTEST_MAIN(MessageServiceTest)
#include "test_messageservice.moc"
