// Makes the pictures of the program's screens for the README and the
// software centre: three weeks of a small shop driven through the real
// screens on the real display, from a roster prepared in a temporary folder
// and a fixed clock, and the first pages of the payroll screen's PDF files.
// Usage: quillo-screenshots <output folder>

#include "admin/passwordrecord.h"
#include "app/screens.h"
#include "app/startup.h"
#include "browser/browserenvironment.h"
#include "browser/browserpluginloader.h"
#include "browser/browserwindow.h"
#include "browser/homepageopener.h"
#include "common/clock.h"
#include "payroll/printpluginloader.h"
#include "store/choices.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/settingsstore.h"
#include "ui/messageservice.h"
#include "ui/screenhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace quillo;

namespace {

// Time stands still until the driving code assigns moment, so each punch and picture carries a
// chosen time. The moment is invalid until Maker's constructor sets it.
class FixedClock final : public Clock {
public:
    QDateTime now() const override { return moment; }
    QDateTime moment;
};

// Nothing may wait for a click: notices are printed, questions answered OK.
class PrintingMessages final : public MessageService {
public:
    void notice(const QString& text, NoticeIcon) override {
        std::fprintf(stderr, "notice: %s\n", qPrintable(text));
    }
    // Answering true lets the steps that ask first, such as closing a pay period, go ahead within
    // the same click.
    bool confirm(const QString& text, const QString& title, DefaultButton) override {
        std::fprintf(stderr, "confirm (OK): %s: %s\n", qPrintable(title), qPrintable(text));
        return true;
    }
    void report(const QString& title, const QStringList& lines) override {
        std::fprintf(stderr, "report: %s: %s\n", qPrintable(title), qPrintable(lines.join(u'\n')));
    }
};

// Ends the run by exception: the stack unwinds through Maker, whose temporary folder is removed,
// and main prints the text and returns 1. Call it from the driving code, not from inside a Qt
// event handler, as Qt does not support exceptions passing through its event loop.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// One roster row. It feeds the store in prepareStore, and its weekdays and hours feed the punches
// in workPastDays. An empty language stands for an employee with none chosen; slot 1 is such a one
// and gives the "ja" picture.
struct Employee {
    QString name;
    QString code;
    QString kana;
    Sex sex;
    QDate hired;
    bool student;
    QString language;
    int wage;
    int monthlyTransport;
    int dailyTransport;
    // The weekdays worked before today (Monday is 1), and the shift's hours.
    QList<int> weekdays;
    QTime in;
    QTime out;
};

// The position here decides the slot: entry 0 is slot 1, entry 8 is slot 9. The language slots and
// the buttons clicked by number rely on it, so a change of order must be carried through to them.
// All hire dates lie before the store's first day, so workPastDays need not check them.
const QList<Employee> kStaff = {
    {u"山田 花子"_s,
     u"1001"_s,
     u"ヤマダ ハナコ"_s,
     Sex::Female,
     QDate(2023, 4, 1),
     false,
     {},
     1050,
     0,
     420,
     {1, 2, 4, 5, 6},
     QTime(9, 55),
     QTime(17, 10)},
    {u"佐藤 健"_s,
     u"1002"_s,
     u"サトウ ケン"_s,
     Sex::Male,
     QDate(2024, 6, 10),
     false,
     {},
     1100,
     8000,
     0,
     {1, 3, 5, 7},
     QTime(12, 5),
     QTime(21, 2)},
    {u"鈴木 美咲"_s,
     u"1003"_s,
     u"スズキ ミサキ"_s,
     Sex::Female,
     QDate(2025, 1, 6),
     false,
     {},
     1000,
     0,
     380,
     {2, 3, 6},
     QTime(8, 56),
     QTime(15, 4)},
    {u"高橋 翔太"_s,
     u"1004"_s,
     u"タカハシ ショウタ"_s,
     Sex::Male,
     QDate(2025, 9, 1),
     true,
     u"vi"_s,
     1150,
     0,
     0,
     {6, 7},
     QTime(9, 58),
     QTime(15, 1)},
    {u"グエン・ヴァン・アン"_s,
     u"1005"_s,
     u"グエン ヴァン アン"_s,
     Sex::Male,
     QDate(2025, 4, 1),
     true,
     u"vi"_s,
     1100,
     0,
     300,
     {2, 4},
     QTime(16, 55),
     QTime(21, 35)},
    {u"スニタ・グルン"_s,
     u"1006"_s,
     u"スニタ グルン"_s,
     Sex::Female,
     QDate(2025, 10, 1),
     true,
     u"ne"_s,
     1100,
     0,
     300,
     {3},
     QTime(16, 57),
     QTime(21, 3)},
    {u"王 芳"_s,
     u"1007"_s,
     u"ワン ファン"_s,
     Sex::Female,
     QDate(2025, 10, 1),
     true,
     u"zh_CN"_s,
     1100,
     0,
     300,
     {5},
     QTime(16, 58),
     QTime(21, 6)},
    {u"Emma Brown"_s,
     u"1008"_s,
     u"エマ ブラウン"_s,
     Sex::Female,
     QDate(2025, 10, 1),
     false,
     u"en"_s,
     1100,
     0,
     300,
     {7},
     QTime(10, 2),
     QTime(16, 0)},
    {u"マリア・サントス"_s,
     u"1009"_s,
     u"マリア サントス"_s,
     Sex::Female,
     QDate(2025, 10, 1),
     false,
     u"ja_simple"_s,
     1100,
     0,
     300,
     {1},
     QTime(8, 57),
     QTime(13, 4)},
};

// The first slot of each language told at the recorder, for its picture.
const QList<std::pair<int, QString>> kLanguageSlots = {
    {1, u"ja"_s}, {9, u"ja_simple"_s}, {8, u"en"_s}, {5, u"vi"_s}, {7, u"zh_CN"_s}, {6, u"ne"_s}};

// A Wednesday. The past days run up to the 14th, and all of today's punches are made in run.
const QDate kToday(2026, 4, 15);
// The shop began with the program on a Monday in March; the owner closed
// March's pay period at the month's end, and April's runs to today.
const QDateTime kStoreBegan(QDate(2026, 3, 23), QTime(8, 0));
// Later than the last shift of that Tuesday, which ends at 21:35, so that the whole day falls
// before the close.
const QDateTime kMarchClosed(QDate(2026, 3, 31), QTime(23, 30));

// Owns the store, clock and screen host and plays the user on them. Call prepareStore,
// workPastDays and run once each, in that order: the recorder needs the roster, and the pictures
// need the punches. The clock is moved by hand before each step, forward throughout, and screens
// are reached by clicking named buttons and then asking the host which one is in front.
class Maker {
public:
    Maker(const QString& outDir)
        : m_out(outDir), m_host(&createScreen),
          m_printer({QStringLiteral(QUILLO_BUILD_PLUGIN_DIR)}) {
        // Set before the store is opened, as the store is given this clock and would otherwise
        // meet an invalid time.
        m_clock.moment = kStoreBegan;
        auto opened = SettingsStore::open(m_work.filePath(u"quillo.db"_s), m_clock);
        if (!opened.store)
            fail(opened.error);
        m_store = std::move(opened.store);
        // Built only once the store is known to exist, since it is dereferenced here. The folder
        // chooser opens no dialog but answers with whatever m_exportTo holds at the time of the
        // click. Both callbacks capture this, so the Maker has to stay where it was constructed.
        m_context = std::make_unique<ScreenContext>(
            ScreenContext{.store = *m_store,
                          .clock = m_clock,
                          .messages = m_messages,
                          .host = m_host,
                          .logDir = QDir(m_work.path()),
                          .chooseFolder = [this](QWidget*, const QString&) { return m_exportTo; },
                          .pdfDocument =
                              [this](const QStringList& lines, const QString& fontFamily) {
                                  return m_printer.pdfDocument(lines, fontFamily);
                              }});
        // Needed before the first show, as the host passes the context to each screen it builds.
        m_host.setContext(m_context.get());
    }

    // Fills the new store with roster, pay rules, password and employee details. The batch is
    // opened on the same store that put writes to, before the first write, and its commit is
    // checked at the end, so a failed save stops the run before any screen opens.
    void prepareStore() {
        SettingsStore::Batch batch(*m_store);
        for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
            // Slots count from 1 and the list from 0: slot 9 takes kStaff[8], and a slot past the
            // staff gets a null pointer and so empty values.
            const Employee* e = slot <= kStaff.size() ? &kStaff[slot - 1] : nullptr;
            put(keys::name(slot), e ? e->name : QString());
            put(keys::wage(slot), e ? QString::number(e->wage) : QString());
            put(keys::monthlyTransport(slot), e ? QString::number(e->monthlyTransport) : QString());
            put(keys::dailyTransport(slot), e ? QString::number(e->dailyTransport) : QString());
        }
        writeRounding(batch, RoundingUnit::FifteenMinutes);
        writeBreak(batch, BreakChoice::SixtyMinutes);
        // Must be the same text that ownersPayroll types at the prompt; otherwise the payroll
        // screen never appears and the run stops there.
        put(keys::password(), password::makeRecord(u"1234"_s, 1000));
        // Date ranges, start and end parted by a slash and the ranges by a comma. Both lie after
        // today, so no punched shift falls within one.
        put(keys::longHolidays(), u"2026-07-20/2026-09-30,2027-02-01/2027-03-31"_s);
        QMap<int, EmployeeDetails> details;
        QStringList names;
        // The details are keyed by slot, from 1, while names goes by position, from 0, so both are
        // filled in the same pass to keep them in step. Four days and five hours are given to
        // everyone, whatever weekdays the roster row lists.
        for (int slot = 1; slot <= kStaff.size(); ++slot) {
            const Employee& e = kStaff[slot - 1];
            names.append(e.name);
            details.insert(slot, {.code = e.code,
                                  .kana = e.kana,
                                  .sex = e.sex,
                                  .hireDate = e.hired,
                                  .daysPerWeek = 4,
                                  .hoursPerDay = 5,
                                  .student = e.student,
                                  .language = e.language});
        }
        m_store->employees().write(batch, details, names, u"2026-04-01T09:00:00+09:00"_s);
        const auto status = batch.commit();
        if (!status.ok)
            fail(status.error);
    }

    // The days before today, each shift punched at the recorder as it came,
    // and March's period closed at its end on the payroll screen.
    void workPastDays() {
        // Opened directly, without the start screen or the power panel; those are left for run,
        // which pictures them.
        m_host.show(ScreenId::ControlPanel);
        // Today itself is left out: the loop covers 23 March to 14 April, 23 days.
        for (QDate day = kStoreBegan.date(); day < kToday; day = day.addDays(1)) {
            // The time comes first in the tuple so that sorting puts the day in order of the
            // clock. The slot settles equal times; the button pointer would be compared only if
            // one employee came and left at the same minute, which no roster row does.
            QList<std::tuple<QTime, int, const char*>> punches;
            for (int slot = 1; slot <= kStaff.size(); ++slot) {
                const Employee& e = kStaff[slot - 1];
                if (!e.weekdays.contains(day.dayOfWeek()))
                    continue;
                punches.append({e.in, slot, "Command11"});  // 出勤
                punches.append({e.out, slot, "Command12"}); // 退勤
            }
            // Shifts overlap, so punching employee by employee would turn the clock back. On a
            // Monday the order becomes slot 9 in at 8:57, slot 1 in at 9:55, slot 2 in at 12:05,
            // then out at 13:04, 17:10 and 21:02.
            std::sort(punches.begin(), punches.end());
            for (const auto& [time, slot, button] : punches) {
                // The clock is set before the recorder is opened, so the screen and the punch both
                // see this time. Each round starts from the control panel and relies on the punch
                // leading back to it.
                m_clock.moment = QDateTime(day, time);
                click(expect(ScreenId::ControlPanel), "Command1"); // 出退勤
                Screen* recorder = expect(ScreenId::Recorder);
                click(recorder, "Command" + QByteArray::number(slot));
                click(recorder, button);
            }
            // Done inside the loop, after the day's last punch and before 1 April's first, so the
            // close finds March complete and nothing of April.
            if (day == kMarchClosed.date()) {
                m_clock.moment = kMarchClosed;
                Screen* payroll = ownersPayroll();
                click(payroll, "Command2");                   // リセット
                click(expect(ScreenId::Payroll), "Command1"); // OK
            }
        }
        // Clears the display for run, which begins with the start screen; the short wait gives the
        // closed screen the turn of the event loop it needs to go.
        m_host.close(expect(ScreenId::ControlPanel));
        settle(50);
    }

    // One continuous session on today's date, in which each step leaves the screen the next one
    // expects. Moving a block usually means moving the clicks that lead into and out of it, and
    // the clock settings with it.
    void run() {
        setTime(8, 55, 12);
        Screen* start = m_host.show(ScreenId::Start);
        shoot(start, u"start"_s);

        setTime(9, 0, 5);
        click(start, "Command1"); // 業務スタート
        Screen* power = expect(ScreenId::PowerPanel);
        // The picture is taken with five switches pressed; the others follow after it, so that all
        // are pressed before the shop is opened.
        for (int n = 1; n <= 5; ++n)
            click(power, "Check" + QByteArray::number(n));
        shoot(power, u"power-panel"_s);
        for (int n = 6; n <= keys::kSwitchCount; ++n)
            click(power, "Check" + QByteArray::number(n));
        click(power, "Command1"); // 開店/閉店

        // Each language's confirmation over the control panel, as the
        // employee sees it right after the punch.
        Screen* panel = nullptr;
        // Each punch is a minute after the one before: slot 1 at 9:40, slot 9 at 9:41, and so on
        // to slot 6 at 9:45.
        int minute = 40;
        for (const auto& [slot, language] : kLanguageSlots) {
            // In the first round panel is null, because opening the shop has already led to the
            // recorder. Later rounds start on the control panel and must open the recorder from
            // there.
            if (panel)
                click(panel, "Command1"); // 出退勤
            punchIn(slot, 9, minute++);
            panel = expect(ScreenId::ControlPanel);
            shoot(panel, u"confirmation-"_s + language);
            // The notice is taken away before the next round, so that it does not linger into
            // another employee's picture.
            touch(panel->findChild<QWidget*>(u"passingNotice"_s));
        }
        click(panel, "Command1");
        punchIn(2, 10, 4);

        setTime(12, 34, 56);
        panel = expect(ScreenId::ControlPanel);
        touch(panel->findChild<QWidget*>(u"passingNotice"_s));
        settle(1100); // the panel's clock ticks once a second
        shoot(panel, u"control-panel"_s);

        click(panel, "Command1");
        Screen* recorder = expect(ScreenId::Recorder);
        // Slot 3 is not among those punched in above, so the recorder can show an employee who has
        // yet to start.
        click(recorder, "Command3"); // the third employee, about to clock in
        shoot(recorder, u"recorder"_s);

        // A correction request, in the employee's own language.
        click(recorder, "Command5");
        click(recorder, "requestButton");
        settle(100);
        auto* ask = recorder->findChild<QDialog*>(u"requestDialog"_s);
        auto* askReason = ask ? ask->findChild<QLineEdit*>(u"requestReasonEdit"_s) : nullptr;
        auto* askMoment = ask ? ask->findChild<QDateTimeEdit*>(u"requestMomentEdit"_s) : nullptr;
        // These two checks also cover a missing dialog, since both pointers stay null without it.
        if (!askReason || !askMoment)
            fail(u"the request window did not open"_s);
        // Slot 5 was punched in at 9:43 above, so 9:30 is a believable correction, and it lies
        // before the clock's 12:34:56.
        askMoment->setDateTime(QDateTime(kToday, QTime(9, 30)));
        askReason->setText(u"Quên bấm đúng giờ"_s);
        shoot(ask, u"request"_s);
        click(ask, "requestSendButton");
        // Leaves the recorder for the control panel, where ownersPayroll has to begin.
        click(recorder, "Command13"); // キャンセル

        Screen* payroll = ownersPayroll(u"password"_s);
        click(payroll, "Command3"); // the first employee's log
        shoot(payroll, u"payroll"_s);

        // Cleared, the log is kept, and its copy reads in a window of its own.
        setTime(12, 40, 0);
        click(payroll, "Command15"); // 表示データ消去
        // The first employee is chosen again after the clearing, so the archive button acts on
        // that employee's kept log.
        click(payroll, "Command3");
        click(payroll, "archivedLogsButton");
        shootDialog(payroll, "archiveDialog", u"archived-log"_s);

        // The shift ledger: a withdrawn shift, restored, and its trail.
        click(payroll, "shiftLedgerButton");
        Screen* ledger = expect(ScreenId::ShiftLedger);
        auto* shifts = ledger->findChild<QTableWidget*>(u"shiftTable"_s);
        auto* reason = ledger->findChild<QLineEdit*>(u"reasonEdit"_s);
        if (!shifts || !reason || shifts->rowCount() == 0)
            fail(u"the shift ledger shows no shift"_s);
        // The row is selected and the reason typed afresh before each step, so none of them
        // depends on a selection or text surviving the click before it.
        shifts->selectRow(0);
        reason->setText(u"二重登録と思った"_s);
        click(ledger, "withdrawButton");
        shifts->selectRow(0);
        reason->setText(u"取消の誤り"_s);
        click(ledger, "restoreButton");
        shifts->selectRow(0);
        shoot(ledger, u"shift-ledger"_s);
        click(ledger, "trailButton");
        shootDialog(ledger, "trailDialog", u"trail"_s);
        // Comes after the request was sent from the recorder, so that the list has an entry to
        // show.
        click(ledger, "requestsButton");
        shootDialog(ledger, "requestsDialog", u"requests"_s);
        click(ledger, "backButton");

        // The screen is fetched from the host again after each return, since a pointer taken
        // before another screen was shown is not to be relied on.
        payroll = expect(ScreenId::Payroll);
        shootLeave(payroll);
        payroll = expect(ScreenId::Payroll);
        shootPages(payroll);
        click(payroll, "Command13"); // 設定
        Screen* settings = expect(ScreenId::Settings);
        shoot(settings, u"settings"_s);
        click(settings, "employeeDetailsButton");
        shoot(expect(ScreenId::EmployeeDetails), u"employees"_s);

        // Kept to the end: the browser may be unavailable, and by then the other pictures are
        // written.
        shootBrowser();
    }

private:
    // Writes one value and stops the run on failure, so a store missing part of its roster is
    // never pictured.
    void put(const StoreKey& key, const QString& value) {
        const auto status = m_store->writeValue(key, value);
        if (!status.ok)
            fail(status.error);
    }

    void setTime(int hour, int minute, int second) {
        m_clock.moment = QDateTime(kToday, QTime(hour, minute, second));
    }

    // From the control panel to the payroll screen, past the password; the
    // prompt is pictured when a name is given.
    Screen* ownersPayroll(const QString& promptPicture = {}) {
        // Works only from the control panel; expect stops the run if another screen is in front.
        click(expect(ScreenId::ControlPanel), "Command3"); // オーナ管理
        Screen* prompt = expect(ScreenId::PayrollPrompt);
        auto* entry = prompt->findChild<QLineEdit*>(u"Text1"_s);
        if (!entry)
            fail(u"the password prompt has no entry"_s);
        entry->setText(u"1234"_s);
        if (!promptPicture.isEmpty())
            shoot(prompt, promptPicture);
        click(prompt, "Command1");
        return expect(ScreenId::Payroll);
    }

    // The first page of each file of pages for people the payroll screen
    // writes, as a PDF viewer shows it.
    void shootPages(Screen* payroll) {
        // Pairs each export button with a name that serves both as the export's folder and as the
        // picture's file name.
        for (const auto& [button, name] : {std::pair{"exportPdfButton", u"summary"_s},
                                           std::pair{"attendanceBookButton", u"attendance-book"_s},
                                           std::pair{"wageLedgerButton", u"wage-ledger"_s}}) {
            // A folder of its own for each export, so the count of PDF files below sees this one's
            // output alone. It must be set before the click, which asks for the folder.
            m_exportTo = m_work.filePath(name);
            if (!QDir().mkpath(m_exportTo))
                fail(u"cannot make %1"_s.arg(m_exportTo));
            click(payroll, button);
            const QStringList made = QDir(m_exportTo).entryList({u"*.pdf"_s}, QDir::Files);
            // Anything but exactly one file stops the run, so made.first() below always has a file
            // to name.
            if (made.size() != 1)
                fail(u"%1 wrote no PDF"_s.arg(QString::fromLatin1(button)));
            QProcess render;
            // Only page 1 is drawn, at 72 dots per inch, one pixel to a PDF point. With
            // -singlefile the tool adds ".png" to the given name itself and no page number, so the
            // name is passed without an ending.
            render.start(u"pdftoppm"_s,
                         {u"-png"_s, u"-r"_s, u"72"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                          u"-singlefile"_s, QDir(m_exportTo).filePath(made.first()),
                          m_out.filePath(name)});
            // The wait is tested first: it is false both when the program could not be started and
            // when 30 seconds have passed, and the exit status and code mean something only after
            // it has finished.
            if (!render.waitForFinished(30000) || render.exitStatus() != QProcess::NormalExit ||
                render.exitCode() != 0)
                fail(u"pdftoppm (poppler-utils) cannot draw %1"_s.arg(made.first()));
            std::printf("%s\n", qPrintable(m_out.filePath(name + u".png"_s)));
        }
    }

    // Needs the recorder in front already, and leaves the control panel there. The clock is set
    // before the employee is chosen, so the choice and the punch share one time.
    void punchIn(int slot, int hour, int minute) {
        setTime(hour, minute, 0);
        Screen* recorder = expect(ScreenId::Recorder);
        click(recorder, "Command" + QByteArray::number(slot));
        click(recorder, "Command11"); // 出勤
    }

    // Gives a hand-over 50 ms to finish, then insists that the host's current screen is the one
    // wanted and visible. The result is never null, so callers use it unchecked.
    Screen* expect(ScreenId id) {
        settle(50);
        Screen* screen = m_host.current();
        if (!screen || screen->screenId() != id || !screen->isVisible())
            fail(u"screen %1 did not appear"_s.arg(int(id)));
        return screen;
    }

    static void click(QWidget* screen, const QByteArray& name) {
        auto* button = screen->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // QAbstractButton::click does nothing on a disabled button, so without this check a step
        // would be skipped silently and the run would fail somewhere later.
        if (!button || !button->isEnabled())
            fail(u"%1 has no enabled %2"_s.arg(screen->objectName(), QString::fromLatin1(name)));
        // The handler runs inside this call, including any question it asks. It may close the
        // screen, so nothing here touches the screen afterwards.
        button->click();
        settle(20);
    }

    // A touch on the passing notice, which takes it away.
    static void touch(QWidget* notice) {
        // The notice may be absent, as callers pass on whatever findChild returned; then there is
        // nothing to take away.
        if (!notice)
            return;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Delivered straight to the widget, so it works wherever the real pointer is. Only a press
        // is sent, with no release.
        QCoreApplication::sendEvent(notice, &press);
        settle(50);
    }

    // A window the screen opened over itself, then closed again.
    void shootDialog(QWidget* screen, const char* name, const QString& file) {
        // For dialogs that let the click return while they are open; one that blocked inside the
        // click would never get here.
        settle(100);
        auto* dialog = screen->findChild<QDialog*>(QString::fromLatin1(name));
        if (!dialog)
            fail(u"%1 did not open"_s.arg(QString::fromLatin1(name)));
        shoot(dialog, file);
        // Closes it as if cancelled, so the screen beneath is free for the next click.
        dialog->reject();
        settle(50);
    }

    // Waits while keeping the program alive: timers, paints and hand-overs go on during the time,
    // which a plain sleep would hold up. A slow handler can make it last longer than asked.
    static void settle(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Returns once the window is on the display with its frame and first paint, or stops the run
    // after ten seconds. The window handle is tested first because it is null until the native
    // window has been created.
    static void waitExposed(QWidget* window) {
        QDeadlineTimer deadline(10000);
        while (!(window->windowHandle() && window->windowHandle()->isExposed())) {
            if (deadline.hasExpired())
                fail(u"window \"%1\" was never shown"_s.arg(window->windowTitle()));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // With a window manager, the title bar comes once it has taken the
        // window; without one there is none to wait for.
        QDeadlineTimer framed(3000);
        // A frame as high as the window itself means no title bar yet. A window 600 high with a
        // bar of 30 has a frame of 630, which ends the wait; without a window manager the full
        // three seconds pass for each picture.
        while (window->frameGeometry().height() == window->height() && !framed.hasExpired())
            settle(20);
        settle(300); // the first paint after the window is mapped
    }

    // What the display shows of the window, title bar included, as the user
    // sees it.
    void shoot(QWidget* window, const QString& name) {
        if (!window)
            fail(u"no window for %1"_s.arg(name));
        waitExposed(window);
        const QRect frame = window->frameGeometry();
        // Window id 0 takes the area from the screen rather than from the widget. That brings in
        // the title bar, but also anything lying over the window, so other windows must be out of
        // the way.
        const QPixmap picture =
            window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (picture.isNull())
            fail(u"cannot grab %1"_s.arg(name));
        const QString path = m_out.filePath(name + u".png"_s);
        // The format follows from the ".png" ending; save returns false if the file cannot be
        // written.
        if (!picture.save(path))
            fail(u"cannot write %1"_s.arg(path));
        std::printf("%s %dx%d\n", qPrintable(path), picture.width(), picture.height());
    }

    // The browser on its own start page, which comes with the plugin.
    // The first employee's leave: the store began after the hire date, so the
    // owner records the grants of the years before it, then two days taken.
    void shootLeave(Screen* payroll) {
        // Acts on the employee chosen on the payroll screen, so it relies on run having selected
        // the first one.
        click(payroll, "leaveButton");
        Screen* leave = expect(ScreenId::Leave);
        const auto type = [leave](const char* name, const QString& text) {
            auto* edit = leave->findChild<QLineEdit*>(QString::fromLatin1(name));
            if (!edit)
                fail(u"the leave screen has no %1"_s.arg(QString::fromLatin1(name)));
            edit->setText(text);
        };
        // The first grant falls eighteen months after the hire date of 2023-04-01, the second a
        // year later. They are entered before the days taken, in order of date.
        for (const auto& [day, days] :
             {std::pair{u"2024/10/01"_s, u"8"_s}, std::pair{u"2025/10/01"_s, u"9"_s}}) {
            type("dayEdit", day);
            type("daysEdit", days);
            type("reasonEdit", u"使い始める前の勤続"_s);
            click(leave, "grantButton");
        }
        type("dayEdit", u"2025/12/26"_s);
        click(leave, "takeButton");
        type("dayEdit", u"2026/04/10"_s);
        // Checked only after the first day was taken, so the half day applies to the second entry
        // alone.
        click(leave, "halfDayCheck");
        click(leave, "takeButton");
        shoot(leave, u"leave"_s);
        // Back to the payroll screen, which run expects next.
        click(leave, "backButton");
    }

    void shootBrowser() {
        // Declared before the engine and the window, so it is destroyed after them and outlives
        // what its plugin created.
        BrowserPluginLoader plugin({QStringLiteral(QUILLO_BUILD_PLUGIN_DIR)});
        auto engine = plugin.createEngine();
        // The one failure that does not stop the run: the browser picture is left out, the rest
        // stand, and the exit code stays 0.
        if (!engine) {
            std::printf("browser: the plugin cannot be loaded, no picture of it\n");
            return;
        }
        frmBrowser window(std::move(engine));
        // Set before the window is shown, so the address is there when it first appears.
        window.StartingAddress = HomePageOpener::defaultStartingAddress();
        window.showMaximized();
        waitExposed(&window);
        // The title says "作業中..." until the page is in.
        QDeadlineTimer deadline(20000);
        // Running out of the twenty seconds is not an error; the picture is then taken of whatever
        // the window shows.
        while (window.windowTitle().contains(u"作業中"_s) && !deadline.hasExpired())
            settle(100);
        settle(1500);
        shoot(&window, u"browser"_s);
    }

    QDir m_out;
    // Declared ahead of m_store, so the store is destroyed while the folder holding its database
    // still exists.
    QTemporaryDir m_work;
    FixedClock m_clock;
    PrintingMessages m_messages;
    ScreenHost m_host;
    PrintPluginLoader m_printer;
    QString m_exportTo; // where the payroll screen's next export goes
    std::unique_ptr<SettingsStore> m_store;
    // Declared last and so destroyed first, before the store and the other members it was built
    // from.
    std::unique_ptr<ScreenContext> m_context;
};

} // namespace

int main(int argc, char** argv) {
    // Comes before the QApplication, while choices that Qt takes up only at its construction can
    // still be made.
    prepareBrowserEngine();
    QApplication app(argc, argv);
    prepareApplication(app);
    // Checked after the QApplication is made, because that removes Qt's own options from argc and
    // argv: "-platform xcb out" starts with argc 4 and arrives here with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillo-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder exists, so a second run writes over the earlier
    // pictures.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The Maker lives inside the try block, so its temporary folder is cleared away on success and
    // on failure alike. Exit codes are 0 for done, 1 for a failure and 2 for wrong usage.
    try {
        Maker maker(out);
        maker.prepareStore();
        maker.workPastDays();
        maker.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillo-screenshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
