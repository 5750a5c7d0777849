/*
 * Works the settings screen as its user would and compares the outcome with the store, the log
 * files, the recorded messages and the screen that follows. A test usually prepares a Workspace,
 * opens Form3 with openSettings(), fills boxes or clicks options and ends with pressOk(). A good
 * entry is stored in one go and leads on to another screen; a refused one gives a single message,
 * leaves the screen as typed and stores nothing. Stored values are read by raw key where the key
 * itself is under test. Whatever is to be found on opening must be in the store before
 * openSettings().
 */
#include "admin/settingsscreen.h"

#include "clock/attendancelog.h"
#include "common/textconv.h"
#include "store/labouroptions.h"
#include "store/sqlite.h"
#include "support/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;

// The data tables for the return flag and for cancelling hold ScreenId values in a column.
Q_DECLARE_METATYPE(quillo::ScreenId)

namespace {

// Handed to ws.get() as the fallback, so that a key never written can be told from one stored as
// an empty text.
const QString kAbsent = u"<absent>"_s;

// The store key of each text box as the key table gives it: Text1..Text40
// are mysave1/myd1..myd40 (names, wages, monthly and daily transport, ten
// each). Spelled out here rather than through the key functions, so that a
// wrong key in either place shows.
StoreKey keyOfText(int n) {
    // Text12, the second wage, gives mysave1/myd12; the tests below also reach that value as
    // keys::wage(2).
    return {u"mysave1"_s, u"myd"_s + QString::number(n)};
}

// Rounding 1 hour, 30 and 15 minutes (myd41..43); break none, 30 and 60
// minutes (myd54..56).
const QList<StoreKey> kChoiceKeys = {{u"mysave1"_s, u"myd41"_s}, {u"mysave1"_s, u"myd42"_s},
                                     {u"mysave1"_s, u"myd43"_s}, {u"mysave1"_s, u"myd54"_s},
                                     {u"mysave1"_s, u"myd55"_s}, {u"mysave1"_s, u"myd56"_s}};

// In the order of kChoiceKeys: index 0 to 2 the rounding, 3 to 5 the break. selection(),
// storedChoices() and the expected lists are compared by position, so the orders must stay the
// same. The options for exact minutes and the legal break are not among the six.
QList<QRadioButton*> options(const Form3* screen) {
    return {screen->Option1, screen->Option2, screen->Option3,
            screen->Option4, screen->Option5, screen->Option6};
}

// At most one of the first three and one of the last three is true; all six are false when exact
// minutes and the legal break are chosen.
QList<bool> selection(const Form3* screen) {
    QList<bool> states;
    for (const QRadioButton* option : options(screen))
        states.append(option->isChecked());
    return states;
}

// An absent key shows as kAbsent in its place, so the list has six entries whatever is stored.
QStringList storedChoices(const Workspace& ws) {
    QStringList values;
    for (const StoreKey& key : kChoiceKeys)
        values.append(ws.get(key, kAbsent));
    return values;
}

// Turns expected button states into the texts the store holds, "True" and "False".
QStringList asTexts(const QList<bool>& states) {
    QStringList texts;
    for (const bool state : states)
        texts.append(truthToText(state));
    return texts;
}

// Commits in the store's write-ahead log since it was last reset: frames of
// the log's current generation (matching salts) that end a transaction.
int walCommits(const QString& storePath) {
    // Counts by reading SQLite's log file directly, since the number of transactions cannot be
    // seen from the stored values. The numbers in it are big-endian.
    const QByteArray wal = readBytes(storePath + u"-wal"_s);
    // Shorter than the log's 32-byte header, as after a checkpoint that truncates it: no commits.
    if (wal.size() < 32)
        return 0;
    const auto word = [&wal](qsizetype at) {
        return qFromBigEndian<quint32>(wal.constData() + at);
    };
    // A frame is a 24-byte header and one page, whose size stands at offset 8 of the file. With
    // pages of 4096 bytes a frame takes 4120, so frames begin at 32, 4152 and so on. The loop's
    // bound leaves out a frame cut off at the end.
    const qsizetype frame = 24 + qsizetype(word(8));
    int commits = 0;
    for (qsizetype at = 32; at + frame <= wal.size(); at += frame) {
        // A restarted log is overwritten from the front and may keep older frames behind the new
        // ones. Their salts differ from the header's, so the first mismatch ends the current
        // generation.
        if (word(at + 8) != word(16) || word(at + 12) != word(20))
            break;
        // The field holds the database size in pages on the frame that commits a transaction, and
        // zero on the others.
        if (word(at + 4) != 0)
            ++commits;
    }
    return commits;
}

// Stops the run when the screen is missing, so that callers can use the pointer without a check of
// their own.
Form3* openSettings(Workspace& ws) {
    auto* screen = ws.host.show<Form3>(ScreenId::Settings);
    if (!screen)
        qFatal("the settings screen did not open");
    return screen;
}

// Aims 6 pixels from the left edge and halfway down. It serves radio buttons; the push buttons are
// clicked with QTest directly.
void click(QAbstractButton* button) {
    // On the indicator: a short caption leaves the middle of a wide button empty.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// After a successful save the settings screen is no longer the current one, so check
// currentScreen() before using the pointer again. After a refusal the same screen can be corrected
// and this called once more.
void pressOk(Form3* screen) {
    QTest::mouseClick(screen->Command1, Qt::LeftButton);
    Workspace::settle();
}

// Gives -1 when no screen is open, so a comparison fails with a readable message instead of
// following a null pointer.
ScreenId currentScreen(const Workspace& ws) {
    const Screen* screen = ws.host.current();
    return screen ? screen->screenId() : ScreenId(-1);
}

} // namespace

// Each test function has its own Workspace, so no stored key or log file passes from one data row
// to another.
class SettingsScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Starts from a store without settings: the screen must open empty with its default choices
    // and without a message, and "OK" must store even that, leaving no files beside the database's
    // own.
    void firstOpening() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        for (int n = 1; n <= Form3::kTextCount; ++n) {
            QVERIFY(screen->text(n)->text().isEmpty());
            QVERIFY(screen->text(n)->placeholderText().isEmpty());
        }
        // The defaults are rounding to 30 minutes (Option2) and no break (Option4).
        QCOMPARE(selection(screen), (QList<bool>{false, true, false, true, false, false}));
        QCOMPARE(screen->focusWidget(), screen->text(1));
        QCOMPARE(screen->returnFlag, u"0"_s);
        QVERIFY(ws.messages.messages.isEmpty());

        // The schema's steps may have filled the log up to a checkpoint, after
        // which the next commit would start it anew: empty it first.
        {
            // The second connection lives in its own block, so it is gone before the commits are
            // counted.
            sqlite::Connection db;
            QVERIFY(db.open(ws.storePath()));
            QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        // Compared as a difference, so commits made before "OK" do not count.
        const int commitsBefore = walCommits(ws.storePath());
        pressOk(screen);
        // One commit for all texts and choices together means that an interrupted save cannot
        // leave half of them stored.
        QCOMPARE(walCommits(ws.storePath()) - commitsBefore, 1);
        // An empty box is stored as an empty text; its key does not stay absent.
        for (int n = 1; n <= Form3::kTextCount; ++n)
            QCOMPARE(ws.get(keyOfText(n), kAbsent), QString());
        QCOMPARE(storedChoices(ws), (QStringList{u"False"_s, u"True"_s, u"False"_s, u"True"_s,
                                                 u"False"_s, u"False"_s}));
        QCOMPARE(currentScreen(ws), ScreenId::Start);
        // No names, no log files.
        QCOMPARE(QDir(ws.path()).entryList({u"quillo.db*"_s}, QDir::Files).size(),
                 QDir(ws.path()).entryList(QDir::Files).size());
    }

    void textsStoredAsTypedAndReadBack() {
        Workspace ws;
        // Ten names, one for each slot. The blanks in and around them must survive, and the name
        // made of two blanks counts as a name.
        const QStringList names = {u"山田　花子"_s, u"  "_s,   u" Tom "_s, QString(), u"ｻﾄｳ"_s,
                                   QString(),       QString(), QString(),  QString(), u"鈴木"_s};
        // Amounts that read as they show, odd ones included.
        const QStringList amounts = {u"900"_s,  u"900円"_s, u" 12 "_s, u"abc"_s,
                                     QString(), u"1.5"_s,   u"1e3"_s,  u"-5"_s};
        QStringList values = names;
        // Boxes 11 to 40 take the eight amounts in turn: 11 % 8 = 3 gives "abc", 12 % 8 = 4 the
        // empty text. A column has ten boxes, so each of the three columns meets all eight.
        for (int n = 11; n <= Form3::kTextCount; ++n)
            values.append(amounts[n % amounts.size()]);

        Form3* screen = openSettings(ws);
        // Boxes count from 1 and the list from 0, hence n - 1.
        for (int n = 1; n <= Form3::kTextCount; ++n)
            screen->text(n)->setText(values[n - 1]);
        pressOk(screen);
        for (int n = 1; n <= Form3::kTextCount; ++n)
            QCOMPARE(ws.get(keyOfText(n), kAbsent), values[n - 1]);
        // Tested with isEmpty() and without trimming, so the name of two blanks must have its log
        // too.
        for (const QString& name : names)
            if (!name.isEmpty())
                QVERIFY2(QFile::exists(ws.logPath(name)), qPrintable(name));
        // With slot 1 named, business can start.
        QCOMPARE(currentScreen(ws), ScreenId::Start);
        // This Command1 belongs to the start screen now showing; it is not the "OK" of the
        // settings.
        QVERIFY(ws.host.current()->findChild<QPushButton*>(u"Command1"_s)->isEnabled());

        // Opened anew, so the texts compared come from the store and not from the boxes filled
        // above.
        Form3* again = openSettings(ws);
        for (int n = 1; n <= Form3::kTextCount; ++n)
            QCOMPARE(again->text(n)->text(), values[n - 1]);
    }

    // The options clicked, in order, and the six choice keys saved by "OK".
    void choicesSaved_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<bool>>("expected");
        QTest::newRow("15 minutes and 60 minutes")
            << QStringList{u"Option3"_s, u"Option6"_s}
            << QList<bool>{false, false, true, false, false, true};
        QTest::newRow("one hour and 30 minutes")
            << QStringList{u"Option1"_s, u"Option5"_s}
            << QList<bool>{true, false, false, false, true, false};
        // Rounding and break are separate groups: going from Option6 to Option5 must change the
        // break and leave Option1 selected.
        QTest::newRow("a break leaves the rounding alone")
            << QStringList{u"Option1"_s, u"Option6"_s, u"Option5"_s}
            << QList<bool>{true, false, false, false, true, false};
        QTest::newRow("a rounding leaves the break alone")
            << QStringList{u"Option6"_s, u"Option3"_s, u"Option1"_s}
            << QList<bool>{true, false, false, false, false, true};
        // Untouched defaults are written out like a choice, as 30 minutes and no break.
        QTest::newRow("nothing clicked")
            << QStringList() << QList<bool>{false, true, false, true, false, false};
    }
    // The selection is compared before "OK" and the stored keys after it, so a failure tells
    // whether clicking or saving went wrong.
    void choicesSaved() {
        QFETCH(QStringList, clicks);
        QFETCH(QList<bool>, expected);
        Workspace ws;
        Form3* screen = openSettings(ws);
        for (const QString& name : clicks)
            click(screen->findChild<QRadioButton*>(name));
        QCOMPARE(selection(screen), expected);
        pressOk(screen);
        QCOMPARE(storedChoices(ws), asTexts(expected));
    }

    // The pay options as the owner sets them: to the minute, the legal break,
    // both premiums with their rates, a 44-hour week from Monday. Saved, they
    // read back as set, the rounding keys all "False" and the break keys too,
    // and the screen shows them again when it next opens.
    void labourOptionsSavedAndShownAgain() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        // These two options share the groups of the six older buttons: picking them clears the
        // default Option2 and Option4, which is why the six choice keys are all "False" below.
        click(screen->exactMinutesOption);
        click(screen->legalBreakOption);
        screen->nightPremiumCheck->setChecked(true);
        screen->nightRateEdit->setText(u"35"_s);
        screen->overtimePremiumCheck->setChecked(true);
        screen->overtimeRateEdit->setText(u"30"_s);
        // Index 1 reads back as the 44-hour week and index 0 of the next box as Monday. The rest
        // day counts differently, with Sunday at index 7, so an index cannot be carried over from
        // one box to the other.
        screen->weeklyLimitCombo->setCurrentIndex(1);
        screen->weekStartCombo->setCurrentIndex(0);
        screen->holidayPremiumCheck->setChecked(true);
        screen->holidayRateEdit->setText(u"40"_s);
        screen->overSixtyRateEdit->setText(u"60"_s);
        screen->restDayCombo->setCurrentIndex(7);     // Sunday
        // The index is the day less one: 15 reads back as monthStartDay 16.
        screen->monthStartCombo->setCurrentIndex(15); // the 16th
        screen->minimumWageEdit->setText(u"1163"_s);
        screen->minimumWageFromEdit->setText(u"2024/10/01"_s);
        screen->agreementCheck->setChecked(true);
        screen->agreementMonthEdit->setText(u"42"_s);
        screen->agreementYearEdit->setText(u"320"_s);
        // Nothing pays less than the Act now, so no line says so.
        QVERIFY(screen->lawNoteLabel->isHidden());
        pressOk(screen);
        QCOMPARE(currentScreen(ws), ScreenId::Start);

        Result read;
        // Reads with the functions that hand these options to the rest of the program, so texts
        // and indexes are checked as the values they stand for.
        const PremiumOptions saved = readLabourOptions(ws.store(), read);
        QVERIFY2(read, qPrintable(read.error));
        QVERIFY(saved.legalBreak && saved.lateNight && saved.overtime);
        QCOMPARE(saved.lateNightRatePercent, 35);
        QCOMPARE(saved.overtimeRatePercent, 30);
        QCOMPARE(saved.weeklyLimit, WeeklyLimit::FortyFourHours);
        QCOMPARE(saved.weekStart, Qt::Monday);
        QVERIFY(saved.holiday);
        QCOMPARE(saved.holidayRatePercent, 40);
        QCOMPARE(saved.overSixtyRatePercent, 60);
        QCOMPARE(saved.restDay, std::optional(Qt::Sunday));
        QCOMPARE(saved.monthStartDay, 16);
        const MinimumWage minimum = readMinimumWage(ws.store(), read);
        QCOMPARE(minimum.yen, qint64(1163));
        QCOMPARE(minimum.from, QDate(2024, 10, 1));
        const OvertimeAgreement agreement = readOvertimeAgreement(ws.store(), read);
        QVERIFY(agreement.filed);
        QCOMPARE(agreement.monthHours, 42);
        QCOMPARE(agreement.yearHours, 320);
        // With exact minutes and the legal break selected, none of the six buttons is on. A key
        // left "True" would bring an old choice back.
        QCOMPARE(storedChoices(ws), QStringList(6, u"False"_s));

        // The start screen is current by now, as checked after "OK". It is closed first, and the
        // settings screen that opens next has to fill itself from the store.
        ws.host.close(ws.host.current());
        Form3* again = openSettings(ws);
        QVERIFY(again->exactMinutesOption->isChecked() && again->legalBreakOption->isChecked());
        QVERIFY(again->nightPremiumCheck->isChecked() && again->overtimePremiumCheck->isChecked());
        QCOMPARE(again->nightRateEdit->text(), u"35"_s);
        QCOMPARE(again->overtimeRateEdit->text(), u"30"_s);
        QCOMPARE(again->weeklyLimitCombo->currentIndex(), 1);
        QCOMPARE(again->weekStartCombo->currentIndex(), 0);
        QCOMPARE(again->restDayCombo->currentIndex(), 7);
        QCOMPARE(again->monthStartCombo->currentIndex(), 15);
        QCOMPARE(again->minimumWageFromEdit->text(), u"2024/10/01"_s);
        QCOMPARE(again->agreementYearEdit->text(), u"320"_s);
    }

    // A line under the choices says which of them pays less than the Act,
    // as the owner changes them.
    void theLineThatSaysLessThanTheAct() {
        // Begins with the defaults, where rounding down and missing premiums pay too little, and
        // removes the reasons one after another until the line goes away.
        Workspace ws;
        Form3* screen = openSettings(ws);
        // isHidden() looks at the label's own state, whereas isVisible() would also depend on the
        // windows around it.
        QVERIFY(!screen->lawNoteLabel->isHidden());
        QVERIFY(screen->lawNoteLabel->text().contains(u"打刻の切り捨て"_s));
        click(screen->exactMinutesOption);
        for (QCheckBox* premium : {screen->nightPremiumCheck, screen->overtimePremiumCheck})
            premium->setChecked(true);
        // The whole text is compared here: with exact minutes and two premiums on, the holiday
        // premium must be the one reason left.
        QCOMPARE(screen->lawNoteLabel->text(),
                 u"労働基準法より少なく払う設定です：休日割増が切ってあります。"_s);
        // Ticking the last premium hides the line at once, without "OK".
        screen->holidayPremiumCheck->setChecked(true);
        QVERIFY(screen->lawNoteLabel->isHidden());
    }

    // A wage under the minimum wage in force is refused at OK, naming the
    // employee; one that only comes into force later is not yet.
    void aWageUnderTheMinimumIsRefused_data() {
        // Measured against the workspace's date, 2026/04/01. The middle row is the boundary: a
        // minimum wage that starts today is already in force.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("refused");
        QTest::newRow("in force") << u"2026/03/01"_s << true;
        QTest::newRow("from today") << u"2026/04/01"_s << true;
        QTest::newRow("not yet") << u"2026/10/01"_s << false;
    }
    void aWageUnderTheMinimumIsRefused() {
        QFETCH(QString, from);
        QFETCH(bool, refused);
        Workspace ws; // today 2026/04/01
        Form3* screen = openSettings(ws);
        screen->text(1)->setText(u"山田"_s);
        // 1100 yen is below the minimum of 1163, while the 1163 yen of slot 2 equals it and
        // passes. The comparison must therefore be "less than", and the message may name the first
        // employee alone.
        screen->text(11)->setText(u"1100"_s);
        screen->text(2)->setText(u"鈴木"_s);
        screen->text(12)->setText(u"1163"_s);
        screen->minimumWageEdit->setText(u"1163"_s);
        screen->minimumWageFromEdit->setText(from);
        pressOk(screen);
        // Leaves early because the checks after this block are about a refusal.
        if (!refused) {
            QCOMPARE(currentScreen(ws), ScreenId::Start);
            return;
        }
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        QCOMPARE(ws.messages.messages.size(), 1);
        const QString said = ws.messages.messages[0].text;
        QVERIFY2(said.contains(u"「山田」：1100円"_s) && !said.contains(u"鈴木"_s),
                 qPrintable(said));
        // The name was fine in itself, but a refused wage holds back the whole save.
        QCOMPARE(ws.get(keys::name(1), kAbsent), kAbsent);
    }

    // Half a minimum wage, or an agreement's limit out of range, is refused.
    void payOptionsThatDoNotRead_data() {
        // Each row has one wrong entry beside ordinary ones: 45 hours a month and a holiday rate
        // of 35. The first two rows are about the starting day, once missing and once not in the
        // calendar.
        QTest::addColumn<QString>("wage");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("monthHours");
        QTest::addColumn<QString>("holidayRate");
        QTest::newRow("a wage without its day") << u"1163"_s << u""_s << u"45"_s << u"35"_s;
        QTest::newRow("no such day") << u"1163"_s << u"2025/02/30"_s << u"45"_s << u"35"_s;
        QTest::newRow("a month of 100 hours") << u""_s << u""_s << u"100"_s << u"35"_s;
        // 30 % is enough for overtime, as the saved options above show, but not for work on a
        // holiday.
        QTest::newRow("a holiday rate under 35") << u""_s << u""_s << u"45"_s << u"30"_s;
    }
    void payOptionsThatDoNotRead() {
        QFETCH(QString, wage);
        QFETCH(QString, from);
        QFETCH(QString, monthHours);
        QFETCH(QString, holidayRate);
        Workspace ws;
        Form3* screen = openSettings(ws);
        screen->minimumWageEdit->setText(wage);
        screen->minimumWageFromEdit->setText(from);
        screen->agreementMonthEdit->setText(monthHours);
        // The holiday premium is off by default and is not ticked here, yet its rate is still
        // checked.
        screen->holidayRateEdit->setText(holidayRate);
        pressOk(screen);
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].icon, NoticeIcon::Warning);
        // One key stands for the rest: it would be present had anything been saved.
        QCOMPARE(ws.get(keys::legalBreak(), kAbsent), kAbsent);
    }

    // A rate under the legal 25 % is refused like a refused amount: the
    // screen stays and nothing is saved.
    void rateBelowTheLawIsRefused() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        // 20 is under the limit of 25, while the tests above save 35 for the night and 30 for
        // overtime.
        screen->nightPremiumCheck->setChecked(true);
        screen->nightRateEdit->setText(u"20"_s);
        pressOk(screen);
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.get(keys::lateNightPremium(), kAbsent), kAbsent);
    }

    // The six stored choice texts (a null text: key absent) and the buttons
    // selected when the screen opens; "OK" then stores exactly that selection.
    void choicesLoaded_data() {
        // A null text marks a key that is not written at all; other texts are stored as they
        // stand, including those that cannot be read as a choice.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<bool>>("selected");
        const QString absent;
        const QList<bool> design = {false, true, false, true, false, false};
        QTest::newRow("all absent") << QStringList(6, absent) << design;
        // A text that is neither a truth word nor a number has no effect, so the defaults stay in
        // both groups.
        QTest::newRow("all damaged")
            << QStringList{u"yes"_s, u""_s, u"Tru"_s, u" "_s, u"真"_s, u"1x"_s} << design;
        QTest::newRow("stored choice")
            << QStringList{u"False"_s, u"False"_s, u"True"_s, u"False"_s, u"True"_s, u"False"_s}
            << QList<bool>{false, false, true, false, true, false};
        // Letter case does not matter, "0" counts as False and "-1" as True.
        QTest::newRow("any letter case and numbers")
            << QStringList{u"false"_s, u"FALSE"_s, u"tRUE"_s, u"0"_s, u"0"_s, u"-1"_s}
            << QList<bool>{false, false, true, false, false, true};
        // The keys are read in order and a True button clears the others of its group: Option1
        // gives way to Option2, and Option4 to Option6. The False between them touches just
        // Option3 and Option5.
        QTest::newRow("several True: the last wins")
            << QStringList{u"True"_s, u"True"_s, u"False"_s, u"True"_s, u"False"_s, u"True"_s}
            << QList<bool>{false, true, false, false, false, true};
        // A group with nothing selected must survive loading and the next "OK", although a click
        // could not produce it among the six buttons alone.
        QTest::newRow("all False: none selected")
            << QStringList(6, u"False"_s) << QList<bool>(6, false);
        // The False texts clear the defaults Option2 and Option4, and the absent keys select
        // nothing in their place.
        QTest::newRow("False clears only its own button")
            << QStringList{absent, u"False"_s, absent, u"False"_s, absent, absent}
            << QList<bool>(6, false);
        // Option1 is set and clears the default Option2; the unreadable text for Option2 then
        // neither selects it again nor clears Option1. The break goes the same way, with Option5
        // kept after "?".
        QTest::newRow("damaged key keeps what an earlier key set")
            << QStringList{u"True"_s, u"junk"_s, absent, absent, u"True"_s, u"?"_s}
            << QList<bool>{true, false, false, false, true, false};
    }
    void choicesLoaded() {
        QFETCH(QStringList, stored);
        QFETCH(QList<bool>, selected);
        Workspace ws;
        for (int i = 0; i < kChoiceKeys.size(); ++i)
            if (!stored[i].isNull())
                ws.put(kChoiceKeys[i], stored[i]);
        Form3* screen = openSettings(ws);
        QCOMPARE(selection(screen), selected);
        QVERIFY(ws.messages.messages.isEmpty());
        // Saving writes the selection in its plain form, so a stored "tRUE" becomes "True" and
        // unreadable or absent keys are filled in.
        pressOk(screen);
        QCOMPARE(storedChoices(ws), asTexts(selected));
    }

    // "OK" makes sure each named employee has a log, and never truncates one;
    // renaming or clearing a name leaves the old file where it is.
    void logFilesTouchedNotTruncated() {
        Workspace ws;
        // A QVERIFY that fails inside this lambda returns from the lambda alone; the test would
        // carry on after recording the failure.
        const auto write = [&ws](const QString& name, const QByteArray& bytes) {
            QFile file(ws.logPath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(u"山田"_s, "\r\n\r\n17:45:00\r\n");
        write(u"旧姓"_s, "kept\r\n");
        ws.seedRoster({u"山田"_s, u"旧姓"_s});

        Form3* screen = openSettings(ws);
        screen->text(2)->setText(u"新姓"_s);
        // Three blanks are a name too, and must get a log just like the new name in slot 2.
        screen->text(3)->setText(u"   "_s);
        pressOk(screen);
        QCOMPARE(readBytes(ws.logPath(u"山田"_s)), QByteArray("\r\n\r\n17:45:00\r\n"));
        QCOMPARE(readBytes(ws.logPath(u"旧姓"_s)), QByteArray("kept\r\n"));
        QVERIFY(QFile::exists(ws.logPath(u"新姓"_s)));
        // A log made by "OK" starts with no bytes at all.
        QCOMPARE(readBytes(ws.logPath(u"新姓"_s)), QByteArray());
        QVERIFY(QFile::exists(ws.logPath(u"   "_s)));

        // Opens the screen again, since the earlier one gave way to the start screen when it
        // saved.
        screen = openSettings(ws);
        screen->text(1)->clear();
        pressOk(screen);
        // A cleared name is stored as an empty text, and the log that went with it keeps its
        // contents.
        QCOMPARE(ws.get(keys::name(1), kAbsent), QString());
        QCOMPARE(readBytes(ws.logPath(u"山田"_s)), QByteArray("\r\n\r\n17:45:00\r\n"));
    }

    // A name that cannot be a log file of its own: the owner is told which and
    // why, the screen stays, nothing is saved, and a corrected name goes through.
    void refusedName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("dot") << u"."_s;
        QTest::newRow("dot dot") << u".."_s;
        QTest::newRow("slash") << u"a/b"_s;
        QTest::newRow("leading out of the folder") << u"../quillo-escape"_s;
        // Each あ takes three bytes in UTF-8. File names are commonly limited to 255 bytes, so 234
        // leave 21 for whatever is added to the name.
        QTest::newRow("no room for the archive's time stamp") << QString(78, u'あ'); // 234 bytes
        QTest::newRow("the archive folder's name") << u"archive"_s;
        QTest::newRow("a folder of that name") << u"倉庫"_s;
    }
    void refusedName() {
        QFETCH(QString, name);
        Workspace ws;
        // Made for every row, but needed by the last one, whose name can be refused only because
        // this folder is there.
        QVERIFY(QDir(ws.path()).mkdir(u"倉庫"_s));
        Form3* screen = openSettings(ws);
        screen->text(1)->setText(u"佐藤"_s);
        screen->text(2)->setText(name);
        // A good name in slot 1 and a good wage are typed as well, so the absent keys below show
        // that one bad name holds back the whole roster.
        screen->text(11)->setText(u"900"_s);
        pressOk(screen);

        QCOMPARE(ws.messages.messages.size(), 1);
        const QString notice = ws.messages.messages.first().text;
        // The expected reason comes from the log class itself. A name wrong in its form is told by
        // nameProblem(); one that fails only on disk, like the folder's, is told by touch().
        // touch() is the second choice because it can create a file.
        AttendanceLog log(QDir(ws.path()), name);
        QString reason = log.nameProblem();
        if (reason.isEmpty())
            reason = log.touch().error;
        // An empty reason would be found in any notice and make the check below worthless.
        QVERIFY(!reason.isEmpty());
        QVERIFY2(notice.contains(u"「"_s + name + u"」"_s), qPrintable(notice));
        QVERIFY2(notice.contains(reason), qPrintable(notice));
        QCOMPARE(ws.host.current(), screen);
        QVERIFY(screen->isVisible());
        for (int n = 1; n <= Form3::kTextCount; ++n)
            QCOMPARE(ws.get(keyOfText(n), kAbsent), kAbsent);
        for (const StoreKey& key : kChoiceKeys)
            QCOMPARE(ws.get(key, kAbsent), kAbsent);
        // Nothing may appear in the folder above the workspace.
        QVERIFY(!QFile::exists(QDir(ws.path()).filePath(u"../quillo-escape"_s)));
        QCOMPARE(screen->text(2)->text(), name);

        // Corrects the one box on the same screen. The message count staying at 1 shows that the
        // second "OK" had no complaint, and the wage typed before the refusal is saved along with
        // the name.
        screen->text(2)->setText(u"鈴木"_s);
        pressOk(screen);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.get(keys::name(2), kAbsent), u"鈴木"_s);
        QCOMPARE(ws.get(keys::wage(1), kAbsent), u"900"_s);
        QCOMPARE(currentScreen(ws), ScreenId::Start);
    }

    // An amount whose number is not the one it shows is refused like a
    // refused name: the owner is told whose, which field and the text, the
    // screen stays, nothing is saved, and the corrected amount goes through.
    void refusedAmount_data() {
        // A box number gives slot and column: 11 is the wage of slot 1, 22 the monthly transport
        // of slot 2, 33 the daily transport of slot 3. Slot 3 has no name here, so the message
        // calls it by its row.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("field");
        QTest::newRow("wage with a thousands separator")
            << 11 << u"1,000"_s << u"「山田」"_s << u"Label2"_s;
        QTest::newRow("monthly transport in fullwidth digits")
            << 22 << u"１０００"_s << u"「佐藤」"_s << u"Label3"_s;
        QTest::newRow("daily transport with a second number")
            << 33 << u"900 50"_s << u"3行目"_s << u"Label4"_s;
    }
    void refusedAmount() {
        QFETCH(int, box);
        QFETCH(QString, amount);
        QFETCH(QString, employee);
        QFETCH(QString, field);
        Workspace ws;
        Form3* screen = openSettings(ws);
        screen->text(1)->setText(u"山田"_s);
        screen->text(2)->setText(u"佐藤"_s);
        // An amount with its unit is accepted, since its number is the one it shows. It is stored
        // with the unit, as checked at the end.
        screen->text(12)->setText(u"900円"_s);
        screen->text(box)->setText(amount);
        pressOk(screen);

        QCOMPARE(ws.messages.messages.size(), 1);
        const QString notice = ws.messages.messages.first().text;
        // The caption is taken from the label on the screen, so the message must use the words the
        // owner sees there.
        const QString caption = screen->findChild<QLabel*>(field)->text();
        QVERIFY2(notice.contains(employee + u"の"_s + caption + u"：「"_s + amount + u"」"_s),
                 qPrintable(notice));
        // The screen itself is checked only once it is known to be open.
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        QVERIFY(ws.host.current() == screen && screen->isVisible());
        for (int n = 1; n <= Form3::kTextCount; ++n)
            QCOMPARE(ws.get(keyOfText(n), kAbsent), kAbsent);
        // Log files are not made before the amounts have passed.
        QVERIFY(!QFile::exists(ws.logPath(u"山田"_s)));
        QCOMPARE(screen->text(box)->text(), amount);

        // "1000" carries the same figure in a form that reads as it shows, and now everything
        // typed goes through.
        screen->text(box)->setText(u"1000"_s);
        pressOk(screen);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.get(keyOfText(box), kAbsent), u"1000"_s);
        QCOMPARE(ws.get(keys::wage(2), kAbsent), u"900円"_s);
        QCOMPARE(currentScreen(ws), ScreenId::Start);
    }

    // The over-long limit shows as the one in force (16 hours when absent or
    // damaged) and is saved as whole hours; anything else is refused with
    // nothing saved and the screen left as typed.
    void overLongLimit_data() {
        // The limits are 1 and 168, the hours of a week (7 x 24): 168 is accepted while 0 and 169
        // are not.
        QTest::addColumn<QString>("stored"); // null: absent
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("absent shows 16, kept") << QString() << u"16"_s << u"16"_s << false;
        QTest::newRow("damaged shows 16") << u"十六"_s << u"16"_s << u"12"_s << false;
        QTest::newRow("stored 20, a week typed") << u"20"_s << u"20"_s << u"168"_s << false;
        QTest::newRow("zero hours") << QString() << u"16"_s << u"0"_s << true;
        QTest::newRow("more than a week") << QString() << u"16"_s << u"169"_s << true;
        QTest::newRow("half hours") << QString() << u"16"_s << u"16.5"_s << true;
        QTest::newRow("full-width digits") << QString() << u"16"_s << u"１２"_s << true;
        QTest::newRow("empty") << u"20"_s << u"20"_s << QString() << true;
    }
    void overLongLimit() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        Workspace ws;
        if (!stored.isNull())
            ws.put(keys::overLongLimit(), stored);
        Form3* screen = openSettings(ws);
        // What shows is the limit in force, so an unreadable stored text appears as 16 and not as
        // it was stored.
        QCOMPARE(screen->overLongEdit->text(), shown);
        screen->text(1)->setText(u"山田"_s);
        screen->overLongEdit->setText(typed);
        pressOk(screen);
        if (!refused) {
            QVERIFY(ws.messages.messages.isEmpty());
            // The accepted texts are whole hours already, so they are stored unchanged.
            QCOMPARE(ws.get(keys::overLongLimit()), typed);
            QCOMPARE(currentScreen(ws), ScreenId::Start);
            return;
        }
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.messages.messages[0].icon, NoticeIcon::Warning);
        QVERIFY2(ws.messages.messages[0].text.contains(u"「"_s + typed + u"」"_s),
                 qPrintable(ws.messages.messages[0].text));
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        // A refusal leaves the earlier value alone: 20 stays 20 and an absent key stays absent.
        QCOMPARE(ws.get(keys::overLongLimit(), kAbsent), stored.isNull() ? kAbsent : stored);
        QCOMPARE(ws.get(keys::name(1), kAbsent), kAbsent);
        QCOMPARE(screen->overLongEdit->text(), typed);
    }

    // Every refused amount is named at once, in roster order.
    void refusedAmountsAllNamed() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        screen->text(1)->setText(u"山田"_s);
        // The daily transport is typed before the wage, both for slot 1, so the order in the
        // message cannot come from the order of typing.
        screen->text(31)->setText(u"3,00"_s);
        screen->text(11)->setText(u"１２００"_s);
        pressOk(screen);
        QCOMPARE(ws.messages.messages.size(), 1);
        const QString notice = ws.messages.messages.first().text;
        const qsizetype wage = notice.indexOf(u"「山田」の時間給：「１２００」"_s);
        const qsizetype daily = notice.indexOf(u"「山田」の交通費（日）：「3,00」"_s);
        // indexOf() gives -1 for a text not found. With wage at 0 or more, "daily > wage" also
        // fails when the second amount is missing from the message.
        QVERIFY2(wage >= 0 && daily > wage, qPrintable(notice));
    }

    // A save that fails keeps the screen open with everything typed, and
    // nothing of it is stored until a save succeeds.
    void failedSaveKeepsTheTyping() {
        // The stored name and wage differ from what is typed below, so it can be seen which of the
        // two the store holds after each attempt.
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        ws.put(keys::wage(1), u"900"_s);
        Form3* screen = openSettings(ws);
        screen->text(1)->setText(u"佐藤"_s);
        screen->text(11)->setText(u"1000"_s);
        click(screen->Option6);
        {
            // Another writer holds the store, so the save cannot land.
            auto other = SettingsStore::open(ws.storePath());
            // The batch writes and is never committed, which keeps the store locked until the
            // block ends. pressOk() must therefore stay inside the block. The batch is declared
            // after the store it refers to, so it is destroyed first.
            SettingsStore::Batch holding(*other.store);
            holding.write(keys::businessStart(), u"x"_s);
            pressOk(screen);
        }
        QCOMPARE(ws.messages.messages.size(), 1);
        // The message must tell the owner which file could not be written.
        QVERIFY2(ws.messages.messages.first().text.contains(ws.storePath()),
                 qPrintable(ws.messages.messages.first().text));
        // The screen itself is checked only once it is known to be open.
        QCOMPARE(currentScreen(ws), ScreenId::Settings);
        QVERIFY(ws.host.current() == screen && screen->isVisible());
        QCOMPARE(screen->text(1)->text(), u"佐藤"_s);
        QCOMPARE(screen->text(11)->text(), u"1000"_s);
        QVERIFY(screen->Option6->isChecked());
        QCOMPARE(ws.get(keys::name(1), kAbsent), u"山田"_s);
        QCOMPARE(ws.get(keys::wage(1), kAbsent), u"900"_s);
        // "False" was stored before the attempt; the click on Option6 has reached the screen but
        // not the store.
        QCOMPARE(ws.get(keys::breakChoice(BreakChoice::SixtyMinutes), kAbsent), u"False"_s);

        // The lock is gone with the block, so the same typing is saved without being entered
        // again. The message count stays at the one from the failed attempt.
        pressOk(screen);
        QCOMPARE(ws.messages.messages.size(), 1);
        QCOMPARE(ws.get(keys::name(1), kAbsent), u"佐藤"_s);
        QCOMPARE(ws.get(keys::wage(1), kAbsent), u"1000"_s);
        QCOMPARE(ws.get(keys::breakChoice(BreakChoice::SixtyMinutes), kAbsent), u"True"_s);
        QCOMPARE(currentScreen(ws), ScreenId::Start);
    }

    // The payroll screen sets the flag right after showing this one.
    void returnFlag_data() {
        // A null text leaves the flag as the screen set it, which is "0".
        QTest::addColumn<QString>("flag");
        QTest::addColumn<ScreenId>("next");
        QTest::newRow("as loaded") << QString() << ScreenId::Start;
        QTest::newRow("set by the payroll screen") << u"1"_s << ScreenId::Payroll;
        QTest::newRow("0") << u"0"_s << ScreenId::Start;
        // Read by its leading number: blanks are skipped and the rest ignored, so " 2x" is 2, and
        // a number other than zero leads to payroll. "x" has no number and counts as 0.
        QTest::newRow("read leniently") << u" 2x"_s << ScreenId::Payroll;
        QTest::newRow("not a number") << u"x"_s << ScreenId::Start;
    }
    void returnFlag() {
        QFETCH(QString, flag);
        QFETCH(ScreenId, next);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Form3* screen = openSettings(ws);
        if (!flag.isNull())
            screen->returnFlag = flag;
        pressOk(screen);
        // The settings screen has closed, and one screen took its place.
        QCOMPARE(ws.host.openScreens().size(), 1);
        QCOMPARE(currentScreen(ws), next);
    }

    // キャンセル leaves as OK would, saving nothing typed, not even a name
    // that is fine and a problem that OK would refuse.
    void cancelSavesNothing_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<ScreenId>("next");
        QTest::newRow("from the start screen") << QString() << ScreenId::Start;
        QTest::newRow("from the payroll screen") << u"1"_s << ScreenId::Payroll;
    }
    void cancelSavesNothing() {
        QFETCH(QString, flag);
        QFETCH(ScreenId, next);
        Workspace ws;
        ws.seedRoster({u"山田"_s});
        Form3* screen = openSettings(ws);
        if (!flag.isNull())
            screen->returnFlag = flag;
        screen->text(1)->setText(u"佐藤"_s);
        // The refused amount of an earlier test, which would bring a message if cancelling ran the
        // checks.
        screen->text(11)->setText(u"1,000"_s);
        QTest::mouseClick(screen->cancelButton, Qt::LeftButton);
        QVERIFY(ws.messages.messages.isEmpty());
        QCOMPARE(currentScreen(ws), next);
        QCOMPARE(ws.get(keys::name(1)), u"山田"_s);
        // The roster was seeded with a name alone, so the wage key must still be absent.
        QCOMPARE(ws.get(keys::wage(1), kAbsent), kAbsent);
        QVERIFY(!QFile::exists(ws.logPath(u"佐藤"_s))); // no log file made for the name
    }

    // Each click opens a window through the context; the screen stays.
    void homePage() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        QTest::mouseClick(screen->Command3, Qt::LeftButton);
        QTest::mouseClick(screen->Command3, Qt::LeftButton);
        // Counted by the workspace; two clicks make two, so the button keeps working after the
        // first.
        QCOMPARE(ws.homePagesOpened, 2);
        QVERIFY(ws.messages.messages.isEmpty());
        QCOMPARE(ws.host.current(), screen);
        QCOMPARE(ws.get(keys::name(1), kAbsent), kAbsent);
    }

    void focusOrderAndInputHints() {
        Workspace ws;
        Form3* screen = openSettings(ws);
        QStringList expected;
        // Tab goes along a row before the next: Text1, Text11, Text21, Text31, then Text2. The
        // number is column * 10 + slot, so column 3 of slot 1 is 31.
        for (int slot = 1; slot <= keys::kSlotCount; ++slot)
            for (int column = 0; column < 4; ++column)
                expected.append(u"Text"_s + QString::number(column * keys::kSlotCount + slot));
        expected << u"nightPremiumCheck"_s << u"nightRateEdit"_s << u"overtimePremiumCheck"_s
                 << u"overtimeRateEdit"_s << u"weeklyLimitCombo"_s << u"weekStartCombo"_s
                 << u"holidayPremiumCheck"_s << u"holidayRateEdit"_s << u"overSixtyRateEdit"_s
                 << u"restDayCombo"_s << u"monthStartCombo"_s << u"minimumWageEdit"_s
                 << u"minimumWageFromEdit"_s << u"Option1"_s << u"Option2"_s << u"Option3"_s
                 << u"exactMinutesOption"_s << u"Command1"_s << u"Option4"_s << u"Option5"_s
                 << u"Option6"_s << u"legalBreakOption"_s << u"Command3"_s << u"overLongEdit"_s
                 << u"agreementCheck"_s << u"agreementMonthEdit"_s << u"agreementYearEdit"_s
                 << u"employeeDetailsButton"_s << u"cancelButton"_s;
        QStringList chain;
        QWidget* widget = screen->text(1);
        chain.append(widget->objectName());
        while (chain.size() < expected.size()) {
            // The chain holds all widgets of the window, labels included, so those that Tab does
            // not stop at are passed over. It is a ring with text(1) in it, so the inner loop
            // comes to an end.
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus));
            chain.append(widget->objectName());
        }
        QCOMPARE(chain, expected);

        for (int n = 1; n <= Form3::kTextCount; ++n) {
            QLineEdit* edit = screen->text(n);
            // Names in boxes 1 to 10 need an input method for Japanese; the amounts in the other
            // boxes are typed without one.
            QCOMPARE(edit->testAttribute(Qt::WA_InputMethodEnabled), n <= keys::kSlotCount);
            // A validator would block texts such as "900円" while typing, whereas amounts are
            // judged at "OK" with a message.
            QVERIFY(!edit->validator());
        }
    }
};

// Creates the QApplication that the screens and their focus depend on.
QTEST_MAIN(SettingsScreenTest)
#include "test_settingsscreen.moc"
