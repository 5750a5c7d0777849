/*
 * Drives the two password prompts, one leading to the settings and one to payroll, from an opened
 * window to the screen that follows. A test first brings the store to one of four password states
 * with store(), then opens a prompt with showPrompt(), puts text into Text1 and presses Command1
 * or Enter. The result is read from outside the prompt: which screen is open, which messages were
 * recorded and what the password key holds. The state has to be stored before the prompt opens,
 * because the caption is compared right after opening.
 */
#include "admin/passwordprompt.h"
#include "admin/passwordrecord.h"

#include "support/workspace.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

// Makes ScreenId a meta type of its own, since the data tables below carry it in their columns.
Q_DECLARE_METATYPE(quillo::ScreenId)

namespace {

// Mixed case with a blank inside, so that toUpper() ("OWNER PW") and toLower() ("owner pw") both
// differ from it.
const QString kOwner = u"Owner pw"_s;

// The stored value for each way the password can stand: absent, stored empty,
// a hash record (cheap to check) or a plain value from an older installation.
enum class Stored { Absent, Empty, Hash, Plain };

// Absent writes nothing and relies on the workspace being fresh; Empty writes the key with an
// empty text. The prompts must treat the two alike, which is why both states exist.
void store(Workspace& ws, Stored stored) {
    switch (stored) {
    case Stored::Absent:
        break;
    case Stored::Empty:
        ws.put(keys::password(), QString());
        break;
    case Stored::Hash:
        // 1000 rounds keep the many rows quick; recordForChange() makes records with 600000.
        ws.put(keys::password(), password::makeRecord(kOwner, 1000));
        break;
    case Stored::Plain:
        ws.put(keys::password(), kOwner);
        break;
    }
}

// Ends the whole run if another kind of screen, or none, came up. QVERIFY is no use here: on
// failure it returns without a value, which a function returning a pointer cannot do.
PasswordPrompt* showPrompt(Workspace& ws, ScreenId id) {
    auto* prompt = qobject_cast<PasswordPrompt*>(ws.host.show(id));
    if (!prompt)
        qFatal("no password prompt for screen %d", int(id));
    return prompt;
}

} // namespace

// Each test function builds its own Workspace, so a password stored for one data row is not there
// in the next.
class PasswordPromptTest : public QObject {
    Q_OBJECT
private slots:
    void caption_data() {
        QTest::addColumn<ScreenId>("prompt");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("caption");
        // Two prompts by four password states make eight rows; the caption depends on the state
        // and not on the prompt.
        for (const auto& [id, name] : {std::pair{ScreenId::SettingsPrompt, "Form8"},
                                       std::pair{ScreenId::PayrollPrompt, "Form7"}}) {
            const QString none = u"現在のパスワードは空白です"_s;
            const QString set = u"登録済のパスワードを入力"_s;
            QTest::addRow("%s, new installation", name) << id << Stored::Absent << none;
            QTest::addRow("%s, password removed", name) << id << Stored::Empty << none;
            QTest::addRow("%s, password set", name) << id << Stored::Hash << set;
            QTest::addRow("%s, plain value", name) << id << Stored::Plain << set;
        }
    }
    void caption() {
        QFETCH(ScreenId, prompt);
        QFETCH(Stored, stored);
        QFETCH(QString, caption);
        Workspace ws;
        store(ws, stored);
        PasswordPrompt* screen = showPrompt(ws, prompt);
        QCOMPARE(screen->Label2->text(), caption);
        // Asks the prompt for its own focus child, which is known even while the window is not
        // active.
        QCOMPARE(screen->focusWidget(), screen->Text1);
        QVERIFY(screen->Text1->text().isEmpty());
    }

    // The next screen after "OK", for every prompt, stored password and entry;
    // no message either way.
    void next_data() {
        QTest::addColumn<ScreenId>("prompt");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ScreenId>("next");
        const struct {
            ScreenId prompt;
            const char* name;
            ScreenId pass;
            ScreenId back;
        } prompts[] = {
            {ScreenId::SettingsPrompt, "Form8", ScreenId::Settings, ScreenId::Start},
            {ScreenId::PayrollPrompt, "Form7", ScreenId::Payroll, ScreenId::ControlPanel},
        };
        // Eleven rows for each prompt, 22 in all. With the right entry the prompt leads to pass,
        // otherwise to back, so "Form7" with a wrong entry goes to ControlPanel and "Form8" to
        // Start.
        for (const auto& p : prompts) {
            const auto row = [&](const char* what, Stored stored, const QString& entry,
                                 ScreenId next) {
                QTest::addRow("%s, %s", p.name, what) << p.prompt << stored << entry << next;
            };
            row("no password, empty entry", Stored::Absent, QString(), p.pass);
            row("no password, some entry", Stored::Absent, u"x"_s, p.back);
            // A blank is an entry like any other: trimming it would turn it into the empty entry
            // and let it pass.
            row("no password, a blank", Stored::Absent, u" "_s, p.back);
            row("removed password, empty entry", Stored::Empty, QString(), p.pass);
            row("password, exact", Stored::Hash, kOwner, p.pass);
            row("password, other case", Stored::Hash, kOwner.toUpper(), p.back);
            row("password, blank before", Stored::Hash, u' ' + kOwner, p.back);
            row("password, blank after", Stored::Hash, kOwner + u' ', p.back);
            row("password, empty entry", Stored::Hash, QString(), p.back);
            row("plain value, exact", Stored::Plain, kOwner, p.pass);
            row("plain value, other case", Stored::Plain, kOwner.toLower(), p.back);
        }
    }
    void next() {
        QFETCH(ScreenId, prompt);
        QFETCH(Stored, stored);
        QFETCH(QString, entry);
        QFETCH(ScreenId, next);
        Workspace ws;
        ws.seedRoster({u"山田"_s}); // so the start screen opens without a word
        store(ws, stored);
        PasswordPrompt* screen = showPrompt(ws, prompt);
        // The fallback text tells an absent key from one stored empty. The comparison at the end
        // therefore also shows that a check writes nothing: an absent key stays absent and a plain
        // value is not turned into a hash record.
        const QString before = ws.get(keys::password(), u"<absent>"_s);
        screen->Text1->setText(entry);
        QTest::mouseClick(screen->Command1, Qt::LeftButton);
        Workspace::settle();

        const QList<Screen*> open = ws.host.openScreens();
        // One open screen means the prompt has given way to the next one, so its pointer is not
        // used from here on.
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->screenId(), next);
        QVERIFY(ws.messages.messages.isEmpty());
        QCOMPARE(ws.get(keys::password(), u"<absent>"_s), before);
    }

    // Enter where the focus is (the entry, after the prompt opens) checks the
    // password as "OK" does.
    void enterChecksTheEntry() {
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        store(ws, Stored::Hash);
        PasswordPrompt* screen = showPrompt(ws, ScreenId::SettingsPrompt);
        screen->show();
        screen->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // test waits before asking.
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, screen->Text1);
        QTest::keyClicks(focus, kOwner);
        QTest::keyClick(focus, Qt::Key_Return);
        Workspace::settle();
        const QList<Screen*> open = ws.host.openScreens();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->screenId(), ScreenId::Settings);
    }

    void entryShowsStarsOnly_data() {
        QTest::addColumn<ScreenId>("prompt");
        QTest::newRow("Form8") << ScreenId::SettingsPrompt;
        QTest::newRow("Form7") << ScreenId::PayrollPrompt;
    }
    void entryShowsStarsOnly() {
        QFETCH(ScreenId, prompt);
        Workspace ws;
        PasswordPrompt* screen = showPrompt(ws, prompt);
        // Four characters, the blank among them, must give four stars while text() keeps what was
        // typed.
        QTest::keyClicks(screen->Text1, u"Ab 1"_s);
        QCOMPARE(screen->Text1->text(), u"Ab 1"_s);
        QCOMPARE(screen->Text1->displayText(), u"****"_s);
        // With input methods off, no composition window can show the characters in clear.
        QVERIFY(!screen->Text1->testAttribute(Qt::WA_InputMethodEnabled));
    }

    // Resizable, and no close box: "OK" is the only way on.
    void windowHasNoCloseBox() {
        Workspace ws;
        for (const ScreenId id : {ScreenId::SettingsPrompt, ScreenId::PayrollPrompt}) {
            PasswordPrompt* screen = showPrompt(ws, id);
            QCOMPARE(screen->windowTitle(), u"パスワード"_s);
            QVERIFY(!screen->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            // A window of fixed size has equal minimum and maximum sizes.
            QVERIFY(screen->minimumSize() != screen->maximumSize());
            ws.host.close(screen);
        }
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(PasswordPromptTest)
#include "test_passwordprompt.moc"
